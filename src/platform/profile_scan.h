// The one search that a lookup in a long profile section needs, at the speed of memory: the next
// byte that is "[" (a section header may start there) or that may start a given name (its first
// middle and last bytes match, without regard to case). Lookups then
// look closely only at the few places this finds, instead of at every line.
#pragma once

#include <cstddef>
#include <string_view>

namespace orbeline::platform {

enum class ScanLevel { kScalar, kAvx2 };

bool ScanLevelSupported(ScanLevel level) noexcept;
// The fastest level this processor runs.
ScanLevel BestScanLevel() noexcept;

// The bytes compared by the search: ASCII letters of either case give the same value (other bytes
// may share it too; the search only narrows down, a close look decides).
inline unsigned char LooseFold(char c) noexcept {
  return static_cast<unsigned char>(c | 0x20);
}

// The first i >= from with text[i] == '[', or where name may start: i + name.size() <=
// text.size() and the bytes at i, at i + name.size() / 2 and at i + name.size() - 1 match those
// of name by LooseFold. text.size() when there is none. name is not empty. Every level gives the
// same answer.
std::size_t NextNameOrHeader(std::string_view text, std::size_t from, std::string_view name,
                             ScanLevel level) noexcept;

}  // namespace orbeline::platform
