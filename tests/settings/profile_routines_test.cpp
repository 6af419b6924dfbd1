#include <gtest/gtest.h>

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
  const char* by_selector[] = {"", ".", "-", "hh.nn", "yyyy-mm-dd", "EUR", "deu", "Germany", "49",
                               ",", "Laser,drv,LPT1:", ""};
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

}  // namespace
}  // namespace orbeline
