// Token lists: does a text contain any, or every, token of a list? Tokens are separated by one
// byte; empty tokens are skipped; a token is found as a contiguous run of the same bytes.
#pragma once

#include <cstdint>
#include <span>

namespace orbeline::strings {

using Bytes = std::span<const std::uint8_t>;

inline constexpr std::uint8_t kTokenSeparator = '|';

// Whether token occurs in text; an empty token occurs in every text.
bool ContainsRun(Bytes text, Bytes token) noexcept;

// True at the first token of list found in text; false when none is (or the list has no token).
bool ContainsAnyToken(Bytes text, Bytes list, std::uint8_t separator) noexcept;
// False at the first token of list missing from text; true when none is (or the list has no
// token).
bool ContainsEveryToken(Bytes text, Bytes list, std::uint8_t separator) noexcept;

}  // namespace orbeline::strings
