// The directory tree routines on real trees in the test's drive: deletions one at a time and by
// pattern, the walker's order, limit and counts, links that are removed and never followed,
// enumerations per thread, totals, and folders made and removed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "orbeline/orbeline.h"
#include "platform/dos_search.h"
#include "platform/environment.h"
#include "support/environments.h"
#include "support/fixture.h"

namespace orbeline {
namespace {

namespace fs = std::filesystem;
using test::FailingEnvironment;
using test::Take;

class Trees : public test::LibraryTest {
 protected:
  fs::path At(const std::string& relative) { return drive_root() / relative; }
  bool Exists(const std::string& relative) { return fs::exists(fs::symlink_status(At(relative))); }
  void Folder(const std::string& relative) { fs::create_directories(At(relative)); }
  void ReadOnly(const std::string& relative) {
    fs::permissions(At(relative), fs::perms::owner_write, fs::perm_options::remove);
  }
  // START\ with a file, and A\B\C below it with a file and a .TMP file at each level.
  void Tree() {
    Folder("START/A/B/C");
    WriteFile("START/KEEP.TXT", "k");
    WriteFile("START/KEEP.TMP", "k");
    for (const char* level : {"START/A", "START/A/B", "START/A/B/C"}) {
      WriteFile(std::string(level) + "/F.TXT", "f");
      WriteFile(std::string(level) + "/X.TMP", "x");
    }
  }
  std::vector<std::string> Enumerate(HostString (*routine)(const char*, int16_t),
                                     const char* pattern) {
    std::vector<std::string> names;
    for (std::string n = Take(routine(pattern, -1)); !n.empty(); n = Take(routine(pattern, 0))) {
      names.push_back(n);
    }
    return names;
  }
};

TEST_F(Trees, SingleDeletionsKeepReadOnlyFilesUnlessCleared) {
  WriteFile("RO.TXT", "r");
  ReadOnly("RO.TXT");
  Folder("DIR");
  EXPECT_EQ(CKILLFILE("C:\\MISSING.TXT"), -1);
  EXPECT_EQ(CKILLFILE(nullptr), -1);
  EXPECT_EQ(CKILLFILE("C:\\RO.TXT"), 13);  // the library's own rule, root or not
  EXPECT_TRUE(Exists("RO.TXT"));
  EXPECT_EQ(CKILLFILE("C:\\DIR"), 13);
  EXPECT_EQ(CKILLFILEALL("C:\\DIR"), 13);
  EXPECT_TRUE(Exists("DIR"));
  EXPECT_EQ(CKILLFILEALL("c:\\ro.txt"), -1);
  EXPECT_FALSE(Exists("RO.TXT"));
  EXPECT_EQ(CKILLFILEALL("C:\\RO.TXT"), -1);  // gone: "does not exist"

  // Attributes that cannot be cleared keep the file and answer 0.
  WriteFile("RO.TXT", "r");
  ReadOnly("RO.TXT");
  {
    FailingEnvironment fail(FailingEnvironment::Operation::kChangeMode);
    platform::ScopedEnvironment guard(fail);
    EXPECT_EQ(CKILLFILEALL("C:\\RO.TXT"), 0);
  }
  EXPECT_TRUE(Exists("RO.TXT"));
  {
    FailingEnvironment fail(FailingEnvironment::Operation::kUnlink, 0, EBUSY);
    platform::ScopedEnvironment guard(fail);
    EXPECT_EQ(CKILLFILE("C:\\RO.TXT"), 13);
    WriteFile("PLAIN.TXT", "p");
    EXPECT_EQ(CKILLFILE("C:\\PLAIN.TXT"), 13);
  }
  EXPECT_TRUE(Exists("PLAIN.TXT"));
}

TEST_F(Trees, PatternDeletionsCountWhatTheyDelete) {
  WriteFile("D/ONE.DAT", "1");
  WriteFile("D/TWO.DAT", "2");
  WriteFile("D/KEEP.TXT", "3");
  Folder("D/SUB.DAT");
  ReadOnly("D/TWO.DAT");
  EXPECT_EQ(CKILLFILES("C:\\D\\*.DAT"), 1);
  EXPECT_TRUE(Exists("D/TWO.DAT"));
  WriteFile("D/ONE.DAT", "1");
  EXPECT_EQ(CKILLFILESALL("C:\\D\\*.DAT"), 2);
  EXPECT_FALSE(Exists("D/TWO.DAT"));
  EXPECT_TRUE(Exists("D/KEEP.TXT"));
  EXPECT_TRUE(Exists("D/SUB.DAT"));  // folders are not files
  EXPECT_EQ(CKILLFILES("C:\\D\\*.NONE"), 0);
  EXPECT_EQ(CKILLFILES("C:\\NOWHERE\\*.*"), 0);
  EXPECT_EQ(CKILLFILES(""), 0);
  // Hidden and system files are found too.
  WriteFile("D/HID.DAT", "h");
  if (CFILESETHIDDEN("C:\\D\\HID.DAT") == -1) {
    EXPECT_EQ(CCOUNTFILES("C:\\D\\*.DAT"), 1);
    EXPECT_EQ(CKILLFILESALL("C:\\D\\*.DAT"), 1);
  }
}

TEST_F(Trees, SearchesForNamesOnlyStillTellFilesFromFolders) {
  WriteFile("N/B.TXT", "bbb");
  Folder("N/DIR.TXT");
  fs::create_directory_symlink(At("N/DIR.TXT"), At("N/LINK.TXT"));
  platform::DirectorySearch search;
  search.WantStatus(false);
  std::vector<std::string> names;
  for (bool f = search.First("C:\\N\\*.TXT", platform::kSearchFiles); f; f = search.Next()) {
    names.push_back(search.entry().name);
    EXPECT_EQ(search.entry().size, 0);
  }
  EXPECT_EQ(names, std::vector<std::string>{"B.TXT"});  // the link to a folder is looked at
  EXPECT_EQ(CCOUNTFILES("C:\\N\\*.TXT"), 1);
  EXPECT_EQ(CFILESSIZE("C:\\N\\*.TXT"), 3);
}

TEST_F(Trees, SearchesThatSkipStoredAttributesStillAdmitByThem) {
  WriteFile("H/HID.TXT", "h");
  WriteFile("H/RO.TXT", "r");
  ReadOnly("H/RO.TXT");
  if (CFILESETHIDDEN("C:\\H\\HID.TXT") != -1) GTEST_SKIP() << "no extended attributes here";
  for (const bool wanted : {true, false}) {
    platform::DirectorySearch search;
    search.WantStoredAttributes(wanted);
    std::vector<std::pair<std::string, int>> seen;
    for (bool f = search.First("C:\\H\\*.*", platform::kSearchFiles); f; f = search.Next()) {
      seen.emplace_back(search.entry().name, search.entry().attributes);
    }
    const int hidden = wanted ? 0x02 : 0;
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"HID.TXT", hidden}, {"RO.TXT", 1}}));
    // A mask that does not admit hidden entries still reads them, to leave them out.
    search.WantStoredAttributes(wanted);
    ASSERT_TRUE(search.First("C:\\H\\*.*", platform::kSearchDirectories));
    EXPECT_EQ(search.entry().name, ".");
    ASSERT_TRUE(search.Next());
    ASSERT_TRUE(search.Next());
    EXPECT_EQ(search.entry().name, "RO.TXT");
  }
}

