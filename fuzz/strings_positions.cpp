// Runs every position and character-set routine on arbitrary bytes and Integers, and checks what
// must hold whatever the input: no crash, no leaked string or scratch block, in-place routines
// keep the length, and every result equals a plain byte-by-byte walk (or, under a small scratch
// budget, the empty string).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "orbeline/environment.h"
#include "orbeline/host.h"
#include "orbeline/orbeline.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// A piece of the input led by its length byte; 255 takes the rest, which may be long.
std::string Piece(const std::uint8_t*& data, std::size_t& size) {
  // Exhausted input yields empty pieces, so even a one-byte input runs the routines, on empty
  // strings.
  if (size == 0) return {};
  std::size_t n = *data++;
  --size;
  if (n == 255) n = size;  // the rest, which may be long
  n = std::min(n, size);
  std::string out(reinterpret_cast<const char*>(data), n);
  data += n;
  size -= n;
  return out;
}

// The high byte comes first: 01 02 reads as 258. A lone last byte is the whole value, and no bytes
// give 0.
std::int16_t Integer(const std::uint8_t*& data, std::size_t& size) {
  std::uint16_t v = 0;
  for (int i = 0; i < 2 && size > 0; ++i, ++data, --size)
    v = static_cast<std::uint16_t>(v << 8 | *data);
  return static_cast<std::int16_t>(v);
}

// Owns one host string for the length of a scope. Copying is deleted because two owners would
// destroy the same string twice.
class Str {
 public:
  explicit Str(const std::string& s)
      : s_(HostStringCreate(s.data(),
                            static_cast<std::uint16_t>(std::min<std::size_t>(s.size(), 65535)))) {}
  ~Str() { HostStringDestroy(s_); }
  Str(const Str&) = delete;
  Str& operator=(const Str&) = delete;
  HostString* var() { return &s_; }
  // Copies the current bytes and keeps the string alive, which lets the in-place routines be
  // checked between calls.
  std::string bytes() const {
    std::uint16_t n = 0;
    const char* p = HostStringDeref(s_, &n);
    return std::string(p, n);
  }

 private:
  HostString s_;
};

// Consumes a routine's result: copies its bytes, then destroys it, so that the live count can
// balance at the end.
std::string Take(HostString s) {
  std::uint16_t n = 0;
  const char* p = HostStringDeref(s, &n);
  std::string out(p, n);
  HostStringDestroy(s);
  return out;
}

// ---- Plain walks, one per routine, written from the routines' rules. ----

using S = std::string;
using U = std::uint16_t;

// Positions start at 1; 0 or one past the end gives the empty string.
S OneLeft(const S& t, U p) {
  return p == 0 || p > t.size() ? S() : t.substr(p - 1u, 1);
}
S OneRight(const S& t, U p) {
  return p == 0 || p > t.size() ? S() : t.substr(t.size() - p, 1);
}
// A count of 0 gives the empty string, not the whole text, and so does a count that reaches the
// length.
S CutLast(const S& t, U n) {
  return n == 0 || n >= t.size() ? S() : t.substr(0, t.size() - n);
}
S CutFirst(const S& t, U n) {
  return n == 0 || n >= t.size() ? S() : t.substr(n);
}
S ScrollLeft(const S& t) {
  return t.size() < 2 ? t : t.substr(1) + t[0];
}
S ScrollRight(const S& t) {
  return t.size() < 2 ? t : t.back() + t.substr(0, t.size() - 1);
}

// Blocks are numbered from 1 and the last may be short: block 2 of size 3 in "abcde" starts at
// offset 3 and is "de".
S Block(const S& t, U number, U size) {
  if (t.empty() || number == 0 || size == 0) return {};
  const std::uint64_t start = std::uint64_t{size} * (number - 1u);
  return start >= t.size() ? S() : t.substr(static_cast<std::size_t>(start), size);
}

// The empty pattern must leave early, since the index is taken modulo its size. "ab" to length 5
// is "ababa".
S Repeat(const S& pattern, std::size_t n) {
  S out;
  if (pattern.empty()) return out;
  for (std::size_t i = 0; i < n; ++i) out += pattern[i % pattern.size()];
  return out;
}

// Cuts or extends to n bytes, but an empty text stays empty and is not filled.
S Resize(const S& t, U n, char fill) {
  if (t.empty() || n == 0) return {};
  return t.substr(0, n) + S(n > t.size() ? n - t.size() : 0, fill);
}

S RemoveOne(const S& t, U p) {
  if (p == 0 || p > t.size()) return t;
  return t.substr(0, p - 1u) + t.substr(p);
}

