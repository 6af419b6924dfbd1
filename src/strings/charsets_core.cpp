#include <cstring>

#include "strings/byte_set.h"
#include "strings/charsets.h"

namespace orbeline::strings {

ByteMap BuildChangeMap(Bytes from, Bytes to) noexcept {
  const std::size_t pairs = std::min(from.size(), to.size());
  if (pairs <= kShortPairList) {
    // A few pairs: relabel the whole table for each (a 256-byte compare and select that the
    // compiler turns into a handful of vector steps).
    ByteMap map;
    for (int v = 0; v < 256; ++v) map[v] = static_cast<std::uint8_t>(v);
    for (std::size_t k = 0; k < pairs; ++k) {
      const std::uint8_t f = from[k];
      const std::uint8_t t = to[k];
      for (std::uint8_t& m : map) m = m == f ? t : m;
    }
    return map;
  }
  // Byte values that currently read the same form a group; a pair relabels the group reading
  // from[k] to to[k], merging it into the group already reading to[k]. Groups never split, so a
  // union-find over the 256 values gives the composed map in one pass over the pairs, however
  // long the lists are.
  std::array<std::uint8_t, 256> parent;
  std::array<std::uint8_t, 256> label;     // label of a group, kept at its root
  std::array<std::int16_t, 256> group_of;  // root of the group reading a value, or -1
  for (int v = 0; v < 256; ++v) {
    parent[v] = static_cast<std::uint8_t>(v);
    label[v] = static_cast<std::uint8_t>(v);
    group_of[v] = static_cast<std::int16_t>(v);
  }
  auto find = [&parent](std::uint8_t v) {
    while (parent[v] != v) {
      parent[v] = parent[parent[v]];
      v = parent[v];
    }
    return v;
  };
  for (std::size_t k = 0; k < pairs; ++k) {
    const std::uint8_t f = from[k];
    const std::uint8_t t = to[k];
    if (f == t || group_of[f] < 0) continue;
    const auto moving = static_cast<std::uint8_t>(group_of[f]);
    group_of[f] = -1;
    if (group_of[t] < 0) {
      group_of[t] = moving;
      label[moving] = t;
    } else {
      parent[moving] = static_cast<std::uint8_t>(group_of[t]);
    }
  }
  ByteMap map;
  for (int v = 0; v < 256; ++v) map[v] = label[find(static_cast<std::uint8_t>(v))];
  return map;
}

void ChangeCharsByPairs(MutableBytes text, Bytes from, Bytes to) noexcept {
  const std::size_t pairs = std::min(from.size(), to.size());
  for (std::uint8_t& b : text) {
    std::uint8_t v = b;
    for (std::size_t k = 0; k < pairs; ++k) v = v == from[k] ? to[k] : v;
    b = v;
  }
}

void ChangeChars(MutableBytes text, const ByteMap& map) noexcept {
  for (std::uint8_t& b : text) b = map[b];
}

void ChangeCharsUntil(MutableBytes text, const ByteMap& map, std::uint8_t stop) noexcept {
  const void* hit = std::memchr(text.data(), stop, text.size());
  const std::size_t count =
      hit == nullptr
          ? text.size()
          : static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - text.data());
  ChangeChars(text.first(count), map);
}

bool CheckChars(Bytes text, Bytes list) noexcept {
  if (text.empty() || list.empty() || list.size() > kMaxCheckList) return false;
  if (list.size() <= 8) {
    // A short list: let memchr look for each of its characters.
    for (const std::uint8_t b : list) {
      if (std::memchr(text.data(), b, text.size()) == nullptr) return false;
    }
    return true;
  }
  // A longer list: one walk over the text, crossing off characters until none is missing.
  std::array<std::uint8_t, 256> wanted{};
  std::size_t missing = 0;
  for (const std::uint8_t b : list) {
    missing += wanted[b] ^ 1u;
    wanted[b] = 1;
  }
  for (const std::uint8_t b : text) {
    if (wanted[b] != 0) {
      wanted[b] = 0;
      if (--missing == 0) return true;
    }
  }
  return false;
}

std::size_t FilterChars(Bytes text, Bytes list, bool keep_listed, std::uint8_t* dst) noexcept {
  std::size_t n = 0;
  if (text.size() <= kShortText) {
    // A short text: a 256-bit set is made in four words, where the table's 256 bytes would cost
    // more than the text.
    const ByteSet listed(list);
    const std::uint64_t flip = keep_listed ? 0 : 1;
    for (const std::uint8_t b : text) {
      dst[n] = b;
      n += listed[b] ^ flip;
    }
    return n;
  }
  std::array<std::uint8_t, 256> keep;
  keep.fill(keep_listed ? 0 : 1);
  for (const std::uint8_t b : list) keep[b] = keep_listed ? 1 : 0;
  // Branch-free: every byte is stored, and the write position moves only past kept ones.
  for (const std::uint8_t b : text) {
    dst[n] = b;
    n += keep[b];
  }
  return n;
}

