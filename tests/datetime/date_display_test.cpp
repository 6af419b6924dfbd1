/*
 * Checks how day counts become date texts, with 0 standing for 30 December 1899. The picture comes
 * from the international settings and the text from the host's FormatValue, which ObservedHost
 * replaces to record what is asked or to give a fixed answer. The three routines differ only for
 * the value 0, which two of them answer without the host or scratch memory.
 */
#include "datetime/date_display.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "orbeline/orbeline.h"
#include "support/fixture.h"
#include "support/host_guards.h"

namespace orbeline::datetime {
namespace {

using test::ScratchBudget;
using test::Take;

// A host whose date formatting is observed, or replaced by one that writes a fixed text.
struct ObservedHost {
  // The state is static because the host table holds a plain function pointer, which has no object
  // to reach. Each new ObservedHost resets the count and the canned answer, so only one should be
  // in use at a time.
  static inline int calls = 0;
  static inline std::string picture;
  static inline std::uint16_t size = 0;
  static inline const char* canned = nullptr;
  static inline std::int16_t answer = 0;
  static std::int16_t FormatValue(std::int16_t type, const void* value, const char* pic, char* out,
                                  std::uint16_t n) {
    ++calls;
    picture = pic;
    size = n;
    if (canned == nullptr) return HostDefaultOperations()->FormatValue(type, value, pic, out, n);
    // The terminator is copied too, so a canned text may have at most ten characters in the 11
    // bytes that these routines offer.
    std::memcpy(out, canned, std::strlen(canned) + 1);
    return answer;
  }
  ObservedHost(const char* text, std::int16_t status) {
    calls = 0;
    canned = text;
    answer = status;
    HostOperations ops = *HostDefaultOperations();
    ops.FormatValue = &FormatValue;
    installed_.emplace(ops);
  }

 private:
  std::optional<test::ScopedHostOperations> installed_;
};

class DateDisplayTest : public test::LibraryTest {};

TEST_F(DateDisplayTest, DatesUnderTheDefaultPicture) {
  struct Case {
    std::int32_t value;
    const char* text;
  };
  // The last two rows are the first and last dates that give a text.
  const Case cases[] = {{0, "30/12/1899"},       {1, "31/12/1899"},      {2, "01/01/1900"},
                        {-1, "29/12/1899"},      {36526, "01/01/2000"},  {45351, "29/02/2024"},
                        {2958465, "31/12/9999"}, {-657434, "01/01/0100"}};
  for (const auto& c : cases) EXPECT_EQ(Take(CINTODATE(c.value)), c.text) << c.value;
}

TEST_F(DateDisplayTest, ZeroIsEmptyOrBlankWithoutAskingTheHost) {
  ObservedHost host(nullptr, 0);
  EXPECT_EQ(Take(CINTODATENULL(0)), "");
  EXPECT_EQ(Take(CINTODATEFILL(0)), "          ");
  EXPECT_EQ(ObservedHost::calls, 0);
  EXPECT_EQ(Take(CINTODATE(0)), "30/12/1899");
  EXPECT_EQ(ObservedHost::calls, 1);
  EXPECT_EQ(ObservedHost::picture, "dd/mm/yyyy");
  EXPECT_EQ(ObservedHost::size, 11);  // ten characters and the terminator
  EXPECT_EQ(Take(CINTODATENULL(45000)), "15/03/2023");
  EXPECT_EQ(Take(CINTODATEFILL(-1)), "29/12/1899");
}

TEST_F(DateDisplayTest, ThePictureFollowsTheInternationalSettings) {
  struct Case {
    const char* ini;
    const char* text;
  };
  // iDate 0 puts the month first, 2 the year first, and 1 or the unknown 7 the day first. An empty
  // separator leaves eight digits.
  const Case cases[] = {
      {"[intl]\r\niDate=0\r\nsDate=-\r\n", "03-15-2023"},
      {"[intl]\r\niDate=2\r\nsDate=.\r\n", "2023.03.15"},
      {"[intl]\r\niDate=7\r\n", "15/03/2023"},
      {"[intl]\r\niDate=1\r\nsDate=\r\n", "15032023"},
  };
  for (const auto& c : cases) {
    WriteWinIni(c.ini);
    EXPECT_EQ(Take(CINTODATE(45000)), c.text) << c.ini;
    EXPECT_EQ(Take(CINTODATEFILL(45000)), c.text) << c.ini;
  }
}

TEST_F(DateDisplayTest, DatesTheHostCannotShowAreEmpty) {
  // One day past each end of the range, then the extremes of the type. The blank-filling routine
  // gives the empty string here too, not ten blanks.
  const std::int32_t values[] = {2958466, -657435, INT32_MAX, INT32_MIN};
  for (const std::int32_t v : values) {
    EXPECT_EQ(Take(CINTODATE(v)), "") << v;
    EXPECT_EQ(Take(CINTODATENULL(v)), "") << v;
    EXPECT_EQ(Take(CINTODATEFILL(v)), "") << v;
  }
}

TEST_F(DateDisplayTest, TheHostsTextIsTakenUpToItsTerminator) {
  {
    ObservedHost host("1/2/3", 0);
    EXPECT_EQ(Take(CINTODATE(5)), "1/2/3");
  }
  {
    ObservedHost host("", 0);
    EXPECT_EQ(Take(CINTODATE(5)), "");
  }
  {
    ObservedHost host("31/12/1999", 1);  // refused, whatever it wrote
    EXPECT_EQ(Take(CINTODATE(5)), "");
    EXPECT_EQ(Take(CINTODATEFILL(5)), "");
  }
}

TEST_F(DateDisplayTest, WithoutScratchMemoryOnlyTheZeroAnswersRemain) {
  ScratchBudget none(0);
  ObservedHost host(nullptr, 0);
  EXPECT_EQ(Take(CINTODATE(0)), "");
  EXPECT_EQ(Take(CINTODATE(45000)), "");
  EXPECT_EQ(Take(CINTODATENULL(45000)), "");
  EXPECT_EQ(Take(CINTODATEFILL(45000)), "");
  EXPECT_EQ(Take(CINTODATENULL(0)), "");
  EXPECT_EQ(Take(CINTODATEFILL(0)), "          ");
  // The scratch memory is asked for before the host, so without it no formatting call is made.
  EXPECT_EQ(ObservedHost::calls, 0);
}

}  // namespace
}  // namespace orbeline::datetime
