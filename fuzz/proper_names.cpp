// Feeds CPROPERNAME2 outside input: two bytes of flags, the exception list up to the first zero
// byte, then the text (any bytes, up to the host string limit).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "orbeline/environment.h"
#include "orbeline/host.h"
#include "orbeline/orbeline.h"

namespace {

bool IsLetter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const auto flags = static_cast<std::int16_t>(data[0] | (data[1] << 8));
  std::size_t i = 2;
  std::string list;
  while (i < size && data[i] != 0) list += static_cast<char>(data[i++]);
  if (i < size) ++i;  // the list's terminator
  std::size_t length = size - i;
  if (length > 65535) length = 65535;
  const std::string text(reinterpret_cast<const char*>(data + i), length);

  const std::int64_t live = HostStringLiveCount();
  HostString s = HostStringCreate(text.data(), static_cast<std::uint16_t>(text.size()));
  HostString r = CPROPERNAME2(&s, list.c_str(), flags);

  std::uint16_t n = 0;
  const char* out = HostStringDeref(r, &n);
  // Only the letters' case may change, and the result has the text's length.
  if (n != text.size()) std::abort();
  for (std::size_t k = 0; k < n; ++k) {
    const auto a = static_cast<unsigned char>(text[k]);
    const auto b = static_cast<unsigned char>(out[k]);
    if (a != b && !(IsLetter(a) && (a ^ 0x20) == b)) std::abort();
  }
  std::uint16_t m = 0;
  const char* kept = HostStringDeref(s, &m);
  if (m != text.size() || text.compare(0, m, kept, m) != 0) std::abort();  // input untouched

  HostStringDestroy(r);
  HostStringDestroy(s);
  if (HostStringLiveCount() != live || OrbScratchBlocksInUse() != 0) std::abort();
  return 0;
}
