/*
 * Checks searches over a DOS folder: which names a pattern matches, which entries a mask lets
 * through, and what a found entry reports. The name rules are tried alone first, by table and by
 * generated names, because the searches further down rely on them. Search tests share one folder,
 * filled before each test with plain, hidden, system and read-only files, a subfolder and a long
 * name. A search starts with First, goes on with Next until that returns false, and keeps its
 * position in its own DirectorySearch, so several can run side by side.
 */
#include "platform/dos_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos_attributes.h"
#include "support/fixture.h"

namespace orbeline {
namespace {

namespace fs = std::filesystem;
using platform::DirectorySearch;

// Names that fit 8.3 and names that do not follow different rules, told apart by the name and not
// the pattern. In "*X*" the first star fills all eight places, so the X is never compared and ABC
// matches, while AXB.TXT fails on the extension the pattern lacks.
TEST(DosNames, PatternsMatchAsTheDiskSystemMatches) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      // 8.3 names: name and extension apart, padded with blanks.
      {"*.*", "README", true},
      {"*.*", "A.TXT", true},
      {"*", "README", true},
      {"*", "A.TXT", false},
      {"*.", "README", true},
      {"*.", "A.TXT", false},
      {"A?.TXT", "A.TXT", true},
      {"A?.TXT", "AB.TXT", true},
      {"A?.TXT", "ABC.TXT", false},
      {"????????.???", "A", true},
      {"?", "AB", false},
      {"*X*", "ABC", true},  // "*" fills its part: what follows it there is ignored
      {"*X*", "AXB.TXT", false},
      {"abc*.t?t", "ABCDEF.TXT", true},
      {"readme.TXT", "ReadMe.txt", true},
      {"ABCDEFGHIJ.TXTX", "ABCDEFGH.TXT", true},  // the pattern is cut to 8 and 3
      {"*.T", "A.TX", false},
      {".", ".", true},
      {".", "..", false},
      {"*.*", "..", true},
      {"*", ".", true},
      {"", "A", false},
      // Other host names: parts split at the last inner dot, "*" any run within the part.
      {"*.*", "Long File Name.text", true},
      {"*.*", ".profile", true},
      {"*.*", "a.b.c", true},
      {"*.*", "LONGERTHAN8", true},
      {"*", ".profile", true},
      {"*", "notes.backup.txt", false},
      {"*", "NOTES.", true},
      {"*.TXT", "a.b.txt", true},
      {"*.HTM", "index.html", false},
      {"*.HTML", "index.html", true},
      {"report*.doc", "report-2024-final.doc", true},
      {"report*.doc", "final-report.doc", false},
      {"*final.doc", "report-2024-final.doc", true},
      {"ABCDEFGHIJ.TXT", "abcdefghij.txt", true},
      {"ABCDEFGHIJ.TXT", "abcdefghxx.txt", false},
      {"longname??", "LONGNAME1", true},  // "?" at a part's end may match nothing
      {"lon?name", "longname9", false},
      {"a.b.*", "A.B.C", true},
      {".profile", ".PROFILE", true},
      {".*", ".profile", true},
      {".*", "x.y.z", false},
      {"NOTES.", "notes.", true},
      {"*.", "Makefile_linux", true},
      {"*.", "archive.tar.gz", false},
      {"*.*", "stars*in.the*name", true},  // host names may hold wildcards themselves
      {"*", "*starred-name", true},
      {"*.*", "notes.*old*", true},
      {"a?c*", "A*C-long-name", true},
      {"\xE9*", "\xE9t\xE9", true},
      {"\xE9*", "\xC9T\xC9", false},  // only A to Z are folded
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::DosNameMatches(c.pattern, c.name), c.matches)
        << c.pattern << " against " << c.name;
  }
}

