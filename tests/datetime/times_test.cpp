/*
 * Checks the routines that turn minutes into hour texts, read such texts back and calculate with
 * times of day. The two layout functions are first compared with simple string models for every
 * width, then the exported routines are checked against tables, against their limits and by
 * reading their own texts back. Later tests change what the routines depend on: the time
 * separator, the kind of variant, the scratch memory, the host's formatting and the clock. Helpers
 * and fake hosts at the top serve all of these, and each fake stays installed only while its
 * object lives.
 */
#include "datetime/times.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "orbeline/orbeline.h"
#include "platform/environment.h"
#include "support/fixture.h"
#include "support/host_guards.h"

namespace orbeline::datetime {
namespace {

using test::MakeString;
using test::ScratchBudget;
using test::Take;

HostVariant LongVariant(std::int32_t minutes) {
  HostVariant v{};
  EXPECT_EQ(HostSetVariant(&v, HOST_TYPE_LONG, &minutes), 0);
  return v;
}

// The fill is -1 for leading zeros and 0 for blanks, and mode -1 shows the minutes as hundredths
// of an hour.
std::string Fixed(std::int32_t minutes, std::int16_t width, std::int16_t fill, std::int16_t mode) {
  HostVariant v = LongVariant(minutes);
  return Take(CINTOFIXHOUR(&v, width, fill, mode));
}

std::string VarHour(std::int32_t minutes) {
  HostVariant v = LongVariant(minutes);
  return Take(CINTOVARHOUR(&v));
}

// The minutes CHOURTO stores for text; the store must be a Long and succeed.
std::int32_t HourTo(const std::string& text) {
  auto s = MakeString(text);
  HostVariant result{};
  EXPECT_EQ(CHOURTO(s.address(), &result), 0);
  EXPECT_EQ(result.type, HOST_TYPE_LONG);
  return result.value.long_;
}

// A host whose formatting can be made to fail, counting the calls it gets.
struct CountingHost {
  // Static because FormatValue is called through a plain function pointer; the constructor resets
  // both fields, so the counts of one test do not reach the next.
  static inline int calls = 0;
  static inline bool fail = false;
  static std::int16_t FormatValue(std::int16_t type, const void* value, const char* picture,
                                  char* out, std::uint16_t size) {
    ++calls;
    // A refusal is any nonzero status, here given without touching the output area.
    if (fail) return 1;
    return HostDefaultOperations()->FormatValue(type, value, picture, out, size);
  }
  explicit CountingHost(bool failing) {
    calls = 0;
    fail = failing;
    HostOperations ops = *HostDefaultOperations();
    ops.FormatValue = &FormatValue;
    installed_.emplace(ops);
  }

