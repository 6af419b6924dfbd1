#include "strings/tokens.h"

#include <cstring>

#include "frame/call_conventions.h"
#include "frame/host_interface.h"
#include "orbeline/orbeline.h"

namespace orbeline::strings {
namespace {

constexpr std::size_t kShortTokenText = 64;

// Calls decisive(token) for each non-empty token of list in order and stops at the first that
// answers true; answers whether one did. Tokens are views into the list, so a token of any
// length is searched whole.
template <typename Decisive>
bool AnyToken(Bytes list, std::uint8_t separator, Decisive decisive) {
  std::size_t start = 0;
  while (start < list.size()) {
    const void* hit = std::memchr(list.data() + start, separator, list.size() - start);
    const std::size_t end =
        hit == nullptr
            ? list.size()
            : static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - list.data());
    if (end > start && decisive(list.subspan(start, end - start))) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

bool ContainsRun(Bytes text, Bytes token) noexcept {
  if (token.empty()) return true;
  if (token.size() > text.size()) return false;
  if (token.size() == 1) return std::memchr(text.data(), token[0], text.size()) != nullptr;
  if (text.size() <= kShortTokenText) {
    // A short text: compare at each place that starts with the token's first byte. memmem's
    // set-up (a shift table) costs more than such a whole search.
    const std::size_t last = text.size() - token.size();
    for (std::size_t at = 0; at <= last; ++at) {
      if (text[at] == token[0] &&
          std::memcmp(text.data() + at + 1, token.data() + 1, token.size() - 1) == 0) {
        return true;
      }
    }
    return false;
  }
  return memmem(text.data(), text.size(), token.data(), token.size()) != nullptr;
}

bool ContainsAnyToken(Bytes text, Bytes list, std::uint8_t separator) noexcept {
  return AnyToken(list, separator, [text](Bytes token) { return ContainsRun(text, token); });
}

bool ContainsEveryToken(Bytes text, Bytes list, std::uint8_t separator) noexcept {
  return !AnyToken(list, separator, [text](Bytes token) { return !ContainsRun(text, token); });
}

}  // namespace orbeline::strings

// ---- Exported routines ----

namespace {

namespace frame = orbeline::frame;
namespace strings = orbeline::strings;

std::uint8_t TokenSeparator(const char* separator) noexcept {
  return separator != nullptr && separator[0] != '\0' ? static_cast<std::uint8_t>(separator[0])
                                                      : strings::kTokenSeparator;
}

int16_t AnyOf(const char* text, const char* tokens, std::uint8_t separator) noexcept {
  const strings::Bytes t = frame::TextBytes(text);
  const strings::Bytes list = frame::TextBytes(tokens);
  if (t.empty() || list.empty()) return frame::kFalse;
  return frame::Truth(strings::ContainsAnyToken(t, list, separator));
}

int16_t EveryOf(const char* text, const char* tokens, std::uint8_t separator) noexcept {
  const strings::Bytes t = frame::TextBytes(text);
  const strings::Bytes list = frame::TextBytes(tokens);
  if (t.empty() || list.empty()) return frame::kFalse;
  return frame::Truth(strings::ContainsEveryToken(t, list, separator));
}

}  // namespace

int16_t CORTOKEN(const char* text, const char* tokens) noexcept {
  return AnyOf(text, tokens, strings::kTokenSeparator);
}

int16_t CORTOKENIN(const char* text, const char* tokens, const char* separator) noexcept {
  return AnyOf(text, tokens, TokenSeparator(separator));
}

int16_t CANDTOKEN(const char* text, const char* tokens) noexcept {
  return EveryOf(text, tokens, strings::kTokenSeparator);
}

int16_t CANDTOKENIN(const char* text, const char* tokens, const char* separator) noexcept {
  return EveryOf(text, tokens, TokenSeparator(separator));
}
