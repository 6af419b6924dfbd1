// Every field, token and alignment routine on arbitrary bytes and Integers, each answer checked
// against a plain byte-by-byte walk.
//
// Input: Integer n (2 bytes), Integer mode (2 bytes), a flags byte (low 3 bits: length of the
// separator argument; bit 7: no scratch memory), the separator bytes, then the text. The token
// routines take the text up to its first zero byte as their text, the bytes after it (up to the
// next zero) as the token list, and the separator bytes as the token separator.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "frame/process_state.h"
#include "orbeline/environment.h"
#include "orbeline/host.h"
#include "orbeline/orbeline.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// The field's bounds follow the walk: k counts separators met, and each one restarts start and
// length. The walk ends at separator n (k == n) or at the end of text inside the last field (k ==
// n - 1). In "a;b;c", n = 2 stops at the second ";" with "b", n = 3 runs out with k = 2 and gives
// "c", and n = 4 gives "".
std::string WalkField(std::string_view text, std::string_view set, int n) {
  if (text.empty() || n <= 0 || set.empty()) return "";
  int k = 0;
  std::size_t start = 0, length = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (set.find(text[i]) != std::string_view::npos) {
      if (++k == n) break;
      start = i + 1;
      length = 0;
    } else {
      ++length;
    }
  }
  return (k == n || k == n - 1) && length != 0 ? std::string(text.substr(start, length)) : "";
}

std::string Reversed(std::string_view s) {
  return {s.rbegin(), s.rend()};
}

// Takes ownership of s: the bytes are copied out before the string is destroyed, so s must not be
// used afterwards.
std::string Bytes(HostString s) {
  std::uint16_t n = 0;
  const char* p = HostStringDeref(s, &n);
  std::string out(p, n);
  HostStringDestroy(s);
  return out;
}

HostString Make(std::string_view s) {
  return HostStringCreate(s.data(), static_cast<std::uint16_t>(s.size()));
}

