// Expands arbitrary bytes as a compressed string, as given and behind a valid header so that
// the blocks themselves are reached. Whatever expands must compress and expand back to itself.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "orbeline/host.h"
#include "orbeline/orbeline.h"

namespace {

std::string Bytes(HostString s) {
  std::uint16_t n = 0;
  const char* p = HostStringDeref(s, &n);
  return std::string(p, n);
}

void Check(const std::string& input) {
  HostString in = HostStringCreate(input.data(), static_cast<std::uint16_t>(input.size()));
  HostString out = CSTRINGEXPAND(&in);
  const std::string expanded = Bytes(out);
  if (!expanded.empty()) {
    HostString again = CSTRINGCOMPRESS(&out);
    if (!Bytes(again).empty()) {  // empty when the compressed form passes the host limit
      HostString back = CSTRINGEXPAND(&again);
      if (Bytes(back) != expanded) std::abort();
      HostStringDestroy(back);
    }
    HostStringDestroy(again);
  }
  HostStringDestroy(out);
  HostStringDestroy(in);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 65535) return 0;
  const std::string raw(reinterpret_cast<const char*>(data), size);
  Check(raw);
  if (size <= 65530) {
    std::string framed = "ZQK";
    framed += static_cast<char>(size >> 8);
    framed += static_cast<char>(size & 0xFF);
    Check(framed + raw);
  }
  return 0;
}
