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
    if (text[i] != kBlank) {
      out[k++] = text[i++];
      continue;
    }
    std::size_t run = 0;
    while (i < n && text[i] == kBlank) {
      ++run;
      ++i;
    }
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

constexpr std::uint64_t kMaxResult = 65535;

HostString CopyOf(frame::Bytes in) noexcept {
  return frame::MakeResultString(in.data(), static_cast<std::uint16_t>(in.size()));
}
}  // namespace

extern "C" {

HostString CCOMPRESS(HostString* text) noexcept {
  const frame::Bytes in = frame::StringView(text);
  if (in.empty()) return frame::EmptyString();
  frame::ScratchBlock out(in.size());
  if (!out) return frame::EmptyString();
  const std::size_t n = strings::RemoveBlanks(in, out.bytes());
  return frame::MakeResultString(out.data(), static_cast<std::uint16_t>(n));
}

HostString CEXPANDTAB(HostString* text, int16_t width) noexcept {
  const frame::Bytes in = frame::StringView(text);
  if (in.empty()) return frame::EmptyString();
  const std::uint16_t n = frame::AsUnsigned(width);
  const std::size_t tabs = strings::CountTabs(in);
  if (n == 0 || tabs == 0) return CopyOf(in);
  // Each tab becomes exactly n blanks, so the result has length + tabs x (n - 1) bytes.
  const std::uint64_t length = strings::ExpandedLength(in.size(), tabs, n);
  if (length > kMaxResult) return frame::EmptyString();
  frame::ScratchBlock out(static_cast<std::size_t>(length));
  if (!out) return frame::EmptyString();
  strings::ExpandTabs(in, n, out.bytes());
  return frame::MakeResultString(out.data(), static_cast<std::uint16_t>(length));
}

HostString CCOMPRESSTAB(HostString* text, int16_t width) noexcept {
  const frame::Bytes in = frame::StringView(text);
  if (in.empty()) return frame::EmptyString();
  const std::uint16_t n = frame::AsUnsigned(width);
  if (n <= 1) return CopyOf(in);
  frame::ScratchBlock out(in.size());
  if (!out) return frame::EmptyString();
  const std::size_t length = strings::CompressBlanks(in, n, out.bytes());
  return frame::MakeResultString(out.data(), static_cast<std::uint16_t>(length));
}

}  // extern "C"
