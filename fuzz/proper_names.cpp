// Feeds CPROPERNAME2 outside input: two bytes of flags, the exception list up to the first zero
// byte, then the text (any bytes, up to the host string limit). The result is checked against a
// plain walk of the rewrite. The flags' top bit, which the routine ignores, withholds every
// processor feature, so both the vector and the byte paths meet the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/cpu_features.h"
#include "orbeline/environment.h"
#include "orbeline/host.h"
#include "orbeline/orbeline.h"

namespace {

bool IsLetter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
int Upper(int c) {
  return c >= 'a' && c <= 'z' ? c - 0x20 : c;
}
int Lower(int c) {
  return c >= 'A' && c <= 'Z' ? c + 0x20 : c;
}
bool IsPunctuation(int c) {
  return c >= 0x21 && c <= 0x7E && !IsLetter(static_cast<unsigned char>(c)) &&
         !(c >= '0' && c <= '9');
}

// A plain walk of the rewrite, written apart from the library's: a real blank stands in front
// of the working text, and a marked position holds a value that no pattern byte can equal, so
// a naive search never matches across it. The marks are also kept apart for the restore, where
// a run right after a prefix is still restored as its own mark says.
constexpr int kException = 0x100;
constexpr int kPrefix = 0x200;

std::string PlainRewrite(const std::string& text, const std::string& list, unsigned flags) {
  const std::size_t n = text.size();
  if (n == 0) return {};
  std::vector<int> work(n + 1, ' ');
  for (std::size_t i = 0; i < n; ++i) work[i + 1] = static_cast<unsigned char>(text[i]);
  if (flags & 1) {
    for (int& c : work) c = Lower(c);
  }
  std::vector<int> marks(n + 1, 0);
  std::vector<std::string> entries;
  std::string entry;
  for (char c : list + "/") {
    if (c != '/') {
      entry += static_cast<char>(Lower(static_cast<unsigned char>(c)));
      continue;
    }
    if (!entry.empty() && entry.size() <= 253) entries.push_back(entry);
    entry.clear();
  }
  auto pass = [&](const std::string& e, bool closing_blank, int mark) {
    std::vector<int> pattern{' '};
    for (char c : e) pattern.push_back(static_cast<unsigned char>(c));
    if (closing_blank) pattern.push_back(' ');
    std::size_t from = 0;
    while (from + pattern.size() <= work.size()) {
      std::size_t at = from;
      for (; at + pattern.size() <= work.size(); ++at) {
        std::size_t k = 0;
        while (k < pattern.size() && work[at + k] == pattern[k]) ++k;
        if (k == pattern.size()) break;
      }
      if (at + pattern.size() > work.size()) return;
      for (std::size_t k = 0; k < e.size(); ++k) work[at + 1 + k] = marks[at + 1 + k] = mark;
      from = at + pattern.size();
    }
  };
  if (!list.empty()) {
    for (const std::string& e : entries) pass(e, true, kException);
    if (flags & 8) {
      for (const std::string& e : entries) pass(e, false, kPrefix);
    }
  }
  for (std::size_t i = 1; i <= n; ++i) {
    if (marks[i] != 0) continue;  // restored below
    const int before = work[i - 1];
    const bool starts = before == ' ' || ((flags & 2) && IsPunctuation(before));
    work[i] = starts ? Upper(work[i]) : Lower(work[i]);
  }
  auto original = [&](std::size_t i) {
    return static_cast<int>(static_cast<unsigned char>(text[i - 1]));
  };
  for (std::size_t i = 1; i <= n;) {
    if (marks[i] == kException) {
      work[i] = (flags & 4) ? original(i) : Lower(original(i));
      ++i;
    } else if (marks[i] == kPrefix) {
      work[i] = Upper(original(i));
      for (++i; i <= n && marks[i] == kPrefix; ++i) work[i] = Lower(original(i));
      if (i <= n) work[i] = Upper(original(i));
    } else {
      ++i;
    }
  }
  std::string out(n, '\0');
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<char>(work[i + 1]);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const auto flags = static_cast<std::int16_t>(data[0] | (data[1] << 8));
  std::size_t i = 2;
  std::string list;
  while (i < size && data[i] != 0) list += static_cast<char>(data[i++]);
  if (i < size) ++i;  // the list's terminator
  std::size_t length = size - i;
  if (length > 65535) length = 65535;
  const std::string text(reinterpret_cast<const char*>(data + i), length);

  const orbeline::frame::ScopedCpuFeatures level(
      (data[1] & 0x80) != 0 ? 0u : orbeline::frame::cpu::kAll);
  const std::int64_t live = HostStringLiveCount();
  HostString s = HostStringCreate(text.data(), static_cast<std::uint16_t>(text.size()));
  HostString r = CPROPERNAME2(&s, list.c_str(), flags);

  std::uint16_t n = 0;
  const char* out = HostStringDeref(r, &n);
  // Only the letters' case may change, and the result has the text's length.
  if (n != text.size()) std::abort();
  for (std::size_t k = 0; k < n; ++k) {
    const auto a = static_cast<unsigned char>(text[k]);
    const auto b = static_cast<unsigned char>(out[k]);
    if (a != b && !(IsLetter(a) && (a ^ 0x20) == b)) std::abort();
  }
  // And the exact bytes are those of the plain walk.
  const std::string got = n == 0 ? std::string() : std::string(out, n);
  if (got != PlainRewrite(text, list, static_cast<std::uint16_t>(flags))) std::abort();
  std::uint16_t m = 0;
  const char* kept = HostStringDeref(s, &m);
  if (m != text.size() || text.compare(0, m, kept, m) != 0) std::abort();  // input untouched

  HostStringDestroy(r);
  HostStringDestroy(s);
  if (HostStringLiveCount() != live || OrbScratchBlocksInUse() != 0) std::abort();
  return 0;
}
