// Times of day and balances held as whole minutes: their hours-and-minutes texts, the reading of
// such texts, and the small checks and wraps on times within one day of 1440 minutes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <span>

namespace orbeline::datetime {

using Bytes = std::span<const std::uint8_t>;

inline constexpr std::int32_t kMinutesPerDay = 1440;
inline constexpr std::uint16_t kMaxFixedWidth = 11;

// The largest count of minutes that a fixed-width text of width 0 to 11 can show.
std::uint32_t WidthLimit(std::uint16_t width) noexcept;
// round(100 * minutes / 60) for minutes 0 to 59: the minutes as hundredths of an hour.
std::uint32_t HundredthsOfHour(std::uint32_t minutes) noexcept;

// A count of minutes taken apart for display. The magnitude of the most negative Long is 2^31,
// so it is held unsigned.
struct TimeValue {
  bool negative = false;
  std::uint32_t magnitude = 0;
  std::uint32_t hours = 0;
  std::uint32_t minutes = 0;  // hundredths of an hour when asked for
};
TimeValue SplitMinutes(std::int32_t value, bool hundredths) noexcept;

// The hours as eight digits with leading zeros and the minutes as two digits, as the host's
// pictures "00000000" and "00" write them.
struct HourDigits {
  char hours[8] = {};
  char minutes[2] = {};
};
// The same digits made here, for tests and benchmarks that leave the host out.
HourDigits DecimalDigits(const TimeValue& value) noexcept;

// Writes the fixed-width text of value into out, whose size is the width (1 to 11; at least 2
// for a negative value): a row of "?" when the value does not fit, else the layout of the width
// (minutes only, then hours without separator, then hours, separator and minutes), a negative
// value as "-" and the layout of one position less. blanks turns leading hour zeros (all but the
// last hour digit) into blanks.
void LayFixedHour(const TimeValue& value, const HourDigits& digits, bool blanks, char separator,
                  std::span<std::uint8_t> out) noexcept;

// The length of the variable-width text: an optional "-", the hour digits without leading zeros
// (at least one), the separator and two minute digits.
std::size_t VarHourLength(const TimeValue& value, const HourDigits& digits) noexcept;
// Writes that text into out (of exactly VarHourLength bytes).
void LayVarHour(const TimeValue& value, const HourDigits& digits, char separator,
                std::span<std::uint8_t> out) noexcept;

// The minutes an hours-and-minutes text denotes, read from its end: the last two digits are the
// minutes and the separator, where present, closes them early («1:5» is 65, «130» is 90); a
// leading "-" negates. At most nine characters are looked at and seven hour digits kept. The
// hours are read as a field of seven with zeros before the text's hour characters, so a sign or
// tab there stops them («+1:30» is 30), save that blanks leading those characters are skipped
// like the zeros they stand for («    1:30» is 90). The minutes are read as a decimal number of
// their two characters, blanks and tabs before it skipped.
std::int32_t ReadHourText(Bytes text, char separator) noexcept;

// The sum modulo one day of two "hh:nn:ss" texts; false unless both are exactly 8 bytes long.
// Digits are not checked; a field whose sum falls outside 0 to 99 is written "??".
bool AddTwoTimes(Bytes a, Bytes b, char separator, std::span<std::uint8_t, 8> out) noexcept;

constexpr bool IsHour(std::int32_t hours, std::int32_t minutes, std::int32_t seconds) noexcept {
  return hours >= 0 && hours <= 23 && minutes >= 0 && minutes <= 59 && seconds >= 0 &&
         seconds <= 59;
}
constexpr bool IsBalance(std::int32_t hours, std::int32_t minutes, std::int32_t seconds) noexcept {
  return hours >= -9999 && hours <= 99999 && minutes >= 0 && minutes <= 59 && seconds >= 0 &&
         seconds <= 59;
}
// One wrap into the day: above 1439 less a day, below 0 plus a day.
constexpr std::int16_t WrapTime(std::int16_t time) noexcept {
  if (time > kMinutesPerDay - 1) return static_cast<std::int16_t>(time - kMinutesPerDay);
  if (time < 0) return static_cast<std::int16_t>(time + kMinutesPerDay);
  return time;
}
// end - start, plus a day when negative; Integer arithmetic, so far-apart values wrap at 16 bits
// as they always have.
constexpr std::int16_t TimeBetween(std::int16_t start, std::int16_t end) noexcept {
  auto span = static_cast<std::int16_t>(end - start);
  if (span < 0) span = static_cast<std::int16_t>(span + kMinutesPerDay);
  return span;
}
// True when time lies from start to end (both wrapped once), both included.
constexpr bool CheckTime(std::int16_t time, std::int16_t start, std::int16_t end) noexcept {
  const std::int16_t s = WrapTime(start);
  const std::int16_t e = WrapTime(end);
  if (e < s) return (time >= s && time <= kMinutesPerDay - 1) || (time >= 0 && time <= e);
  if (e > s) return time >= s && time <= e;
  return time == s;
}
// Hours and minutes of a broken-down time, seconds dropped.
constexpr std::int16_t MinutesOfDay(const std::tm& t) noexcept {
  return static_cast<std::int16_t>(t.tm_hour * 60 + t.tm_min);
}

}  // namespace orbeline::datetime
