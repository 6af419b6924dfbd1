// Exported character-set routines. The two translating routines change the caller's string in
// place (never its length); the others build their result in one scratch block.
#include "strings/charsets.h"

#include <algorithm>
#include <cstring>

#include "frame/call_conventions.h"
#include "frame/host_interface.h"
#include "frame/scratch_heap.h"
#include "orbeline/orbeline.h"
#include "strings/positions.h"

using orbeline::strings::Bytes;
using orbeline::strings::Splice;
using orbeline::strings::SpliceResult;
namespace frame = orbeline::frame;
namespace strings = orbeline::strings;

namespace {

// Lets a routine take a one-character option as a string: bytes after the first are ignored, and
// an empty string selects the fallback.
std::uint8_t FirstByteOr(Bytes bytes, std::uint8_t fallback) noexcept {
  return bytes.empty() ? fallback : bytes[0];
}

}  // namespace

extern "C" {

// True means that there was a text and at least one pair to apply, not that a byte was changed.
// When one of the three strings is empty the text stays untouched and the answer is false.
int16_t CCHANGECHARS(HostString* text, HostString* from, HostString* to) noexcept {
  const frame::MutableBytes bytes = frame::InPlaceBytes(text);
  const Bytes from_list = frame::StringView(from);
  const Bytes to_list = frame::StringView(to);
  if (bytes.empty() || from_list.empty() || to_list.empty()) return frame::kFalse;
  // Only positions present in both lists form a pair, so lists of 10 and 3 characters count as 3
  // pairs. Both branches give the same text: with from "ab" and to "bc", an "a" becomes "b" and
  // then "c" either way. The choice only saves building the map for a short text with few pairs.
  if (strings::TakesPairWalk(bytes.size(), std::min(from_list.size(), to_list.size()))) {
    strings::ChangeCharsByPairs(bytes, from_list, to_list);
  } else {
    strings::ChangeChars(bytes, strings::BuildChangeMap(from_list, to_list));
  }
  return frame::kTrue;
}

int16_t CCHANGECHARSUNTIL(HostString* text, HostString* from, HostString* to,
                          HostString* stop) noexcept {
  const frame::MutableBytes bytes = frame::InPlaceBytes(text);
  const Bytes from_list = frame::StringView(from);
  const Bytes to_list = frame::StringView(to);
  const Bytes stop_text = frame::StringView(stop);
  // An empty stop string is refused with the text unchanged; it does not mean translating to the
  // end.
  if (bytes.empty() || from_list.empty() || to_list.empty() || stop_text.empty()) {
    return frame::kFalse;
  }
  const std::size_t pairs = std::min(from_list.size(), to_list.size());
  if (strings::TakesPairWalk(bytes.size(), pairs)) {
    // The stop byte is looked for before any byte is changed, so a byte that is translated into
    // the stop character does not end the work. With "aXb", stop "X" and the pair "a" to "X", the
    // count is 1 and the text becomes "XXb". Without a hit the whole text is translated.
    const void* hit = std::memchr(bytes.data(), stop_text[0], bytes.size());
    const std::size_t count =
        hit == nullptr
            ? bytes.size()
            : static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - bytes.data());
    strings::ChangeCharsByPairs(bytes.first(count), from_list, to_list);
  } else {
    strings::ChangeCharsUntil(bytes, strings::BuildChangeMap(from_list, to_list), stop_text[0]);
  }
  return frame::kTrue;
}

// Order and repeats in the list do not matter: "hello" passes for "ol" and fails for "ox".
int16_t CCHECKCHARS(HostString* text, HostString* list) noexcept {
  return frame::Truth(strings::CheckChars(frame::StringView(text), frame::StringView(list)));
}

