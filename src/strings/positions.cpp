// Exported position routines: each reads its arguments, lets its core plan or build the result,
// and makes the host string from one scratch block of the result's length.
#include "strings/positions.h"

#include <cstring>

#include "frame/call_conventions.h"
#include "frame/host_interface.h"
#include "frame/random.h"
#include "frame/scratch_heap.h"
#include "orbeline/orbeline.h"
#include "strings/positions_core.h"

namespace orbeline::strings {

// The splice only describes runs of bytes, so its size is known before any byte is copied. WriteTo
// then writes exactly that many bytes in one pass.
HostString SpliceResult(const Splice& splice) noexcept {
  return frame::FilledResult(splice.size(),
                             [&](std::uint8_t* out) noexcept { splice.WriteTo(out); });
}

}  // namespace orbeline::strings

using orbeline::frame::AsUnsigned;
using orbeline::strings::Bytes;
using orbeline::strings::SpliceResult;
namespace frame = orbeline::frame;
namespace strings = orbeline::strings;

extern "C" {

// Reverses bytes, not characters, so a multi-byte character comes out with its bytes swapped.
HostString CREVERSE(HostString* text) noexcept {
  const Bytes bytes = frame::StringView(text);
  if (bytes.empty()) return frame::EmptyString();
  return frame::FilledResult(
      bytes.size(), [&](std::uint8_t* out) noexcept { strings::ReverseBytes(bytes, out); });
}

// The comparison is byte for byte, so case and blanks count. Empty text gives false, a single byte
// true.
int16_t CISPALINDROME(HostString* text) noexcept {
  return frame::Truth(strings::IsPalindrome(frame::StringView(text)));
}

// Positions count from 1. They are read as unsigned, so -1 means 65535 and bytes past 32767 stay
// reachable; 0 or a position past the end gives the empty string.
HostString CONECHARFROMLEFT(HostString* text, int16_t position) noexcept {
  return SpliceResult(strings::OneCharFromLeft(frame::StringView(text), AsUnsigned(position)));
}

HostString CONECHARFROMRIGHT(HostString* text, int16_t position) noexcept {
  return SpliceResult(strings::OneCharFromRight(frame::StringView(text), AsUnsigned(position)));
}

// Drops count bytes from the end: "ABCDE" with 2 gives "ABC". A count of 0 gives the empty string,
// not the whole text.
HostString CBLOCKCHARFROMLEFT(HostString* text, int16_t count) noexcept {
  return SpliceResult(strings::BlockCharFromLeft(frame::StringView(text), AsUnsigned(count)));
}

// Drops count bytes from the start: "ABCDE" with 2 gives "CDE".
HostString CBLOCKCHARFROMRIGHT(HostString* text, int16_t count) noexcept {
  return SpliceResult(strings::BlockCharFromRight(frame::StringView(text), AsUnsigned(count)));
}

HostString CSCROLLL(HostString* text) noexcept {
  return SpliceResult(strings::ScrollLeft(frame::StringView(text)));
}

HostString CSCROLLR(HostString* text) noexcept {
  return SpliceResult(strings::ScrollRight(frame::StringView(text)));
}

// Blocks are numbered from 1 and the last may be short: "ABCDEFGH" with number 3 and size 3 starts
// at offset 6 and gives "GH".
HostString CGETBLOCK(HostString* text, int16_t number, int16_t size) noexcept {
  return SpliceResult(
      strings::GetBlock(frame::StringView(text), AsUnsigned(number), AsUnsigned(size)));
}

HostString CCREATEANDFILL(int16_t length, HostString* pattern) noexcept {
  const Bytes bytes = frame::StringView(pattern);
  const std::uint16_t n = AsUnsigned(length);
  // FillPattern writes nothing for an empty pattern, so without this test the block would be
  // returned unfilled.
  if (bytes.empty() || n == 0) return frame::EmptyString();
  return frame::ResultInBlock(n, [&](frame::MutableBytes out) noexcept {
    strings::FillPattern(bytes, out);
    return out.size();
  });
}

// Overwrites the target's own bytes and keeps its length; a pattern longer than the target is cut.
int16_t CFILL(HostString* target, HostString* pattern) noexcept {
  const frame::MutableBytes bytes = frame::InPlaceBytes(target);
  const Bytes fill = frame::StringView(pattern);
  if (bytes.empty() || fill.empty()) return frame::kFalse;
  strings::FillPattern(fill, bytes);
  return frame::kTrue;
}

// Growth appends zero bytes, not blanks, and empty text stays empty whatever the length.
HostString CRESIZESTRING(HostString* text, int16_t length) noexcept {
  return SpliceResult(strings::ResizeString(frame::StringView(text), AsUnsigned(length), 0));
}

HostString CRESIZESTRINGANDFILL(HostString* text, int16_t length, HostString* fill) noexcept {
  const Bytes fill_bytes = frame::StringView(fill);
  const std::uint8_t value = fill_bytes.empty() ? 0 : fill_bytes[0];
  return SpliceResult(strings::ResizeString(frame::StringView(text), AsUnsigned(length), value));
}

HostString CREMOVEONECHAR(HostString* text, int16_t position) noexcept {
  return SpliceResult(strings::RemoveOneChar(frame::StringView(text), AsUnsigned(position)));
}

// Position 0 acts as 1. "ABCDEF" with position 2 and count 3 gives "AEF", but a count of the whole
// length or more empties the text from any position within it.
HostString CREMOVEBLOCKCHAR(HostString* text, int16_t position, int16_t count) noexcept {
  return SpliceResult(
      strings::RemoveBlockChar(frame::StringView(text), AsUnsigned(position), AsUnsigned(count)));
}

// Inserts after position bytes: "ABCD", 2 and "xy" give "ABxyCD". A position past the end appends;
// a result over kMaxHostString comes back empty.
HostString CINSERTCHARS(HostString* text, int16_t position, HostString* insert) noexcept {
  return SpliceResult(strings::InsertChars(frame::StringView(text), AsUnsigned(position),
                                           frame::StringView(insert)));
}

HostString CMIXCHARS(HostString* text) noexcept {
  const Bytes bytes = frame::StringView(text);
  if (bytes.empty()) return frame::EmptyString();
  try {
    // One session for the whole call: the seed and every draw of this call stay together even
    // when other threads use the generator.
    frame::RandomSession random;
    // Masking leaves at most 65536 different seeds.
    random.Seed(static_cast<std::uint16_t>(frame::ClockSeconds() & 0xFFFF));
    frame::ScratchBlock block(bytes.size());
    if (!block) return frame::EmptyString();
    strings::MixBytesFrom(bytes, block.bytes(), random);
    return frame::NewString(block.data(), bytes.size());
  } catch (...) {
    // Only the generator's lock can throw; no exception leaves the library.
    return frame::EmptyString();
  }
}

}  // extern "C"
