#include "datetime/times.h"

#include <atomic>
#include <cstring>

#include "frame/call_conventions.h"
#include "frame/host_interface.h"
#include "frame/process_state.h"
#include "frame/scratch_heap.h"
#include "orbeline/orbeline.h"
#include "platform/environment.h"

namespace orbeline::datetime {

std::uint32_t WidthLimit(std::uint16_t width) noexcept {
  // Widths 4 and 5 both show two hour digits; width 11 shows every Long.
  static constexpr std::uint32_t kLimits[kMaxFixedWidth + 1] = {
      0, 9, 59, 599, 5999, 5999, 59999, 599999, 5999999, 59999999, 599999999, 2147483647};
  return width <= kMaxFixedWidth ? kLimits[width] : 0;
}

std::uint32_t HundredthsOfHour(std::uint32_t minutes) noexcept {
  // 100 * m / 60 has a fraction of 0, 1/3 or 2/3, so adding a half never meets a tie.
  return (100 * minutes + 30) / 60;
}

TimeValue SplitMinutes(std::int32_t value, bool hundredths) noexcept {
  TimeValue t;
  t.negative = value < 0;
  t.magnitude =
      t.negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  t.hours = t.magnitude / 60;
  t.minutes = t.magnitude % 60;
  if (hundredths) t.minutes = HundredthsOfHour(t.minutes);
  return t;
}

HourDigits DecimalDigits(const TimeValue& value) noexcept {
  HourDigits d;
  std::uint32_t h = value.hours;
  for (int i = 7; i >= 0; --i) {
    d.hours[i] = static_cast<char>('0' + h % 10);
    h /= 10;
  }
  d.minutes[0] = static_cast<char>('0' + value.minutes / 10 % 10);
  d.minutes[1] = static_cast<char>('0' + value.minutes % 10);
  return d;
}

void LayFixedHour(const TimeValue& value, const HourDigits& digits, bool blanks, char separator,
                  std::span<std::uint8_t> out) noexcept {
  const auto width = static_cast<std::uint16_t>(out.size());
  const std::uint16_t shown = value.negative ? static_cast<std::uint16_t>(width - 1) : width;
  if (value.magnitude > WidthLimit(shown)) {
    std::memset(out.data(), '?', out.size());
    return;
  }
  char hours[8];
  std::memcpy(hours, digits.hours, sizeof hours);
  if (blanks) {
    for (int i = 0; i < 7 && hours[i] == '0'; ++i) hours[i] = ' ';
  }
  std::size_t at = 0;
  auto put = [&](char c) { out[at++] = static_cast<std::uint8_t>(c); };
  if (value.negative) put('-');
  switch (shown) {
    case 1:
      put(digits.minutes[1]);
      return;
    case 2:
      break;
    case 3:
      put(hours[7]);
      break;
    case 4:
      put(hours[6]);
      put(hours[7]);
      break;
    default:
      for (std::size_t i = 8 - (shown - 3u); i < 8; ++i) put(hours[i]);
      put(separator);
      break;
  }
  put(digits.minutes[0]);
  put(digits.minutes[1]);
}

namespace {

std::size_t ShownHourDigits(const HourDigits& digits) noexcept {
  std::size_t zeros = 0;
  while (zeros < 8 && digits.hours[zeros] == '0') ++zeros;
  return zeros == 8 ? 1 : 8 - zeros;
}

}  // namespace

std::size_t VarHourLength(const TimeValue& value, const HourDigits& digits) noexcept {
  return ShownHourDigits(digits) + 3 + (value.negative ? 1 : 0);
}

void LayVarHour(const TimeValue& value, const HourDigits& digits, char separator,
                std::span<std::uint8_t> out) noexcept {
  std::size_t at = 0;
  auto put = [&](char c) { out[at++] = static_cast<std::uint8_t>(c); };
  if (value.negative) put('-');
  const std::size_t shown = ShownHourDigits(digits);
  for (std::size_t i = 8 - shown; i < 8; ++i) put(digits.hours[i]);
  put(separator);
  put(digits.minutes[0]);
  put(digits.minutes[1]);
}

namespace {

// Decimal text as the standard conversion reads it: blanks and tabs skipped, an optional sign,
// digits up to the first other character. Fields are at most seven characters, so no overflow.
std::int32_t FieldValue(const char* field, std::size_t length) noexcept {
  std::size_t i = 0;
  while (i < length && (field[i] == ' ' || field[i] == '\t')) ++i;
  bool negative = false;
  if (i < length && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  std::int32_t v = 0;
  while (i < length && field[i] >= '0' && field[i] <= '9') v = v * 10 + (field[i++] - '0');
  return negative ? -v : v;
}

}  // namespace

std::int32_t ReadHourText(Bytes text, char separator) noexcept {
  if (text.empty()) return 0;
  Bytes considered = text.first(text.size() < 9 ? text.size() : 9);
  const bool negative = considered[0] == '-';
  if (negative) considered = considered.subspan(1);
  // The hour characters are gathered from the last towards the first, at the end of a field of
  // zeros, and the field is converted whole: a sign or a tab after the zeros stops the digits
  // («+1:30» is 30). Blanks leading the text's hour characters are the padding of the
  // blank-filled widths and stand for those zeros, so there the conversion starts at the text's
  // own characters («    1:30» is 90).
  char hours[7] = {'0', '0', '0', '0', '0', '0', '0'};
  std::size_t hour_count = 0;
  char minutes[2] = {'0', '0'};
  std::size_t counter = 0;
  for (std::size_t i = considered.size(); i-- > 0;) {
    const char c = static_cast<char>(considered[i]);
    if (c == '-') break;
    if (c == separator) {
      counter = 2;  // what stands before the separator is hours
      continue;
    }
    if (counter == 0) {
      minutes[1] = c;
    } else if (counter == 1) {
      minutes[0] = c;
    } else if (counter - 2 == hour_count && hour_count < sizeof hours) {
      hours[sizeof hours - 1 - hour_count++] = c;
    } else if (counter - 2 < hour_count) {
      hours[sizeof hours - 1 - (counter - 2)] = c;  // a second separator writes over hours
    }
    ++counter;
  }
  std::size_t from = 0;
  if (hour_count > 0 && hours[sizeof hours - hour_count] == ' ') from = sizeof hours - hour_count;
  const std::int32_t result =
      FieldValue(hours + from, sizeof hours - from) * 60 + FieldValue(minutes, 2);
  return negative ? -result : result;
}

namespace {

// Two characters read as a number without checking them: (c1 - '0') * 10 + (c2 - '0').
std::int32_t TwoDigits(Bytes text, std::size_t at) noexcept {
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

void PutTwoDigits(std::int32_t v, std::uint8_t* out) noexcept {
  if (v < 0 || v > 99) {
    out[0] = out[1] = '?';
    return;
  }
  out[0] = static_cast<std::uint8_t>('0' + v / 10);
  out[1] = static_cast<std::uint8_t>('0' + v % 10);
}

}  // namespace

bool AddTwoTimes(Bytes a, Bytes b, char separator, std::span<std::uint8_t, 8> out) noexcept {
  if (a.size() != 8 || b.size() != 8) return false;
  std::int32_t seconds = TwoDigits(a, 6) + TwoDigits(b, 6);
  std::int32_t carry = 0;
  if (seconds > 59) {
    seconds -= 60;
    carry = 1;
  }
  std::int32_t minutes = TwoDigits(a, 3) + TwoDigits(b, 3) + carry;
  carry = 0;
  if (minutes > 59) {
    minutes -= 60;
    carry = 1;
  }
  std::int32_t hours = TwoDigits(a, 0) + TwoDigits(b, 0) + carry;
  if (hours > 23) hours %= 24;
  PutTwoDigits(hours, &out[0]);
  out[2] = static_cast<std::uint8_t>(separator);
  PutTwoDigits(minutes, &out[3]);
  out[5] = static_cast<std::uint8_t>(separator);
  PutTwoDigits(seconds, &out[6]);
  return true;
}

}  // namespace orbeline::datetime

namespace dt = orbeline::datetime;
namespace frame = orbeline::frame;

namespace {

char TimeSeparator() noexcept {
  return frame::State().timeSeparator.load(std::memory_order_relaxed);
}

// One number through the host's digit picture; false unless the host wrote exactly the picture's
// count of characters.
bool HostDigitText(std::uint32_t value, const char* picture, char* out,
                   std::size_t count) noexcept {
  char area[16] = {};
  const auto v = static_cast<std::int32_t>(value);
  if (frame::Host().FormatValue(HOST_TYPE_LONG, &v, picture, area, sizeof area) != 0) return false;
  // A host may fill the whole area and leave no terminator: the length is looked for inside it,
  // byte by byte (the host has just stored the text byte by byte, and a wide load of it would
  // wait for those stores).
  std::size_t length = 0;
  while (length < sizeof area && area[length] != 0) ++length;
  if (length != count) return false;
  std::memcpy(out, area, count);
  return true;
}

bool HostDigits(const dt::TimeValue& value, dt::HourDigits& digits) noexcept {
  return HostDigitText(value.hours, "00000000", digits.hours, sizeof digits.hours) &&
         HostDigitText(value.minutes, "00", digits.minutes, sizeof digits.minutes);
}

// The fixed-width hour of every width routine; they call it directly, not through the exported
// entry (in the shared library that is a call through the linker's stub).
HostString FixedHour(HostVariant* value, int16_t width, int16_t fill, int16_t mode) noexcept {
  const std::uint16_t w = frame::AsUnsigned(width);
  if (w == 0 || w > dt::kMaxFixedWidth) return frame::EmptyString();
  const dt::TimeValue t = dt::SplitMinutes(frame::VariantToLong(value), mode == -1);
  if (t.negative && w == 1) return frame::EmptyString();
  dt::HourDigits digits;
  if (!HostDigits(t, digits)) return frame::EmptyString();
  return frame::ResultInBlock(w, [&](frame::MutableBytes out) noexcept {
    dt::LayFixedHour(t, digits, fill == 0, TimeSeparator(), out);
    return out.size();
  });
}

}  // namespace

extern "C" {

HostString CINTOFIXHOUR(HostVariant* value, int16_t width, int16_t fill, int16_t mode) noexcept {
  return FixedHour(value, width, fill, mode);
}

HostString CINTOHOUR(HostVariant* value) noexcept {
  return FixedHour(value, 5, -1, 0);
}

HostString CINTOBALANCE(HostVariant* value) noexcept {
  return FixedHour(value, 8, 0, 0);
}

HostString CINTOBALANCEFILL(HostVariant* value) noexcept {
  return FixedHour(value, 8, -1, 0);
}

HostString CINTOVARHOUR(HostVariant* value) noexcept {
  const dt::TimeValue t = dt::SplitMinutes(frame::VariantToLong(value), false);
  dt::HourDigits digits;
  if (!HostDigits(t, digits)) return frame::EmptyString();
  return frame::ResultInBlock(dt::VarHourLength(t, digits), [&](frame::MutableBytes out) noexcept {
    dt::LayVarHour(t, digits, TimeSeparator(), out);
    return out.size();
  });
}

int16_t CHOURTO(HostString* text, HostVariant* result) noexcept {
  const std::int32_t minutes = dt::ReadHourText(frame::StringView(text), TimeSeparator());
  return frame::StoreLong(result, minutes);
}

int16_t CISHOUR(int16_t hours, int16_t minutes, int16_t seconds) noexcept {
  return frame::Truth(dt::IsHour(hours, minutes, seconds));
}

int16_t CISBALANCE(int32_t hours, int16_t minutes, int16_t seconds) noexcept {
  return frame::Truth(dt::IsBalance(hours, minutes, seconds));
}

int16_t CADDTIME(int16_t time) noexcept {
  return dt::WrapTime(time);
}

int16_t CTIMEBETWEEN(int16_t start, int16_t end) noexcept {
  return dt::TimeBetween(start, end);
}

int16_t CCHECKTIME(int16_t time, int16_t start, int16_t end) noexcept {
  return frame::Truth(dt::CheckTime(time, start, end));
}

HostString CADDTWOTIMES(const char* a, const char* b) noexcept {
  std::uint8_t sum[8];
  if (!dt::AddTwoTimes(frame::TextBytes(a), frame::TextBytes(b), TimeSeparator(), sum)) {
    return frame::EmptyString();
  }
  return frame::NewString(sum, sizeof sum);
}

int16_t CCURRENTTIME(void) noexcept {
  auto& env = orbeline::platform::Env();
  const std::time_t now = env.Now();
  std::tm local{};
  if (now == static_cast<std::time_t>(-1) || !env.LocalTime(now, &local)) return -1;
  return dt::MinutesOfDay(local);
}

}  // extern "C"