TEST_F(Trees, KillDirsEmptiesAndRemovesDeepestFirst) {
  Tree();
  EXPECT_EQ(CKILLDIRS("C:\\START", 0), 3);
  EXPECT_FALSE(Exists("START/A"));
  EXPECT_TRUE(Exists("START/KEEP.TXT"));
  EXPECT_TRUE(Exists("START/KEEP.TMP"));
  // With the flag the start folder is tried too: its files keep it.
  Tree();
  ReadOnly("START/A/B/F.TXT");
  EXPECT_EQ(CKILLDIRS("C:\\START", -1), 3);
  EXPECT_TRUE(Exists("START"));
  fs::remove(At("START/KEEP.TXT"));
  fs::remove(At("START/KEEP.TMP"));
  Folder("START/A");
  EXPECT_EQ(CKILLDIRS("C:\\START\\", 1), 2);
  EXPECT_FALSE(Exists("START"));
  EXPECT_EQ(CKILLDIRS("C:\\START", 1), 0);
  // Nothing is walked for an empty start, and the drive itself is never removed.
  Folder("X");
  EXPECT_EQ(CKILLDIRS("", 1), 0);
  EXPECT_EQ(CKILLDIRS(nullptr, 1), 0);
  EXPECT_TRUE(Exists("X"));
  EXPECT_EQ(CKILLDIRS("C:\\", 1), 2);  // X and WINDOWS, never the root
  EXPECT_TRUE(fs::exists(drive_root()));
}

