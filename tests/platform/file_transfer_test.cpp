/*
 * Runs whole copies through FileTransfer and compares the returned code with kCodes and the
 * drive's files with what should be there. Copy keeps the order the driver is used in: all sources
 * are opened, then the destination, then each source is pumped through a small buffer, and Commit
 * gives the final result. Names lists the root folder, so a leftover file shows up. For failures,
 * FailingAt is installed as the environment and makes one kind of system call fail from a chosen
 * use on. One test drives FileTransfer directly, to drop it without a commit.
 */
#include "platform/file_transfer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "support/fixture.h"

namespace orbeline {
namespace {

namespace fs = std::filesystem;
using platform::FileTransfer;

// Distinct codes, so that each failure shows which one it is.
constexpr platform::TransferCodes kCodes = {
    .source_not_opened = -10,
    .destination_not_opened = -11,
    .same_file = -12,
    .read_error = -13,
    .write_error = -14,
    .short_write = -15,
    .max_name_length = 127,
};

class Transfer : public test::LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    // Every test starts with these two files; the WINDOWS entry in the expected lists comes from
    // the fixture.
    WriteFile("IN.BIN", "source content");
    WriteFile("OLD.BIN", "old content");
  }

  // Copies the sources into the destination through the driver: 0 or the first failure.
  static std::int32_t Copy(std::vector<std::string> sources, const std::string& destination) {
    FileTransfer t(kCodes);
    for (const auto& s : sources) {
      // The first refused source ends the copy here, while no destination has been named to the
      // driver yet.
      if (const auto r = t.OpenSource(s)) return r;
    }
    if (const auto r = t.OpenDestination(destination)) return r;
    std::uint8_t buffer[7];  // small, so that the pump turns several times
    for (std::size_t i = 0; i < sources.size(); ++i) {
      // Sources are pumped by their index in the order they were opened. The callback may change a
      // piece on its way; here it hands the same bytes on.
      if (!t.Pump(i, buffer, [](std::span<std::uint8_t> piece) {
            return std::span<const std::uint8_t>(piece);
          })) {
        // A failed pump says only that it failed. Commit then returns which code applies, so it is
        // called on this path too, and the sources that follow are skipped.
        return t.Commit();
      }
    }
    return t.Commit();
  }

  // Every name in the drive's root folder, so that no new file may be left behind unseen.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(drive_root())) names.push_back(e.path().filename());
    // A directory iterator gives names in no fixed order, so they are sorted to compare with a
    // written list.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Maps D: onto /dev, where the devices are; links out of a drive are not followed.
  static void MapDevices() { ASSERT_EQ(OrbSetDriveFolder('D', "/dev"), 0); }

  void MakeFifo(const char* name) {
    ASSERT_EQ(::mkfifo((drive_root() / name).c_str(), 0644), 0) << std::strerror(errno);
  }
};

TEST_F(Transfer, CopiesIntoANewFileAndReplacesAnOldOne) {
  EXPECT_EQ(Copy({"C:\\IN.BIN"}, "C:\\NEW.BIN"), 0);
  EXPECT_EQ(ReadFile(drive_root() / "NEW.BIN"), "source content");
  // The sources are joined in order: 14 bytes twice make 28. The empty source further down must
  // then bring this same file back to 0 bytes.
  EXPECT_EQ(Copy({"C:\\IN.BIN", "c:\\in.bin"}, "C:\\OLD.BIN"), 0);  // one source twice is fine
  EXPECT_EQ(ReadFile(drive_root() / "OLD.BIN"), "source contentsource content");
  EXPECT_EQ(Names(), (std::vector<std::string>{"IN.BIN", "NEW.BIN", "OLD.BIN", "WINDOWS"}));
  WriteFile("EMPTY.BIN", "");
  EXPECT_EQ(Copy({"C:\\EMPTY.BIN"}, "C:\\OLD.BIN"), 0);
  EXPECT_EQ(fs::file_size(drive_root() / "OLD.BIN"), 0u);
}

