// Runs every position and character-set routine on arbitrary bytes and Integers, and checks what
// must hold whatever the input: no crash, no leaked string or scratch block, in-place routines
// keep the length, and results agree with plain restatements where one is short.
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

std::int16_t Integer(const std::uint8_t*& data, std::size_t& size) {
  std::uint16_t v = 0;
  for (int i = 0; i < 2 && size > 0; ++i, ++data, --size)
    v = static_cast<std::uint16_t>(v << 8 | *data);
  return static_cast<std::int16_t>(v);
}

class Str {
 public:
  explicit Str(const std::string& s)
      : s_(HostStringCreate(s.data(),
                            static_cast<std::uint16_t>(std::min<std::size_t>(s.size(), 65535)))) {}
  ~Str() { HostStringDestroy(s_); }
  Str(const Str&) = delete;
  Str& operator=(const Str&) = delete;
  HostString* var() { return &s_; }
  std::string bytes() const {
    std::uint16_t n = 0;
    const char* p = HostStringDeref(s_, &n);
    return std::string(p, n);
  }

 private:
  HostString s_;
};

std::string Take(HostString s) {
  std::uint16_t n = 0;
  const char* p = HostStringDeref(s, &n);
  std::string out(p, n);
  HostStringDestroy(s);
  return out;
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

  const std::int64_t live = HostStringLiveCount();
  // Now and then a small scratch budget walks the failure paths.
  if ((flags & 0x80) != 0) OrbSetScratchBudget((flags & 0x7F) * 16);
  {
    Str ta(a), tb(b), tc(c), td(d);
    const std::string reversed = Take(CREVERSE(ta.var()));
    if ((flags & 0x80) == 0) Check(reversed == std::string(a.rbegin(), a.rend()));
    const bool palindrome = !a.empty() && a == std::string(a.rbegin(), a.rend());
    Check(CISPALINDROME(ta.var()) == (palindrome ? -1 : 0));
    Check(Take(CONECHARFROMLEFT(ta.var(), n1)).size() <= 1);
    Check(Take(CONECHARFROMRIGHT(ta.var(), n1)).size() <= 1);
    Check(Take(CBLOCKCHARFROMLEFT(ta.var(), n1)).size() < std::max<std::size_t>(a.size(), 1));
    Check(Take(CBLOCKCHARFROMRIGHT(ta.var(), n1)).size() < std::max<std::size_t>(a.size(), 1));
    Check(Take(CSCROLLL(ta.var())).size() <= a.size());
    Check(Take(CSCROLLR(ta.var())).size() <= a.size());
    Check(Take(CGETBLOCK(ta.var(), n1, n2)).size() <= a.size());
    Check(Take(CCREATEANDFILL(n1, tb.var())).size() <= static_cast<std::uint16_t>(n1));
    Check(Take(CRESIZESTRING(ta.var(), n1)).size() <= static_cast<std::uint16_t>(n1));
    Check(Take(CRESIZESTRINGANDFILL(ta.var(), n1, tb.var())).size() <=
          static_cast<std::uint16_t>(n1));
    Check(Take(CREMOVEONECHAR(ta.var(), n1)).size() <= a.size());
    Check(Take(CREMOVEBLOCKCHAR(ta.var(), n1, n2)).size() <= a.size());
    Check(Take(CINSERTCHARS(ta.var(), n1, tb.var())).size() <= a.size() + b.size());
    std::string mixed = Take(CMIXCHARS(ta.var()));
    if ((flags & 0x80) == 0) {
      std::string sorted = a;
      std::sort(sorted.begin(), sorted.end());
      std::sort(mixed.begin(), mixed.end());
      Check(mixed == sorted);
    }

    Check(CCHECKCHARS(ta.var(), tb.var()) == 0 || !b.empty());
    Check(Take(CFILTERCHARS(ta.var(), tb.var())).size() <= a.size());
    Check(Take(CFILTERNOTCHARS(ta.var(), tb.var())).size() <= a.size());
    Check(Take(CFILTERFIRSTCHARS(ta.var(), tb.var())).size() <= a.size());
    Check(Take(CFILTERBLOCKS(ta.var(), tb.var())).size() <= a.size());
    const std::string masked = Take(CINSERTBYMASK(ta.var(), tb.var(), tc.var()));
    Check(masked.empty() || masked.size() == a.size());
    Check(Take(CINSERTBLOCKS(ta.var(), tb.var())).size() <= a.size() + b.size());
    Check(Take(CINSERTBLOCKSBY(ta.var(), tb.var(), tc.var())).size() <= a.size() + b.size());

    // In place: the lengths never change; the translation equals the walk over the pairs.
    Check(CFILL(td.var(), tb.var()) == ((d.empty() || b.empty()) ? 0 : -1));
    Check(td.bytes().size() == d.size());
    const std::string before = ta.bytes();
    const std::int16_t changed = CCHANGECHARS(ta.var(), tb.var(), tc.var());
    std::string expected = before;
    if (changed != 0) {
      for (char& ch : expected) {
        for (std::size_t k = 0; k < std::min(b.size(), c.size()); ++k) {
          if (ch == b[k]) ch = c[k];
        }
      }
    }
    Check(ta.bytes() == expected);
    Check(CCHANGECHARSUNTIL(ta.var(), tc.var(), tb.var(), td.var()) == 0 || !d.empty());
    Check(ta.bytes().size() == a.size());
  }
  OrbSetScratchBudget(-1);
  Check(HostStringLiveCount() == live);
  Check(OrbScratchBlocksInUse() == 0);
  return 0;
}