// The order of the guards matters. A position past the end leaves the text alone even for a huge
// n, and n of at least the length empties it wherever the block starts: "abcde" with p = 4 gives
// "abc" for n = 3 but "" for n = 5. Position 0 acts as 1.
S RemoveBlock(const S& t, U p, U n) {
  if (t.empty()) return {};
  if (p > t.size() || n == 0) return t;
  if (n >= t.size()) return {};
  const std::size_t first = p == 0 ? 0 : p - 1u;
  // A block that runs past the end keeps the text before the position.
  return first + n > t.size() ? t.substr(0, first) : t.substr(0, first) + t.substr(first + n);
}

// p is the number of bytes kept in front, so 0 inserts at the start and a value past the end
// appends. A result too long for a 16-bit length is the empty string.
S Insert(const S& t, U p, const S& insert) {
  if (t.empty()) return {};
  if (insert.empty()) return t;
  if (t.size() + insert.size() > 65535) return {};
  const std::size_t kept = std::min<std::size_t>(p, t.size());
  return t.substr(0, kept) + insert + t.substr(kept);
}

int CheckAll(const S& t, const S& list) {
  if (t.empty() || list.empty() || list.size() > 128) return 0;
  for (const char c : list) {
    if (t.find(c) == S::npos) return 0;
  }
  return -1;
}

// An empty list returns the text unchanged in both modes, even where keeping listed bytes alone
// would leave nothing.
S Filter(const S& t, const S& list, bool keep_listed) {
  if (t.empty() || list.empty()) return t;
  S out;
  for (const char c : t) {
    if ((list.find(c) != S::npos) == keep_listed) out += c;
  }
  return out;
}

// The prefix comes off once: "ababc" without "ab" is "abc".
S DropPrefix(const S& t, const S& prefix) {
  if (!prefix.empty() && prefix.size() <= t.size() && t.compare(0, prefix.size(), prefix) == 0) {
    return t.substr(prefix.size());
  }
  return t;
}

// One delimiter, or two equal ones, toggles inside; two different ones open and close. A closer
// outside a block is kept, and an unclosed block drops the rest: with "()", "a(b)c)d(e" gives
// "ac)d".
S DropBlocks(const S& t, const S& d) {
  if (d.empty()) return t;
  const bool single = d.size() == 1 || d[0] == d[1];
  bool inside = false;
  S out;
  for (const char c : t) {
    if (single && c == d[0]) {
      inside = !inside;
    } else if (!single && c == d[0]) {
      inside = true;
    } else if (!single && c == d[1] && inside) {
      inside = false;
    } else if (!inside) {
      out += c;
    }
  }
  return out;
}

// Placeholders take data bytes in order, then blanks once these run out, and surplus data is
// ignored: "##-##" with "123" gives "12-3 ".
S Mask(const S& mask, const S& mask_char, const S& data) {
  if (data.empty()) return mask;
  const char placeholder = mask_char.empty() ? '#' : mask_char[0];
  std::size_t used = 0;
  S out;
  for (const char c : mask) out += c != placeholder ? c : used < data.size() ? data[used++] : ' ';
  return out;
}

// Each separator in t is replaced by the next piece of blocks; once the last piece is used,
// further separators vanish. "a~b~c~d" with "1~2" gives "a1b2cd".
S Blocks(const S& t, const S& blocks, char separator) {
  if (blocks.empty()) return t;
  std::size_t at = 0;
  bool remain = true;
  S out;
  for (const char c : t) {
    if (c != separator) {
      out += c;
    } else if (remain) {
      const std::size_t end = blocks.find(separator, at);
      remain = end != S::npos;
      out += blocks.substr(at, remain ? end - at : S::npos);
      // After the last piece end is npos and this wraps to 0, but remain is then false and at is
      // not read again.
      at = end + 1;
    }
  }
  return out.size() > 65535 ? S() : out;
}

