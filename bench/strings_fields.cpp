// Field and token routines beside the plain scans they are built on: taking the last field of a
// 60 KB text and counting its separators against memchr over the same bytes, token tests against
// memmem for the same tokens, and calls on short texts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "orbeline/host.h"
#include "orbeline/orbeline.h"
#include "strings/fields.h"
#include "strings/tokens.h"

namespace {

namespace strings = orbeline::strings;

// Two fixed texts, each built on first use and then only read, feed the long benchmarks, while
// literals feed the short ones that show the fixed cost of a call. What is sought lies at the far
// end or is missing, so a scan cannot finish early. Where host strings are used, inputs are made
// before the timed loop and destroyed after it, but a returned string is destroyed inside it, so
// its release is part of the measured time.
constexpr std::size_t kTextSize = 60 * 1024;

// The view borrows the bytes of s and does not copy them, so s must outlive it; the static text
// does.
strings::Bytes View(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// "field00001|field00002|..." cut to 60 KB: a separator every 11 bytes.
const std::string& FieldText() {
  static const std::string text = [] {
    std::string t;
    char buf[24];
    for (int i = 1; t.size() < kTextSize; ++i) {
      std::snprintf(buf, sizeof buf, "field%05d|", i);
      t += buf;
    }
    // The loop stops after 5,586 pieces of 11 bytes, 61,446 in all; the cut to 61,440 leaves 5,585
    // separators and a last field of just "field".
    t.resize(kTextSize);
    return t;
  }();
  return text;
}

// Fields count from 1, so the last number is the separators plus one: 5,585 + 1 = 5,586. The cast
// needs the text to hold at most 32,766 separators.
int16_t LastField() {
  static const auto last =
      static_cast<int16_t>(std::count(FieldText().begin(), FieldText().end(), '|') + 1);
  return last;
}

// Words of random lower-case letters; the wanted tokens are appended at the very end, so every
// search runs over (nearly) the whole text.
const std::string& WordText() {
  static const std::string text = [] {
    // A fixed seed, with plain remainders in place of a library distribution, gives the same text
    // on every run and with every standard library.
    std::mt19937 random(42);
    std::string t;
    // The last word adds at most 10 bytes, reaching 61,385, and the tail adds 23, so the text
    // stays within kTextSize without a cut that could damage the wanted tokens.
    while (t.size() < kTextSize - 64) {
      const std::size_t len = 2 + random() % 8;
      for (std::size_t i = 0; i < len; ++i) t += static_cast<char>('a' + random() % 26);
      t += ' ';
    }
    t += "orbital quantum zephyrs";
    return t;
  }();
  return text;
}

const std::vector<std::string> kPresent = {"orbital", "quantum", "zephyrs"};
// Near misses of the tail: "orbitals" and "quantums" fail there only at their final s, where the
// text has a space, and "zephyrz" only at its last letter.
const std::vector<std::string> kAbsent = {"orbitals", "quantums", "zephyrz"};

std::string Join(const std::vector<std::string>& tokens) {
  std::string list;
  for (const std::string& t : tokens) {
    // The separator depends on the list so far, not on the position, so an empty token at the
    // front would leave no mark.
    if (!list.empty()) list += '|';
    list += t;
  }
  return list;
}

// The length is passed in 16 bits, so s must not exceed 65,535 bytes; 61,440 fits. The caller owns
// the result and must destroy it.
HostString Make(const std::string& s) {
  return HostStringCreate(s.data(), static_cast<std::uint16_t>(s.size()));
}

// ---- Scans of 60 KB ----

void BM_Memchr60K(benchmark::State& state) {
  const std::string& text = FieldText();
  for (auto _ : state) {
    // The text has only letters, digits and bars, so byte 1 is never found and all 61,440 bytes
    // are read.
    const void* p = std::memchr(text.data(), '\x01', text.size());
    benchmark::DoNotOptimize(p);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Memchr60K);

void BM_FieldFromLeftLast60K(benchmark::State& state) {
  const std::string& text = FieldText();
  const int16_t last = LastField();
  for (auto _ : state) {
    auto field = strings::FieldFromLeft(View(text), '|', last);
    benchmark::DoNotOptimize(field);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_FieldFromLeftLast60K);

void BM_CGETINLast60K(benchmark::State& state) {
  HostString text = Make(FieldText());
  HostString sep = Make("|");
  const int16_t last = LastField();
  for (auto _ : state) {
    HostString r = CGETIN(&text, &sep, last);
    benchmark::DoNotOptimize(r);
    HostStringDestroy(r);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FieldText().size()));
  HostStringDestroy(text);
  HostStringDestroy(sep);
}
BENCHMARK(BM_CGETINLast60K);

void BM_CGETINRFirst60K(benchmark::State& state) {
  HostString text = Make(FieldText());
  HostString sep = Make("|");
  const int16_t last = LastField();
  for (auto _ : state) {
    // The same number, 5,586, counted from the right end names the first field, so this call has
    // the whole text to cross as well.
    HostString r = CGETINR(&text, &sep, last);
    benchmark::DoNotOptimize(r);
    HostStringDestroy(r);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FieldText().size()));
  HostStringDestroy(text);
  HostStringDestroy(sep);
}
BENCHMARK(BM_CGETINRFirst60K);

void BM_CCOUNT60K(benchmark::State& state) {
  HostString text = Make(FieldText());
  HostString sep = Make("|");
  for (auto _ : state) benchmark::DoNotOptimize(CCOUNT(&text, &sep));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FieldText().size()));
  HostStringDestroy(text);
  HostStringDestroy(sep);
}
BENCHMARK(BM_CCOUNT60K);