 private:
  std::optional<test::ScopedHostOperations> installed_;
};

class TimesTest : public test::LibraryTest {};

// The layouts byte by byte as they read: "?" when the value does not fit, else by the width
// shown (one less for a "-"): the last minute digit; both; the last hour digit and both; the
// last two and both; else the last width - 3 hour digits, the separator and both.
std::string ModelFixed(const TimeValue& value, const HourDigits& digits, bool blanks, char sep,
                       std::size_t width) {
  // The minus takes one position, so a negative value has the limit and the layout of the next
  // smaller width. At width 5, -90 is laid out in four positions and reads "-0130", without a
  // separator.
  const std::size_t shown = value.negative ? width - 1 : width;
  if (value.magnitude > WidthLimit(static_cast<std::uint16_t>(shown))) {
    return std::string(width, '?');
  }
  std::string hours(digits.hours, 8);
  // Stops before the eighth digit, so zero hours still show one 0, as in " 0:00".
  for (std::size_t i = 0; blanks && i < 7 && hours[i] == '0'; ++i) hours[i] = ' ';
  const std::string minutes(digits.minutes, 2);
  std::string out = value.negative ? "-" : "";
  if (shown == 1) return out + minutes[1];
  if (shown == 2) return out + minutes;
  if (shown == 3) return out + hours[7] + minutes;
  if (shown == 4) return out + hours.substr(6) + minutes;
  // Three positions go to the separator and the minutes. Width 5 takes the hours from index 6, two
  // digits, and width 11 from index 0, all eight.
  return out + hours.substr(8 - (shown - 3)) + sep + minutes;
}

std::string ModelVar(const TimeValue& value, const HourDigits& digits, char sep) {
  const std::string hours(digits.hours, 8);
  // Only zeros before the first other character are dropped. When there is nothing but zeros, a
  // single "0" stands for the hours.
  const std::size_t first = hours.find_first_not_of('0');
  return (value.negative ? "-" : "") + (first == std::string::npos ? "0" : hours.substr(first)) +
         sep + std::string(digits.minutes, 2);
}

// The layouts, written in whole words, against the byte model: every width and fill, values at
// and around every width's limit, both signs, and digits that are not all decimal (a host may
// write anything in its pictures). Nothing is written beyond the width.
TEST(HourLayouts, EveryWidthAndValueMatchesTheByteModel) {
  std::vector<std::int32_t> values = {0, 1, 59, 60, 61, 599, 600, 601, 754, 3885};
  for (std::uint16_t w = 1; w <= kMaxFixedWidth; ++w) {
    // Held in 64 bits, because one more than the limit of the largest width may not fit a 32-bit
    // value; the check below drops such values.
    const auto limit = static_cast<std::int64_t>(WidthLimit(w));
    for (const std::int64_t v : {limit - 1, limit, limit + 1}) {
      if (v >= 0 && v <= 2147483647) values.push_back(static_cast<std::int32_t>(v));
    }
  }
  values.push_back(2147483647);
  // The count is taken before the loop, which appends to the same vector and would otherwise go on
  // over its own negated values.
  const std::size_t count = values.size();
  for (std::size_t i = 0; i < count; ++i) values.push_back(-values[i]);
  // The smallest 32-bit value has no positive counterpart to negate, so it is added by itself. It
  // is written as a difference because 2147483648 does not fit an int.
  values.push_back(-2147483647 - 1);
  // These digits have no relation to the value. The zeros after 'a' must stay, since they no
  // longer lead the number.
  const HourDigits odd = {{'0', '0', '0', 'a', '0', 'b', '0', 'c'}, {'x', 'y'}};
  for (const std::int32_t v : values) {
    for (const bool hundredths : {false, true}) {
      const TimeValue t = SplitMinutes(v, hundredths);
      for (const HourDigits& digits : {DecimalDigits(t), odd}) {
        // A negative value starts at width 2, because the minus needs a position and at least one
        // minute digit must follow it.
        for (std::size_t width = t.negative ? 2 : 1; width <= kMaxFixedWidth; ++width) {
          for (const bool blanks : {false, true}) {
            std::uint8_t out[20];
            // The asterisks show whether a byte past the width was changed. The longest text has
            // 12 characters, so the 20 bytes leave room to look behind it.
            std::memset(out, '*', sizeof out);
            LayFixedHour(t, digits, blanks, ':', {out, width});
            ASSERT_EQ(std::string(reinterpret_cast<char*>(out), width),
                      ModelFixed(t, digits, blanks, ':', width))
                << v << " width " << width << " blanks " << blanks;
            ASSERT_EQ(out[width], '*') << v << " width " << width;
          }
        }
        // The length depends on the sign and on the digits, and must be known first, because
        // LayVarHour is given an area of exactly that size.
        const std::size_t length = VarHourLength(t, digits);
        std::uint8_t out[20];
        std::memset(out, '*', sizeof out);
        LayVarHour(t, digits, '.', {out, length});
        ASSERT_EQ(std::string(reinterpret_cast<char*>(out), length), ModelVar(t, digits, '.')) << v;
        ASSERT_EQ(out[length], '*') << v;
      }
    }
  }
}

TEST_F(TimesTest, FixedWidthTextsOfKnownValues) {
  struct Case {
    std::int32_t minutes;
    std::int16_t width, fill, mode;
    const char* text;
  };
  // Widths up to 4 have no room for a separator, so 90 minutes at width 4 read "0130". With
  // hundredths, 30 minutes are 50, giving "01:50". A value too large for its width becomes a full
  // row of "?", while a width outside 1 to 11, or a negative value at width 1, gives the empty
  // string.
  const Case cases[] = {
      {90, 5, -1, -1, "01:50"},
      {90, 3, -1, 0, "130"},
      {90, 4, -1, 0, "0130"},
      {90, 4, 0, 0, " 130"},
      {45, 2, -1, 0, "45"},
      {60, 2, -1, 0, "??"},
      {0, 3, 0, 0, "000"},
      {0, 5, 0, 0, " 0:00"},
      {7, 1, 0, 0, "7"},
      {59, 1, 0, 0, "?"},
      {1, 2, 0, -1, "02"},
      {59, 5, -1, -1, "00:98"},
      {61, 11, 0, 0, "       1:01"},
      {61, 11, 1, 0, "00000001:01"},
      {90, 8, 0, 1, "    1:30"},  // only mode -1 turns minutes into hundredths
      {90, 0, -1, 0, ""},
      {90, 12, -1, 0, ""},
      {90, -1, -1, 0, ""},
      // Negative values: "-" first, then the layout of one position less.
      {-90, 6, -1, 0, "-01:30"},
      {-60, 6, 0, 0, "- 1:00"},
      {-5, 2, -1, 0, "-5"},
      {-10, 2, -1, 0, "??"},
      {-599, 4, 0, 0, "-959"},
      {-90, 5, -1, 0, "-0130"},
      {-1, 1, -1, 0, ""},
      {-90, 9, -1, -1, "-00001:50"},
      {INT32_MIN, 11, -1, 0, "???????????"},
      {-599999999, 11, 0, 0, "-9999999:59"},
      {INT32_MAX, 11, -1, 0, "35791394:07"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Fixed(c.minutes, c.width, c.fill, c.mode), c.text)
        << c.minutes << " width " << c.width << " fill " << c.fill << " mode " << c.mode;
  }
}

TEST_F(TimesTest, FixedWidthWrappersAndTheirLimits) {
  struct Case {
    HostString (*routine)(HostVariant*);
    std::int32_t minutes;
    const char* text;
  };
  // CINTOHOUR is the zero-filled width 5. The two balance routines both use width 8, one filled
  // with blanks and the other with zeros. Negative values reach their limit one digit sooner:
  // 99999:59 fits, but -10000:00 does not.
  const Case cases[] = {
      {CINTOHOUR, 90, "01:30"},
      {CINTOHOUR, 5999, "99:59"},
      {CINTOHOUR, 6000, "?????"},
      {CINTOHOUR, -90, "-0130"},
      {CINTOBALANCE, 90, "    1:30"},
      {CINTOBALANCE, 0, "    0:00"},
      {CINTOBALANCE, 5999999, "99999:59"},
      {CINTOBALANCE, 6000000, "????????"},
      {CINTOBALANCE, -90, "-   1:30"},
      {CINTOBALANCEFILL, 90, "00001:30"},
      {CINTOBALANCEFILL, -599999, "-9999:59"},
      {CINTOBALANCEFILL, -600000, "????????"},
  };
  for (const auto& c : cases) {
    HostVariant v = LongVariant(c.minutes);
    EXPECT_EQ(Take(c.routine(&v)), c.text) << c.minutes;
  }
}

// Every width, both fills and both modes, at and around the largest value each width shows.
TEST_F(TimesTest, EveryWidthAtAndAroundItsLimit) {
  // Indexed by width. Widths 4 and 5 share 5999, because the fifth position goes to the separator
  // and not to another hour digit. At width 11 the eight hour digits could show more, and the
  // limit is the largest Long.
  const std::int64_t limits[] = {0,     9,      59,      599,      5999,      5999,
                                 59999, 599999, 5999999, 59999999, 599999999, 2147483647};
  for (std::int16_t width = 0; width <= 12; ++width) {
    for (const std::int16_t fill : std::initializer_list<std::int16_t>{0, -1}) {
      for (const std::int16_t mode : std::initializer_list<std::int16_t>{0, -1}) {
        const bool shown = width >= 1 && width <= 11;
        const std::int64_t limit = shown ? limits[width] : 0;
        // The limit for a negative value is that of one position less, or -1 when there is no room
        // for a sign.
        const std::int64_t negative_limit = width >= 2 && shown ? limits[width - 1] : -1;
        const std::int64_t values[] = {
            0, 1, limit - 1, limit, limit + 1, -1, -negative_limit, -negative_limit - 1, -limit};
        for (const std::int64_t wide : values) {
          // The candidates are calculated in 64 bits, and those a Long cannot hold, such as the
          // limit plus 1 at width 11, are left out.
          if (wide < INT32_MIN || wide > INT32_MAX) continue;
          const auto v = static_cast<std::int32_t>(wide);
          const std::string text = Fixed(v, width, fill, mode);
          const std::string where = std::to_string(v) + " width " + std::to_string(width) +
                                    " fill " + std::to_string(fill) + " mode " +
                                    std::to_string(mode);
          // These cases give the empty string and not a row of "?", so they are settled before the
          // length is checked.
          if (!shown || (v < 0 && width == 1)) {
            EXPECT_EQ(text, "") << where;
            continue;
          }
          ASSERT_EQ(text.size(), static_cast<std::size_t>(width)) << where;
          const std::int64_t magnitude = wide < 0 ? -wide : wide;
          const bool fits = magnitude <= (v < 0 ? negative_limit : limit);
          if (!fits) {
            EXPECT_EQ(text, std::string(width, '?')) << where;
            continue;
          }
          EXPECT_EQ(text.find('?'), std::string::npos) << where;
          EXPECT_EQ(text[0] == '-', v < 0) << where;
          // The zero-filled text in plain minutes is the reference from which the other fill and
          // mode are derived.
          const std::string zeros = Fixed(v, width, -1, 0);
          if (mode == 0 && fill == 0) {
            // Blank filling changes only leading hour zeros.
            std::string filled = text;
            for (char& c : filled) c = c == ' ' ? '0' : c;
            EXPECT_EQ(filled, zeros) << where;
          }
          if (mode == -1 && fill == -1) {
            // Hundredths replace the minute digits only.
            const auto hundredths =
                static_cast<int>(std::lround(100.0 * static_cast<double>(magnitude % 60) / 60.0));
            std::string expected = zeros;
            expected[expected.size() - 1] = static_cast<char>('0' + hundredths % 10);
            // With one position left after the sign there is just the last digit to replace;
            // replacing two would overwrite the sign or run off the front.
            if (width - (v < 0 ? 1 : 0) >= 2) {
              expected[expected.size() - 2] = static_cast<char>('0' + hundredths / 10);
            }
            EXPECT_EQ(text, expected) << where;
          }
          // Reading back stops at nine characters, because CHOURTO does not look at the tenth, so
          // wider texts would lose their last digits. Hundredths are left out because they would
          // be read as minutes.
          if (mode == 0 && width <= 9) {
            EXPECT_EQ(HourTo(text), v) << where << " text «" << text << "»";
          }
        }
      }
    }
  }
}

// 100 * m / 60 is 5 * m / 3, whose fraction is a third, two thirds or nothing, so there is no tie
// to decide. The largest result is 98, which keeps the text at two digits.
TEST_F(TimesTest, HundredthsOfAnHourRoundToNearest) {
  for (std::uint32_t m = 0; m < 60; ++m) {
    EXPECT_EQ(HundredthsOfHour(m), static_cast<std::uint32_t>(std::lround(100.0 * m / 60.0))) << m;
  }
  EXPECT_EQ(HundredthsOfHour(1), 2u);
  EXPECT_EQ(HundredthsOfHour(59), 98u);
}

TEST_F(TimesTest, VariableWidthTexts) {
  struct Case {
    std::int32_t minutes;
    const char* text;
  };
  // The sign stays even when the hours are 0, as in "-0:59". The smallest Long works too: its
  // magnitude 2147483648 is 35791394 * 60 + 8.
  const Case cases[] = {{90, "1:30"},
                        {0, "0:00"},
                        {59, "0:59"},
                        {6000, "100:00"},
                        {-90, "-1:30"},
                        {-59, "-0:59"},
                        {INT32_MAX, "35791394:07"},
                        {INT32_MIN, "-35791394:08"},
                        {599999940, "9999999:00"}};
  for (const auto& c : cases) EXPECT_EQ(VarHour(c.minutes), c.text) << c.minutes;
}

TEST_F(TimesTest, HourTextsReadBack) {
  struct Case {
    const char* text;
    std::int32_t minutes;
  };
  // Without a separator the last two characters are the minutes and the rest the hours, so "130"
  // is 1:30. Minutes are not held below 60: "1:75" is 60 + 75 = 135. Text that cannot be read
  // counts as 0 and is not reported as an error.
  const Case cases[] = {
      {"1:30", 90},
      {"130", 90},
      {"-1:30", -90},
      {"1:5", 65},
      {"45", 45},
      {"5", 5},
      {"12345:00", 740700},
      {"", 0},
      {"1:75", 135},
      {"1:", 60},
      {":30", 30},
      {"-", 0},
      {"123456789", 1234567 * 60 + 89},   // seven hour digits are kept
      {"1234567890", 1234567 * 60 + 89},  // the tenth character is not looked at
      {"-12345678", -(123456 * 60 + 78)},
      {"    1:30", 90},  // blank-filled texts of the fixed widths
      {"-   1:30", -90},
      {"  +1:30", 90},
      {" \t2:00", 120},
      // Otherwise zeros stand before the hour characters, so a sign or tab leading them stops
      // the hour digits; only a full field of seven is read as the characters alone.
      {"+1:30", 30},
      {"+130", 30},
      {"\t2:00", 0},
      {"1+2:00", 60},
      {"     +130", 90},
      {"\t     130", 90},
      {"1-30", 30},  // a minus ends the reading
      {"ab:cd", 0},
      {"1x:30", 90},
      {"x1:30", 30},
      {"1:23:45", 21 * 60 + 45},  // a second separator starts the hours again
  };
  for (const auto& c : cases) EXPECT_EQ(HourTo(c.text), c.minutes) << "«" << c.text << "»";
}

TEST_F(TimesTest, HourToAnswersTheStatusOfTheStore) {
  auto s = MakeString("1:30");
  // The status is that of storing the result, so a missing result variable is the failure seen
  // here, while odd text is not one.
  EXPECT_NE(CHOURTO(s.address(), nullptr), 0);
  HostVariant holding_text{};
  auto words = MakeString("words");
  HostString handle = words.get();
  ASSERT_EQ(HostSetVariant(&holding_text, HOST_TYPE_STRING, &handle), 0);
  // The variant held a text before; the store replaces both its type and its value.
  EXPECT_EQ(CHOURTO(s.address(), &holding_text), 0);
  EXPECT_EQ(holding_text.type, HOST_TYPE_LONG);
  EXPECT_EQ(holding_text.value.long_, 90);
  HostVariant result{};
  EXPECT_EQ(CHOURTO(nullptr, &result), 0);  // a null variable is the empty text
  EXPECT_EQ(result.value.long_, 0);
}

TEST_F(TimesTest, ChecksWrapsAndSpans) {
  EXPECT_EQ(CISHOUR(23, 59, 59), -1);
  EXPECT_EQ(CISHOUR(0, 0, 0), -1);
  const std::int16_t bad_hours[][3] = {{24, 0, 0}, {-1, 0, 0}, {0, 60, 0},
                                       {0, 0, 60}, {0, -1, 0}, {0, 0, -1}};
  for (const auto& h : bad_hours) EXPECT_EQ(CISHOUR(h[0], h[1], h[2]), 0) << h[0] << h[1] << h[2];
  // The hours may run from -9999 to 99999, the same range that the eight positions of the balance
  // texts can show. Minutes and seconds must each be 0 to 59.
  EXPECT_EQ(CISBALANCE(-9999, 0, 0), -1);
  EXPECT_EQ(CISBALANCE(99999, 59, 59), -1);
  EXPECT_EQ(CISBALANCE(-10000, 0, 0), 0);
  EXPECT_EQ(CISBALANCE(100000, 0, 0), 0);
  EXPECT_EQ(CISBALANCE(0, 60, 0), 0);
  EXPECT_EQ(CISBALANCE(0, 0, -1), 0);

  // One day of 1440 minutes is added or taken away at most once, so values more than a day out
  // stay out of range: 3000 becomes 1560 and -2000 becomes -560.
  const std::int16_t wraps[][2] = {{1500, 60},     {-60, 1380},     {3000, 1560}, {1440, 0},
                                   {1439, 1439},   {0, 0},          {-1, 1439},   {-2000, -560},
                                   {32767, 31327}, {-32768, -31328}};
  for (const auto& w : wraps) EXPECT_EQ(CADDTIME(w[0]), w[1]) << w[0];

  // An end before the start is taken to be on the next day: from 1380 to 60 is -1320 + 1440 = 120.
  // In the last row the difference 65535 is -1 in 16 bits, which gives 1439.
  const std::int16_t spans[][3] = {{540, 1020, 480}, {1380, 60, 120}, {60, 60, 0},
                                   {0, 1439, 1439},  {1439, 0, 1},    {-32768, 32767, 1439}};
  for (const auto& s : spans) EXPECT_EQ(CTIMEBETWEEN(s[0], s[1]), s[2]) << s[0] << " " << s[1];

  struct Check {
    std::int16_t time, start, end, inside;
  };
  // Both bounds belong to the span. When the start is after the end, the span runs over midnight,
  // so 1320 to 120 holds 1439, 0 and 60 but not 600. Bounds outside the day are wrapped first:
  // 1500 to 1500 is the single minute 60.
  const Check checks[] = {{600, 540, 1020, -1},  {60, 1320, 120, -1},  {600, 1320, 120, 0},
                          {540, 540, 540, -1},   {541, 540, 540, 0},   {30, -60, 60, -1},
                          {1020, 540, 1020, -1}, {1021, 540, 1020, 0}, {1439, 1320, 120, -1},
                          {0, 1320, 120, -1},    {1500, 1320, 120, 0}, {60, 1500, 1500, -1},
                          {-30, -60, 60, 0}};  // the time itself is not wrapped
  for (const auto& c : checks) {
    EXPECT_EQ(CCHECKTIME(c.time, c.start, c.end), c.inside)
        << c.time << " in " << c.start << ".." << c.end;
  }
}

TEST_F(TimesTest, SumsOfTwoTimeTexts) {
  struct Case {
    const char* a;
    const char* b;
    const char* sum;
  };
  const Case cases[] = {
      {"23:59:59", "00:00:01", "00:00:00"},
      {"10:30:45", "02:45:30", "13:16:15"},
      {"23:00:00", "23:00:00", "22:00:00"},
      {"00:00:00", "00:00:00", "00:00:00"},
      {"12.34.56", "01x01x01", "13:35:57"},  // the separators are not looked at
      {"2:30:00", "00:00:00", ""},
      {"00:00:00", "000:00:00", ""},
      {"", "00:00:00", ""},
      {"00:00:99", "00:00:99", "00:01:??"},  // 198 seconds less 60 cannot show in two digits
      {"00:00:0a", "00:00:00", "00:00:49"},  // digits are not checked: 'a' counts 49
      {"  :  :  ", "00:00:00", "??:??:??"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Take(CADDTWOTIMES(c.a, c.b)), c.sum) << c.a << " + " << c.b;
  }
  EXPECT_EQ(Take(CADDTWOTIMES(nullptr, "00:00:00")), "");
}

TEST_F(TimesTest, ChangedTimeSeparatorIsSeenByTheNextCall) {
  HostVariant ninety = LongVariant(90);
  EXPECT_EQ(Take(CINTOHOUR(&ninety)), "01:30");
  // The settings change between two calls in the same process, so a separator remembered from the
  // first call would fail the next line.
  WriteWinIni("[intl]\r\nsTime=.\r\n");
  EXPECT_EQ(Take(CINTOHOUR(&ninety)), "01.30");
  EXPECT_EQ(Take(CINTOBALANCE(&ninety)), "    1.30");
  EXPECT_EQ(Take(CINTOVARHOUR(&ninety)), "1.30");
  EXPECT_EQ(HourTo("1.30"), 90);
  EXPECT_EQ(HourTo("2:30"), 150);  // ":" is now an hour character, stopping the hour digits
  // The separators of the arguments are passed over; the result is written with the current one.
  EXPECT_EQ(Take(CADDTWOTIMES("01:00:00", "01:00:00")), "02.00.00");

  WriteWinIni("[intl]\r\nsTime=\r\n");  // an empty separator is the zero byte
  // The length is given because the text holds a zero byte, where a plain C string would end. The
  // literal is split because "\030" would be read as one octal escape.
  EXPECT_EQ(Take(CINTOHOUR(&ninety)), std::string("01\0"
                                                  "30",
                                                  5));
  EXPECT_EQ(HourTo(std::string("1\0"
                               "30",
                               4)),
            90);

  // Only the first character of a longer separator is used.
  WriteWinIni("[intl]\r\nsTime=h:m\r\n");
  EXPECT_EQ(Take(CINTOVARHOUR(&ninety)), "1h30");
}

TEST_F(TimesTest, VariantsOfEveryKind) {
  HostVariant v{};
  auto hour_of = [&] { return Take(CINTOHOUR(&v)); };

  const std::int16_t integer = 90;
  ASSERT_EQ(HostSetVariant(&v, HOST_TYPE_INTEGER, &integer), 0);
  EXPECT_EQ(hour_of(), "01:30");
  const std::int16_t negative_integer = -90;
  ASSERT_EQ(HostSetVariant(&v, HOST_TYPE_INTEGER, &negative_integer), 0);
  EXPECT_EQ(Take(CINTOVARHOUR(&v)), "-1:30");
  // Fractions are cut off towards zero and not rounded: 90.99 gives 90 and -90.99 gives -90.
  const float single = 90.99f;
  ASSERT_EQ(HostSetVariant(&v, HOST_TYPE_SINGLE, &single), 0);
  EXPECT_EQ(hour_of(), "01:30");
  const double dbl = -90.99;
  ASSERT_EQ(HostSetVariant(&v, HOST_TYPE_DOUBLE, &dbl), 0);
  EXPECT_EQ(Take(CINTOVARHOUR(&v)), "-1:30");
  const double wraps = 4294967296.0 + 90;  // truncated to 64 bits, low 32 bits kept
  ASSERT_EQ(HostSetVariant(&v, HOST_TYPE_DOUBLE, &wraps), 0);
  EXPECT_EQ(hour_of(), "01:30");

  // Kinds that are not numbers read as 0.
  const std::int64_t currency = 900000;
  ASSERT_EQ(HostSetVariant(&v, HOST_TYPE_CURRENCY, &currency), 0);
  EXPECT_EQ(hour_of(), "00:00");
  // A date is stored as a floating-point number, yet it is not read as one; the type decides, not
  // the stored value.
  const double date = 90.0;
  ASSERT_EQ(HostSetVariant(&v, HOST_TYPE_DATE, &date), 0);
  EXPECT_EQ(hour_of(), "00:00");
  auto text = MakeString("90");
  HostString handle = text.get();
  ASSERT_EQ(HostSetVariant(&v, HOST_TYPE_STRING, &handle), 0);
  EXPECT_EQ(hour_of(), "00:00");
  // A cleared variant, a Null one and a missing one all read as 0 as well, so the caller gets
  // "00:00" and not an empty string.
  HostVariantClear(&v);
  EXPECT_EQ(hour_of(), "00:00");
  ASSERT_EQ(HostSetVariant(&v, HOST_TYPE_NULL, nullptr), 0);
  EXPECT_EQ(hour_of(), "00:00");
  EXPECT_EQ(Take(CINTOHOUR(nullptr)), "00:00");
}

TEST_F(TimesTest, WithoutScratchMemoryTheTextsAreEmpty) {
  HostVariant ninety = LongVariant(90);
  HostVariant huge = LongVariant(INT32_MAX);
  // Set up after both variants and kept to the end of the test, so that every call below runs
  // without working memory.
  ScratchBudget none(0);
  EXPECT_EQ(Take(CINTOFIXHOUR(&ninety, 5, -1, 0)), "");
  EXPECT_EQ(Take(CINTOFIXHOUR(&huge, 5, -1, 0)), "");  // even a row of "?" needs its buffer
  EXPECT_EQ(Take(CINTOHOUR(&ninety)), "");
  EXPECT_EQ(Take(CINTOBALANCE(&ninety)), "");
  EXPECT_EQ(Take(CINTOBALANCEFILL(&ninety)), "");
  EXPECT_EQ(Take(CINTOVARHOUR(&ninety)), "");
  // Reading and summing take no working memory.
  EXPECT_EQ(HourTo("1:30"), 90);
  EXPECT_EQ(Take(CADDTWOTIMES("01:00:00", "01:00:00")), "02:00:00");
}

TEST_F(TimesTest, ABlockOfExactlyTheWidthIsEnough) {
  HostVariant ninety = LongVariant(90);
  {
    // Four bytes are enough for a text of four characters, so no terminator is counted in the
    // block. CINTOHOUR needs five and fails, while the variable text "1:30" needs just four.
    ScratchBudget four(4);
    EXPECT_EQ(Take(CINTOFIXHOUR(&ninety, 4, -1, 0)), "0130");
    EXPECT_EQ(Take(CINTOHOUR(&ninety)), "");
    EXPECT_EQ(Take(CINTOVARHOUR(&ninety)), "1:30");
  }
}

TEST_F(TimesTest, RefusedHostFormattingGivesTheEmptyString) {
  HostVariant ninety = LongVariant(90);
  CountingHost host(true);
  EXPECT_EQ(Take(CINTOHOUR(&ninety)), "");
  EXPECT_EQ(Take(CINTOVARHOUR(&ninety)), "");
  EXPECT_GT(CountingHost::calls, 0);
  // Reset so that the zero expected below belongs to the call with width 0 alone.
  CountingHost::calls = 0;
  EXPECT_EQ(Take(CINTOFIXHOUR(&ninety, 0, -1, 0)), "");
  EXPECT_EQ(CountingHost::calls, 0);  // a width out of range asks nothing of the host
}

// The clock through the platform seam, at a fixed local time.
class FixedClock : public platform::ForwardingEnvironment {
 public:
  FixedClock(int hour, int minute, bool fails)
      : ForwardingEnvironment(platform::RealEnvironment()),
        hour_(hour),
        minute_(minute),
        fails_(fails) {}
  std::time_t Now() override { return 1000; }
  bool LocalTime(std::time_t t, struct tm* out) override {
    // Refuses a time other than the one Now returned, so the routine has to pass that value on to
    // get an answer.
    if (fails_ || t != 1000) return false;
    *out = {};
    out->tm_hour = hour_;
    out->tm_min = minute_;
    // The seconds are at their highest to show that they are dropped and not rounded: 13:45:59 is
    // still 13 * 60 + 45 = 825.
    out->tm_sec = 59;
    return true;
  }

 private:
  int hour_, minute_;
  bool fails_;
};

TEST_F(TimesTest, CurrentTimeIsTheLocalTimeOfDayInMinutes) {
  const int times[][3] = {{0, 0, 0}, {13, 45, 825}, {23, 59, 1439}};
  for (const auto& t : times) {
    FixedClock clock(t[0], t[1], false);
    const platform::ScopedEnvironment installed(clock);
    EXPECT_EQ(CCURRENTTIME(), t[2]);
  }
  {
    // When the local time cannot be had the answer is -1, which is no minute of the day.
    FixedClock broken(12, 0, true);
    const platform::ScopedEnvironment installed(broken);
    EXPECT_EQ(CCURRENTTIME(), -1);
  }

  // The fake clocks are out of scope by now, so this asks the real one, of which only the range
  // can be checked.
  const std::int16_t now = CCURRENTTIME();
  EXPECT_GE(now, 0);
  EXPECT_LE(now, 1439);
}

}  // namespace
}  // namespace orbeline::datetime