TEST_F(Trees, KillDirFilesAllLeavesTheStartFolder) {
  Tree();
  EXPECT_EQ(CKILLDIRFILESALL("C:\\START", "*.TMP"), 3);
  EXPECT_TRUE(Exists("START/KEEP.TMP"));
  EXPECT_FALSE(Exists("START/A/B/X.TMP"));
  EXPECT_TRUE(Exists("START/A/B/C/F.TXT"));
  EXPECT_EQ(CKILLDIRFILESALL("C:\\START", ""), 0);
}

TEST_F(Trees, WalkerNeedsItsTable) {
  Tree();
  {
    test::ScratchBudget none(0);
    EXPECT_EQ(CKILLDIRS("C:\\START", 0), -32760);
    EXPECT_EQ(CKILLDIRFILESALL("C:\\START", "*.*"), -32760);
  }
  EXPECT_TRUE(Exists("START/A/B/C/F.TXT"));
}

TEST_F(Trees, WalkerFailuresAreNotCounted) {
  Tree();
  {
    // A folder that cannot be listed is not walked.
    FailingEnvironment fail(FailingEnvironment::Operation::kListDirectory);
    platform::ScopedEnvironment guard(fail);
    EXPECT_EQ(CKILLDIRS("C:\\START", 1), 0);
  }
  EXPECT_TRUE(Exists("START/A/B/C/F.TXT"));
  {
    // The second listing (of A) fails: A is still emptied of nothing and kept with B below it.
    FailingEnvironment fail(FailingEnvironment::Operation::kListDirectory, 1, EIO, true);
    platform::ScopedEnvironment guard(fail);
    EXPECT_EQ(CKILLDIRS("C:\\START", 0), 0);
  }
  EXPECT_TRUE(Exists("START/A/B/C/F.TXT"));
  {
    // Removals that fail: the folders are emptied, none is counted.
    FailingEnvironment fail(FailingEnvironment::Operation::kRemoveDirectory, 0, EBUSY);
    platform::ScopedEnvironment guard(fail);
    EXPECT_EQ(CKILLDIRS("C:\\START", 0), 0);
  }
  EXPECT_FALSE(Exists("START/A/B/C/F.TXT"));
  EXPECT_TRUE(Exists("START/A/B/C"));
  Tree();
  {
    // Deletions that fail from the second on: one file counted.
    FailingEnvironment fail(FailingEnvironment::Operation::kUnlink, 1, EBUSY);
    platform::ScopedEnvironment guard(fail);
    EXPECT_EQ(CKILLDIRFILESALL("C:\\START", "*.*"), 1);
  }
  EXPECT_EQ(CKILLDIRS("C:\\START", 0), 3);
}

TEST_F(Trees, WalkerHandlesTheFirst699FoldersBreadthFirst) {
  // 30 folders with 25 folders each: 30 + 750 folders, of which 699 are handled: all of the
  // first level and the first 669 of the second, in the search's (sorted) order.
  for (int i = 0; i < 30; ++i) {
    char top[16];
    std::snprintf(top, sizeof top, "T/D%02d", i);
    for (int j = 0; j < 25; ++j) {
      char sub[32];
      std::snprintf(sub, sizeof sub, "%s/E%02d", top, j);
      Folder(sub);
      WriteFile(std::string(sub) + "/F.TMP", "x");
    }
  }
  EXPECT_EQ(CKILLDIRFILESALL("C:\\T", "*.TMP"), 669);
  EXPECT_FALSE(Exists("T/D26/E18/F.TMP"));  // 26 * 25 + 19 = 669th
  EXPECT_TRUE(Exists("T/D26/E19/F.TMP"));
  // Removal: the 669 emptied folders go; their 30 parents stay where children are left.
  EXPECT_EQ(CKILLDIRS("C:\\T", 0), 669 + 26);
  EXPECT_TRUE(Exists("T/D26/E19/F.TMP"));  // beyond the table: neither emptied nor removed
  EXPECT_FALSE(Exists("T/D25"));
  EXPECT_EQ(CKILLDIRS("C:\\T", 0), 4 * 25 - 19 + 4);
  EXPECT_TRUE(fs::is_empty(At("T")));
}

