#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/fixture.h"

namespace orbeline {
namespace {

using test::Take;

class ProfileRoutines : public test::LibraryTest {};

TEST_F(ProfileRoutines, InternationalGettersRefreshAndAnswer) {
  WriteWinIni(
      "[intl]\r\nsTime=.\r\nsDate=-\r\nsList=,\r\niDate=2\r\nsCurrency=EUR\r\nsLanguage=deu\r\n"
      "sCountry=Germany\r\niCountry=49\r\n[windows]\r\ndevice=Laser,drv,LPT1:\r\n");
  EXPECT_EQ(Take(CGETTIMESEPARATOR()), ".");
  EXPECT_EQ(Take(CGETDATESEPARATOR()), "-");
  EXPECT_EQ(Take(CGETLISTSEPARATOR()), ",");
  EXPECT_EQ(Take(CGETHOURFORMAT()), "hh.nn");
  EXPECT_EQ(Take(CGETDATEFORMAT()), "yyyy-mm-dd");
  EXPECT_EQ(Take(CGETCURRENCY()), "EUR");
  EXPECT_EQ(Take(CGETLANGUAGE()), "deu");
  EXPECT_EQ(Take(CGETCOUNTRY()), "Germany");
  EXPECT_EQ(Take(CGETCOUNTRYCODE()), "49");
  EXPECT_EQ(Take(CGETDEFAULTPRINTER()), "Laser,drv,LPT1:");
  const char* by_selector[] = {"",    ".",       "-",  "hh.nn", "yyyy-mm-dd",      "EUR",
                               "deu", "Germany", "49", ",",     "Laser,drv,LPT1:", ""};
  for (int s = 0; s <= 11; ++s) {
    EXPECT_EQ(Take(CGETWININI(static_cast<std::int16_t>(s))), by_selector[s]) << s;
  }
  EXPECT_EQ(Take(CGETWININI(-1)), "");

  // The getters read WIN.INI again: a change shows at the next call, without a manual refresh.
  WriteFile("WINDOWS/WIN.INI", "[intl]\r\nsTime=h\r\n");
  EXPECT_EQ(Take(CGETHOURFORMAT()), "hhhnn");
}

TEST_F(ProfileRoutines, MissingEntriesGiveTheQuestionMarkAndEmptyOnesNothing) {
  WriteWinIni("[intl]\r\nsCurrency=\r\n");
  EXPECT_EQ(Take(CGETCURRENCY()), "");
  EXPECT_EQ(Take(CGETLANGUAGE()), "?");
  EXPECT_EQ(Take(CGETDEFAULTPRINTER()), "?");
}

TEST_F(ProfileRoutines, EmptySeparatorsGiveTheFormatsUpToTheirEnd) {
  WriteWinIni("[intl]\r\nsTime=\r\nsDate=\r\n");
  EXPECT_EQ(Take(CGETTIMESEPARATOR()), std::string(1, '\0'));
  EXPECT_EQ(Take(CGETHOURFORMAT()), "hh");
  EXPECT_EQ(Take(CGETDATEFORMAT()), "ddmmyyyy");
}

TEST_F(ProfileRoutines, GetAndPutPrivateEntries) {
  EXPECT_EQ(Take(CGETINI("s", "k", "none", "C:\\app.ini")), "none");
  EXPECT_EQ(Take(CGETINI("s", "k", "", "C:\\app.ini")), "");
  EXPECT_NE(CPUTINI("s", "k", "value", "C:\\app.ini"), 0);
  EXPECT_EQ(Take(CGETINI("S", "K", "none", "C:\\APP.INI")), "value");
  EXPECT_NE(CPUTINI("s", "empty", "", "C:\\app.ini"), 0);
  EXPECT_EQ(Take(CGETINI("s", "empty", "none", "C:\\app.ini")), "");
  EXPECT_EQ(CPUTINI("s", "k", "x\r\n[t]\r\nplanted=1", "C:\\app.ini"), 0);
  EXPECT_EQ(Take(CGETINI("t", "planted", "no", "C:\\app.ini")), "no");
  EXPECT_EQ(ReadFile(drive_root() / "app.ini"), "[s]\r\nk=value\r\nempty=\r\n");
  EXPECT_EQ(CPUTINI("s", "k", "v", "C:\\missing\\app.ini"), 0);
  // A value longer than the 1,024-byte area is cut to 1,023 characters.
  const std::string longer(1500, 'z');
  EXPECT_NE(CPUTINI("s", "long", longer.c_str(), "C:\\app.ini"), 0);
  EXPECT_EQ(Take(CGETINI("s", "long", "", "C:\\app.ini")), std::string(1023, 'z'));
}

TEST_F(ProfileRoutines, SectionsAreJoinedWithCarriageReturns) {
  WriteFile("sec.ini", "[s]\r\na=1\r\nb=2\r\nc=\r\n[other]\r\nx=y\r\n");
  std::int16_t count = -5;
  EXPECT_EQ(Take(CGETSECTIONITEMS("S", "C:\\sec.ini", &count)), "a=1\rb=2\rc=\r");
  EXPECT_EQ(count, 3);
  EXPECT_EQ(Take(CGETSECTIONITEMS("missing", "C:\\sec.ini", &count)), "");
  EXPECT_EQ(count, 0);
  WriteWinIni("[devices]\r\nLaser=drv,LPT1:\r\n[printerports]\r\nPS=ps,COM1:\r\nPCL=pcl,LPT2:\r\n");
  EXPECT_EQ(Take(CGETDEVICES()), "Laser=drv,LPT1:\r");
  EXPECT_EQ(Take(CGETPRINTERPORTS()), "PS=ps,COM1:\rPCL=pcl,LPT2:\r");
  EXPECT_EQ(Take(CGETWINSECTION("intl")), "");
}

TEST_F(ProfileRoutines, SectionValuesAreCutTo131AndTheAnswerHoldsWholeEntries) {
  std::string ini = "[s]\r\nlong=" + std::string(200, 'v') + "\r\n";
  WriteFile("cut.ini", ini);
  std::int16_t count = 0;
  EXPECT_EQ(Take(CGETSECTIONITEMS("s", "C:\\cut.ini", &count)),
            "long=" + std::string(131, 'v') + "\r");

  // 40 entries of 4 + 1 + 100 + 1 = 106 bytes each: 38 fit the 4,095 usable bytes.
  std::string many = "[m]\r\n";
  for (int i = 0; i < 40; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "k%03d", i);
    many += std::string(name) + "=" + std::string(100, 'x') + "\r\n";
  }
  WriteFile("many.ini", many);
  const std::string joined = Take(CGETSECTIONITEMS("m", "C:\\many.ini", &count));
  EXPECT_EQ(count, 38);
  EXPECT_EQ(joined.size(), 38u * 106u);
  EXPECT_EQ(joined.substr(joined.size() - 106, 5), "k037=");
}

TEST_F(ProfileRoutines, WithoutScratchMemoryEveryRoutineFailsQuietly) {
  WriteWinIni("[intl]\r\nsTime=.\r\nsCurrency=EUR\r\n[devices]\r\nA=b\r\n");
  WriteFile("app.ini", "[s]\r\nk=v\r\n");
  test::ScratchBudget none(0);
  for (auto routine : {CGETTIMESEPARATOR, CGETDATESEPARATOR, CGETLISTSEPARATOR, CGETHOURFORMAT,
                       CGETDATEFORMAT, CGETCURRENCY, CGETLANGUAGE, CGETCOUNTRY, CGETCOUNTRYCODE,
                       CGETDEFAULTPRINTER, CGETDEVICES, CGETPRINTERPORTS}) {
    EXPECT_EQ(Take(routine()), "");
  }
  for (std::int16_t s = 1; s <= 10; ++s) EXPECT_EQ(Take(CGETWININI(s)), "") << s;
  std::int16_t count = 9;
  EXPECT_EQ(Take(CGETSECTIONITEMS("s", "C:\\app.ini", &count)), "");
  EXPECT_EQ(count, 9);
  EXPECT_EQ(Take(CGETWINSECTION("devices")), "");
  // CGETINI works in an area of its own, and CPUTINI takes no scratch memory.
  EXPECT_EQ(Take(CGETINI("s", "k", "", "C:\\app.ini")), "v");
  EXPECT_NE(CPUTINI("s", "k", "w", "C:\\app.ini"), 0);
}

// The names are listed first and each value is then looked up by name, so a name met twice gives
// its first value both times, and a name holding a zero byte reads as two names of no entry.
TEST_F(ProfileRoutines, SectionsAreJoinedByNameAsListed) {
  using namespace std::string_literals;
  WriteFile("dup.ini", "[s]\r\na=1\r\nA=2\r\n b = 3 \r\nc\0d=4\r\n=5\r\ne=6\r\n"s);
  std::int16_t count = 0;
  EXPECT_EQ(Take(CGETSECTIONITEMS("s", "C:\\dup.ini", &count)), "a=1\rA=1\rb=3\rc=?\rd=?\r");
  EXPECT_EQ(count, 5);  // an empty name ends the list
}

// A long section is joined from one read of the file: the answer holds as many whole entries
// as fit, exactly as for a short one.
TEST_F(ProfileRoutines, AHundredThousandEntriesAreJoinedLikeAFew) {
  std::string ini = "[intl]\r\nsCurrency=EUR\r\n[devices]\r\n";
  std::string expected;
  for (int i = 0; i < 100000; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "k%06d=v%06d", i, i);
    ini += line;
    ini += "\r\n";
    if (expected.size() + 16 <= 4095) expected += std::string(line) + "\r";
  }
  ini += "[printerports]\r\nLPT1=port\r\n";
  WriteWinIni(ini);
  EXPECT_EQ(Take(CGETDEVICES()), expected);
  EXPECT_EQ(Take(CGETPRINTERPORTS()), "LPT1=port\r");
  EXPECT_EQ(Take(CGETCURRENCY()), "EUR");
  WriteFile("big.ini", ini);
  std::int16_t count = 0;
  EXPECT_EQ(Take(CGETSECTIONITEMS("devices", "C:\\big.ini", &count)), expected);
  EXPECT_EQ(count, 255);
  EXPECT_EQ(Take(CGETINI("devices", "k099999", "", "C:\\big.ini")), "v099999");
  EXPECT_NE(CPUTINI("devices", "k050000", "changed", "C:\\big.ini"), 0);
  EXPECT_EQ(Take(CGETINI("devices", "K050000", "", "C:\\big.ini")), "changed");
  EXPECT_EQ(ReadFile(drive_root() / "big.ini").size(), ini.size());  // "changed" is 7 bytes too
}