// ---- Token tests over 60 KB ----

void BM_MemmemEach(benchmark::State& state, const std::vector<std::string>* tokens) {
  const std::string& text = WordText();
  for (auto _ : state) {
    int found = 0;
    for (const std::string& t : *tokens) {
      // Each token starts a new search from the front, so three tokens cost about three passes
      // over the text.
      found += memmem(text.data(), text.size(), t.data(), t.size()) != nullptr;
    }
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK_CAPTURE(BM_MemmemEach, absent, &kAbsent);
BENCHMARK_CAPTURE(BM_MemmemEach, present, &kPresent);

void BM_CORTOKENAbsent(benchmark::State& state) {
  // With no token present, an any-of test cannot settle on an early hit and has to rule out all
  // three.
  const std::string list = Join(kAbsent);
  for (auto _ : state) benchmark::DoNotOptimize(CORTOKEN(WordText().c_str(), list.c_str()));
}
BENCHMARK(BM_CORTOKENAbsent);

void BM_CANDTOKENPresent(benchmark::State& state) {
  // With every token present, an all-of test cannot give up at a missing one.
  const std::string list = Join(kPresent);
  for (auto _ : state) benchmark::DoNotOptimize(CANDTOKEN(WordText().c_str(), list.c_str()));
}
BENCHMARK(BM_CANDTOKENPresent);

// ---- Calls on texts under 16 bytes ----

void BM_ShortCGET(benchmark::State& state) {
  HostString text = Make("ab|cd|ef|gh");
  for (auto _ : state) {
    HostString r = CGET(&text, 3);
    benchmark::DoNotOptimize(r);
    HostStringDestroy(r);
  }
  HostStringDestroy(text);
}
BENCHMARK(BM_ShortCGET);

void BM_ShortCGETINR(benchmark::State& state) {
  HostString text = Make("ab|cd|ef|gh");
  HostString sep = Make("|");
  for (auto _ : state) {
    HostString r = CGETINR(&text, &sep, 2);
    benchmark::DoNotOptimize(r);
    HostStringDestroy(r);
  }
  HostStringDestroy(text);
  HostStringDestroy(sep);
}
BENCHMARK(BM_ShortCGETINR);

void BM_ShortCTOKENIN(benchmark::State& state) {
  HostString text = Make("ab,cd;ef gh");
  HostString set = Make(",; ");
  for (auto _ : state) {
    HostString r = CTOKENIN(&text, &set, 3);
    benchmark::DoNotOptimize(r);
    HostStringDestroy(r);
  }
  HostStringDestroy(text);
  HostStringDestroy(set);
}
BENCHMARK(BM_ShortCTOKENIN);

void BM_ShortCGETINPART(benchmark::State& state) {
  HostString text = Make("key=value");
  HostString sep = Make("=");
  for (auto _ : state) {
    HostString r = CGETINPART(&text, &sep, -1);
    benchmark::DoNotOptimize(r);
    HostStringDestroy(r);
  }
  HostStringDestroy(text);
  HostStringDestroy(sep);
}
BENCHMARK(BM_ShortCGETINPART);

void BM_ShortCCOUNT(benchmark::State& state) {
  HostString text = Make("ab|cd|ef|gh");
  HostString sep = Make("|");
  for (auto _ : state) benchmark::DoNotOptimize(CCOUNT(&text, &sep));
  HostStringDestroy(text);
  HostStringDestroy(sep);
}
BENCHMARK(BM_ShortCCOUNT);

void BM_ShortCORTOKEN(benchmark::State& state) {
  // "xyz" is missing, so the answer hangs on the second token, which is found inside "world" and
  // not as a whole word.
  for (auto _ : state) benchmark::DoNotOptimize(CORTOKEN("hello world", "xyz|wor"));
}
BENCHMARK(BM_ShortCORTOKEN);

void BM_ShortCANDTOKENIN(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(CANDTOKENIN("hello world", "hell;world", ";"));
}
BENCHMARK(BM_ShortCANDTOKENIN);

void BM_ShortCALIGN(benchmark::State& state) {
  HostString text = Make("abc");
  for (auto _ : state) {
    HostString r = CALIGN(&text, 0, 12);
    benchmark::DoNotOptimize(r);
    HostStringDestroy(r);
  }
  HostStringDestroy(text);
}
BENCHMARK(BM_ShortCALIGN);

}  // namespace
