/*
 * Checks what the library reports about drives: current drive and directories, Windows and system
 * directories, drive types, network names, disk space and diskette geometry. The fixture maps D to
 * a folder inside C's, and the tests then change the settings either through the Orb calls or by
 * loading a settings file, and read the result back through the C routines. Those settings outlast
 * a single call, so the steps within a test build on each other and their order matters. For disk
 * space, a substitute environment supplies chosen file system figures, and the clamping arithmetic
 * is also called directly. The closing test reads the warnings that a load leaves behind.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "files/disk_figures.h"
#include "orbeline/environment.h"
#include "orbeline/orbeline.h"
#include "platform/environment.h"
#include "support/fixture.h"

namespace orbeline::test {
namespace {

namespace fs = std::filesystem;

// D's folder, d-drive, lies within C's root, so a test can place a file on D by writing to
// "d-drive/..." with the ordinary WriteFile.
class DrivesTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    // The names are in mixed case on purpose: a test that asks for D:\DATA and gets back D:\Data
    // sees that the answer carries the spelling on disk.
    fs::create_directories(d_root() / "Data" / "Sub");
    ASSERT_EQ(OrbSetDriveFolder('D', d_root().c_str()), 0);
  }
  fs::path d_root() const { return drive_root() / "d-drive"; }
  int Load(const std::string& text) {
    // The text is appended while the [drives] section is still open, so a test can begin with a
    // further drive line such as "E=..." or start a section of its own. C and D are written each
    // time so that the loaded file maps them again.
    const auto file = WriteFile("settings.ini", "[drives]\nC=" + drive_root().string() +
                                                    "\nD=" + d_root().string() + "\n" + text);
    return OrbEnvironmentLoad(file.c_str());
  }
};

TEST_F(DrivesTest, ChangeDriveAndDirectoryKeepOneCurrentDirectoryPerDrive) {
  WriteFile("d-drive/FILE.TXT", "x");
  EXPECT_EQ(Take(CGETCURRENTDRIVE()), "C");
  // Success is -1 here and refusal is 2, the reverse of what a caller used to zero for success
  // would expect.
  EXPECT_EQ(CCHDIR("D:\\DATA"), -1);
  EXPECT_EQ(Take(CGETCURRENTDRIVE()), "C");  // another drive's directory changes alone
  EXPECT_EQ(CCHDRIVE("d:"), -1);
  EXPECT_EQ(Take(CGETCURRENTDRIVE()), "D");
  EXPECT_EQ(Take(CGETDEFAULTCURRENTDIR()), "D:\\Data");
  // A path without a drive is taken from the current directory of the current drive, D:\Data at
  // this point, and again without regard to case.
  EXPECT_EQ(CCHDIR("sub"), -1);
  EXPECT_EQ(Take(CGETDEFAULTCURRENTDIR()), "D:\\Data\\Sub");
  // Four steps up from a directory two levels deep: the surplus steps are absorbed at the root and
  // the call still succeeds.
  EXPECT_EQ(CCHDIR("..\\..\\..\\.."), -1);  // never above the root
  EXPECT_EQ(Take(CGETDEFAULTCURRENTDIR()), "D:\\");
  EXPECT_EQ(CCHDIR("C:"), -1);  // a drive's own current directory
  struct Case {
    const char* path;
    int16_t result;
  } refused[] = {
      {"D:\\MISSING", 2}, {"D:\\FILE.TXT", 2}, {"D:\\DAT?", 2}, {"Q:\\", 2}, {"1:\\", 2}, {"", 2},
  };
  for (const auto& c : refused) EXPECT_EQ(CCHDIR(c.path), c.result) << c.path;
  EXPECT_EQ(CCHDIR(nullptr), 2);
  EXPECT_EQ(Take(CGETDEFAULTCURRENTDIR()), "D:\\");
  for (const char* drive : {"Q", "1", "", ":"}) EXPECT_EQ(CCHDRIVE(drive), 2) << drive;
  EXPECT_EQ(CCHDRIVE(nullptr), 2);
  EXPECT_EQ(Take(CGETCURRENTDRIVE()), "D");
  EXPECT_EQ(CCHDRIVE("c"), -1);
  // Kept to the end because the empty budget stays in force until the test returns.
  ScratchBudget none(0);  // one letter needs no work area
  EXPECT_EQ(Take(CGETCURRENTDRIVE()), "C");
}

TEST_F(DrivesTest, ConcurrencyOfDriveChangesLeavesOneConsistentState) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // t is captured by value, since the loop variable goes on changing while the threads run.
    threads.emplace_back([t] {
      for (int i = 0; i < 200; ++i) {
        CCHDRIVE(t % 2 == 0 ? "C" : "D");
        CCHDIR(t % 2 == 0 ? "D:\\DATA" : "D:\\DATA\\SUB");
        const std::string drive = Take(CGETCURRENTDRIVE());
        // Another thread may change the drive between the set and the get, so a thread cannot
        // expect its own value back. What must hold is that the answer is one of the values set,
        // never a mixture.
        EXPECT_TRUE(drive == "C" || drive == "D");
        // D is named outright because the current drive may be either one at this moment.
        const std::string dir = Take(CGETDRIVECURRENTDIR("D"));
        EXPECT_TRUE(dir == "D:\\Data" || dir == "D:\\Data\\Sub") << dir;
      }
    });
  }
  for (auto& th : threads) th.join();
}

TEST_F(DrivesTest, WindowsAndSystemDirectoriesAreAsConfigured) {
  // With nothing configured, the system directory is derived from the Windows directory by adding
  // SYSTEM.
  EXPECT_EQ(Take(CGETWINDOWSDIRECTORY()), "C:\\WINDOWS");
  EXPECT_EQ(Take(CGETSYSTEMDIRECTORY()), "C:\\WINDOWS\\SYSTEM");
  ASSERT_EQ(Load("[windows]\ndirectory=D:\\WIN\\\n"), 0);
  EXPECT_EQ(Take(CGETWINDOWSDIRECTORY()), "D:\\WIN\\");
  EXPECT_EQ(Take(CGETSYSTEMDIRECTORY()), "D:\\WIN\\SYSTEM");
  ASSERT_EQ(Load("[windows]\ndirectory=D:\\WIN\nsystem=C:\\SYS32\n"), 0);
  EXPECT_EQ(Take(CGETSYSTEMDIRECTORY()), "C:\\SYS32");
  // Null removes the system directory set by the file, so the answer is derived from the Windows
  // directory again.
  ASSERT_EQ(OrbSetSystemDirectory(nullptr), 0);
  EXPECT_EQ(Take(CGETSYSTEMDIRECTORY()), "D:\\WIN\\SYSTEM");
  ASSERT_EQ(OrbSetSystemDirectory("E:\\S"), 0);
  EXPECT_EQ(Take(CGETSYSTEMDIRECTORY()), "E:\\S");
  // An answer longer than 255 bytes is not cut.
  const std::string longest = "C:\\" + std::string(252, 'W');
  ASSERT_EQ(OrbSetWindowsDirectory(longest.c_str()), 0);
  EXPECT_EQ(Take(CGETWINDOWSDIRECTORY()), longest);
  // The first name is 3 + 252 = 255 bytes and comes back whole. One byte more is accepted by the
  // setter, but the routine then answers with an empty string rather than a shortened path.
  ASSERT_EQ(OrbSetWindowsDirectory((longest + "W").c_str()), 0);
  EXPECT_EQ(Take(CGETWINDOWSDIRECTORY()), "");
  ScratchBudget none(0);
  // The system directory is still the short E:\S, so this empty answer comes from the lack of
  // scratch space and not from a length limit.
  EXPECT_EQ(Take(CGETSYSTEMDIRECTORY()), "");
  EXPECT_EQ(Take(CGETWINDOWSDIRECTORY()), "");
}

TEST_F(DrivesTest, DriveTypesComeFromTheSettingsWithFixedForAMappedDrive) {
  // Types may be given as words or numbers: CDROM becomes 20, remote 4, and F keeps its 2. A
  // diskette entry makes A removable, type 2, whatever its geometry; the 4 there is a diskette
  // type and not a drive type.
  ASSERT_EQ(Load("[drive types]\nD = CDROM\nE = remote\nF = 2\n[diskettes]\nA = 4\n"), 0);
  struct Case {
    const char* drive;
    int16_t type;
  } cases[] = {
      {"C", 3}, {"C:\\", 3}, {"D", 20}, {"E", 4}, {"F", 2}, {"A", 2},    {"B", 0},
      {"Q", 0}, {"c", 0},    {"", 0},   {"1", 0}, {"[", 0}, {"\xC3", 0},
  };
  // A mapped drive without a type, such as C, is fixed (3). The query takes capitals only, so "c"
  // gives 0, and bytes next to or far outside the letters, such as '[' right after 'Z', must give
  // 0 as well.
  for (const auto& c : cases) EXPECT_EQ(CGETDRIVETYPE(c.drive), c.type) << c.drive;
  EXPECT_EQ(CGETDRIVETYPE(nullptr), 0);
  // Type 0 withdraws the setting, so D falls from 20 to the 3 of a mapped drive. The setter,
  // unlike the query, takes a small letter.
  ASSERT_EQ(OrbSetDriveType('d', 0), 0);  // back to the default of a mapped drive
  EXPECT_EQ(CGETDRIVETYPE("D"), 3);
  ASSERT_EQ(OrbSetDriveType('Q', 4), 0);
  EXPECT_EQ(CGETDRIVETYPE("Q"), 4);
  EXPECT_EQ(OrbSetDriveType('Q', 5), -1);
  EXPECT_EQ(OrbSetDriveType('1', 3), -1);
  EXPECT_EQ(CGETDRIVETYPE("Q"), 4);
}

TEST_F(DrivesTest, SettingsThatCannotBeTakenLeaveTheDefaults) {
  for (const char* text : {"[drive types]\nD = floppy\n", "[diskettes]\nC = 4\n",
                           "[diskettes]\nA = 7\n", "[diskettes]\nA = 44\n"}) {
    // Each file also holds a valid network line, and the load is all or nothing: one bad value
    // means F gets no connection and even the mapping of D is dropped. "A = 44" checks that a
    // number is not accepted for its first digit.
    EXPECT_EQ(Load(std::string(text) + "[network]\nF = \\\\SRV\\SHARE\n"), -1) << text;
    int16_t status = 0;
    EXPECT_EQ(Take(CGETNETCONNECTION("F:", &status)), "") << text;
    EXPECT_EQ(CGETDRIVETYPE("D"), 0) << text;  // the defaults: D is not mapped
  }
}

TEST_F(DrivesTest, NetworkConnectionsAreTheConfiguredNames) {
  // Names are stored without regard to case or a final colon, so "f" and "G:" both work. For a
  // repeated name the first line wins, and H with no value counts as not connected.
  ASSERT_EQ(
      Load("[network]\nf = \\\\SERVER\\SHARE\nG: = \\\\OTHER\\DISK\nLPT1 = \\\\SERVER\\LASER\n"
           "F = \\\\SECOND\\IGNORED\nH =\n"),
      0);
  struct Case {
    const char* local;
    const char* name;
    int16_t status;
  } cases[] = {
      {"F:", "\\\\SERVER\\SHARE", -1},
      {"f:", "\\\\SERVER\\SHARE", -1},
      {"G:", "\\\\OTHER\\DISK", -1},
      {"LPT1:", "\\\\SERVER\\LASER", -1},
      {"H:", "", 0x30},
      {"E:", "", 0x30},
      {"F", "", 0x33},
      {"", "", 0x33},
      {":", "", 0x33},
  };
  // The query is stricter than the settings and needs the colon: "F" gives 0x33 for a malformed
  // name, while the well-formed but unconnected "E:" gives 0x30.
  for (const auto& c : cases) {
    int16_t status = 99;
    EXPECT_EQ(Take(CGETNETCONNECTION(c.local, &status)), c.name) << c.local;
    EXPECT_EQ(status, c.status) << c.local;
  }
  EXPECT_EQ(Take(CGETNETCONNECTION("F:", nullptr)), "\\\\SERVER\\SHARE");
  ASSERT_EQ(OrbSetNetworkConnection("E", "\\\\NEW\\ONE"), 0);
  ASSERT_EQ(OrbSetNetworkConnection("F:", nullptr), 0);
  int16_t status = 0;
  EXPECT_EQ(Take(CGETNETCONNECTION("e:", &status)), "\\\\NEW\\ONE");
  EXPECT_EQ(Take(CGETNETCONNECTION("F:", &status)), "");
  EXPECT_EQ(status, 0x30);
  EXPECT_EQ(OrbSetNetworkConnection("", "\\\\X\\Y"), -1);
  EXPECT_EQ(OrbSetNetworkConnection(nullptr, "\\\\X\\Y"), -1);
  const std::string too_long = "\\\\" + std::string(254, 'N');
  // The name is 2 + 254 = 256 bytes. Setting it succeeds, and the query then reports status 3 with
  // an empty answer instead of a cut name.
  ASSERT_EQ(OrbSetNetworkConnection("K:", too_long.c_str()), 0);
  EXPECT_EQ(Take(CGETNETCONNECTION("K:", &status)), "");
  EXPECT_EQ(status, 3);
  ScratchBudget none(0);
  // Seeded with 7, which no earlier answer uses, so that an untouched status can be told from one
  // that was written.
  status = 7;
  EXPECT_EQ(Take(CGETNETCONNECTION("E:", &status)), "");
  EXPECT_EQ(status, 7);  // without its buffer the routine asks nothing and says nothing
}

// statvfs figures of the test's choosing, or a failure.
class FileSystemFigures : public platform::ForwardingEnvironment {
 public:
  // Everything but the file system query is passed on to the real environment, so drives and
  // folders still resolve as usual.
  FileSystemFigures() : ForwardingEnvironment(platform::RealEnvironment()) {}
  int FileSystemStatus(const char* path, struct statvfs* f) override {
    // The path is recorded before the failure is decided, so a test can see which folder was asked
    // about in either case.
    asked.emplace_back(path);
    if (fail) {
      errno = EIO;
      return -1;
    }
    *f = {};
    f->f_bsize = bsize;
    f->f_frsize = frsize;
    f->f_blocks = blocks;
    f->f_bfree = free;
    f->f_bavail = available;
    return 0;
  }
  bool fail = false;
  unsigned long bsize = 4096, frsize = 4096;
  // free and available differ so that a test can tell which one is used: 250 blocks of 4096 make
  // 1024000 bytes, while 300 would make 1228800.
  fsblkcnt_t blocks = 1000, free = 300, available = 250;
  std::vector<std::string> asked;
};

TEST_F(DrivesTest, DiskFiguresOfARealDriveAddUp) {
  for (const char* drive : {"C", "c", "D", "", "d:\\"}) {
    const int32_t space = CGETDISKSPACE(drive);
    const int32_t used = CGETDISKUSED(drive);
    const int32_t free = CGETDISKFREE(drive);
    const int32_t cluster = CGETDISKCLUSTERSIZE(drive);
    EXPECT_GT(space, 0) << drive;
    EXPECT_GT(cluster, 0) << drive;
    EXPECT_GE(free, 0) << drive;
    // Another program may write between the calls: the totals add up within a little.
    EXPECT_NEAR(static_cast<double>(space), static_cast<double>(used) + free, 1 << 24) << drive;
  }
  for (const char* drive : {"1", "Q", "*"}) {
    EXPECT_EQ(CGETDISKSPACE(drive), -1) << drive;
    EXPECT_EQ(CGETDISKUSED(drive), -1) << drive;
    EXPECT_EQ(CGETDISKFREE(drive), -1) << drive;
    EXPECT_EQ(CGETDISKCLUSTERSIZE(drive), -1) << drive;
  }
  EXPECT_EQ(CGETDISKFREE(nullptr), -1);
}

TEST_F(DrivesTest, DiskFiguresComeFromTheDrivesFolderInWholeBlocks) {
  FileSystemFigures figures;
  platform::ScopedEnvironment scope(figures);
  EXPECT_EQ(CGETDISKSPACE("d"), 4096000);
  EXPECT_EQ(CGETDISKFREE("D"), 1024000);  // what the caller may use, not the reserve
  // Used is the total less what the caller may use, 4096000 - 1024000 = 3072000, so blocks held in
  // reserve count as used.
  EXPECT_EQ(CGETDISKUSED("D"), 3072000);
  EXPECT_EQ(CGETDISKCLUSTERSIZE("D"), 4096);
  ASSERT_FALSE(figures.asked.empty());
  EXPECT_EQ(figures.asked.back(), d_root().string());
  // With D current, an empty drive name must lead to D's folder; the recorded paths are cleared
  // first so that the next check sees only the new query.
  ASSERT_EQ(CCHDRIVE("D"), -1);
  figures.asked.clear();
  EXPECT_EQ(CGETDISKFREE(""), 1024000);
  EXPECT_EQ(figures.asked.back(), d_root().string());
  // The block counts are in fragments where the file system says so.
  figures.frsize = 1024;
  // The total is now 1000 * 1024, although f_bsize is still 4096: the fragment size is preferred,
  // and the block size is used only when the fragment size is 0, as the next step shows.
  EXPECT_EQ(CGETDISKSPACE("D"), 1024000);
  EXPECT_EQ(CGETDISKCLUSTERSIZE("D"), 1024);
  figures.frsize = 0;
  EXPECT_EQ(CGETDISKCLUSTERSIZE("D"), 4096);
  figures.fail = true;
  for (auto routine : {CGETDISKSPACE, CGETDISKUSED, CGETDISKFREE, CGETDISKCLUSTERSIZE}) {
    EXPECT_EQ(routine("D"), -1);
  }
}

TEST_F(DrivesTest, DiskFiguresAreClampedNeverWrappedAndStillAddUp) {
  struct Case {
    std::uint64_t blocks, available, block;
    files::DiskFigures expected;
  } cases[] = {
      {1000, 250, 4096, {4096000, 3072000, 1024000, 4096}},
      {1ull << 30, 1ull << 18, 4096, {2147483647, 1073741823, 1073741824, 4096}},
      {1ull << 30, 1ull << 29, 4096, {2147483647, 0, 2147483647, 4096}},
      {~0ull, ~0ull, ~0ull, {2147483647, 0, 2147483647, 2147483647}},
      {524288, 0, 4096, {2147483647, 2147483647, 0, 4096}},  // exactly 2^31 bytes
      {524287, 524287, 4096, {2147479552, 0, 2147479552, 4096}},
      {10, 20, 512, {5120, 0, 5120, 512}},  // more free than the total: kept within it
      {0, 0, 4096, {0, 0, 0, 4096}},
  };
  for (const auto& c : cases) {
    const auto f = files::ClampDiskFigures(c.blocks, c.available, c.block);
    EXPECT_EQ(f.total, c.expected.total) << c.blocks;
    EXPECT_EQ(f.used, c.expected.used) << c.blocks;
    EXPECT_EQ(f.free, c.expected.free) << c.blocks;
    EXPECT_EQ(f.cluster, c.expected.cluster) << c.blocks;
    // The sum is formed in 64 bits so that the check itself cannot overflow, and it must hold
    // however hard the figures were clamped.
    EXPECT_EQ(static_cast<std::int64_t>(f.total), static_cast<std::int64_t>(f.used) + f.free);
  }
  FileSystemFigures figures;
  figures.blocks = 1ull << 40;
  figures.available = 1ull << 39;
  // figures is declared before the scope object, so it is destroyed after it and is never left
  // installed once gone.
  platform::ScopedEnvironment scope(figures);
  EXPECT_EQ(CGETDISKSPACE("C"), 2147483647);
  EXPECT_EQ(CGETDISKFREE("C"), 2147483647);
  EXPECT_EQ(CGETDISKUSED("C"), 0);
}

TEST_F(DrivesTest, DisketteGeometryFollowsTheBiosDriveType) {
  struct Case {
    int type;
    int16_t kilobytes, heads, cylinders, sectors;
  } cases[] = {
      {1, 360, 2, 40, 9},   {2, 1200, 2, 80, 15}, {3, 720, 2, 80, 9},
      {4, 1440, 2, 80, 18}, {5, 2880, 2, 80, 36}, {6, 2880, 2, 80, 36},
  };
  // The capacity follows from the geometry with sectors of 512 bytes: 2 heads * 80 cylinders * 18
  // sectors are 2880 sectors, which make 1440 KB.
  for (const auto& c : cases) {
    ASSERT_EQ(Load("[diskettes]\nB = " + std::to_string(c.type) + "\n"), 0);
    int16_t h = 0, cyl = 0, s = 0;
    EXPECT_EQ(CFLOPPYINFO("b", &h, &cyl, &s), c.kilobytes) << c.type;
    EXPECT_EQ(h, c.heads) << c.type;
    EXPECT_EQ(cyl, c.cylinders) << c.type;
    EXPECT_EQ(s, c.sectors) << c.type;
  }
  struct Refused {
    const char* drive;
    int16_t result;
  } refused[] = {{"A", -2}, {"a:", -2}, {"C", -1}, {"", -1}, {"1", -1}, {"!", -1}};
  // -2 is a diskette letter with no diskette configured and -1 is anything that cannot be a
  // diskette drive. The outputs start at 0 and must become -1 in either case.
  for (const auto& c : refused) {
    int16_t h = 0, cyl = 0, s = 0;
    EXPECT_EQ(CFLOPPYINFO(c.drive, &h, &cyl, &s), c.result) << c.drive;
    EXPECT_EQ(h, -1);
    EXPECT_EQ(cyl, -1);
    EXPECT_EQ(s, -1);
  }
  // B still has type 6 from the last pass of the loop, and each output pointer may be null without
  // affecting the returned capacity.
  EXPECT_EQ(CFLOPPYINFO("B", nullptr, nullptr, nullptr), 2880);
  EXPECT_EQ(CFLOPPYINFO(nullptr, nullptr, nullptr, nullptr), -1);
  // Setting a diskette type also decides the drive type: A becomes removable (2), and taking the
  // diskette away with 0 returns it to 0.
  ASSERT_EQ(OrbSetDisketteType('A', 3), 0);
  int16_t h = 0, cyl = 0, s = 0;
  EXPECT_EQ(CFLOPPYINFO("A", &h, &cyl, &s), 720);
  EXPECT_EQ(CGETDRIVETYPE("A"), 2);
  ASSERT_EQ(OrbSetDisketteType('A', 0), 0);
  EXPECT_EQ(CFLOPPYINFO("A", &h, &cyl, &s), -2);
  EXPECT_EQ(CGETDRIVETYPE("A"), 0);
  EXPECT_EQ(OrbSetDisketteType('C', 3), -1);
  EXPECT_EQ(OrbSetDisketteType('A', 7), -1);
}

}  // namespace
}  // namespace orbeline::test

namespace orbeline::test {
namespace {

std::string Warnings() {
  // The first call, with no buffer, only asks for the length. The second gets one byte more for
  // the closing NUL, which is then trimmed off; a length of 10 means a buffer of 11. A negative
  // answer is treated as no text.
  const int n = OrbEnvironmentWarnings(nullptr, 0);
  std::string text(static_cast<std::size_t>(n > 0 ? n : 0) + 1, '\0');
  OrbEnvironmentWarnings(text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(n > 0 ? n : 0));
  return text;
}

// A settings file's mistakes are named, one line each, and a good file has nothing to say.
TEST_F(DrivesTest, SettingsMistakesAreNamed) {
  EXPECT_EQ(Load("[windows]\ndirectory=C:\\WINDOWS\n[environment]\nPATH=C:\\\n"), 0);
  EXPECT_EQ(Warnings(), "");
  // E= comes before any section header and so lands in the [drives] section that Load has already
  // opened. Each mistake is in a different section, which shows that reading goes on past the
  // first one.
  EXPECT_EQ(Load("E=/no/such/folder\n[drive types]\nD=floppy\n[diskettes]\nC=4\n"
                 "[windws]\ndirectory=C:\\\n[current]\ndrve=C\n"),
            -1);
  const std::string w = Warnings();
  for (const char* expected :
       {"[drives] E = /no/such/folder: no such folder\n", "[drive types] D = floppy",
        "[diskettes] C = 4", "unknown section [windws]\n", "unknown key drve in [current]\n"}) {
    EXPECT_NE(w.find(expected), std::string::npos) << expected << " in\n" << w;
  }
  char small[8];
  // The full length is returned even when the text does not fit, so a caller can tell that it was
  // cut. The 8 bytes hold 7 characters and the closing NUL.
  EXPECT_EQ(OrbEnvironmentWarnings(small, sizeof small), static_cast<int>(w.size()));
  EXPECT_EQ(std::string(small), w.substr(0, 7));
  EXPECT_EQ(OrbEnvironmentLoad((drive_root() / "missing.ini").c_str()), -1);
  EXPECT_NE(Warnings().find("cannot read the settings file"), std::string::npos);
  // Null is not an error: it succeeds, and the warning left by the failed load just before is
  // cleared.
  EXPECT_EQ(OrbEnvironmentLoad(nullptr), 0);
  EXPECT_EQ(Warnings(), "");
}

}  // namespace
}  // namespace orbeline::test
