/*
 * Checks the texts that the library gives for the created, accessed and modified dates and times
 * of a file, and its answers on file size and emptiness. The tests set the times of a host file
 * through the platform environment and then ask by DOS path. Local() turns a calendar time into
 * the seconds to store, and the library has to turn them back into the same digits, with even
 * seconds. Birth times cannot be set in this way, so small environments supply or refuse them, and
 * the [intl] section of WIN.INI decides order and separators.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <string>

#include "orbeline/orbeline.h"
#include "platform/environment.h"
#include "support/fixture.h"

namespace orbeline {
namespace {

namespace fs = std::filesystem;
using test::Take;

using StampText = HostString (*)(const char*);
// Both tables list created, accessed and modified in this order, so one loop can put the same
// question to all three calls.
constexpr StampText kTimes[] = {CFILETIMECREATED, CFILELASTTIMEACCESS, CFILELASTTIMEMODIFIED};
constexpr StampText kDates[] = {CFILEDATECREATED, CFILELASTDATEACCESS, CFILELASTDATEMODIFIED};

// A file system that kept a birth time of its own for every file.
struct KeptBirth : platform::ForwardingEnvironment {
  using ForwardingEnvironment::ForwardingEnvironment;
  // Answers the same birth time whatever the path, so a test has to set seconds before it asks.
  int BirthTime(const char*, struct timespec* birth) override {
    *birth = {seconds, 0};
    return 0;
  }
  std::time_t seconds = 0;
};

class FileStamps : public test::LibraryTest {
 protected:
  // Seconds since the epoch of a local time.
  static std::time_t Local(int year, int month, int day, int hour, int minute, int second) {
    // In struct tm years count from 1900 and months from zero, so March 1995 is stored as 95 and
    // 2. The conversion goes through the platform environment, the same interface the library can
    // be given a changed clock by.
    struct tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    std::time_t out = 0;
    EXPECT_TRUE(platform::Env().MakeLocalTime(&t, &out));
    return out;
  }
  static void SetTimes(const fs::path& p, std::time_t access, std::time_t modification) {
    // The access time comes first and the modification time second, the order of the POSIX call.
    // Exchanged, the two would pass unnoticed wherever a test sets them equal.
    const struct timespec times[2] = {{access, 0}, {modification, 0}};
    ASSERT_EQ(platform::Env().SetTimes(p.c_str(), times), 0);
  }
};

// 5 March 1995, 14:07:37: the seconds shown are even.
TEST_F(FileStamps, DatesFollowTheOrderAndSeparatorsOfWinIni) {
  const fs::path p = WriteFile("Report.txt", "x");
  const std::time_t written = Local(1995, 3, 5, 14, 7, 37);
  SetTimes(p, written, written);
  // iDate 0 puts the month first, 1 the day and 2 the year; 7 is treated like 1. Only the first
  // character of a separator is used, so hx gives 14h07h36. The odd second 37 is shown as 36.
  struct Case {
    const char* intl;
    const char* date;
    const char* time;
  } cases[] = {
      {"iDate=1\r\nsDate=/\r\nsTime=:\r\n", "05/03/1995", "14:07:36"},
      {"iDate=0\r\nsDate=/\r\nsTime=:\r\n", "03/05/1995", "14:07:36"},
      {"iDate=2\r\nsDate=/\r\nsTime=:\r\n", "1995/03/05", "14:07:36"},
      {"iDate=7\r\nsDate=-\r\nsTime=.\r\n", "05-03-1995", "14.07.36"},
      {"iDate=2\r\nsDate=..\r\nsTime=hx\r\n", "1995.03.05", "14h07h36"},
      {"", "05/03/1995", "14:07:36"},  // no [intl]: day-month-year
  };
  // The birth time is set equal to the other two, so all three calls have to give the same text.
  KeptBirth birth(platform::RealEnvironment());
  birth.seconds = written;
  platform::ScopedEnvironment scope(birth);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.intl);
    // The settings are written anew in each pass, and the next answer already has to follow them.
    WriteWinIni(std::string("[intl]\r\n") + c.intl);
    for (StampText date : kDates) EXPECT_EQ(Take(date("C:\\REPORT.TXT")), c.date);
    for (StampText time : kTimes) EXPECT_EQ(Take(time("c:\\report.txt")), c.time);
  }
}

TEST_F(FileStamps, EachStampComesFromItsOwnTime) {
  const fs::path p = WriteFile("Three.txt", "x");
  // Three different times make a mixed-up source visible. Odd seconds go down to the even one
  // before, 59 to 58 and 11 to 10, while 6 stays.
  SetTimes(p, Local(2001, 12, 31, 23, 59, 59), Local(1999, 1, 2, 3, 4, 6));
  KeptBirth birth(platform::RealEnvironment());
  birth.seconds = Local(1980, 7, 8, 9, 10, 11);
  platform::ScopedEnvironment scope(birth);
  WriteWinIni("[intl]\r\niDate=2\r\nsDate=-\r\nsTime=:\r\n");
  EXPECT_EQ(Take(CFILELASTDATEACCESS("C:\\three.txt")), "2001-12-31");
  EXPECT_EQ(Take(CFILELASTTIMEACCESS("C:\\three.txt")), "23:59:58");
  EXPECT_EQ(Take(CFILELASTDATEMODIFIED("C:\\three.txt")), "1999-01-02");
  EXPECT_EQ(Take(CFILELASTTIMEMODIFIED("C:\\three.txt")), "03:04:06");
  EXPECT_EQ(Take(CFILEDATECREATED("C:\\three.txt")), "1980-07-08");
  EXPECT_EQ(Take(CFILETIMECREATED("C:\\three.txt")), "09:10:10");
}

TEST_F(FileStamps, CreationFallsBackToTheModificationWithoutABirthTime) {
  const fs::path p = WriteFile("old.txt", "x");
  // The access time differs from the modification time, so the answer shows which of them stands
  // in for the birth time.
  SetTimes(p, Local(2010, 1, 1, 0, 0, 0), Local(2005, 6, 7, 8, 9, 10));
  struct NoBirth : platform::ForwardingEnvironment {
    using ForwardingEnvironment::ForwardingEnvironment;
    int BirthTime(const char*, struct timespec*) override {
      errno = ENODATA;
      return -1;
    }
  } env(platform::RealEnvironment());
  platform::ScopedEnvironment scope(env);
  EXPECT_EQ(Take(CFILEDATECREATED("C:\\old.txt")), "07/06/2005");
  EXPECT_EQ(Take(CFILETIMECREATED("C:\\old.txt")), "08:09:10");
}

TEST_F(FileStamps, ADrivesRootAndAFolder) {
  fs::create_directories(drive_root() / "Sub");
  SetTimes(drive_root() / "Sub", Local(2020, 2, 29, 12, 0, 0), Local(2020, 2, 29, 12, 0, 0));
  // The root of a drive has a fixed stamp, midnight of 1 January 1980, for all three kinds,
  // whatever the host folder says. A folder below it shows its own times.
  for (StampText date : kDates) EXPECT_EQ(Take(date("C:\\")), "01/01/1980");
  for (StampText time : kTimes) EXPECT_EQ(Take(time("C:\\")), "00:00:00");
  EXPECT_EQ(Take(CFILELASTDATEMODIFIED("C:\\SUB")), "29/02/2020");
  EXPECT_EQ(Take(CFILELASTTIMEMODIFIED("C:\\SUB")), "12:00:00");
}

TEST_F(FileStamps, NothingToShowGivesTheEmptyString) {
  const fs::path p = WriteFile("a.txt", "x");
  for (const char* path : {"C:\\missing.txt", "C:\\*.txt", "C:\\a.tx?", "", "Q:\\a.txt"}) {
    SCOPED_TRACE(path);
    for (StampText f : kTimes) EXPECT_EQ(Take(f(path)), "");
    for (StampText f : kDates) EXPECT_EQ(Take(f(path)), "");
  }
  for (StampText f : kTimes) EXPECT_EQ(Take(f(nullptr)), "");
  {
    // The block ends the budget, so the checks after it have working memory again.
    test::ScratchBudget none(0);
    for (StampText f : kTimes) EXPECT_EQ(Take(f("C:\\a.txt")), "");
    for (StampText f : kDates) EXPECT_EQ(Take(f("C:\\a.txt")), "");
    EXPECT_EQ(CFILESIZE("C:\\a.txt"), 1);  // no working memory needed
  }
  // A year that ten characters cannot show has no date; its time of day is still shown. (File
  // systems keep no such stamp; the clock is made to show one.)
  const std::time_t t = Local(1995, 3, 5, 10, 20, 30);
  SetTimes(p, t, t);
  {
    struct FarFuture : platform::ForwardingEnvironment {
      using ForwardingEnvironment::ForwardingEnvironment;
      bool LocalTime(std::time_t when, struct tm* out) override {
        // The real conversion runs first and only the year is replaced, so the time of day stays
        // right.
        if (!inner_.LocalTime(when, out)) return false;
        // The year is stored as 8101. With five digits the date would take 2+1+2+1+5 = 11
        // characters, one more than the ten there are.
        out->tm_year = 10001 - 1900;
        return true;
      }
    } env(platform::RealEnvironment());
    platform::ScopedEnvironment scope(env);
    EXPECT_EQ(Take(CFILELASTDATEMODIFIED("C:\\a.txt")), "");
    EXPECT_EQ(Take(CFILELASTTIMEMODIFIED("C:\\a.txt")), "10:20:30");
  }
  // Before the epoch is fine.
  const std::time_t early = Local(1969, 7, 20, 20, 17, 40);
  SetTimes(p, early, early);
  EXPECT_EQ(Take(CFILELASTDATEMODIFIED("C:\\a.txt")), "20/07/1969");
}

TEST_F(FileStamps, TheHostFormatsTheDigitsOfDates) {
  const fs::path p = WriteFile("a.txt", "x");
  const std::time_t t = Local(1995, 3, 5, 14, 7, 36);
  SetTimes(p, t, t);
  // A lambda that captures nothing converts to the plain function pointer in the table, so its
  // state has to be static. Both values are set again below for repeated runs.
  static int calls;
  static bool refuse;
  calls = 0;
  refuse = false;
  // A copy of the default table in which only FormatValue is replaced; the other operations stay
  // as they were.
  HostOperations ops = *HostDefaultOperations();
  ops.FormatValue = [](int16_t type, const void* value, const char* picture, char* out,
                       uint16_t size) -> int16_t {
    ++calls;
    if (refuse || type != HOST_TYPE_INTEGER) return 1;
    return HostDefaultOperations()->FormatValue(type, value, picture, out, size);
  };
  HostInstallOperations(&ops);
  EXPECT_EQ(Take(CFILELASTDATEMODIFIED("C:\\a.txt")), "05/03/1995");
  // One call each for the day, the month and the year.
  EXPECT_EQ(calls, 3);
  refuse = true;
  EXPECT_EQ(Take(CFILELASTDATEMODIFIED("C:\\a.txt")), "");
  // The time still appears while the host refuses, so its digits do not pass through FormatValue.
  EXPECT_EQ(Take(CFILELASTTIMEMODIFIED("C:\\a.txt")), "14:07:36");
  // The table is a local variable and has to be taken out before the test returns.
  HostInstallOperations(nullptr);
}

TEST_F(FileStamps, AnEmptyTimeSeparatorStaysInTheText) {
  const fs::path p = WriteFile("a.txt", "x");
  const std::time_t t = Local(1995, 3, 5, 14, 7, 36);
  SetTimes(p, t, t);
  WriteWinIni("[intl]\r\nsTime=\r\nsDate=\r\n");
  // The length is given because a string built from the literal alone would end at the first zero
  // byte: 2+1+2+1+2 = 8. The literal is split after each \0, as \007 in one piece would be read as
  // a single octal escape.
  EXPECT_EQ(Take(CFILELASTTIMEMODIFIED("C:\\a.txt")), std::string("14\0"
                                                                  "07\0"
                                                                  "36",
                                                                  8));
  EXPECT_EQ(Take(CFILELASTDATEMODIFIED("C:\\a.txt")), std::string("05\0"
                                                                  "03\0"
                                                                  "1995",
                                                                  10));
}

TEST_F(FileStamps, SizesAndEmptiness) {
  WriteFile("five.bin", "12345");
  WriteFile("empty.bin", "");
  fs::create_directories(drive_root() / "Dir");
  const fs::path big = WriteFile("big.bin", "");
  // 5,000,000,000 bytes do not fit into the 32-bit answer, which stops at 2147483647.
  fs::resize_file(big, 5'000'000'000ull);  // sparse
  // A size of -1 means there is no such entry, while a folder or root has size 0. Emptiness
  // answers -1 for yes, so a missing file counts as empty too, as does a path that goes on below a
  // file.
  struct Case {
    const char* path;
    int32_t size;
    int16_t empty;
  } cases[] = {
      {"C:\\FIVE.BIN", 5, 0}, {"C:\\empty.bin", 0, -1},       {"C:\\dir", 0, -1},
      {"C:\\", 0, -1},        {"C:\\big.bin", 2147483647, 0}, {"C:\\missing", -1, -1},
      {"C:\\*.bin", -1, -1},  {"C:\\five.bin\\x", -1, -1},    {"", -1, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CFILESIZE(c.path), c.size) << c.path;
    EXPECT_EQ(CISFILEEMPTY(c.path), c.empty) << c.path;
  }
  EXPECT_EQ(CFILESIZE(nullptr), -1);
  EXPECT_EQ(CISFILEEMPTY(nullptr), -1);
}

}  // namespace
}  // namespace orbeline
