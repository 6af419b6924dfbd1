// Matches arbitrary names against arbitrary patterns, and checks what must hold whatever the
// input: no crash, no read beyond either text, a name without wildcards spelt as a pattern (in
// either case) finds itself, "*.*" finds every name, and a pattern's answer does not depend on
// the case of its letters.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/dos_search.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

}  // namespace

// The input is the pattern, a zero byte, then the name (all of it the name when no zero byte).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using orbeline::platform::DosNameMatches;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = text.find('\0');
  const std::string pattern = cut == std::string::npos ? std::string() : text.substr(0, cut);
  const std::string name = cut == std::string::npos ? text : text.substr(cut + 1);
  const bool matches = DosNameMatches(pattern, name);
  Check(DosNameMatches(Upper(pattern), name) == matches);
  orbeline::platform::FitsEightDotThree(name);
  if (name.empty()) {
    Check(!matches);
    return 0;
  }
  Check(DosNameMatches("*.*", name));
  if (name.find_first_of("?*") == std::string::npos) {
    Check(DosNameMatches(name, name));
    Check(DosNameMatches(Upper(name), name));
  }
  return 0;
}
