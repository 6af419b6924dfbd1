/*
 * Tests the reading, setting and clearing of DOS-style file attributes on real files beneath a
 * drive root, through the public routines. Set-up creates a plain file, a file that is hidden and
 * read-only, and a folder, and the tests address them with drive-letter paths in varying case.
 * Changes are read back through the whole-record routine, and once straight from the extended
 * attribute that holds them. Two substitute environments, each in force for a scope, show what
 * happens when extended attributes are not available or looking at a path fails. Results follow
 * the convention of -1 for true or success, with 0 or an error number otherwise.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "orbeline/orbeline.h"
#include "platform/environment.h"
#include "support/environments.h"
#include "support/fixture.h"

namespace orbeline {
namespace {

namespace fs = std::filesystem;

// Every look at a path fails with one errno.
struct FailingLooks : platform::ForwardingEnvironment {
  FailingLooks(platform::Environment& inner, int error) : ForwardingEnvironment(inner), e(error) {}
  int PathStatus(const char*, struct stat*) override { return Fail(); }
  int LinkStatus(const char*, struct stat*) override { return Fail(); }
  int StatusWithoutLinks(const char*, struct stat*) override { return Fail(); }
  // Behaves like a failing system call, with errno set and -1 returned. Setting errno on each call
  // matters, because other calls in between may change it.
  int Fail() const {
    errno = e;
    return -1;
  }
  int e;
};

class FileAttributes : public test::LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    WriteFile("plain.txt", "x");
    WriteFile("Both.TXT", "x");
    fs::create_directories(drive_root() / "Folder");
    // The file was created as Both.TXT and is named here in small letters, so set-up already
    // relies on lookups that ignore case. The second call must keep the first one's bit, which
    // leaves the file at 0x03.
    ASSERT_EQ(CFILESETHIDDEN("C:\\both.txt"), -1);
    ASSERT_EQ(CFILESETREADONLY("C:\\both.txt"), -1);
  }
  static std::string Stored(const char* relative_name, const fs::path& root) {
    char text[16];
    const ssize_t n =
        ::getxattr((root / relative_name).c_str(), "user.DOSATTRIB", text, sizeof text);
    return n < 0 ? "<none>" : std::string(text, static_cast<std::size_t>(n));
  }
  // The attribute byte as CFILEGETATTRIB reports it, or -100 - status when it cannot.
  static int Attributes(const char* path) {
    OrbFileAttributes r{};
    // The offset keeps failures apart from real attribute bytes, which are never negative: status
    // 2 comes back as -102.
    if (CFILEGETATTRIB(path, &r) != -1) return -100 - r.status;
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(r.normal, -1);
    // A set field holds -1, so each is tested for being nonzero and mapped to its bit. The normal
    // field has no bit here: it is -1 for whatever can be read, even a hidden file.
    return (r.read_only ? 0x01 : 0) | (r.hidden ? 0x02 : 0) | (r.system ? 0x04 : 0) |
           (r.volume_label ? 0x08 : 0) | (r.subdirectory ? 0x10 : 0) | (r.archive ? 0x20 : 0);
  }
};

TEST_F(FileAttributes, TestsOfEveryKindOfPath) {
  struct Case {
    const char* path;
    // flag3 and flag0 are the answers of CISFILEFLAG for the masks 0x03 and 0. The empty mask is
    // met by whatever exists, so flag0 works as a test of existence.
    int archive, hidden, read_only, system, subdir, volume, normal, flag3, flag0;
  } cases[] = {
      {"C:\\PLAIN.TXT", 0, 0, 0, 0, 0, 0, -1, 0, -1},
      {"c:\\BOTH.txt", 0, -1, -1, 0, 0, 0, -1, -1, -1},  // CISFILEFLAG(3): both bits
      {"C:\\folder", 0, 0, 0, 0, -1, 0, -1, 0, -1},
      {"C:\\", 0, 0, 0, 0, -1, 0, -1, 0, -1},
      {"C:\\missing.txt", 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"C:\\plain.*", 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"", 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // The null path needs a text of its own, since it cannot be printed as a string.
    SCOPED_TRACE(c.path ? c.path : "(null)");
    EXPECT_EQ(CISFILEARCHIVE(c.path), c.archive);
    EXPECT_EQ(CISFILEHIDDEN(c.path), c.hidden);
    EXPECT_EQ(CISFILEREADONLY(c.path), c.read_only);
    EXPECT_EQ(CISFILESYSTEM(c.path), c.system);
    EXPECT_EQ(CISFILESUBDIR(c.path), c.subdir);
    EXPECT_EQ(CISFILEVOLID(c.path), c.volume);
    EXPECT_EQ(CISFILENORMAL(c.path), c.normal);
    EXPECT_EQ(CISFILEFLAG(c.path, 0x03), c.flag3);
    EXPECT_EQ(CISFILEFLAG(c.path, 0), c.flag0);
  }
  EXPECT_EQ(CISFILEFLAG("C:\\both.txt", 0x02), -1);
  EXPECT_EQ(CISFILEFLAG("C:\\both.txt", 0x103), 0);  // no entry holds a bit above the byte
  // As a mask -1 has all 16 bits set, among them those above the byte.
  EXPECT_EQ(CISFILEFLAG("C:\\both.txt", -1), 0);
}

TEST_F(FileAttributes, EachChangeSetsOrClearsItsBit) {
  using Change = int16_t (*)(const char*);
  struct Case {
    Change change;
    int after;  // the attributes of plain.txt after the change, from those before
    int before;
  } cases[] = {
      {CFILESETARCHIVE, 0x20, 0x00},    {CFILESETHIDDEN, 0x02, 0x00},
      {CFILESETREADONLY, 0x01, 0x00},   {CFILESETSYSTEM, 0x04, 0x00},
      {CFILERESETARCHIVE, 0x07, 0x27},  {CFILERESETHIDDEN, 0x25, 0x27},
      {CFILERESETREADONLY, 0x26, 0x27}, {CFILERESETSYSTEM, 0x23, 0x27},
      {CFILESETALLATTRIB, 0x27, 0x02},  {CFILERESETALLATTRIB, 0x00, 0x27},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    // Writing the whole record replaces all four changeable bits, so nothing is left over from the
    // row before.
    OrbFileAttributes set{};
    set.archive = (c.before & 0x20) ? -1 : 0;
    set.hidden = (c.before & 0x02) ? -1 : 0;
    set.read_only = (c.before & 0x01) ? -1 : 0;
    set.system = (c.before & 0x04) ? -1 : 0;
    ASSERT_EQ(CFILESETATTRIB("C:\\plain.txt", &set), -1);
    EXPECT_EQ(set.status, -1);
    // Stops here if the starting state is wrong, as the value expected after the change depends on
    // it: 0x27 less the archive bit 0x20 is 0x07.
    ASSERT_EQ(Attributes("C:\\plain.txt"), c.before);
    EXPECT_EQ(c.change("C:\\plain.txt"), -1);
    EXPECT_EQ(Attributes("C:\\plain.txt"), c.after);
  }
  // The stored text is what SMB servers read.
  ASSERT_EQ(CFILESETALLATTRIB("C:\\plain.txt"), -1);
  EXPECT_EQ(Stored("plain.txt", drive_root()), "0x27");
  // A folder keeps its subdirectory bit.
  ASSERT_EQ(CFILESETALLATTRIB("C:\\Folder"), -1);
  // The four changeable bits, 0x27, on top of the folder's own 0x10.
  EXPECT_EQ(Attributes("C:\\Folder"), 0x37);
  ASSERT_EQ(CFILERESETALLATTRIB("C:\\Folder"), -1);
  EXPECT_EQ(Attributes("C:\\Folder"), 0x10);
  // Clearing the subdirectory bit answers success although the bit stays, unlike setting it on a
  // plain file, which fails.
  EXPECT_EQ(CFILERESETFLAG("C:\\Folder", 0x10), -1);
  EXPECT_EQ(Attributes("C:\\Folder"), 0x10);
}

TEST_F(FileAttributes, FlagsThatCannotBeGivenFailAndChangeNothing) {
  struct Case {
    const char* path;
    int16_t flag;
    int16_t result;
    int after;
  } cases[] = {
      {"C:\\plain.txt", 0x06, -1, 0x06}, {"C:\\plain.txt", 0x08, 0, 0x00},
      {"C:\\plain.txt", 0x10, 0, 0x00},  {"C:\\plain.txt", 0x40, 0, 0x00},
      {"C:\\plain.txt", 0x100, 0, 0x00}, {"C:\\plain.txt", -1, 0, 0x00},
      {"C:\\plain.txt", 0, -1, 0x00},    {"C:\\Folder", 0x10, -1, 0x10},
      {"C:\\Folder", 0x12, -1, 0x12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.flag));
    OrbFileAttributes none{};
    // Brings the entry back to no changeable bits, so after shows the effect of this row alone.
    ASSERT_EQ(CFILESETATTRIB(c.path, &none), -1);
    EXPECT_EQ(CFILESETFLAG(c.path, c.flag), c.result);
    EXPECT_EQ(Attributes(c.path), c.after);
  }
  ASSERT_EQ(CFILESETALLATTRIB("C:\\plain.txt"), -1);
  EXPECT_EQ(CFILERESETFLAG("C:\\plain.txt", -1), -1);  // every bit cleared, above the byte too
  EXPECT_EQ(Attributes("C:\\plain.txt"), 0x00);
  // A missing path, a pattern or a drive's root cannot be changed.
  for (const char* path : {"C:\\missing.txt", "C:\\*.txt", "C:\\", ""}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(CFILESETHIDDEN(path), 0);
    EXPECT_EQ(CFILERESETREADONLY(path), 0);
    // Mask 0 succeeds on an existing file, so a failure here comes from the path.
    EXPECT_EQ(CFILESETFLAG(path, 0), 0);
    EXPECT_EQ(CFILESETALLATTRIB(path), 0);
    EXPECT_EQ(CFILERESETALLATTRIB(path), 0);
  }
  // A failed change must not leave a new file behind.
  EXPECT_FALSE(fs::exists(drive_root() / "missing.txt"));
}

// Without extended attributes hidden, system and archive cannot be kept: changes of them answer
// failure, and reading them gives clear bits.
TEST_F(FileAttributes, WithoutExtendedAttributesChangesThatCannotBeStoredFail) {
  test::NoExtendedAttributes env;
  platform::ScopedEnvironment scope(env);
  EXPECT_EQ(CISFILEHIDDEN("C:\\both.txt"), 0);
  // Set-up stored both bits before this environment took over. Hidden can no longer be read, but
  // read-only can, so it does not depend on the extended attribute.
  EXPECT_EQ(CISFILEREADONLY("C:\\both.txt"), -1);
  EXPECT_EQ(CFILESETHIDDEN("C:\\plain.txt"), 0);
  EXPECT_EQ(CFILESETARCHIVE("C:\\plain.txt"), 0);
  EXPECT_EQ(CFILESETSYSTEM("C:\\plain.txt"), 0);
  // This asks for read-only as well, which could be kept on its own, but the change is refused as
  // a whole.
  EXPECT_EQ(CFILESETALLATTRIB("C:\\plain.txt"), 0);
  EXPECT_EQ(CISFILEREADONLY("C:\\plain.txt"), 0);  // not half done
  OrbFileAttributes r{};
  r.hidden = -1;
  EXPECT_EQ(CFILESETATTRIB("C:\\plain.txt", &r), 0);
  EXPECT_EQ(r.status, 0);  // ENOTSUP has no file error number
  EXPECT_EQ(CFILESETREADONLY("C:\\plain.txt"), -1);
  EXPECT_EQ(CISFILEREADONLY("C:\\plain.txt"), -1);
  // Clearing needs nothing stored in an extended attribute, so it succeeds and removes the
  // read-only state set just before.
  EXPECT_EQ(CFILERESETALLATTRIB("C:\\plain.txt"), -1);
  EXPECT_EQ(CISFILEREADONLY("C:\\plain.txt"), 0);
}

TEST_F(FileAttributes, WholeRecords) {
  OrbFileAttributes r;
  // Fills the record with a pattern that is neither 0 nor -1. A field that was not written shows
  // 0x5555, so the checks can tell a cleared field from an untouched one.
  std::memset(&r, 0x55, sizeof r);
  ASSERT_EQ(CFILEGETATTRIB("C:\\BOTH.TXT", &r), -1);
  EXPECT_EQ(r.status, -1);
  EXPECT_EQ(r.archive, 0);
  EXPECT_EQ(r.hidden, -1);
  EXPECT_EQ(r.normal, -1);
  EXPECT_EQ(r.read_only, -1);
  EXPECT_EQ(r.subdirectory, 0);
  EXPECT_EQ(r.system, 0);
  EXPECT_EQ(r.volume_label, 0);

  // A failed read writes the status alone.
  std::memset(&r, 0x55, sizeof r);
  EXPECT_EQ(CFILEGETATTRIB("C:\\missing.txt", &r), 0);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.hidden, 0x5555);
  EXPECT_EQ(r.volume_label, 0x5555);
  EXPECT_EQ(CFILEGETATTRIB("C:\\both.txt", nullptr), 0);

  // Four fields make the value; the others are ignored, the old attributes not read.
  OrbFileAttributes w{};
  // Any nonzero value counts as set, not just -1: system and archive give 0x04 + 0x20 = 0x24. The
  // file's earlier 0x03 is gone, and the subdirectory and volume fields have no effect.
  w.system = 1;
  w.archive = 7;
  w.subdirectory = -1;
  w.volume_label = -1;
  ASSERT_EQ(CFILESETATTRIB("C:\\both.txt", &w), -1);
  EXPECT_EQ(w.status, -1);
  EXPECT_EQ(Attributes("C:\\both.txt"), 0x24);
  OrbFileAttributes zero{};
  ASSERT_EQ(CFILESETATTRIB("C:\\both.txt", &zero), -1);
  EXPECT_EQ(Attributes("C:\\both.txt"), 0x00);
  // The record's status is -1 from the successful call before, so the 2 checked next must have
  // been written by this failure.
  EXPECT_EQ(CFILESETATTRIB("C:\\missing.txt", &zero), 0);
  EXPECT_EQ(zero.status, 2);
  EXPECT_EQ(CFILESETATTRIB("C:\\both.txt", nullptr), 0);

  // The record may lie anywhere in the caller's memory.
  alignas(4) char bytes[1 + sizeof(OrbFileAttributes)] = {};
  // One byte past an aligned start is an odd address, where the 16-bit fields are misaligned. The
  // result is copied out with memcpy because reading it through a record pointer there would be
  // undefined.
  ASSERT_EQ(CFILEGETATTRIB("C:\\Folder", bytes + 1), -1);
  OrbFileAttributes copy;
  std::memcpy(&copy, bytes + 1, sizeof copy);
  EXPECT_EQ(copy.subdirectory, -1);
}

TEST_F(FileAttributes, ExistenceAndItsErrorNumbers) {
  EXPECT_EQ(CFILEPATHEXISTS("C:\\plain.txt"), -1);
  EXPECT_EQ(CFILEPATHEXISTS("c:\\BOTH.TXT"), -1);  // hidden and read-only
  EXPECT_EQ(CFILEPATHEXISTS("C:\\Folder"), -1);
  EXPECT_EQ(CFILEPATHEXISTS("C:\\"), -1);
  EXPECT_EQ(CFILEPATHEXISTS("C:\\missing.txt"), 2);
  // A plain file used as a folder answers 2, like a missing path.
  EXPECT_EQ(CFILEPATHEXISTS("C:\\plain.txt\\below"), 2);
  EXPECT_EQ(CFILEPATHEXISTS("C:\\p*.txt"), 2);
  EXPECT_EQ(CFILEPATHEXISTS(""), 2);
  EXPECT_EQ(CFILEPATHEXISTS(nullptr), 2);
  // EIO has no number of its own and gives 0, so a caller must compare with -1 for existence;
  // neither 0 nor a positive number means that the path was found.
  struct Case {
    int error;
    int16_t result;
  } cases[] = {{EACCES, 13}, {EMFILE, 24}, {ENOMEM, 12}, {EIO, 0}};
  for (const auto& c : cases) {
    // Declared before the scope that uses it, so that it is destroyed after the scope has ended.
    FailingLooks env(platform::RealEnvironment(), c.error);
    platform::ScopedEnvironment scope(env);
    EXPECT_EQ(CFILEPATHEXISTS("C:\\plain.txt"), c.result) << c.error;
    OrbFileAttributes r{};
    EXPECT_EQ(CFILEGETATTRIB("C:\\plain.txt", &r), 0);
    EXPECT_EQ(r.status, c.result) << c.error;  // never -1, which is success
  }
}

}  // namespace
}  // namespace orbeline
