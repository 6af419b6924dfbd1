// Character class tests, proper names and tab conversion, each beside a peer in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "orbeline/host.h"
#include "orbeline/orbeline.h"

namespace {

// 61,440 bytes stays under 65,535, the most that the 16-bit length given to HostStringCreate can
// carry; at 64 * 1024 the cast would wrap to 0.
constexpr std::size_t kTextSize = 60 * 1024;

// Holds one host string for the length of a benchmark and releases it on scope exit. Copying is
// deleted because two holders of one handle would destroy it twice.
class Owned {
 public:
  explicit Owned(const std::string& bytes)
      : s_(HostStringCreate(bytes.data(), static_cast<std::uint16_t>(bytes.size()))) {}
  ~Owned() { HostStringDestroy(s_); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  HostString* address() { return &s_; }

 private:
  HostString s_;
};

// ---- Class tests over a text of one class ----

void BM_CISDIGIT(benchmark::State& state) {
  // Every byte belongs to the class, so no byte gives the test a reason to stop early.
  Owned text(std::string(kTextSize, '7'));
  for (auto _ : state) benchmark::DoNotOptimize(CISDIGIT(text.address()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTextSize));
}
BENCHMARK(BM_CISDIGIT);

void BM_CISCSYM(benchmark::State& state) {
  std::string bytes(kTextSize, 'a');
  // Puts underscores at 0, 7, 14 and so on, so the text mixes letters with the one accepted symbol
  // that is neither letter nor digit.
  for (std::size_t i = 0; i < bytes.size(); i += 7) bytes[i] = '_';
  Owned text(bytes);
  for (auto _ : state) benchmark::DoNotOptimize(CISCSYM(text.address()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTextSize));
}
BENCHMARK(BM_CISCSYM);

void BM_CISASCII(benchmark::State& state) {
  Owned text(std::string(kTextSize, 'q'));
  for (auto _ : state) benchmark::DoNotOptimize(CISASCII(text.address()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTextSize));
}
BENCHMARK(BM_CISASCII);

// Peer: the standard library's classification over the same bytes.
void BM_PeerAllOfIsdigit(benchmark::State& state) {
  const std::string bytes(kTextSize, '7');
  for (auto _ : state) {
    // Passing the address through the barrier in each pass keeps the compiler from computing the
    // answer once for a text that never changes.
    benchmark::DoNotOptimize(bytes.data());
    const bool all = std::all_of(bytes.begin(), bytes.end(), [](char c) {
      // The cast matters where char is signed: isdigit is undefined for negative values other than
      // EOF.
      return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
    benchmark::DoNotOptimize(all);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTextSize));
}
BENCHMARK(BM_PeerAllOfIsdigit);

// ---- Proper names ----

std::vector<std::string> FiftyEntries() {
  std::vector<std::string> entries = {"van", "von",   "de", "la", "le",  "du",  "der", "den",
                                      "del", "della", "di", "da", "dos", "das", "ten", "ter",
                                      "mc",  "mac",   "o",  "st", "y",   "e",   "af",  "zu"};
  // The fixed seed gives the same list in every run. The 24 entries above are topped up with 26
  // random ones, which are not checked for duplicates.
  std::mt19937 rng(7);
  while (entries.size() < 50) {
    std::string e;
    // Lengths run from 3 to 7, as rng() % 5 gives 0 to 4.
    const int n = 3 + static_cast<int>(rng() % 5);
    for (int i = 0; i < n; ++i) e += static_cast<char>('a' + rng() % 26);
    entries.push_back(e);
  }
  return entries;
}

// Ends each entry with a slash, the last one too: "van" and "von" give "van/von/".
std::string ListOf(const std::vector<std::string>& entries) {
  std::string list;
  for (const std::string& e : entries) list += e + "/";
  return list;
}

// Name-like words, a fifth of them list entries, in mixed case.
std::string NamesText(std::size_t size, const std::vector<std::string>& entries) {
  // Seeded apart from the list, so equal size and entries always give the same text.
  std::mt19937 rng(11);
  std::string text;
  while (text.size() < size) {
    std::string word;
    if (rng() % 5 == 0) {
      word = entries[rng() % entries.size()];
    } else {
      const int n = 2 + static_cast<int>(rng() % 9);
      for (int i = 0; i < n; ++i) word += static_cast<char>('a' + rng() % 26);
    }
    if (rng() % 3 == 0) {
      for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // The hyphen ends the word and a blank still follows it.
    if (rng() % 10 == 0) word += "-";
    text += word;
    text += ' ';
  }
  // The loop can overshoot by part of a word; the cut makes the length exact.
  text.resize(size);
  return text;
}

// Arguments: text size, entries of the list used (of the fifty).
void BM_CPROPERNAME2(benchmark::State& state) {
  const auto entries = FiftyEntries();
  const std::size_t size = static_cast<std::size_t>(state.range(0));
  // Takes the first range(1) entries, which must not exceed fifty or the iterator passes the end.
  // With 10, the list stops at "della".
  const std::string list = ListOf(std::vector<std::string>(
      entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(state.range(1))));
  // Words are drawn from all fifty entries even when the list is shorter, so rows of equal size
  // read the same text and differ only in the list.
  Owned text(NamesText(size, entries));
  // Releasing the result is part of the timed work; without it each pass would leak a string.
  for (auto _ : state) HostStringDestroy(CPROPERNAME2(text.address(), list.c_str(), 15));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
// The first three rows vary the text size with the full list, the last three vary the list at the
// largest size; the middle row serves both.
BENCHMARK(BM_CPROPERNAME2)
    ->Args({15 * 1024, 50})
    ->Args({30 * 1024, 50})
    ->Args({kTextSize, 50})
    ->Args({kTextSize, 25})
    ->Args({kTextSize, 10});

void BM_CPROPERNAME2_NoList(benchmark::State& state) {
  const auto entries = FiftyEntries();
  Owned text(NamesText(kTextSize, entries));
  for (auto _ : state) HostStringDestroy(CPROPERNAME2(text.address(), "", 3));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTextSize));
}
BENCHMARK(BM_CPROPERNAME2_NoList);

void BM_CPROPERNAME(benchmark::State& state) {
  const auto entries = FiftyEntries();
  Owned text(NamesText(kTextSize, entries));
  for (auto _ : state) HostStringDestroy(CPROPERNAME(text.address()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTextSize));
}
BENCHMARK(BM_CPROPERNAME);

// ---- Tabs ----

void BM_CCOMPRESSTAB(benchmark::State& state) {
  std::string bytes;
  while (bytes.size() < kTextSize) bytes += "word        indent    x ";
  bytes.resize(kTextSize);
  Owned text(bytes);
  for (auto _ : state) HostStringDestroy(CCOMPRESSTAB(text.address(), 4));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTextSize));
}
BENCHMARK(BM_CCOMPRESSTAB);

void BM_CEXPANDTAB(benchmark::State& state) {
  // Starts from half the size because expansion lengthens the text. If a tab becomes at most four
  // blanks, each 15-byte piece grows to at most 24, so 30,720 bytes reach at most 49,152.
  std::string bytes;
  while (bytes.size() < kTextSize / 2) bytes += "word\t\tindent\tx ";
  Owned text(bytes);
  for (auto _ : state) HostStringDestroy(CEXPANDTAB(text.address(), 4));
  // Counts the bytes read, not the longer result, so the rate is per input byte.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_CEXPANDTAB);

// Peer of both: copying the same bytes into a new host string.
void BM_PeerStringCopy(benchmark::State& state) {
  const std::string bytes(kTextSize, 'x');
  for (auto _ : state) {
    HostStringDestroy(HostStringCreate(bytes.data(), static_cast<std::uint16_t>(bytes.size())));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTextSize));
}
BENCHMARK(BM_PeerStringCopy);

}  // namespace