// What is not a regular file is no profile: the getters give their defaults and CPUTINI leaves it
// as it was, as root too (a device node replaced by a file would break every user of it).
TEST_F(ProfileRoutines, AFolderOrADeviceIsNoProfile) {
  std::filesystem::create_directories(drive_root() / "folder.ini");
  // A device node needs the right to make one (root has it; some containers deny it).
  const std::string device = (drive_root() / "null.ini").string();
  const bool have_device = ::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  for (const char* file : {"C:\\folder.ini", "C:\\null.ini"}) {
    if (!have_device && std::string(file) == "C:\\null.ini") continue;
    EXPECT_EQ(Take(CGETINI("s", "k", "none", file)), "none") << file;
    EXPECT_EQ(CPUTINI("s", "k", "v", file), 0) << file;
    std::int16_t count = 7;
    EXPECT_EQ(Take(CGETSECTIONITEMS("s", file, &count)), "") << file;
    EXPECT_EQ(count, 0);
  }
  struct stat st;
  if (have_device) {
    ASSERT_EQ(::lstat(device.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
  }
  EXPECT_TRUE(std::filesystem::is_directory(drive_root() / "folder.ini"));
  // WIN.INI that is a folder: every entry is missing.
  std::filesystem::create_directories(windows_dir() / "WIN.INI");
  EXPECT_EQ(Take(CGETCURRENCY()), "?");
  EXPECT_EQ(Take(CGETTIMESEPARATOR()), ":");
  EXPECT_EQ(Take(CGETWINSECTION("devices")), "");
}

// Read-only stays the library's own rule: refused whoever runs the program.
TEST_F(ProfileRoutines, ReadOnlyProfilesAreRefusedAsRootToo) {
  const auto path = WriteFile("ro.ini", "[s]\r\nk=v\r\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  EXPECT_EQ(CPUTINI("s", "k", "w", "C:\\ro.ini"), 0);
  EXPECT_EQ(CPUTINI("s", nullptr, nullptr, "C:\\ro.ini"), 0);
  EXPECT_EQ(ReadFile(path), "[s]\r\nk=v\r\n");
  EXPECT_EQ(Take(CGETINI("s", "k", "", "C:\\ro.ini")), "v");
}

}  // namespace
}  // namespace orbeline
