// Position and character-set routines beside their peers: the translation with many pairs beside
// one pair, the table-driven transforms beside a plain per-byte search of the list, and short
// calls beside the bare making of a host string of the same size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "orbeline/host.h"
#include "orbeline/orbeline.h"

namespace {

// Each routine and its peer run on the same generated text, so their rates can be compared
// directly. Str holds the host strings for a whole benchmark and releases them at its end, while
// strings returned by the routines are destroyed inside the timed loop. Peers of routines that
// return a string also create and destroy a host string in each pass, which keeps that cost on
// both sides. Sizes stay at or below 61,440 bytes because host string lengths are passed in 16
// bits.
constexpr std::size_t kLarge = 60 * 1024;

std::string Text(std::size_t n) {
  std::string s(n, '\0');
  std::uint32_t state = 1;
  for (char& c : s) {
    // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same everywhere
    // and a shorter text is a prefix of a longer one.
    state = state * 214013u + 2531011u;
    // The upper 16 bits are reduced to the printable range 32 to 126. The first state is
    // 2,745,024, whose upper half is 41, giving 73, the letter I. Control bytes therefore never
    // occur, which the searches for a missing byte rely on.
    c = static_cast<char>(32 + (state >> 16) % 95);
  }
  return s;
}

// Owns one host string for the length of a scope. Copying is deleted because two owners would
// destroy the same string twice.
class Str {
 public:
  explicit Str(const std::string& s)
      : s_(HostStringCreate(s.data(), static_cast<std::uint16_t>(s.size()))) {}
  ~Str() { HostStringDestroy(s_); }
  Str(const Str&) = delete;
  Str& operator=(const Str&) = delete;
  // Hands out the address of the owned handle, as the routines take it; the pointer is valid only
  // while this object lives.
  HostString* var() { return &s_; }

 private:
  HostString s_;
};

// Gives count consecutive characters starting at base. With 64, the bases ' ' and '!' yield 32 to
// 95 and 33 to 96, so each character is paired with its successor.
std::string Pairs(std::size_t count, char base) {
  std::string s;
  for (std::size_t i = 0; i < count; ++i) s += static_cast<char>(base + static_cast<char>(i));
  return s;
}

// ---- Translation: the cost of a table does not grow with the pairs ----

void BM_ChangeChars(benchmark::State& state) {
  const auto pairs = static_cast<std::size_t>(state.range(0));
  Str text(Text(kLarge));
  Str from(Pairs(pairs, ' '));
  Str to(Pairs(pairs, '!'));
  for (auto _ : state) benchmark::DoNotOptimize(CCHANGECHARS(text.var(), from.var(), to.var()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kLarge));
}
BENCHMARK(BM_ChangeChars)->Arg(1)->Arg(64);

// Peer: the translation as the pairs are described, each byte tested against every pair.
void BM_ChangeCharsPerPairPeer(benchmark::State& state) {
  const auto pairs = static_cast<std::size_t>(state.range(0));
  std::string text = Text(kLarge);
  const std::string from = Pairs(pairs, ' ');
  const std::string to = Pairs(pairs, '!');
  for (auto _ : state) {
    for (char& c : text) {
      for (std::size_t k = 0; k < pairs; ++k) {
        // There is no break after a match, so every byte costs one comparison per pair, and a
        // later pair may change it again: with 64 pairs a space becomes '!' at the first pair and
        // '"' at the second.
        if (c == from[k]) c = to[k];
      }
    }
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kLarge));
}
BENCHMARK(BM_ChangeCharsPerPairPeer)->Arg(1)->Arg(64);

// ---- Filters: a membership table beside a search of the list for every byte ----

void BM_FilterChars(benchmark::State& state) {
  Str text(Text(kLarge));
  Str list(Pairs(static_cast<std::size_t>(state.range(0)), 'A'));
  for (auto _ : state) HostStringDestroy(CFILTERCHARS(text.var(), list.var()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kLarge));
}
BENCHMARK(BM_FilterChars)->Arg(1)->Arg(26);

void BM_FilterCharsListSearchPeer(benchmark::State& state) {
  const std::string text = Text(kLarge);
  const std::string list = Pairs(static_cast<std::size_t>(state.range(0)), 'A');
  // Filtering can only shorten the text, so a buffer of the full size always suffices and the
  // length kept still fits in 16 bits.
  std::string out(kLarge, '\0');
  for (auto _ : state) {
    auto end = std::remove_copy_if(text.begin(), text.end(), out.begin(), [&](char c) {
      return std::memchr(list.data(), c, list.size()) != nullptr;
    });
    HostStringDestroy(HostStringCreate(out.data(), static_cast<std::uint16_t>(end - out.begin())));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kLarge));
}
BENCHMARK(BM_FilterCharsListSearchPeer)->Arg(1)->Arg(26);

void BM_FilterNotChars(benchmark::State& state) {
  Str text(Text(kLarge));
  Str list(Pairs(26, 'A'));
  for (auto _ : state) HostStringDestroy(CFILTERNOTCHARS(text.var(), list.var()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kLarge));
}
BENCHMARK(BM_FilterNotChars);

// ---- Reverse beside the standard reverse copy ----