// The pairs apply in order to the same byte, so one change can feed the next: from "ab" to "bc"
// turns "a" into "b" and then "c". Surplus bytes of the longer list are ignored. The stop byte is
// compared before the change, and stop, when given, must not be empty.
S Change(S t, const S& from, const S& to, const S* stop) {
  for (char& c : t) {
    if (stop != nullptr && c == (*stop)[0]) break;
    for (std::size_t k = 0; k < std::min(from.size(), to.size()); ++k) {
      if (c == from[k]) c = to[k];
    }
  }
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t flags = *data++;
  --size;
  const std::int16_t n1 = Integer(data, size);
  const std::int16_t n2 = Integer(data, size);
  const std::string a = Piece(data, size);
  const std::string b = Piece(data, size);
  const std::string c = Piece(data, size);
  const std::string d = Piece(data, size);

  // Taken before the first string is created, so the count at the end must match it exactly.
  const std::int64_t live = HostStringLiveCount();
  // Now and then a small scratch budget walks the failure paths.
  if ((flags & 0x80) != 0) OrbSetScratchBudget((flags & 0x7F) * 16);
  {
    // These live in an inner block so that they are destroyed before the live count is compared.
    Str ta(a), tb(b), tc(c), td(d);
    const bool budget = (flags & 0x80) != 0;
    // The answer the walk gives, or (under a small budget) the empty string.
    auto expect = [budget](const S& got, const S& want) {
      // A small budget excuses an empty answer but not a partial or wrong one.
      Check(got == want || (budget && got.empty()));
    };
    // The walks take the Integers as unsigned: -1 becomes 65535, a far position rather than a
    // negative one.
    const U u1 = static_cast<U>(n1);
    const U u2 = static_cast<U>(n2);
    expect(Take(CREVERSE(ta.var())), S(a.rbegin(), a.rend()));
    const bool palindrome = !a.empty() && a == S(a.rbegin(), a.rend());
    Check(CISPALINDROME(ta.var()) == (palindrome ? -1 : 0));
    expect(Take(CONECHARFROMLEFT(ta.var(), n1)), OneLeft(a, u1));
    expect(Take(CONECHARFROMRIGHT(ta.var(), n1)), OneRight(a, u1));
    expect(Take(CBLOCKCHARFROMLEFT(ta.var(), n1)), CutLast(a, u1));
    expect(Take(CBLOCKCHARFROMRIGHT(ta.var(), n1)), CutFirst(a, u1));
    expect(Take(CSCROLLL(ta.var())), ScrollLeft(a));
    expect(Take(CSCROLLR(ta.var())), ScrollRight(a));
    expect(Take(CGETBLOCK(ta.var(), n1, n2)), Block(a, u1, u2));
    expect(Take(CCREATEANDFILL(n1, tb.var())), Repeat(b, u1));
    expect(Take(CRESIZESTRING(ta.var(), n1)), Resize(a, u1, '\0'));
    expect(Take(CRESIZESTRINGANDFILL(ta.var(), n1, tb.var())),
           Resize(a, u1, b.empty() ? '\0' : b[0]));
    expect(Take(CREMOVEONECHAR(ta.var(), n1)), RemoveOne(a, u1));
    expect(Take(CREMOVEBLOCKCHAR(ta.var(), n1, n2)), RemoveBlock(a, u1, u2));
    expect(Take(CINSERTCHARS(ta.var(), n1, tb.var())), Insert(a, u1, b));
    // The order of the mixed bytes is not predicted; sorting both sides checks that none was lost,
    // added or altered.
    std::string mixed = Take(CMIXCHARS(ta.var()));
    if (!budget || !mixed.empty()) {
      std::string sorted = a;
      std::sort(sorted.begin(), sorted.end());
      std::sort(mixed.begin(), mixed.end());
      Check(mixed == sorted);
    }

    Check(CCHECKCHARS(ta.var(), tb.var()) == CheckAll(a, b));
    expect(Take(CFILTERCHARS(ta.var(), tb.var())), Filter(a, b, false));
    expect(Take(CFILTERNOTCHARS(ta.var(), tb.var())), Filter(a, b, true));
    expect(Take(CFILTERFIRSTCHARS(ta.var(), tb.var())), DropPrefix(a, b));
    expect(Take(CFILTERBLOCKS(ta.var(), tb.var())), DropBlocks(a, b));
    expect(Take(CINSERTBYMASK(ta.var(), tb.var(), tc.var())), Mask(a, b, c));
    expect(Take(CINSERTBLOCKS(ta.var(), tb.var())), Blocks(a, b, '~'));
    expect(Take(CINSERTBLOCKSBY(ta.var(), tb.var(), tc.var())),
           Blocks(a, b, c.empty() ? '~' : c[0]));

    // In place: the lengths never change; the translations equal the walks over the pairs.
    Check(CFILL(td.var(), tb.var()) == ((d.empty() || b.empty()) ? 0 : -1));
    // td now holds the fill, while d still has the original bytes; their lengths stay equal, so
    // d.empty() remains valid below.
    Check(td.bytes() == (d.empty() || b.empty() ? d : Repeat(b, d.size())));
    const bool changes = !a.empty() && !b.empty() && !c.empty();
    Check(CCHANGECHARS(ta.var(), tb.var(), tc.var()) == (changes ? -1 : 0));
    const S changed = changes ? Change(a, b, c, nullptr) : a;
    Check(ta.bytes() == changed);
    const bool until = changes && !d.empty();
    // Runs on the text the previous call changed, with the two lists swapped.
    Check(CCHANGECHARSUNTIL(ta.var(), tc.var(), tb.var(), td.var()) == (until ? -1 : 0));
    // Read back from td because the fill replaced its bytes; d would give the wrong stop byte.
    const S stop = td.bytes();
    Check(ta.bytes() == (until ? Change(changed, c, b, &stop) : changed));
  }
  // Lifts the small budget before the next input, whose flags may not ask for one.
  OrbSetScratchBudget(-1);
  Check(HostStringLiveCount() == live);
  Check(OrbScratchBlocksInUse() == 0);
  return 0;
}