// Over many names from a fixed seed: a name spelt as a pattern (in any case) finds itself,
// "*.*" finds every name, and "*" exactly those without an extension.
TEST(DosNames, PropertiesOverGeneratedNames) {
  // The standard fixes what mt19937 yields for a seed, so a failing name comes back on each run.
  std::mt19937 random(7101);
  const std::string alphabet = "abcXYZ019._-~ .";
  for (int i = 0; i < 20000; ++i) {
    std::string name;
    const std::size_t length = 1 + random() % 14;
    for (std::size_t k = 0; k < length; ++k) name.push_back(alphabet[random() % alphabet.size()]);
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    SCOPED_TRACE(name);
    EXPECT_TRUE(platform::DosNameMatches(name, name));
    EXPECT_TRUE(platform::DosNameMatches(upper, name));
    EXPECT_TRUE(platform::DosNameMatches("*.*", name));
    // The extension, as each rule sees it.
    std::string_view base = name;
    bool has_extension;
    // Works out the expected answer separately for each rule. A short name has an extension if it
    // holds a dot, "." and ".." aside.
    if (platform::FitsEightDotThree(name)) {
      has_extension = name != "." && name != ".." && name.find('.') != std::string::npos;
    } else {
      while (base.size() > 1 && base.back() == '.') base.remove_suffix(1);
      // Trailing dots are gone by now, with at least one character left, so "NOTES." has no
      // extension. A dot in first place does not start one either: for ".profile" dot is 0.
      const std::size_t dot = base.rfind('.');
      has_extension = dot != std::string_view::npos && dot != 0;
    }
    EXPECT_EQ(platform::DosNameMatches("*", name), !has_extension);
  }
}

TEST(DosNames, WhatFitsEightDotThree) {
  for (const char* fits : {"A", "ABCDEFGH", "A.B", "ABCDEFGH.TXT", ".", "..", "a+b.c"}) {
    EXPECT_TRUE(platform::FitsEightDotThree(fits)) << fits;
  }
  // In turn: nine letters, a four-letter extension, no name before the dot, two dots, a dot at the
  // end, a blank, and nothing at all.
  for (const char* long_name : {"ABCDEFGHI", "A.TEXT", ".profile", "a.b.c", "NOTES.", "a b", ""}) {
    EXPECT_FALSE(platform::FitsEightDotThree(long_name)) << long_name;
  }
}

