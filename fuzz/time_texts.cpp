// Reads outside bytes as time texts: CHOURTO over any text, CADDTWOTIMES over any pair, with the
// time separator taken from the input. Checks the shape of every answer, the minutes of every text
// against a plain walk over fixed fields, and that the library's own variable-width texts read
// back as the minutes they show.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/process_state.h"
#include "orbeline/orbeline.h"

namespace {

std::string Bytes(HostString s) {
  std::uint16_t n = 0;
  const char* p = HostStringDeref(s, &n);
  std::string out(p, n);
  HostStringDestroy(s);
  return out;
}

bool IsClock(const std::string& t, char separator) {
  if (t.size() != 8 || t[2] != separator || t[5] != separator) return false;
  for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u}) {
    if (t[i] < '0' || t[i] > '9') return false;
  }
  return true;
}

int Field(const std::string& t, std::size_t at) {
  return (t[at] - '0') * 10 + (t[at + 1] - '0');
}

// Decimal text: blanks and tabs skipped, an optional sign, digits up to the first other character.
long Decimal(const char* s, std::size_t n) {
  std::size_t i = 0;
  while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  long v = 0;
  while (i < n && s[i] >= '0' && s[i] <= '9') v = v * 10 + (s[i++] - '0');
  return negative ? -v : v;
}

// The minutes of a time text, walked into a field of seven hour characters and one of two minute
// characters, both prefilled with zeros; hour characters that begin with a blank are read alone.
long PlainMinutes(const std::string& text, char separator) {
  if (text.empty()) return 0;
  std::string considered = text.substr(0, 9);
  const bool negative = considered[0] == '-';
  if (negative) considered.erase(0, 1);
  char hours[7] = {'0', '0', '0', '0', '0', '0', '0'};
  char minutes[2] = {'0', '0'};
  std::size_t given = 0, counter = 0;
  for (std::size_t i = considered.size(); i-- > 0;) {
    const char c = considered[i];
    if (c == '-') break;
    if (c == separator) {
      counter = 2;
      continue;
    }
    if (counter < 2) {
      minutes[1 - counter] = c;
    } else if (counter - 2 < 7) {
      hours[6 - (counter - 2)] = c;
      if (counter - 1 > given) given = counter - 1;
    }
    ++counter;
  }
  const std::size_t from = given > 0 && hours[7 - given] == ' ' ? 7 - given : 0;
  const long result = Decimal(hours + from, 7 - from) * 60 + Decimal(minutes, 2);
  return negative ? -result : result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char separator = static_cast<char>(data[0]);
  orbeline::frame::State().timeSeparator.store(separator, std::memory_order_relaxed);
  const std::uint8_t* rest = data + 1;
  const std::size_t length = size - 1 > 65535 ? 65535 : size - 1;

  // Any text: the answer is a Long stored with success.
  HostString text = HostStringCreate(rest, static_cast<std::uint16_t>(length));
  HostVariant result{};
  if (CHOURTO(&text, &result) != 0 || result.type != HOST_TYPE_LONG) std::abort();
  const std::string all(reinterpret_cast<const char*>(rest), length);
  if (result.value.long_ != PlainMinutes(all, separator)) std::abort();
  HostStringDestroy(text);

  // Two texts split at the first zero byte.
  const std::size_t cut = all.find('\0');
  const std::string a = all.substr(0, cut);
  const std::string b = cut == std::string::npos ? std::string() : all.substr(cut + 1);
  const std::string b_text = b.substr(0, b.find('\0'));
  const std::string sum = Bytes(CADDTWOTIMES(a.c_str(), b_text.c_str()));
  if (a.size() != 8 || b_text.size() != 8) {
    if (!sum.empty()) std::abort();
  } else {
    if (sum.size() != 8 || sum[2] != separator || sum[5] != separator) std::abort();
    if (separator != 0 && IsClock(a, a[2]) && IsClock(b_text, b_text[2]) && Field(a, 0) < 24 &&
        Field(a, 3) < 60 && Field(a, 6) < 60 && Field(b_text, 0) < 24 && Field(b_text, 3) < 60 &&
        Field(b_text, 6) < 60) {
      auto seconds = [](const std::string& t) {
        return Field(t, 0) * 3600 + Field(t, 3) * 60 + Field(t, 6);
      };
      const int expected = (seconds(a) + seconds(b_text)) % 86400;
      if (!IsClock(sum, separator) || seconds(sum) != expected) std::abort();
    }
  }

  // The library's own texts read back, when they are short enough to be read whole and the
  // separator is not a character the reading gives a meaning of its own.
  if (length >= 4 && separator != '-' && (separator < '0' || separator > '9')) {
    std::int32_t minutes;
    std::memcpy(&minutes, rest, sizeof minutes);
    HostVariant value{};
    HostSetVariant(&value, HOST_TYPE_LONG, &minutes);
    HostString shown = CINTOVARHOUR(&value);
    std::uint16_t n = 0;
    HostStringDeref(shown, &n);
    HostVariant back{};
    if (CHOURTO(&shown, &back) != 0) std::abort();
    if (n <= 9 && back.value.long_ != minutes) std::abort();
    HostStringDestroy(shown);
  }
  return 0;
}