void BM_Reverse(benchmark::State& state) {
  Str text(Text(kLarge));
  for (auto _ : state) HostStringDestroy(CREVERSE(text.var()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kLarge));
}
BENCHMARK(BM_Reverse);

void BM_ReverseStdPeer(benchmark::State& state) {
  const std::string text = Text(kLarge);
  std::string out(kLarge, '\0');
  for (auto _ : state) {
    std::reverse_copy(text.begin(), text.end(), out.begin());
    HostStringDestroy(HostStringCreate(out.data(), static_cast<std::uint16_t>(kLarge)));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kLarge));
}
BENCHMARK(BM_ReverseStdPeer);

// ---- Searching routines over a large text ----

void BM_CheckCharsMissing(benchmark::State& state) {
  Str text(Text(kLarge));
  // Byte 1 lies below the range of Text, so no early hit can end the search.
  Str list(std::string(1, '\x01'));
  for (auto _ : state) benchmark::DoNotOptimize(CCHECKCHARS(text.var(), list.var()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kLarge));
}
BENCHMARK(BM_CheckCharsMissing);

void BM_MemchrPeer(benchmark::State& state) {
  const std::string text = Text(kLarge);
  for (auto _ : state) benchmark::DoNotOptimize(std::memchr(text.data(), '\x01', text.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kLarge));
}
BENCHMARK(BM_MemchrPeer);

void BM_InsertBlocks(benchmark::State& state) {
  std::string pattern = Text(kLarge / 2);
  // A mark every 64 bytes of 30,720 gives 480, and every 32 bytes of 15,360 below also gives 480,
  // so the planted marks match in number. Text can produce '~' by itself, so both strings may hold
  // more.
  for (std::size_t i = 0; i < pattern.size(); i += 64) pattern[i] = '~';
  std::string blocks = Text(kLarge / 4);
  for (std::size_t i = 0; i < blocks.size(); i += 32) blocks[i] = '~';
  Str t(pattern);
  Str b(blocks);
  for (auto _ : state) HostStringDestroy(CINSERTBLOCKS(t.var(), b.var()));
  // Both inputs count towards the rate: 30,720 + 15,360 = 46,080 bytes, three quarters of kLarge.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * (kLarge * 3 / 4)));
}
BENCHMARK(BM_InsertBlocks);

// ---- Short texts: the whole call beside making a host string of the same bytes ----

void BM_ShortCreateStringPeer(benchmark::State& state) {
  const std::string text = "short text!!";
  for (auto _ : state) {
    HostStringDestroy(HostStringCreate(text.data(), static_cast<std::uint16_t>(text.size())));
  }
}
BENCHMARK(BM_ShortCreateStringPeer);

// The routine is a template argument, so one body serves any routine that takes a single host
// string and returns a new one; those with further arguments need their own benchmark.
template <HostString (*Routine)(HostString*)>
void BM_ShortText(benchmark::State& state) {
  Str text("short text!!");
  for (auto _ : state) HostStringDestroy(Routine(text.var()));
}
BENCHMARK_TEMPLATE(BM_ShortText, CREVERSE);
BENCHMARK_TEMPLATE(BM_ShortText, CSCROLLL);
BENCHMARK_TEMPLATE(BM_ShortText, CMIXCHARS);

void BM_ShortGetBlock(benchmark::State& state) {
  Str text("short text!!");
  for (auto _ : state) HostStringDestroy(CGETBLOCK(text.var(), 2, 4));
}
BENCHMARK(BM_ShortGetBlock);

void BM_ShortInsertChars(benchmark::State& state) {
  Str text("short text!!");
  Str insert("XY");
  for (auto _ : state) HostStringDestroy(CINSERTCHARS(text.var(), 5, insert.var()));
}
BENCHMARK(BM_ShortInsertChars);

void BM_ShortChangeChars(benchmark::State& state) {
  Str text("short text!!");
  // The pairs swap s and t, so the text has bytes to translate whichever of the two forms it is
  // in.
  Str from("st");
  Str to("ts");
  for (auto _ : state) benchmark::DoNotOptimize(CCHANGECHARS(text.var(), from.var(), to.var()));
}
BENCHMARK(BM_ShortChangeChars);

void BM_ShortFilterChars(benchmark::State& state) {
  Str text("short text!!");
  Str list("t!");
  for (auto _ : state) HostStringDestroy(CFILTERCHARS(text.var(), list.var()));
}
BENCHMARK(BM_ShortFilterChars);

void BM_ShortInsertByMask(benchmark::State& state) {
  // The mask has six '#' places and the data six digits, one for each.
  Str mask("(###) ###");
  Str mask_char("#");
  Str data("123456");
  for (auto _ : state) HostStringDestroy(CINSERTBYMASK(mask.var(), mask_char.var(), data.var()));
}
BENCHMARK(BM_ShortInsertByMask);

void BM_ShortCheckChars(benchmark::State& state) {
  Str text("short text!!");
  // The second byte of the text, h, is already in the list, so a match lies near the front, unlike
  // in the large search for a missing byte.
  Str list("hot");
  for (auto _ : state) benchmark::DoNotOptimize(CCHECKCHARS(text.var(), list.var()));
}
BENCHMARK(BM_ShortCheckChars);

}  // namespace