// Nothing but a regular file is read, and a call that refuses its source touches no
// destination: before the fix a folder emptied or deleted it, a FIFO without a writer waited
// for ever, and /dev/zero read without end.
TEST_F(Transfer, SourcesThatAreNotRegularFilesAreRefusedBeforeTheDestination) {
  fs::create_directories(drive_root() / "FOLDER");
  MakeFifo("PIPE");
  MapDevices();
  for (const char* source : {"C:\\FOLDER", "C:\\PIPE", "D:\\ZERO", "D:\\NULL", "C:\\MISSING",
                             "C:\\NOWHERE\\IN.BIN", "", "Q:\\IN.BIN"}) {
    SCOPED_TRACE(source);
    EXPECT_EQ(Copy({source}, "C:\\OLD.BIN"), kCodes.source_not_opened);
    // With a good source in front, the bad one is met second; the destination must still be
    // untouched at that point.
    EXPECT_EQ(Copy({"C:\\IN.BIN", source}, "C:\\OLD.BIN"), kCodes.source_not_opened);
    EXPECT_EQ(ReadFile(drive_root() / "OLD.BIN"), "old content");
  }
  EXPECT_TRUE(fs::is_fifo(drive_root() / "PIPE"));
}

// A destination that exists must be a regular file the call may replace; nothing else is
// opened, emptied, deleted or renamed over.
TEST_F(Transfer, DestinationsThatAreNotRegularFilesAreRefusedAndKept) {
  fs::create_directories(drive_root() / "FOLDER");
  WriteFile("FOLDER/INSIDE.TXT", "kept");
  MakeFifo("PIPE");
  MapDevices();
  // The link names a file that does not exist. A copy that followed it would create MISSING.BIN,
  // and one that renamed over it would lose the link; both are checked below.
  fs::create_symlink("MISSING.BIN", drive_root() / "DANGLING");
  for (const char* destination :
       {"C:\\FOLDER", "C:\\PIPE", "D:\\NULL", "C:\\", "C:\\DANGLING", "C:\\NOWHERE\\OUT.BIN", ""}) {
    SCOPED_TRACE(destination);
    EXPECT_EQ(Copy({"C:\\IN.BIN"}, destination), kCodes.destination_not_opened);
  }
  EXPECT_EQ(ReadFile(drive_root() / "FOLDER" / "INSIDE.TXT"), "kept");
  EXPECT_TRUE(fs::is_fifo(drive_root() / "PIPE"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_TRUE(fs::is_symlink(drive_root() / "DANGLING"));
  EXPECT_FALSE(fs::exists(drive_root() / "MISSING.BIN"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"DANGLING", "FOLDER", "IN.BIN", "OLD.BIN", "PIPE",
                                               "WINDOWS"}));
}

TEST_F(Transfer, ALinkToAFileInTheDriveReplacesThatFileAndStays) {
  fs::create_directories(drive_root() / "SUB");
  WriteFile("SUB/TARGET.BIN", "target");
  fs::create_symlink("SUB/TARGET.BIN", drive_root() / "LINK.BIN");
  EXPECT_EQ(Copy({"C:\\IN.BIN"}, "C:\\LINK.BIN"), 0);
  EXPECT_TRUE(fs::is_symlink(drive_root() / "LINK.BIN"));
  EXPECT_EQ(ReadFile(drive_root() / "SUB" / "TARGET.BIN"), "source content");
  // TARGET.BIN is the one entry allowed, so a new file left in the link target's folder would be
  // noticed.
  EXPECT_EQ(std::distance(fs::directory_iterator(drive_root() / "SUB"), fs::directory_iterator()),
            1);
}

// Read-only is the library's own rule: root, which ignores permission bits, is refused too.
TEST_F(Transfer, AReadOnlyDestinationIsRefusedWhoeverRuns) {
  fs::permissions(drive_root() / "OLD.BIN", fs::perms::owner_read | fs::perms::group_read);
  EXPECT_EQ(Copy({"C:\\IN.BIN"}, "C:\\OLD.BIN"), kCodes.destination_not_opened);
  EXPECT_EQ(ReadFile(drive_root() / "OLD.BIN"), "old content");
  // Through a link, the file it names decides.
  fs::create_symlink("OLD.BIN", drive_root() / "LINK.BIN");
  EXPECT_EQ(Copy({"C:\\IN.BIN"}, "C:\\LINK.BIN"), kCodes.destination_not_opened);
  EXPECT_EQ(ReadFile(drive_root() / "OLD.BIN"), "old content");
}

TEST_F(Transfer, AReplacedFileKeepsItsPermissionBitsAndDosAttributes) {
  const fs::path old = drive_root() / "OLD.BIN";
  fs::permissions(old, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Some file systems take no user attributes; the attribute check is then left out and the
  // permission check still runs.
  const bool attributes = ::setxattr(old.c_str(), "user.DOSATTRIB", "0x22", 4, 0) == 0;
  EXPECT_EQ(Copy({"C:\\IN.BIN"}, "C:\\OLD.BIN"), 0);
  struct stat st;
  ASSERT_EQ(::stat(old.c_str(), &st), 0);
  // 0640 differs from the 0644 that a new file gets under the common mask 022, so the bits must
  // come from the replaced file.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  if (attributes) {
    char value[8] = {};
    // The attribute is stored as 4 bytes without a terminator; the zeroed buffer supplies the one
    // that the string comparison needs.
    EXPECT_EQ(::getxattr(old.c_str(), "user.DOSATTRIB", value, sizeof value), 4);
    EXPECT_STREQ(value, "0x22");
  }
  // A new file takes the usual bits, less the process's mask.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  // umask tells the old mask only by setting another, hence the pair of calls above. With a mask
  // of 022 the expected bits are 0644.
  EXPECT_EQ(Copy({"C:\\IN.BIN"}, "C:\\NEW.BIN"), 0);
  ASSERT_EQ(::stat((drive_root() / "NEW.BIN").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
}

// One file under two names: opening the destination for writing would lose the source.
TEST_F(Transfer, OneFileUnderTwoNamesIsRefusedByIdentity) {
  fs::create_directories(drive_root() / "SUB");
  fs::create_hard_link(drive_root() / "IN.BIN", drive_root() / "HARD.BIN");
  fs::create_symlink("IN.BIN", drive_root() / "SOFT.BIN");
  for (const char* other : {"C:\\IN.BIN", "c:\\in.bin", "C:\\SUB\\..\\IN.BIN", "C:\\HARD.BIN",
                            "C:\\SOFT.BIN", "IN.BIN"}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(Copy({"C:\\IN.BIN"}, other), kCodes.same_file);
    // The destination is the first of two sources here, so comparing it with the last one opened
    // would not be enough.
    EXPECT_EQ(Copy({"C:\\OLD.BIN", other}, "C:\\OLD.BIN"), kCodes.same_file);
    EXPECT_EQ(Copy({other}, "C:\\SOFT.BIN"), kCodes.same_file);
  }
  EXPECT_EQ(ReadFile(drive_root() / "IN.BIN"), "source content");
  EXPECT_EQ(ReadFile(drive_root() / "OLD.BIN"), "old content");
}

TEST_F(Transfer, NamesLongerThanTheRoutinesLimitAreRefused) {
  const std::string fits = std::string(124, 'N');  // "C:\" and 124: 127 characters
  WriteFile(fits, "x");
  EXPECT_EQ(Copy({"C:\\" + fits}, "C:\\" + std::string(124, 'M')), 0);
  EXPECT_EQ(Copy({"C:\\" + fits + "N"}, "C:\\OUT.BIN"), kCodes.source_not_opened);
  // One character more, 3 + 125 = 128, is over the limit of 127 in kCodes.
  EXPECT_EQ(Copy({"C:\\IN.BIN"}, "C:\\" + std::string(125, 'M')), kCodes.destination_not_opened);
}

// Makes one chosen operation fail, the n-th time it is called (counting from 1) and after.
class FailingAt : public platform::ForwardingEnvironment {
 public:
  // kOpenNew and kClash both stop the creation of a file and differ in errno: EACCES is a plain
  // refusal, EEXIST says that the name is taken. kShortWrite writes part of the data instead of
  // failing outright.
  enum class Op { kOpenNew, kRead, kWrite, kShortWrite, kClose, kRename, kRandom, kClash };
  FailingAt(Op op, int at) : ForwardingEnvironment(platform::RealEnvironment()), op_(op), at_(at) {}

  int Open(const char* p, int f, mode_t m) override {
    // Hit comes last in the condition because it counts: opening a source, which creates nothing,
    // must not use up a turn.
    if ((f & O_CREAT) != 0 && (op_ == Op::kOpenNew || op_ == Op::kClash) && Hit()) {
      errno = op_ == Op::kClash ? EEXIST : EACCES;
      return -1;
    }
    const int fd = inner_.Open(p, f, m);
    // Remembers the file just created, so that a close failure strikes that one and not a source.
    if ((f & O_CREAT) != 0) new_fd_ = fd;
    return fd;
  }
  ssize_t Read(int fd, void* d, std::size_t n) override {
    if (op_ == Op::kRead && Hit()) return Fail(EIO);
    return inner_.Read(fd, d, n);
  }
  ssize_t Write(int fd, const void* d, std::size_t n) override {
    if (op_ == Op::kWrite && Hit()) return Fail(EIO);
    // Half is really written, so the caller sees a count smaller than it asked for. One that keeps
    // retrying the rest of 7 bytes gets 3, 2 and 1; for the last byte half would be 0, so ENOSPC
    // is given instead.
    if (op_ == Op::kShortWrite && Hit()) return n > 1 ? inner_.Write(fd, d, n / 2) : Fail(ENOSPC);
    return inner_.Write(fd, d, n);
  }
  int Close(int fd) override {
    // The descriptor is really closed before a failure is reported, so the test leaks none.
    const int r = inner_.Close(fd);
    if (op_ == Op::kClose && fd == new_fd_ && Hit()) return static_cast<int>(Fail(EIO));
    return r;
  }
  int Rename(const char* a, const char* b) override {
    if (op_ == Op::kRename && Hit()) return static_cast<int>(Fail(EXDEV));
    return inner_.Rename(a, b);
  }
  // Fails under the same operation and counter as Rename, so the rename case holds whichever of
  // the two the driver calls.
  int RenameNoReplace(const char* a, const char* b) override {
    if (op_ == Op::kRename && Hit()) return static_cast<int>(Fail(EXDEV));
    return inner_.RenameNoReplace(a, b);
  }
  bool RandomBytes(void* d, std::size_t n) override {
    if (op_ == Op::kRandom && Hit()) {
      errno = ENOSYS;
      return false;
    }
    return inner_.RandomBytes(d, n);
  }

 private:
  // Counts one call of the chosen operation. With at_ 4 three calls pass and the fourth fails; the
  // comparison stays true afterwards, so a retry fails as well.
  bool Hit() { return ++calls_ >= at_; }
  static ssize_t Fail(int error) {
    errno = error;
    return -1;
  }
  Op op_;
  int at_;
  int calls_ = 0;
  int new_fd_ = -1;
};

// Whatever fails, an existing destination stays exactly as it was, a new one is not made, and
// no half-written file is left beside it.
TEST_F(Transfer, AFailureAtAnyPointLeavesTheDestinationAsItWas) {
  using Op = FailingAt::Op;
  // With pieces of at most 7 bytes, 100 bytes take at least 15 reads. The fourth read and the
  // fifth write therefore fail in the middle of the copy, with part of the data already handled.
  WriteFile("BIG.BIN", std::string(100, 'b'));
  struct Case {
    const char* label;
    Op op;
    int at;
    std::int32_t result;
  };
  // A close that fails counts as a write error, since data may be lost with it, while a failed
  // rename gives the destination's code although all bytes were written. The clash case refuses
  // every name, so the search for a free one must end by itself.
  const Case cases[] = {
      {"the new file cannot be created", Op::kOpenNew, 1, kCodes.destination_not_opened},
      {"no random name", Op::kRandom, 1, kCodes.destination_not_opened},
      {"every name taken", Op::kClash, 1, kCodes.destination_not_opened},
      {"first read", Op::kRead, 1, kCodes.read_error},
      {"a later read", Op::kRead, 4, kCodes.read_error},
      {"first write", Op::kWrite, 1, kCodes.write_error},
      {"a later write", Op::kWrite, 5, kCodes.write_error},
      {"a short write", Op::kShortWrite, 3, kCodes.short_write},
      {"closing the new file", Op::kClose, 1, kCodes.write_error},
      {"renaming it into place", Op::kRename, 1, kCodes.destination_not_opened},
  };
  for (const auto& c : cases) {
    // Each failure is tried over a file that exists and towards a name that does not, as the two
    // promise different things: old content kept, and no file made.
    for (const char* destination : {"C:\\OLD.BIN", "C:\\NEW.BIN"}) {
      SCOPED_TRACE(std::string(c.label) + ", " + destination);
      {
        // The failing environment lives only in this block, so the checks after it run with the
        // real one. It is declared before the scope object and so outlives it.
        FailingAt env(c.op, c.at);
        platform::ScopedEnvironment installed(env);
        EXPECT_EQ(Copy({"C:\\BIG.BIN"}, destination), c.result);
      }
      EXPECT_EQ(ReadFile(drive_root() / "OLD.BIN"), "old content");
      EXPECT_EQ(Names(), (std::vector<std::string>{"BIG.BIN", "IN.BIN", "OLD.BIN", "WINDOWS"}));
    }
  }
  // A name that is taken is tried again with another.
  {
    struct ClashOnce : platform::ForwardingEnvironment {
      using ForwardingEnvironment::ForwardingEnvironment;
      int Open(const char* p, int f, mode_t m) override {
        // O_EXCL marks the creation of a new file. Only the first attempt is refused, which
        // FailingAt cannot do, as it goes on failing.
        if ((f & O_EXCL) != 0 && !clashed) {
          clashed = true;
          errno = EEXIST;
          return -1;
        }
        return inner_.Open(p, f, m);
      }
      bool clashed = false;
    } clash(platform::RealEnvironment());
    platform::ScopedEnvironment installed(clash);
    EXPECT_EQ(Copy({"C:\\BIG.BIN"}, "C:\\OLD.BIN"), 0);
    // Shows that the refusal took place, so the copy's success came from a second attempt.
    EXPECT_TRUE(clash.clashed);
  }
  EXPECT_EQ(ReadFile(drive_root() / "OLD.BIN"), std::string(100, 'b'));
}

TEST_F(Transfer, ADestinationLeftUncommittedIsRemovedAndTheNewNameIsUnpredictable) {
  std::vector<std::string> seen;
  for (int i = 0; i < 2; ++i) {
    // Each round ends without Commit, so the driver's destructor has to remove the new file.
    FileTransfer t(kCodes);
    ASSERT_EQ(t.OpenSource("C:\\IN.BIN"), 0);
    ASSERT_EQ(t.OpenDestination("C:\\OLD.BIN"), 0);
    ASSERT_TRUE(t.Write(test::AsBytes("half")));
    EXPECT_EQ(t.DestinationSize(), 4);
    // Looked up while the driver is still alive: its unfinished file stands in the destination's
    // folder under a name starting with ".orb-".
    for (const auto& name : Names()) {
      if (name.rfind(".orb-", 0) == 0) seen.push_back(name);
    }
  }
  // One name from each round. A file left over from the first round would be listed again in the
  // second and make three.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0], seen[1]);
  EXPECT_EQ(Names(), (std::vector<std::string>{"IN.BIN", "OLD.BIN", "WINDOWS"}));
  EXPECT_EQ(ReadFile(drive_root() / "OLD.BIN"), "old content");
}

TEST_F(Transfer, SizesThatDoNotFitALongAreClamped) {
  EXPECT_EQ(platform::ClampToLong(0), 0);
  EXPECT_EQ(platform::ClampToLong(123456), 123456);
  EXPECT_EQ(platform::ClampToLong(std::numeric_limits<std::int32_t>::max()),
            std::numeric_limits<std::int32_t>::max());
  // The low 32 bits of this value are all zero, so a plain cast would give 0 where the largest
  // value is wanted.
  EXPECT_EQ(platform::ClampToLong(std::int64_t{5} << 32), std::numeric_limits<std::int32_t>::max());
}

}  // namespace
}  // namespace orbeline