// Stops at the first token that settles the answer: a found one when every is false (-1), a
// missing one when it is true (0). Empty tokens are skipped, so a list of nothing but separators
// ends at the last line, with -1 for every and 0 otherwise.
int16_t WalkTokens(std::string_view text, std::string_view list, char sep, bool every) {
  if (text.empty() || list.empty()) return 0;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(sep, start);
    if (end == std::string_view::npos) end = list.size();
    if (end > start) {
      const bool found = text.find(list.substr(start, end - start)) != std::string_view::npos;
      if (found != every) return every ? 0 : -1;
    }
    start = end + 1;
  }
  return every ? -1 : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  const auto n = static_cast<int16_t>(data[0] | (data[1] << 8));
  const auto mode = static_cast<int16_t>(data[2] | (data[3] << 8));
  const std::size_t sep_length = data[4] & 7u;
  const bool no_scratch = (data[4] & 0x80u) != 0;
  data += 5;
  size -= 5;
  if (sep_length > size) return 0;
  const std::string sep(reinterpret_cast<const char*>(data), sep_length);
  std::string text(reinterpret_cast<const char*>(data + sep_length), size - sep_length);
  // Make narrows the length to 16 bits, so a longer text would be created shorter than the one the
  // walks see.
  if (text.size() > 65535) text.resize(65535);

  if (no_scratch) OrbSetScratchBudget(0);
  HostString t = Make(text);
  HostString s = Make(sep);
  const std::string first_sep = sep.substr(0, 1);

  Check(Bytes(CGETIN(&t, &s, n)) == WalkField(text, first_sep, n));
  // Fields counted from the right are those of the reversed text, turned back: for "ab;cd" and n =
  // 1 the walk sees "dc;ba", takes "dc" and returns "cd".
  Check(Bytes(CGETINR(&t, &s, n)) == Reversed(WalkField(Reversed(text), first_sep, n)));
  // Here each separator byte splits the text, while the two calls above split at the first one
  // alone.
  Check(Bytes(CTOKENIN(&t, &s, n)) == WalkField(text, sep, n));

  const std::size_t first = sep.empty() ? std::string::npos : text.find(sep[0]);
  const std::size_t last = sep.empty() ? std::string::npos : text.rfind(sep[0]);
  const std::string part = Bytes(CGETINPART(&t, &s, n));
  const std::string part_r = Bytes(CGETINPARTR(&t, &s, n));
  if (text.empty() || sep.empty()) {
    Check(part.empty() && part_r.empty());
  } else {
    // Without a separator the whole text counts as the part after it, so n = -1 gives "" and other
    // values give the text.
    const std::string before = first == std::string::npos ? "" : text.substr(0, first);
    const std::string after = first == std::string::npos ? text : text.substr(first + 1);
    Check(part == (n == -1 ? before : after));
    // Split at the last separator, n = -1 picks the right side: "a;b;c" gives "c", and "a;b" for
    // other values. Without a separator, -1 gives the whole text.
    const std::string before_r = last == std::string::npos ? "" : text.substr(0, last);
    const std::string after_r = last == std::string::npos ? text : text.substr(last + 1);
    Check(part_r == (n == -1 ? after_r : before_r));
  }

  std::size_t count = 0;
  if (!sep.empty()) {
    for (const char c : text) count += c == sep[0];
  }
  // The count can pass 32767, so the Integer is compared as unsigned: 40000 separators come back
  // as -25536.
  Check(static_cast<std::uint16_t>(CCOUNT(&t, &s)) == (text.empty() ? 0 : count));

  // Read before the call, because an empty argument must leave the earlier default in force,
  // possibly one set by a previous input.
  const char before_default = orbeline::frame::State().defaultSeparator.load();
  CSETDEFAULTSEPARATOR(&s);
  const std::string now_default = sep.empty() ? std::string(1, before_default) : first_sep;
  Check(orbeline::frame::State().defaultSeparator.load() == now_default[0]);
  Check(Bytes(CGET(&t, n)) == WalkField(text, now_default, n));

  const std::string aligned = Bytes(CALIGN(&t, mode, n));
  if (text.empty() || n <= 0) {
    Check(aligned.empty());
  } else if (static_cast<std::size_t>(n) <= text.size()) {
    // Cutting must work without scratch memory too; padding, checked next, then gives the empty
    // string.
    Check(aligned == text.substr(0, static_cast<std::size_t>(n)));
  } else if (no_scratch) {
    Check(aligned.empty());
  } else {
    const std::size_t pad = static_cast<std::size_t>(n) - text.size();
    // Negative mode puts the blanks on the left, positive on the right. Zero centres, with the odd
    // blank on the left: a pad of 3 becomes 2 and 1.
    const std::size_t left = mode < 0 ? pad : (mode == 0 ? pad - pad / 2 : 0);
    Check(aligned == std::string(left, ' ') + text + std::string(pad - left, ' '));
  }

  HostStringDestroy(t);
  HostStringDestroy(s);

  // The token routines read zero-terminated texts.
  const std::string token_text(text.c_str());
  // Without a zero byte in text this lies one past its size, and the list is empty.
  const std::size_t list_at = token_text.size() + 1;
  const std::string list = list_at < text.size() ? std::string(text.c_str() + list_at) : "";
  const std::string token_sep(sep.c_str());
  // A separator that is empty or begins with a zero byte falls back to the bar.
  const char bar = token_sep.empty() ? '|' : token_sep[0];
  Check(CORTOKEN(token_text.c_str(), list.c_str()) == WalkTokens(token_text, list, '|', false));
  Check(CANDTOKEN(token_text.c_str(), list.c_str()) == WalkTokens(token_text, list, '|', true));
  Check(CORTOKENIN(token_text.c_str(), list.c_str(), token_sep.c_str()) ==
        WalkTokens(token_text, list, bar, false));
  Check(CANDTOKENIN(token_text.c_str(), list.c_str(), token_sep.c_str()) ==
        WalkTokens(token_text, list, bar, true));

  Check(OrbScratchBlocksInUse() == 0);
  // The budget set above would otherwise carry over into the next input.
  if (no_scratch) OrbSetScratchBudget(-1);
  return 0;
}
