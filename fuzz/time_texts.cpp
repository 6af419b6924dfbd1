// Reads outside bytes as time texts: CHOURTO over any text, CADDTWOTIMES over any pair, with the
// time separator taken from the input. Checks the shape of every answer and that the library's
// own variable-width texts read back as the minutes they show.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "orbeline/orbeline.h"
#include "frame/process_state.h"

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

int Field(const std::string& t, std::size_t at) { return (t[at] - '0') * 10 + (t[at + 1] - '0'); }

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
  HostStringDestroy(text);

  // Two texts split at the first zero byte.
  const std::string all(reinterpret_cast<const char*>(rest), length);
  const std::size_t cut = all.find('\0');
  const std::string a = all.substr(0, cut);
  const std::string b = cut == std::string::npos ? std::string() : all.substr(cut + 1);
  const std::string b_text = b.substr(0, b.find('\0'));
  const std::string sum = Bytes(CADDTWOTIMES(a.c_str(), b_text.c_str()));
  if (a.size() != 8 || b_text.size() != 8) {
    if (!sum.empty()) std::abort();
  } else {
    if (sum.size() != 8 || sum[2] != separator || sum[5] != separator) std::abort();
    if (separator != 0 && IsClock(a, a[2]) && IsClock(b_text, b_text[2]) &&
        Field(a, 0) < 24 && Field(a, 3) < 60 && Field(a, 6) < 60 && Field(b_text, 0) < 24 &&
        Field(b_text, 3) < 60 && Field(b_text, 6) < 60) {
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
