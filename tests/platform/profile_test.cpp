#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/environment.h"
#include "platform/profile.h"
#include "platform/profile_text.h"
#include "support/environments.h"
#include "support/fixture.h"

namespace orbeline {
namespace {

namespace fs = std::filesystem;

TEST(ProfileText, FindsSectionsAndEntriesLikeTheDesktopSystem) {
  const std::string text =
      "; leading comment\r\n"
      "[First]\r\n"
      "  Name = Value with blanks  \r\n"
      ";Name=commented\r\n"
      "name=second match loses\r\n"
      "novalue\r\n"
      "empty=\r\n"
      "[first]\r\n"
      "later=only in the repeated section\r\n"
      "[ Other ]\n"
      "k=v\n"
      "[Last]\r\n"
      "tail=no line end";
  struct Case {
    const char* section;
    const char* key;
    const char* expected;  // null: missing
  } cases[] = {
      {"first", "NAME", "Value with blanks"},
      {"FIRST", "empty", ""},
      {"first", "novalue", nullptr},
      {"first", "later", nullptr},  // only the first section of a name counts
      {"other", "K", "v"},
      {"last", "tail", "no line end"},
      {"missing", "k", nullptr},
  };
  for (const auto& c : cases) {
    auto v = platform::ProfileFind(text, c.section, c.key);
    if (c.expected == nullptr) {
      EXPECT_FALSE(v) << c.section << "/" << c.key;
    } else {
      ASSERT_TRUE(v) << c.section << "/" << c.key;
      EXPECT_EQ(*v, c.expected);
    }
  }
  EXPECT_EQ(platform::ProfileKeys(text, "first"),
            (std::vector<std::string>{"Name", "name", "empty"}));
  EXPECT_EQ(platform::ProfileSections(text),
            (std::vector<std::string>{"First", "first", "Other", "Last"}));
}

TEST(ProfileText, EditsChangeOnlyTheLineTheyMust) {
  struct Case {
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
  } cases[] = {
      {"", "s", "k", "v", "[s]\r\nk=v\r\n"},
      {"[a]\r\nx=1\r\n", "A", "X", "2", "[a]\r\nx=2\r\n"},
      {"[a]\r\n  x = 1 \r\n;c\r\n", "a", "x", "new", "[a]\r\n  x=new\r\n;c\r\n"},
      {"[a]\r\nx=1\r\n\r\n[b]\r\n", "a", "y", "2", "[a]\r\nx=1\r\ny=2\r\n\r\n[b]\r\n"},
      {"[a]\nx=1\n", "b", "y", "2", "[a]\nx=1\n\n[b]\ny=2\n"},
      {"[a]\r\nx=1", "a", "y", "2", "[a]\r\nx=1\r\ny=2\r\n"},
      {"[a]\r\nx=1", "a", "x", "3", "[a]\r\nx=3\r\n"},
      {"[a]\r\nx=1\r\ny=2\r\n", "a", "x", nullptr, "[a]\r\ny=2\r\n"},
      {"[a]\r\nx=1\r\n[b]\r\ny=2\r\n", "a", nullptr, nullptr, "[b]\r\ny=2\r\n"},
      {"[a]\r\nx=1\r\n", "a", "zz", nullptr, "[a]\r\nx=1\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::ProfileEdit(c.before, c.section, c.key, c.value), c.after) << c.before;
  }
}

class ProfileFiles : public test::LibraryTest {
 protected:
  std::string Get(const char* section, const char* key, const char* def, const char* file,
                  int size = 1024) {
    std::string out(static_cast<std::size_t>(size), '\x7f');
    const int n = platform::GetPrivateProfileString(section, key, def, out.data(), size, file);
    return out.substr(0, static_cast<std::size_t>(n));
  }
};

TEST_F(ProfileFiles, ReadAndWriteRealFiles) {
  WriteFile("app.ini", "[Main]\nColor=Blue\n");
  EXPECT_EQ(Get("main", "color", "none", "C:\\APP.INI"), "Blue");
  EXPECT_EQ(Get("main", "size", "none  ", "C:\\APP.INI"), "none");  // default's blanks trimmed
  EXPECT_EQ(Get("main", "color", "", "C:\\missing.ini"), "");
  EXPECT_EQ(Get("main", "color", "x", "C:\\nofolder\\missing.ini"), "x");
  EXPECT_EQ(Get("main", "color", "", "C:\\APP.INI", 3), "Bl");  // cut to the area

  EXPECT_NE(platform::WritePrivateProfileString("Main", "Size", "10", "C:\\app.ini"), 0);
  EXPECT_EQ(ReadFile(drive_root() / "app.ini"), "[Main]\nColor=Blue\nSize=10\n");
  // A name without a folder is a file of the Windows directory.
  EXPECT_NE(platform::WritePrivateProfileString("s", "k", "v", "own.ini"), 0);
  EXPECT_EQ(ReadFile(windows_dir() / "own.ini"), "[s]\r\nk=v\r\n");
  EXPECT_EQ(Get("s", "k", "", "OWN.INI"), "v");
  // No file is made in a folder that does not exist.
  EXPECT_EQ(platform::WritePrivateProfileString("s", "k", "v", "C:\\nofolder\\x.ini"), 0);
}

TEST_F(ProfileFiles, ListsEntryNamesAndCutsAListThatDoesNotFit) {
  WriteFile("list.ini", "[s]\r\nalpha=1\r\nbeta=2\r\n");
  char out[32];
  int n = platform::GetPrivateProfileString("s", nullptr, "", out, sizeof out, "C:\\list.ini");
  EXPECT_EQ(std::string(out, static_cast<std::size_t>(n) + 1), std::string("alpha\0beta\0\0", 12));
  n = platform::GetPrivateProfileString("s", nullptr, "", out, 8, "C:\\list.ini");
  EXPECT_EQ(n, 6);
  EXPECT_EQ(std::string(out, 8), std::string("alpha\0b\0", 8).substr(0, 6) + std::string("\0\0", 2));
  n = platform::GetPrivateProfileString("none", nullptr, "", out, sizeof out, "C:\\list.ini");
  EXPECT_EQ(n, 0);
  EXPECT_EQ(out[0], 0);
  // A name that ends one byte before the end of the area, with more names after it: the list
  // stops there, still ending with two zero bytes.
  WriteFile("edge.ini", "[s]\r\nabcdef=1\r\nx=2\r\n");
  std::memset(out, 0x7f, sizeof out);
  n = platform::GetPrivateProfileString("s", nullptr, "", out, 8, "C:\\edge.ini");
  EXPECT_EQ(n, 6);
  EXPECT_EQ(std::string(out, 9), std::string("abcdef\0\0\x7f", 9));
}

TEST_F(ProfileFiles, ReadOnlyFilesAndLineBreaksAreRefusedUntouched) {
  const auto path = WriteFile("ro.ini", "[a]\r\nx=1\r\n");
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
  EXPECT_EQ(platform::WritePrivateProfileString("a", "x", "2", "C:\\ro.ini"), 0);
  EXPECT_EQ(ReadFile(path), "[a]\r\nx=1\r\n");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);

  for (const char* bad : {"v\r\n[evil]\r\nk=1", "v\nk=1", "v\rk"}) {
    EXPECT_EQ(platform::WritePrivateProfileString("a", "x", bad, "C:\\ro.ini"), 0);
    EXPECT_EQ(platform::WritePrivateProfileString("a", bad, "1", "C:\\ro.ini"), 0);
    EXPECT_EQ(platform::WritePrivateProfileString(bad, "x", "1", "C:\\ro.ini"), 0);
  }
  EXPECT_EQ(ReadFile(path), "[a]\r\nx=1\r\n");

  // Names that the file could not hold as written: they would be read back as another section,
  // as a comment, or as a different entry, so the write would land somewhere else.
  struct Name {
    const char* section;
    const char* key;
  } unwritable[] = {
      {"b]x", "k"},     // read back as section [b]
      {"a", "[b]"},     // the line would open section [b]
      {"a", " [b]"},
      {"a", ";k"},      // a comment
      {"a", "k=1"},     // read back as entry k
  };
  for (const auto& n : unwritable) {
    EXPECT_EQ(platform::WritePrivateProfileString(n.section, n.key, "1", "C:\\ro.ini"), 0)
        << n.section << "/" << n.key;
  }
  EXPECT_EQ(ReadFile(path), "[a]\r\nx=1\r\n");
  // Such characters elsewhere in a name, and anywhere in a value, are written and read back.
  EXPECT_NE(platform::WritePrivateProfileString("[c", "a]b;c[", "=[d];", "C:\\ro.ini"), 0);
  EXPECT_EQ(Get("[c", "a]b;c[", "", "C:\\ro.ini"), "=[d];");
}

TEST_F(ProfileFiles, RemovingFromAMissingFileMakesNoFile) {
  EXPECT_NE(platform::WritePrivateProfileString("s", "k", nullptr, "C:\\none.ini"), 0);
  EXPECT_NE(platform::WritePrivateProfileString("s", nullptr, nullptr, "C:\\none.ini"), 0);
  EXPECT_FALSE(fs::exists(drive_root() / "none.ini"));
}

TEST_F(ProfileFiles, AReplacementKeepsPermissionsAndAFailedOneKeepsTheFile) {
  const auto path = WriteFile("perm.ini", "[a]\r\nx=1\r\n");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  EXPECT_NE(platform::WritePrivateProfileString("a", "x", "2", "C:\\perm.ini"), 0);
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);

  {
    test::FailingEnvironment full(test::FailingEnvironment::Operation::kWrite, 0, ENOSPC);
    const platform::ScopedEnvironment installed(full);
    EXPECT_EQ(platform::WritePrivateProfileString("a", "x", "3", "C:\\perm.ini"), 0);
  }
  EXPECT_EQ(ReadFile(path), "[a]\r\nx=2\r\n");
  // No temporary file is left beside it.
  int files = 0;
  for (const auto& e : fs::directory_iterator(drive_root())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace orbeline