TEST_F(Trees, LinksAreRemovedNeverFollowed) {
  const fs::path outside = drive_root().parent_path() / (drive_root().filename().string() + "-out");
  fs::create_directories(outside / "DEEP");
  std::ofstream(outside / "PRECIOUS.TXT") << "p";
  std::ofstream(outside / "DEEP" / "PRECIOUS.TXT") << "p";
  WriteFile("INSIDE/KEPT.TXT", "k");
  WriteFile("INSIDE/SUB/KEPT.TXT", "k");
  Folder("T/A");
  fs::create_directory_symlink(outside, At("T/A/OUTDIR"));
  fs::create_symlink(outside / "PRECIOUS.TXT", At("T/A/OUTFILE.TXT"));
  fs::create_directory_symlink(At("INSIDE"), At("T/A/INDIR"));
  fs::create_symlink(At("INSIDE/KEPT.TXT"), At("T/A/INFILE.TXT"));
  fs::create_directory_symlink(At("INSIDE"), At("T/INTOP"));
  ReadOnly("INSIDE/KEPT.TXT");

  // The links to files, and the link out of the drive, which is shown as a plain entry.
  EXPECT_EQ(CKILLDIRFILESALL("C:\\T", "*.*"), 3);
  EXPECT_FALSE(Exists("T/A/INFILE.TXT"));
  EXPECT_TRUE(Exists("T/A/INDIR"));
  EXPECT_EQ(CKILLFILESALL("C:\\T\\A\\*.*"), 0);  // a folder's link is no file
  // A goes with its folder link; T keeps its own entries, the link INTOP among them.
  EXPECT_EQ(CKILLDIRS("C:\\T", 1), 1);
  EXPECT_FALSE(Exists("T/A"));
  EXPECT_TRUE(Exists("T/INTOP"));
  EXPECT_TRUE(fs::exists(outside / "PRECIOUS.TXT"));
  EXPECT_TRUE(fs::exists(outside / "DEEP" / "PRECIOUS.TXT"));
  EXPECT_TRUE(Exists("INSIDE/KEPT.TXT"));
  EXPECT_TRUE(Exists("INSIDE/SUB/KEPT.TXT"));
  EXPECT_EQ(fs::status(At("INSIDE/KEPT.TXT")).permissions() & fs::perms::owner_write,
            fs::perms::none);  // the target's attributes were not cleared

  // A link out by name is not found; by pattern it is removed itself.
  fs::create_symlink(outside / "PRECIOUS.TXT", At("OUT.TXT"));
  EXPECT_EQ(CKILLFILEALL("C:\\OUT.TXT"), -1);
  EXPECT_EQ(CKILLFILES("C:\\OUT.*"), 1);
  EXPECT_FALSE(Exists("OUT.TXT"));
  EXPECT_TRUE(fs::exists(outside / "PRECIOUS.TXT"));
  fs::create_directory_symlink(At("INSIDE"), At("LINKDIR"));
  EXPECT_EQ(CKILLDIR("C:\\LINKDIR"), 2);
  EXPECT_TRUE(Exists("INSIDE/SUB"));
  fs::remove_all(outside);
}

TEST_F(Trees, ConcurrencyEnumerationsGoOnPerThread) {
  WriteFile("E/X", "x");
  WriteFile("E/Y", "yy");
  Folder("E/SUB");
  EXPECT_EQ(Enumerate(CFILESINDIRECTORY, "C:\\E\\*.*"), (std::vector<std::string>{"X", "Y"}));
  EXPECT_EQ(Enumerate(CSUBDIRECTORY, "C:\\E\\*.*"), (std::vector<std::string>{".", "..", "SUB"}));
  EXPECT_EQ(CCOUNTDIRECTORIES("C:\\E\\*.*"), 3);
  EXPECT_EQ(CCOUNTFILES("C:\\E\\*.*"), 2);
  EXPECT_EQ(Take(CFILESINDIRECTORY("C:\\E\\*.NONE", -1)), "");
  EXPECT_EQ(Take(CFILESINDIRECTORY("C:\\E\\*.*", 0)), "");  // ended stays ended

  // A search started in another thread does not move this thread's one.
  EXPECT_EQ(Take(CFILESINDIRECTORY("C:\\E\\*.*", -1)), "X");
  std::string other;
  std::thread([&] {
    other = Take(CFILESINDIRECTORY("C:\\E\\Y", -1));
    other += Take(CFILESINDIRECTORY("C:\\E\\Y", 0));
  }).join();
  EXPECT_EQ(other, "Y");
  EXPECT_EQ(Take(CFILESINDIRECTORY("C:\\E\\*.*", 0)), "Y");
}