HostString CFILTERCHARS(HostString* text, HostString* list) noexcept {
  const Bytes bytes = frame::StringView(text);
  if (bytes.empty()) return frame::EmptyString();
  const Bytes chars = frame::StringView(list);
  // Drops the listed bytes, so "a-b-c" with "-" gives "abc". Filtering cannot lengthen a text, so
  // a block of the text's size is enough.
  return frame::ResultInBlock(bytes.size(), [&](strings::MutableBytes dst) {
    return strings::FilterChars(bytes, chars, false, dst.data());
  });
}

HostString CFILTERNOTCHARS(HostString* text, HostString* list) noexcept {
  const Bytes bytes = frame::StringView(text);
  if (bytes.empty()) return frame::EmptyString();
  const Bytes chars = frame::StringView(list);
  // Keeping only listed bytes would leave nothing for an empty list, so this case is answered here
  // with the whole text instead.
  if (chars.empty()) return SpliceResult(Splice().Add(bytes));
  return frame::ResultInBlock(bytes.size(), [&](strings::MutableBytes dst) {
    return strings::FilterChars(bytes, chars, true, dst.data());
  });
}

HostString CFILTERFIRSTCHARS(HostString* text, HostString* prefix) noexcept {
  return SpliceResult(
      strings::FilterFirstChars(frame::StringView(text), frame::StringView(prefix)));
}

HostString CFILTERBLOCKS(HostString* text, HostString* delimiters) noexcept {
  const Bytes bytes = frame::StringView(text);
  if (bytes.empty()) return frame::EmptyString();
  const Bytes delims = frame::StringView(delimiters);
  // FilterBlocks requires at least one delimiter, so the empty case must be settled before the
  // call. With "()" the text "a(b)c" becomes "ac".
  if (delims.empty()) return SpliceResult(Splice().Add(bytes));
  return frame::ResultInBlock(bytes.size(), [&](strings::MutableBytes dst) {
    return strings::FilterBlocks(bytes, delims, dst.data());
  });
}

HostString CINSERTBYMASK(HostString* mask, HostString* mask_char, HostString* data) noexcept {
  const Bytes mask_bytes = frame::StringView(mask);
  if (mask_bytes.empty()) return frame::EmptyString();
  const Bytes data_bytes = frame::StringView(data);
  // Without data the mask comes back with its placeholders still in it; InsertByMask would have
  // turned them into blanks.
  if (data_bytes.empty()) return SpliceResult(Splice().Add(mask_bytes));
  const std::uint8_t placeholder =
      FirstByteOr(frame::StringView(mask_char), strings::kDefaultMaskChar);
  // The result is as long as the mask, however much data there is: "##-##" with "123" gives "12-3"
  // and a blank, and surplus data is left out.
  return frame::ResultInBlock(mask_bytes.size(), [&](strings::MutableBytes dst) {
    strings::InsertByMask(mask_bytes, placeholder, data_bytes, dst.data());
    return mask_bytes.size();
  });
}

HostString CINSERTBLOCKSBY(HostString* template_text, HostString* blocks,
                           HostString* separator) noexcept {
  const Bytes pattern = frame::StringView(template_text);
  if (pattern.empty()) return frame::EmptyString();
  const Bytes block_list = frame::StringView(blocks);
  if (block_list.empty()) return SpliceResult(Splice().Add(pattern));
  const std::uint8_t sep =
      FirstByteOr(frame::StringView(separator), strings::kDefaultBlockSeparator);
  // The result never passes the two lengths together; a result that would pass a host string's
  // limit is refused with the empty string.
  const std::size_t capacity = std::min(pattern.size() + block_list.size(), frame::kMaxHostString);
  // dst carries the capacity into InsertBlocks, which checks against it. For "a~b~c" with blocks
  // "1~2" the capacity is 8 and the result "a1b2c" uses 5.
  return frame::ResultInBlock(capacity, [&](strings::MutableBytes dst) {
    return strings::InsertBlocks(pattern, block_list, sep, dst);
  });
}

HostString CINSERTBLOCKS(HostString* template_text, HostString* blocks) noexcept {
  return CINSERTBLOCKSBY(template_text, blocks, nullptr);
}

}  // extern "C"
