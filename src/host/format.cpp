// Number formatting of the substitute host: digit pictures and date pictures over the host's day
// numbering (day 0 is 30 December 1899).
#include <cstdint>
#include <cstring>
#include <string>

#include "frame/unaligned.h"
#include "orbeline/host.h"

namespace {

bool IsDatePicture(const char* picture) noexcept {
  for (const char* p = picture; *p != 0; ++p) {
    const char c = *p;
    if (c == 'd' || c == 'D' || c == 'm' || c == 'M' || c == 'y' || c == 'Y') return true;
  }
  return false;
}

// "0" places show a digit or a leading zero, "#" places a digit or nothing; the digits fill the
// places from the right and those the places cannot hold stand before the first place. A picture
// without places stands alone. Written straight into out (size bytes with the terminator), in
// two walks from the right: the first counts, the second writes; false when it does not fit.
bool FormatDigits(std::int64_t value, const char* picture, char* out, std::size_t size) noexcept {
  const bool negative = value < 0;
  std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  char digits[20];  // the magnitude's digits, most significant first; none for 0
  std::size_t digit_count = 0;
  {
    char reversed[20];
    while (magnitude != 0) {
      reversed[digit_count++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    }
    for (std::size_t i = 0; i < digit_count; ++i) digits[i] = reversed[digit_count - 1 - i];
  }
  const std::size_t length = std::strlen(picture);
  const char* first_place = std::strpbrk(picture, "0#");  // null: no places
  auto walk = [&](auto&& put) {
    std::size_t next = digit_count;  // digits still to place, taken from the right
    for (std::size_t i = length; i-- > 0;) {
      const char c = picture[i];
      if (c == '0' || c == '#') {
        if (next > 0) {
          put(digits[--next]);
        } else if (c == '0') {
          put('0');
        }
        if (picture + i == first_place) {
          while (next > 0) put(digits[--next]);
        }
      } else {
        put(c);
      }
    }
  };
  std::size_t total = negative ? 1 : 0;
  walk([&](char) { ++total; });
  if (total + 1 > size) return false;
  std::size_t at = total;
  out[at] = 0;
  walk([&](char c) { out[--at] = c; });
  if (negative) out[0] = '-';
  return true;
}

// A picture of places count "0" places, as FormatDigits lays it out.
bool ZeroPicture(std::int64_t value, std::size_t places, char* out, std::size_t size) noexcept {
  const bool negative = value < 0;
  std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  char reversed[20];
  std::size_t digit_count = 0;
  while (magnitude != 0) {
    reversed[digit_count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  const std::size_t shown = digit_count > places ? digit_count : places;
  const std::size_t total = shown + (negative ? 1 : 0);
  if (total + 1 > size) return false;
  char* p = out;
  if (negative) *p++ = '-';
  if (shown <= 8) {
    // The digits added into a word of zeros at their places, in a register: the text's only
    // stores are those of its copy, whole moves the caller's loads take at once.
    std::uint64_t word = 0x3030303030303030;
    for (std::size_t k = 0; k < digit_count; ++k) {
      word += static_cast<std::uint64_t>(reversed[k] - '0') << (8 * (shown - 1 - k));
    }
    char text[8];
    std::memcpy(text, &word, sizeof text);
    orbeline::frame::CopyShort(p, text, shown);  // a picture has at least one place
    p[shown] = 0;
    return true;
  }
  if (shown <= 16) {
    // Laid out in a register-sized area and stored in at most two overlapping words: callers
    // read the text back at once, and a library memset's masked stores of a few bytes cannot
    // be forwarded to their loads.
    char text[16];
    std::memcpy(text, "0000000000000000", sizeof text);
    for (std::size_t k = 0; k < digit_count; ++k) text[shown - 1 - k] = reversed[k];
    orbeline::frame::CopyShort(p, text, shown);  // a picture has at least one place
    p[shown] = 0;
    return true;
  }
  for (std::size_t k = shown; k-- > 0;) *p++ = k < digit_count ? reversed[k] : '0';
  *p = 0;
  return true;
}

struct CivilDate {
  std::int64_t year;
  unsigned month;
  unsigned day;
};

// Days since 1 January 1970 to a proleptic Gregorian date.
CivilDate CivilFromDays(std::int64_t z) noexcept {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {y + (m <= 2), m, d};
}

void AppendNumber(std::string& out, std::int64_t n, std::size_t width) {
  std::string s = std::to_string(n);
  if (s.size() < width) s.insert(0, width - s.size(), '0');
  out += s;
}

bool FormatDate(std::int64_t day_count, const char* picture, std::string& out) {
  constexpr std::int64_t kDay0From1970 = -25569;  // 30 December 1899
  const CivilDate date = CivilFromDays(day_count + kDay0From1970);
  if (date.year < 100 || date.year > 9999) return false;
  const std::string pic(picture);
  for (std::size_t i = 0; i < pic.size();) {
    const char c = static_cast<char>(pic[i] | 0x20);
    std::size_t run = 1;
    while (i + run < pic.size() && (pic[i + run] | 0x20) == c) ++run;
    if (c == 'd') {
      AppendNumber(out, date.day, run >= 2 ? 2 : 1);
    } else if (c == 'm') {
      AppendNumber(out, date.month, run >= 2 ? 2 : 1);
    } else if (c == 'y') {
      if (run >= 3) {
        AppendNumber(out, date.year, 4);
      } else {
        AppendNumber(out, date.year % 100, 2);
      }
    } else {
      out.append(pic, i, run);
    }
    i += run;
  }
  return true;
}

}  // namespace

namespace {

// Every picture but the all-"0" one, apart from the short path below so that the calls with such
// a picture (two in every hour routine) run in a small frame.
[[gnu::noinline]] std::int16_t FormatOther(std::int64_t n, const char* picture, char* out,
                                           std::uint16_t size) noexcept {
  if (!IsDatePicture(picture)) {
    // The output is written over its area from the right while the picture is read: a picture
    // that lies inside the area is read from a copy.
    const auto area = reinterpret_cast<std::uintptr_t>(out);
    const auto pic = reinterpret_cast<std::uintptr_t>(picture);
    if (pic < area + size && area < pic + std::strlen(picture) + 1) {
      try {
        const std::string copy(picture);
        return FormatDigits(n, copy.c_str(), out, size) ? 0 : 1;
      } catch (...) {
        return 1;
      }
    }
    return FormatDigits(n, picture, out, size) ? 0 : 1;
  }
  try {
    std::string text;
    if (!FormatDate(n, picture, text)) return 1;
    if (text.size() + 1 > size) return 1;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return 0;
  } catch (...) {
    return 1;
  }
}

}  // namespace

extern "C" std::int16_t HostFormatValue(std::int16_t type, const void* value, const char* picture,
                                        char* out, std::uint16_t size) noexcept {
  if (value == nullptr || picture == nullptr || out == nullptr || size == 0) return 1;
  std::int64_t n = 0;
  if (type == HOST_TYPE_INTEGER) {
    std::int16_t v;
    std::memcpy(&v, value, sizeof v);
    n = v;
  } else if (type == HOST_TYPE_LONG) {
    std::int32_t v;
    std::memcpy(&v, value, sizeof v);
    n = v;
  } else {
    return 1;
  }
  // The commonest picture, all "0" places: the digits right-aligned in as many places, zeros
  // before them, and those that do not fit before the first place.
  std::size_t zeros = 0;
  while (picture[zeros] == '0') ++zeros;
  if (zeros != 0 && picture[zeros] == 0) return ZeroPicture(n, zeros, out, size) ? 0 : 1;
  return FormatOther(n, picture, out, size);
}