Splice FilterFirstChars(Bytes text, Bytes prefix) noexcept {
  Splice out;
  if (text.empty()) return out;
  if (!prefix.empty() && prefix.size() <= text.size() &&
      std::memcmp(text.data(), prefix.data(), prefix.size()) == 0) {
    return out.Add(text.subspan(prefix.size()));
  }
  return out.Add(text);
}

std::size_t FilterBlocks(Bytes text, Bytes delimiters, std::uint8_t* dst) noexcept {
  const std::uint8_t open = delimiters[0];
  const bool single = delimiters.size() == 1 || delimiters[1] == open;
  const std::uint8_t close = single ? open : delimiters[1];
  const std::uint8_t* p = text.data();
  const std::uint8_t* const end = p + text.size();
  std::size_t n = 0;
  while (p < end) {
    // Outside: copy up to the next opener.
    const auto* opener =
        static_cast<const std::uint8_t*>(std::memchr(p, open, static_cast<std::size_t>(end - p)));
    const std::uint8_t* stop = opener == nullptr ? end : opener;
    std::memcpy(dst + n, p, static_cast<std::size_t>(stop - p));
    n += static_cast<std::size_t>(stop - p);
    if (opener == nullptr) break;
    // Inside: skip to the first closer; a further opener changes nothing.
    p = opener + 1;
    const auto* closer =
        static_cast<const std::uint8_t*>(std::memchr(p, close, static_cast<std::size_t>(end - p)));
    if (closer == nullptr) break;
    p = closer + 1;
  }
  return n;
}

void InsertByMask(Bytes mask, std::uint8_t mask_char, Bytes data, std::uint8_t* dst) noexcept {
  std::size_t used = 0;
  if (mask.size() <= 32) {
    // A short mask, the usual kind, is densest in placeholders: one pass beats a search per run.
    for (const std::uint8_t b : mask) {
      *dst++ = b != mask_char ? b : used < data.size() ? data[used++] : std::uint8_t{' '};
    }
    return;
  }
  const std::uint8_t* p = mask.data();
  const std::uint8_t* const end = p + mask.size();
  while (p < end) {
    const auto* hit = static_cast<const std::uint8_t*>(
        std::memchr(p, mask_char, static_cast<std::size_t>(end - p)));
    const std::uint8_t* stop = hit == nullptr ? end : hit;
    const auto run = static_cast<std::size_t>(stop - p);
    std::memcpy(dst, p, run);
    dst += run;
    if (hit == nullptr) break;
    *dst++ = used < data.size() ? data[used++] : std::uint8_t{' '};
    p = hit + 1;
  }
}

std::size_t InsertBlocks(Bytes template_text, Bytes blocks, std::uint8_t separator,
                         MutableBytes dst) noexcept {
  if (template_text.size() <= kShortText && blocks.size() <= kShortText) {
    // Short texts: one byte loop, where the runs are too short to pay for a search and a copy
    // each.
    const std::size_t room = dst.size();
    std::size_t n = 0;
    std::size_t next = 0;  // read position in blocks
    bool more = !blocks.empty();
    for (const std::uint8_t b : template_text) {
      if (b != separator) {
        if (n == room) return kDoesNotFit;
        dst[n++] = b;
        continue;
      }
      if (!more) continue;
      for (; next < blocks.size() && blocks[next] != separator; ++next) {
        if (n == room) return kDoesNotFit;
        dst[n++] = blocks[next];
      }
      if (next < blocks.size()) {
        ++next;
      } else {
        more = false;
      }
    }
    return n;
  }
  const std::uint8_t* p = template_text.data();
  const std::uint8_t* const end = p + template_text.size();
  const std::uint8_t* next = blocks.data();  // read position in blocks; null once used up
  const std::uint8_t* const blocks_end = next + blocks.size();
  if (blocks.empty()) next = nullptr;
  std::size_t n = 0;
  auto put = [&](const std::uint8_t* from, std::size_t count) {
    if (count > dst.size() - n) return false;
    std::memcpy(dst.data() + n, from, count);
    n += count;
    return true;
  };
  while (p < end) {
    const auto* hit = static_cast<const std::uint8_t*>(
        std::memchr(p, separator, static_cast<std::size_t>(end - p)));
    const std::uint8_t* stop = hit == nullptr ? end : hit;
    if (!put(p, static_cast<std::size_t>(stop - p))) return kDoesNotFit;
    if (hit == nullptr) break;
    p = hit + 1;
    if (next == nullptr) continue;
    const auto* cut = static_cast<const std::uint8_t*>(
        std::memchr(next, separator, static_cast<std::size_t>(blocks_end - next)));
    const std::uint8_t* block_end = cut == nullptr ? blocks_end : cut;
    if (!put(next, static_cast<std::size_t>(block_end - next))) return kDoesNotFit;
    next = cut == nullptr ? nullptr : cut + 1;
  }
  return n;
}

}  // namespace orbeline::strings