TEST_F(Trees, TotalsAndSlack) {
  WriteFile("S/A.DAT", std::string(100, 'a'));
  WriteFile("S/B.DAT", "");
  WriteFile("S/C.TXT", std::string(5000, 'c'));
  const auto cluster = static_cast<int32_t>(CGETDISKCLUSTERSIZE("C"));
  ASSERT_GT(cluster, 100);
  EXPECT_EQ(CFILESSIZE("C:\\S\\*.DAT"), 100);
  EXPECT_EQ(CFILESSIZE("C:\\S\\*.*"), 5100);
  EXPECT_EQ(CFILESSIZEONDISK("C:\\S\\*.DAT"), cluster);
  int32_t size = 7, on_disk = 7;
  EXPECT_EQ(CFILESSLACK("C:\\S\\*.DAT", &size, &on_disk), (cluster - 100) * 100 / cluster);
  EXPECT_EQ(size, 100);
  EXPECT_EQ(on_disk, cluster);
  EXPECT_EQ(CFILESSLACK("C:\\S\\*.NONE", &size, &on_disk), -1);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(on_disk, 0);
  size = on_disk = 7;
  EXPECT_EQ(CFILESSLACK("1:\\S\\*.*", &size, &on_disk), 0);
  EXPECT_EQ(size, 7);
  EXPECT_EQ(CFILESSIZEONDISK("1:\\S\\*.*"), 0);
  EXPECT_EQ(CFILESSIZE("C:\\S\\*.NONE"), 0);
  // A drive that cannot be asked has clusters of one byte.
  {
    class NoFigures : public platform::ForwardingEnvironment {
     public:
      NoFigures() : ForwardingEnvironment(platform::RealEnvironment()) {}
      int FileSystemStatus(const char*, struct statvfs*) override {
        errno = EIO;
        return -1;
      }
    } no_figures;
    platform::ScopedEnvironment guard(no_figures);
    EXPECT_EQ(CFILESSIZEONDISK("s\\*.*"), 5100);
  }
}

TEST_F(Trees, FoldersMadeAndRemoved) {
  EXPECT_EQ(CMAKEDIR("C:\\NEW"), -1);
  EXPECT_EQ(CMAKEDIR("C:\\NEW"), 13);
  EXPECT_EQ(CMAKEDIR("C:\\NO\\SUCH"), 2);
  EXPECT_EQ(CMAKEMULTIPLEDIR("C:\\A\\B\\C"), -1);
  EXPECT_TRUE(fs::is_directory(At("A/B/C")));
  EXPECT_EQ(CMAKEMULTIPLEDIR("C:\\A\\B\\C"), -1);
  EXPECT_EQ(CMAKEMULTIPLEDIR("C:\\A\\B.TOOLONG"), 2);
  WriteFile("A/FILE", "f");
  EXPECT_EQ(CMAKEMULTIPLEDIR("C:\\A\\FILE"), 13);
  EXPECT_EQ(CMAKEMULTIPLEDIR("C:\\A\\FILE\\D"), 2);
  EXPECT_EQ(ReadFile(At("A/FILE")), "f");
  {
    FailingEnvironment fail(FailingEnvironment::Operation::kMakeDirectory, 0, EACCES);
    platform::ScopedEnvironment guard(fail);
    EXPECT_EQ(CMAKEDIR("C:\\DENIED"), 13);
    EXPECT_EQ(CMAKEMULTIPLEDIR("C:\\X\\Y"), 2);
  }

  EXPECT_EQ(CKILLDIR("C:\\A\\B"), 13);  // not empty
  EXPECT_EQ(CKILLDIR("C:\\A\\FILE"), 2);
  EXPECT_EQ(CKILLDIR("C:\\A\\B\\C"), -1);
  EXPECT_EQ(CKILLDIR("C:\\A\\B\\C"), 2);
  ReadOnly("A/B");
  EXPECT_EQ(CKILLDIR("C:\\A\\B"), 13);
  EXPECT_TRUE(Exists("A/B"));
  EXPECT_EQ(CKILLDIR("C:\\"), 13);
  EXPECT_EQ(CKILLDIR("C:"), 13);
  EXPECT_EQ(CKILLDIR(""), 2);
}

}  // namespace
}  // namespace orbeline
