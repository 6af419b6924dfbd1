/*
 * Checks that DOS attribute bytes survive on a host file system: the read-only bit lives in the
 * file's mode, the folder bit in its type, and hidden, system and archive in a text kept in the
 * extended attribute user.DOSATTRIB. The helpers prepare and inspect files through host calls, so
 * the library's reading and writing are checked against something other than themselves. Failures
 * come from installing an environment that refuses extended attributes or mode changes, and those
 * tests then look for a change left half made.
 */
#include "platform/dos_attributes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/environment.h"
#include "support/environments.h"
#include "support/fixture.h"

namespace orbeline {
namespace {

namespace fs = std::filesystem;

class DosAttributes : public test::LibraryTest {
 protected:
  static std::string Stored(const fs::path& p) {
    char text[64];
    const ssize_t n = ::getxattr(p.c_str(), "user.DOSATTRIB", text, sizeof text);
    return n < 0 ? "<none>" : std::string(text, static_cast<std::size_t>(n));
  }
  static void Store(const fs::path& p, std::string_view text) {
    ASSERT_EQ(::setxattr(p.c_str(), "user.DOSATTRIB", text.data(), text.size(), 0), 0);
  }
  static void MakeReadOnly(const fs::path& p) {
    fs::permissions(p, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  }
  // Folds both results into one number: an attribute byte from 0 to 255, or the host error
  // negated, so -ENOENT cannot be taken for an attribute. Starting at 0xFF makes a success that
  // stored nothing show up as 255.
  static int Read(const char* dos) {
    std::uint8_t a = 0xFF;
    const int error = platform::ReadDosAttributes(dos, a);
    return error != 0 ? -error : a;
  }
  static mode_t Mode(const fs::path& p) {
    struct stat st;
    EXPECT_EQ(::stat(p.c_str(), &st), 0);
    return st.st_mode & 07777;
  }
};

TEST_F(DosAttributes, ReadFromTheModeTheTypeAndTheStoredText) {
  WriteFile("plain.txt", "x");
  MakeReadOnly(WriteFile("ro.txt", "x"));
  fs::create_directories(drive_root() / "Folder");
  struct Case {
    const char* name;
    std::string_view stored;  // none when it has no data
    int attributes;
  } cases[] = {
      {"plain.txt", {}, 0x00},
      {"ro.txt", {}, 0x01},
      {"Folder", {}, 0x10},
      {"plain.txt", "0x22", 0x22},
      {"plain.txt", std::string_view("0x04\0", 5), 0x04},  // a terminator
      {"plain.txt", "0x3f", 0x26},  // read-only, directory and label come from the entry itself
      {"ro.txt", "0x20", 0x21},
      {"Folder", "0x02", 0x12},
      {"plain.txt", "zz", 0x00},
      {"plain.txt", "0x", 0x00},
      {"plain.txt", "0x2G", 0x00},
  };
  // Names repeat in the table, so the text left by an earlier row has to go first. Of a stored
  // 0x3f only 0x02, 0x04 and 0x20 count, which makes 0x26.
  for (const auto& c : cases) {
    const fs::path p = drive_root() / c.name;
    ::removexattr(p.c_str(), "user.DOSATTRIB");
    if (c.stored.data() != nullptr) Store(p, c.stored);
    EXPECT_EQ(Read((std::string("C:\\") + c.name).c_str()), c.attributes)
        << c.name << " " << c.stored;
  }
  // The last Folder row left "0x02" stored, and the type's 0x10 joins it.
  EXPECT_EQ(Read("c:\\FOLDER"), 0x12);
  EXPECT_EQ(Read("C:\\"), 0x10);  // a drive's root
  EXPECT_EQ(Read("C:\\missing.txt"), -ENOENT);
  EXPECT_EQ(Read("C:\\plain.tx?"), -ENOENT);
  EXPECT_EQ(Read("C:\\*"), -ENOENT);
}

TEST_F(DosAttributes, WritesStoreTheTextAndTheMode) {
  const fs::path p = WriteFile("file.txt", "x");
  // 0x27 is archive 0x20, system 0x04, hidden 0x02 and read-only 0x01: the text takes the whole
  // byte, while the mode also loses its write bits.
  ASSERT_EQ(platform::WriteDosAttributes("C:\\FILE.TXT", 0x27), 0);
  EXPECT_EQ(Stored(p), "0x27");
  EXPECT_EQ(Mode(p) & 0222, 0u);
  EXPECT_EQ(Read("C:\\file.txt"), 0x27);
  // Attribute changes stay allowed on a read-only file.
  ASSERT_EQ(platform::ChangeDosAttributes("C:\\file.txt", 0, 0x02), 0);
  EXPECT_EQ(Read("C:\\file.txt"), 0x25);
  ASSERT_EQ(platform::WriteDosAttributes("C:\\file.txt", 0x00), 0);
  EXPECT_EQ(Stored(p), "0x00");
  EXPECT_NE(Mode(p) & S_IWUSR, 0u);
  EXPECT_EQ(Read("C:\\file.txt"), 0x00);

  fs::create_directories(drive_root() / "Dir");
  ASSERT_EQ(platform::ChangeDosAttributes("C:\\DIR", 0x02, 0), 0);
  EXPECT_EQ(Stored(drive_root() / "Dir"), "0x12");
  // 0x37 asks to clear 0x10 as well; that part is ignored, not refused.
  ASSERT_EQ(platform::ChangeDosAttributes("C:\\DIR", 0, 0x37), 0);  // keeps its folder bit
  EXPECT_EQ(Read("C:\\DIR"), 0x10);
  // A file without the stored text that keeps none needs none.
  const fs::path q = WriteFile("quiet.txt", "x");
  ASSERT_EQ(platform::WriteDosAttributes("C:\\quiet.txt", 0x01), 0);
  EXPECT_EQ(Stored(q), "<none>");
}

TEST_F(DosAttributes, RefusedValuesChangeNothing) {
  const fs::path p = WriteFile("file.txt", "x");
  Store(p, "0x20");
  const mode_t before = Mode(p);
  // 0x29 mixes the refused 0x08 with 0x20 and 0x01, which are accepted without it: one bad bit
  // refuses the whole value.
  for (std::uint8_t value : std::initializer_list<std::uint8_t>{0x08, 0x10, 0x40, 0x80, 0x29}) {
    EXPECT_EQ(platform::WriteDosAttributes("C:\\file.txt", value), EACCES) << int{value};
  }
  EXPECT_EQ(platform::ChangeDosAttributes("C:\\file.txt", 0x08, 0), EACCES);
  EXPECT_EQ(platform::WriteDosAttributes("C:\\", 0x00), EACCES);
  EXPECT_EQ(platform::WriteDosAttributes("C:\\missing", 0x00), ENOENT);
  // The pattern would match file.txt, but wildcards are not expanded here.
  EXPECT_EQ(platform::ChangeDosAttributes("C:\\fil?.txt", 0x02, 0), ENOENT);
  EXPECT_EQ(Stored(p), "0x20");
  EXPECT_EQ(Mode(p), before);
}

// Without extended attributes hidden, system and archive cannot be kept: a change that needs
// them fails and changes nothing, never succeeding with nothing stored.
TEST_F(DosAttributes, WithoutExtendedAttributesTheStoredBitsCannotBeSet) {
  const fs::path p = WriteFile("file.txt", "x");
  Store(p, "0x22");  // invisible through a file system that keeps none
  test::NoExtendedAttributes env;
  platform::ScopedEnvironment scope(env);
  const mode_t before = Mode(p);
  EXPECT_EQ(Read("C:\\file.txt"), 0x00);
  EXPECT_EQ(platform::ChangeDosAttributes("C:\\file.txt", 0x02, 0), ENOTSUP);
  EXPECT_EQ(platform::WriteDosAttributes("C:\\file.txt", 0x21), ENOTSUP);
  EXPECT_EQ(Mode(p), before);  // the read-only half was not applied either
  EXPECT_EQ(platform::MarkNewFile(p.c_str()), ENOTSUP);
  // Read-only lives in the mode, and clearing what cannot be set is already done.
  EXPECT_EQ(platform::WriteDosAttributes("C:\\file.txt", 0x01), 0);
  EXPECT_EQ(Read("C:\\file.txt"), 0x01);
  // Hidden, system and archive already read as clear here, so only the read-only bit has to
  // change.
  EXPECT_EQ(platform::ChangeDosAttributes("C:\\file.txt", 0, 0x27), 0);
  EXPECT_EQ(Read("C:\\file.txt"), 0x00);
}

TEST_F(DosAttributes, AFailedModeChangePutsTheStoredTextBack) {
  const fs::path p = WriteFile("file.txt", "x");
  Store(p, "0x20");
  struct NoModeChange : platform::ForwardingEnvironment {
    using ForwardingEnvironment::ForwardingEnvironment;
    int ChangeMode(const char*, mode_t) override {
      errno = EIO;
      return -1;
    }
  } env(platform::RealEnvironment());
  platform::ScopedEnvironment scope(env);
  // 0x03 needs both halves: hidden goes into the text, read-only into the mode.
  EXPECT_EQ(platform::WriteDosAttributes("C:\\file.txt", 0x03), EIO);
  EXPECT_EQ(Stored(p), "0x20");
  const fs::path q = WriteFile("bare.txt", "x");
  // Here putting back means removing the text, since the file had none.
  EXPECT_EQ(platform::WriteDosAttributes("C:\\bare.txt", 0x07), EIO);
  EXPECT_EQ(Stored(q), "<none>");
}

TEST_F(DosAttributes, NewFilesAreMarkedForArchiving) {
  const fs::path p = WriteFile("made.txt", "x");
  ASSERT_EQ(platform::MarkNewFile(p.c_str()), 0);
  EXPECT_EQ(Stored(p), "0x20");
  Store(p, "0x02");
  ASSERT_EQ(platform::MarkNewFile(p.c_str()), 0);
  // Marking adds 0x20 to what is stored, so 0x02 becomes 0x22.
  EXPECT_EQ(Read("C:\\made.txt"), 0x22);
  EXPECT_EQ(platform::MarkNewFile((drive_root() / "none").c_str()), ENOENT);
}

}  // namespace
}  // namespace orbeline