class DosSearch : public test::LibraryTest {
 protected:
  // Dir holds entries that masks and attributes tell apart; the expected lists below count on
  // exactly this set, so a file added here changes them.
  void SetUp() override {
    LibraryTest::SetUp();
    WriteFile("Dir/b.txt", "bb");
    WriteFile("Dir/A.TXT", "a");
    SetStored(WriteFile("Dir/hidden.txt", "hhh"), "0x22");
    SetStored(WriteFile("Dir/sys.dat", ""), "0x04");
    const fs::path ro = WriteFile("Dir/ro.txt", "r");
    fs::permissions(ro, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    fs::create_directories(drive_root() / "Dir" / "Sub");
    WriteFile("Dir/Long File Name.text", "long");
  }

  static void SetStored(const fs::path& p, const char* text) {
    ASSERT_EQ(::setxattr(p.c_str(), "user.DOSATTRIB", text, std::strlen(text), 0), 0);
  }

  // Gathers the names in the order the search gives them, so the lists below check the order too,
  // which takes no notice of case.
  static std::vector<std::string> Names(const char* pattern, std::uint8_t mask) {
    std::vector<std::string> names;
    DirectorySearch s;
    for (bool more = s.First(pattern, mask); more; more = s.Next()) names.push_back(s.entry().name);
    return names;
  }
};

using List = std::vector<std::string>;

TEST_F(DosSearch, MasksFindHiddenSystemAndFoldersOnlyWhenAsked) {
  // kSearchFiles brings hidden and system files but no folders; kSearchDirectories adds folders
  // with "." and ".." and leaves those files out.
  EXPECT_EQ(Names("C:\\DIR\\*.*", platform::kSearchFiles),
            (List{"A.TXT", "b.txt", "hidden.txt", "Long File Name.text", "ro.txt", "sys.dat"}));
  EXPECT_EQ(Names("C:\\DIR\\*.*", platform::kSearchDirectories),
            (List{".", "..", "A.TXT", "b.txt", "Long File Name.text", "ro.txt", "Sub"}));
  EXPECT_EQ(Names("c:/dir/*.*", platform::kSearchStatus),
            (List{".", "..", "A.TXT", "b.txt", "hidden.txt", "Long File Name.text", "ro.txt", "Sub",
                  "sys.dat"}));
  // With no mask bits ro.txt is still listed: read-only does not hide a file.
  EXPECT_EQ(Names("C:\\DIR\\*.*", 0), (List{"A.TXT", "b.txt", "Long File Name.text", "ro.txt"}));
  EXPECT_EQ(Names("C:\\DIR\\*.TXT", 0x02), (List{"A.TXT", "b.txt", "hidden.txt", "ro.txt"}));
  // Only names without an extension match "*" here, and 0x10 adds the folders among them.
  EXPECT_EQ(Names("C:\\DIR\\*", 0x10), (List{".", "..", "Sub"}));
  // A drive's root has no "." or "..".
  EXPECT_EQ(Names("C:\\*.*", 0x10), (List{"Dir", "WINDOWS"}));
  ASSERT_EQ(OrbSetCurrentDirectory('C', "\\dir"), 0);
  EXPECT_EQ(Names("?.TXT", 0), (List{"A.TXT", "b.txt"}));
  EXPECT_EQ(Names("C:*.dat", 0x04), (List{"sys.dat"}));
}

TEST_F(DosSearch, EntriesCarryAttributesSizesAndStamps) {
  const fs::path a = drive_root() / "Dir" / "A.TXT";
  // The first time is the last access, the second the last change; its half second is dropped from
  // the stamp expected below.
  const struct timespec times[2] = {{800000000, 0}, {794414856, 500000000}};
  ASSERT_EQ(platform::Env().SetTimes(a.c_str(), times), 0);
  DirectorySearch s;
  ASSERT_TRUE(s.First("C:\\Dir\\A.*", platform::kSearchStatus));
  EXPECT_EQ(s.entry().name, "A.TXT");
  EXPECT_EQ(s.entry().size, 1);
  EXPECT_EQ(s.entry().modified, 794414856);
  EXPECT_EQ(s.entry().attributes, 0);
  EXPECT_TRUE(s.entry().regular);
  EXPECT_FALSE(s.entry().link);
  EXPECT_FALSE(s.Next());
  EXPECT_EQ(s.error(), ENOENT);
  // The folder is given as the pattern spelt it, with its backslash; the host folder has no slash
  // at the end.
  EXPECT_EQ(s.dos_folder(), "C:\\Dir\\");
  EXPECT_EQ(s.host_folder(), (drive_root() / "Dir").string());

  struct Expected {
    const char* pattern;
    std::uint8_t attributes;
    std::int64_t size;
  } cases[] = {{"C:\\Dir\\hidden.txt", 0x22, 3},
               {"C:\\Dir\\ro.txt", 0x01, 1},
               {"C:\\Dir\\sys.dat", 0x04, 0},
               {"C:\\Dir\\Sub", 0x10, 0},
               {"C:\\Dir\\.", 0x10, 0}};
  for (const auto& c : cases) {
    ASSERT_TRUE(s.First(c.pattern, platform::kSearchStatus)) << c.pattern;
    EXPECT_EQ(s.entry().attributes, c.attributes) << c.pattern;
    EXPECT_EQ(s.entry().size, c.size) << c.pattern;
  }
}

// A file used as a folder gives ENOTDIR, while a missing folder, an unmapped drive, an empty name
// and a pattern nothing matches give ENOENT.
TEST_F(DosSearch, MissingFoldersFilesAndEmptyNamesFindNothing) {
  struct Case {
    const char* pattern;
    int error;
  } cases[] = {{"C:\\NOPE\\*.*", ENOENT}, {"C:\\Dir\\b.txt\\*.*", ENOTDIR},
               {"C:\\Dir\\", ENOENT},     {"C:\\Dir\\*.XYZ", ENOENT},
               {"Q:\\*.*", ENOENT},       {"", ENOENT}};
  for (const auto& c : cases) {
    DirectorySearch s;
    EXPECT_FALSE(s.First(c.pattern, platform::kSearchStatus)) << c.pattern;
    EXPECT_EQ(s.error(), c.error) << c.pattern;
  }
  DirectorySearch never_started;
  EXPECT_FALSE(never_started.Next());
}

// A link says it is one; one that leads out of the drive (or nowhere) is never shown as the
// file or folder it points to.
TEST_F(DosSearch, LinksAreReportedAsLinks) {
  const fs::path outside =
      fs::path(testing::TempDir()) / ("search-out-" + std::to_string(::getpid()));
  fs::create_directories(outside / "Folder");
  {
    std::FILE* f = std::fopen((outside / "big.bin").c_str(), "w");
    ASSERT_NE(f, nullptr);
    // Ten bytes, so that a size of 0 for out_file shows the target's size was not reported.
    std::fputs("0123456789", f);
    std::fclose(f);
  }
  const fs::path dir = drive_root() / "Dir";
  fs::create_symlink("A.TXT", dir / "in_file");
  fs::create_symlink("Sub", dir / "in_dir");
  fs::create_symlink(outside / "big.bin", dir / "out_file");
  fs::create_symlink(outside / "Folder", dir / "out_dir");
  fs::create_symlink("missing", dir / "dangling");

  // in_file and in_dir take size, type and attributes from their targets, so in_file has the 1
  // byte of A.TXT; links out and the dangling one show neither size nor folder bit.
  struct Expected {
    const char* name;
    std::uint8_t attributes;
    std::int64_t size;
    bool regular;
  } cases[] = {{"in_file", 0x00, 1, true},
               {"in_dir", 0x10, 0, false},
               {"out_file", 0x00, 0, false},
               {"out_dir", 0x00, 0, false},
               {"dangling", 0x00, 0, false}};
  for (const auto& c : cases) {
    DirectorySearch s;
    ASSERT_TRUE(s.First(std::string("C:\\Dir\\") + c.name, platform::kSearchStatus)) << c.name;
    EXPECT_TRUE(s.entry().link) << c.name;
    EXPECT_EQ(s.entry().attributes, c.attributes) << c.name;
    EXPECT_EQ(s.entry().size, c.size) << c.name;
    EXPECT_EQ(s.entry().regular, c.regular) << c.name;
  }
  // "*_dir" is "*" for names that fit 8.3: every name without an extension.
  EXPECT_EQ(Names("C:\\Dir\\*_dir", platform::kSearchDirectories),
            (List{".", "..", "dangling", "in_dir", "in_file", "out_dir", "out_file", "Sub"}));
  // A folder search never offers a link out as a folder.
  DirectorySearch s;
  // Even the folder mask finds it by name, but without the 0x10 that would let a caller go into
  // it.
  ASSERT_TRUE(s.First("C:\\Dir\\out_dir", platform::kSearchDirectories));
  EXPECT_EQ(s.entry().attributes & 0x10, 0);
  fs::remove_all(outside);
}

// In a folder reached through a link, "." is that folder and ".." its parent in the DOS view,
// never what lies above the link's target.
TEST_F(DosSearch, DotEntriesBelowALinkStayInTheDrive) {
  const fs::path dir = drive_root() / "Dir";
  fs::create_symlink("..", dir / "up");  // Dir\up is the drive's root
  const struct timespec times[2] = {{123456788, 0}, {123456788, 0}};
  // Set once the link exists, because adding an entry to Dir would overwrite the time. That time
  // then tells Dir from the folder above the drive.
  ASSERT_EQ(platform::Env().SetTimes(dir.c_str(), times), 0);
  DirectorySearch s;
  // The listing shows the root's entries, but the DOS path is below C:\, so "." and ".." are
  // there, which the root itself lacks.
  ASSERT_TRUE(s.First("C:\\Dir\\up\\*.*", platform::kSearchDirectories));
  EXPECT_EQ(s.entry().name, ".");
  EXPECT_FALSE(s.entry().link);
  EXPECT_EQ(s.entry().attributes, 0x10);
  ASSERT_TRUE(s.Next());
  EXPECT_EQ(s.entry().name, "..");
  EXPECT_EQ(s.entry().modified, 123456788);  // C:\Dir, not the folder above the drive
  ASSERT_TRUE(s.Next());
  EXPECT_EQ(s.entry().name, "Dir");
}

TEST_F(DosSearch, SearchesKeepTheirOwnStateAndPassOverEntriesRemovedMeanwhile) {
  DirectorySearch files, folders;
  ASSERT_TRUE(files.First("C:\\Dir\\*.txt", platform::kSearchFiles));
  ASSERT_TRUE(folders.First("C:\\Dir\\*.*", platform::kSearchDirectories));
  std::vector<std::string> a{files.entry().name}, b{folders.entry().name};
  // A.TXT sorts first, so hidden.txt has not been handed out yet. files would have returned it, as
  // kSearchFiles takes hidden files; folders passes it over by its mask anyway.
  fs::remove(drive_root() / "Dir" / "hidden.txt");
  while (files.Next()) a.push_back(files.entry().name);
  while (folders.Next()) b.push_back(folders.entry().name);
  EXPECT_EQ(a, (List{"A.TXT", "b.txt", "ro.txt"}));
  EXPECT_EQ(b, (List{".", "..", "A.TXT", "b.txt", "Long File Name.text", "ro.txt", "Sub"}));
}

// Threads each with a search of their own see every name.
TEST_F(DosSearch, ConcurrencySearchesOfManyThreadsSeeEveryName) {
  std::vector<std::thread> threads;
  std::vector<List> seen(4);
  // The vector has its full size before the threads start, so the references they hold stay valid,
  // and no two write to one element.
  for (auto& out : seen) {
    threads.emplace_back([&out] { out = Names("C:\\DIR\\*.*", platform::kSearchStatus); });
  }
  for (auto& t : threads) t.join();
  // Nine is the seven entries made in SetUp and the two dot entries.
  for (const auto& out : seen) EXPECT_EQ(out.size(), 9u);
}

}  // namespace
}  // namespace orbeline
