// Cores of the character-set routines: translating bytes by parallel lists, checking that a text
// holds every character of a list, filtering characters, prefixes and delimited blocks, and
// filling the placeholders of a template. Plain functions over byte spans; the exported adapters
// live in charsets.cpp.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "strings/positions_core.h"

namespace orbeline::strings {

using ByteMap = std::array<std::uint8_t, 256>;

// The longest character list that CheckChars accepts.
inline constexpr std::size_t kMaxCheckList = 128;
// The default placeholder of InsertByMask and separator of InsertBlocks.
inline constexpr std::uint8_t kDefaultMaskChar = '#';
inline constexpr std::uint8_t kDefaultBlockSeparator = '~';

// Texts up to this length take the cores' short paths (byte loops without calls).
inline constexpr std::size_t kShortText = 64;

// Pair lists up to this length are composed by relabelling the whole table once per pair.
inline constexpr std::size_t kShortPairList = 64;

// What each byte value becomes when it is passed, in order, through the pairs (from[k], to[k])
// for k below the shorter list's length: a byte changed by one pair is seen by the later ones.
ByteMap BuildChangeMap(Bytes from, Bytes to) noexcept;

// Texts up to kShortText bytes with up to this many pairs are changed by walking the pairs for
// each byte (what the composed map gives), without building the 256-byte map.
inline constexpr std::size_t kFewPairs = 8;
// Changes every byte of text in place by the pairs of from and to (as many as the shorter list
// has), in order: the pair-by-pair rule the composed map stands for.
void ChangeCharsByPairs(MutableBytes text, Bytes from, Bytes to) noexcept;
// Whether a text of size bytes with pairs pairs takes ChangeCharsByPairs.
inline constexpr bool TakesPairWalk(std::size_t size, std::size_t pairs) noexcept {
  return size <= kShortText && pairs <= kFewPairs;
}

// Translates every byte of text through map, in place.
void ChangeChars(MutableBytes text, const ByteMap& map) noexcept;
// The same up to (not including) the first byte equal to stop; that byte and the rest stay.
void ChangeCharsUntil(MutableBytes text, const ByteMap& map, std::uint8_t stop) noexcept;

// True when every byte of list occurs somewhere in text; false for an empty text or list and for
// a list longer than kMaxCheckList.
bool CheckChars(Bytes text, Bytes list) noexcept;

// Copies to dst (text.size() bytes) the bytes of text that are in list (keep_listed) or not in
// it (!keep_listed), in order; answers how many.
std::size_t FilterChars(Bytes text, Bytes list, bool keep_listed, std::uint8_t* dst) noexcept;

// The text without prefix when it starts with it, else the whole text.
Splice FilterFirstChars(Bytes text, Bytes prefix) noexcept;

// Copies to dst (text.size() bytes) the text without its delimited blocks; answers how many
// bytes. One delimiter (or two equal ones): every stretch from one to the next, both included.
// An opener and a closer: from an opener to the first closer after it; a closer outside a block
// is kept. A block that is never closed runs to the end. delimiters is not empty.
std::size_t FilterBlocks(Bytes text, Bytes delimiters, std::uint8_t* dst) noexcept;

// Writes mask.size() bytes to dst: the mask with each mask_char replaced by the next byte of
// data, or by a blank once data is used up.
void InsertByMask(Bytes mask, std::uint8_t mask_char, Bytes data, std::uint8_t* dst) noexcept;

// Answer of InsertBlocks when the result does not fit its destination.
inline constexpr std::size_t kDoesNotFit = static_cast<std::size_t>(-1);

// Writes to dst the template with each separator replaced by the next separator-delimited block
// of blocks (nothing once they are used up); answers the length, or kDoesNotFit when dst is too
// small (nothing is written past its end).
std::size_t InsertBlocks(Bytes template_text, Bytes blocks, std::uint8_t separator,
                         MutableBytes dst) noexcept;

}  // namespace orbeline::strings
