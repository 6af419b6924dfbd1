/*
 * Strips white space from host strings and converts between tabs and fixed-size runs of blanks.
 * Each exported routine views its argument as bytes, answers an empty string for empty input, and
 * passes a block size and a lambda to ResultInBlock; the lambda fills the block and answers the
 * bytes written. The byte functions rely on out being large enough, so the size is settled first:
 * through CountTabs and ExpandedLength for expansion, and as the input's own length for the two
 * conversions that never lengthen the text.
 */
#include "strings/tabs.h"

#include <algorithm>
#include <cstring>

#include "frame/call_conventions.h"
#include "frame/host_interface.h"
#include "frame/scratch_heap.h"
#include "orbeline/orbeline.h"

namespace orbeline::strings {
namespace {
constexpr std::uint8_t kBlank = 0x20;
constexpr std::uint8_t kTab = 0x09;
}  // namespace

std::size_t RemoveBlanks(Bytes text, MutableBytes out) noexcept {
  std::size_t k = 0;
  for (std::uint8_t b : text) {
    if (b != kBlank && b != kTab && b != 0) out[k++] = b;
  }
  return k;
}

std::size_t CountTabs(Bytes text) noexcept {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), kTab));
}

void ExpandTabs(Bytes text, std::uint16_t width, MutableBytes out) noexcept {
  std::size_t k = 0;
  for (std::uint8_t b : text) {
    if (b == kTab) {
      std::memset(out.data() + k, kBlank, width);
      k += width;
    } else {
      out[k++] = b;
    }
  }
}

std::size_t CompressBlanks(Bytes text, std::uint16_t width, MutableBytes out) noexcept {
  std::size_t k = 0;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    // A tab already in the text is copied like any other byte and ends a run, so blanks on either
    // side of it are counted apart.
    if (text[i] != kBlank) {
      out[k++] = text[i++];
      continue;
    }
    std::size_t run = 0;
    while (i < n && text[i] == kBlank) {
      ++run;
      ++i;
    }
    // With width 4, a run of 10 blanks gives 2 tabs and 2 blanks. Width 0 would divide by zero,
    // which is why CCOMPRESSTAB returns a copy before getting here.
    const std::size_t tabs = run / width;
    const std::size_t blanks = run % width;
    std::memset(out.data() + k, kTab, tabs);
    k += tabs;
    std::memset(out.data() + k, kBlank, blanks);
    k += blanks;
  }
  return k;
}

}  // namespace orbeline::strings

// ---- Exported routines ----

namespace {
namespace frame = orbeline::frame;
namespace strings = orbeline::strings;

HostString CopyOf(frame::Bytes in) noexcept {
  return frame::MakeResultString(in.data(), static_cast<std::uint16_t>(in.size()));
}
}  // namespace

extern "C" {

HostString CCOMPRESS(HostString* text) noexcept {
  const frame::Bytes in = frame::StringView(text);
  if (in.empty()) return frame::EmptyString();
  return frame::ResultInBlock(
      in.size(), [&](frame::MutableBytes out) noexcept { return strings::RemoveBlanks(in, out); });
}

HostString CEXPANDTAB(HostString* text, int16_t width) noexcept {
  const frame::Bytes in = frame::StringView(text);
  if (in.empty()) return frame::EmptyString();
  const std::uint16_t n = frame::AsUnsigned(width);
  const std::size_t tabs = strings::CountTabs(in);
  // Width 0 leaves the tabs in place rather than deleting them.
  if (n == 0 || tabs == 0) return CopyOf(in);
  // Each tab becomes exactly n blanks, so the result has length + tabs x (n - 1) bytes.
  const std::uint64_t length = strings::ExpandedLength(in.size(), tabs, n);
  // Ten bytes with 2 tabs at width 4 need 10 - 2 + 8 = 16. A result over the limit is given up
  // whole, not cut.
  if (length > frame::kMaxHostString) return frame::EmptyString();
  return frame::ResultInBlock(static_cast<std::size_t>(length),
                              [&](frame::MutableBytes out) noexcept {
                                strings::ExpandTabs(in, n, out);
                                return out.size();
                              });
}

HostString CCOMPRESSTAB(HostString* text, int16_t width) noexcept {
  const frame::Bytes in = frame::StringView(text);
  if (in.empty()) return frame::EmptyString();
  const std::uint16_t n = frame::AsUnsigned(width);
  if (n <= 1) return CopyOf(in);
  return frame::ResultInBlock(in.size(), [&](frame::MutableBytes out) noexcept {
    return strings::CompressBlanks(in, n, out);
  });
}

}  // extern "C"
