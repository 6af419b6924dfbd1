// The immediate window's cost per statement: a 10,000-line script of simple call statements
// (x = CGET(r, 3) and its kin) parsed, checked and run, beside the same routine calls made
// directly through the C ABI (the floor: what the statement does without the language), the
// parsing alone, and an empty loop.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <streambuf>
#include <string>
#include <vector>

#include "../tools/orbeline/language_sources.inc"
#include "orbeline/orbeline.h"

namespace {

using orbeline::cli::Interpreter;

constexpr int kStatements = 10000;

const orbeline::cli::Routine kRoutines[] = {
    {"CGET", &CGET},         {"CGETIN", &CGETIN},     {"CCOUNT", &CCOUNT},
    {"CREVERSE", &CREVERSE}, {"CISDIGIT", &CISDIGIT},
};

struct NullBuffer : std::streambuf {
  int overflow(int c) override { return c; }
};

// The script: three variables set once, then call statements of five forms with fields and
// separators drawn from a fixed seed.
const std::vector<std::string>& Script() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> s = {"r = \"alpha|beta|gamma|delta|epsilon\"", "c = \"1,22,333,4444\"",
                                  "d = \"12345\""};
    std::mt19937 random(20261224);
    while (s.size() < kStatements + 3) {
      const auto field = std::to_string(1 + random() % 5);
      switch (random() % 5) {
        case 0:
          s.push_back("x = CGET(r, " + field + ")");
          break;
        case 1:
          s.push_back("y = CGETIN(c, \",\", " + field + ")");
          break;
        case 2:
          s.push_back("n = CCOUNT(r, \"|\")");
          break;
        case 3:
          s.push_back("t = CREVERSE(d)");
          break;
        default:
          s.push_back("b = CISDIGIT(d)");
          break;
      }
    }
    return s;
  }();
  return lines;
}

void SetStatementCounter(benchmark::State& state) {
  state.counters["per_statement"] = benchmark::Counter(
      kStatements, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Script_ParseCheckRun(benchmark::State& state) {
  NullBuffer sink;
  std::ostream out(&sink);
  for (auto _ : state) {
    Interpreter interpreter(kRoutines, out, {});
    if (interpreter.RunScript(Script()) != Interpreter::Outcome::Ok)
      state.SkipWithError(interpreter.LastError().c_str());
  }
  SetStatementCounter(state);
}
BENCHMARK(BM_Script_ParseCheckRun)->Unit(benchmark::kMillisecond);

// The same statements typed one line at a time (as at the prompt, or a script of few lines):
// each line parsed, checked and run before the next is read.
void BM_Lines_ParseCheckRun(benchmark::State& state) {
  NullBuffer sink;
  std::ostream out(&sink);
  for (auto _ : state) {
    Interpreter interpreter(kRoutines, out, {});
    int number = 0;
    for (const std::string& line : Script()) {
      if (interpreter.RunLine(line, ++number) != Interpreter::Outcome::Ok)
        state.SkipWithError(interpreter.LastError().c_str());
    }
  }
  SetStatementCounter(state);
}
BENCHMARK(BM_Lines_ParseCheckRun)->Unit(benchmark::kMillisecond);

// The parsing alone with every line's tree kept (all made in one arena, freed at once): what a
// script would cost if the trees of its first pass were kept until they run.
void BM_Script_ParseOnly(benchmark::State& state) {
  orbeline::cli::LineParser parser;
  for (auto _ : state) {
    orbeline::cli::Arena arena;
    for (const std::string& line : Script()) benchmark::DoNotOptimize(parser.Parse(line, arena));
  }
  SetStatementCounter(state);
}
BENCHMARK(BM_Script_ParseOnly)->Unit(benchmark::kMillisecond);

// The parsing alone, a line's tree made and freed before the next (as each of a script's two
// passes, and the prompt, parse).
void BM_Lines_ParseOnly(benchmark::State& state) {
  orbeline::cli::LineParser parser;
  orbeline::cli::Arena arena;
  for (auto _ : state) {
    for (const std::string& line : Script()) {
      benchmark::DoNotOptimize(parser.Parse(line, arena));
      arena.Reset();
    }
  }
  SetStatementCounter(state);
}
BENCHMARK(BM_Lines_ParseOnly)->Unit(benchmark::kMillisecond);

// The floor of the loops above: 10,000 turns doing nothing (what per_statement holds of the
// benchmark itself).
void BM_EmptyLoop(benchmark::State& state) {
  for (auto _ : state) {
    for (int i = 0; i < kStatements; ++i) benchmark::DoNotOptimize(i);
  }
  SetStatementCounter(state);
}
BENCHMARK(BM_EmptyLoop)->Unit(benchmark::kMillisecond);

// The peer: the same calls, in the same order, made directly; each String result released.
void BM_DirectCalls(benchmark::State& state) {
  std::mt19937 random(20261224);
  struct Call {
    int form;
    std::int16_t field;
  };
  std::vector<Call> calls;
  for (int i = 0; i < kStatements; ++i) {
    auto field = static_cast<std::int16_t>(1 + random() % 5);
    calls.push_back({static_cast<int>(random() % 5), field});
  }
  HostString r = HostStringCreate("alpha|beta|gamma|delta|epsilon", 30);
  HostString c = HostStringCreate("1,22,333,4444", 13);
  HostString d = HostStringCreate("12345", 5);
  HostString comma = HostStringCreate(",", 1);
  HostString bar = HostStringCreate("|", 1);
  for (auto _ : state) {
    for (const Call& call : calls) {
      switch (call.form) {
        case 0:
          HostStringDestroy(CGET(&r, call.field));
          break;
        case 1:
          HostStringDestroy(CGETIN(&c, &comma, call.field));
          break;
        case 2:
          benchmark::DoNotOptimize(CCOUNT(&r, &bar));
          break;
        case 3:
          HostStringDestroy(CREVERSE(&d));
          break;
        default:
          benchmark::DoNotOptimize(CISDIGIT(&d));
          break;
      }
    }
  }
  for (HostString s : {r, c, d, comma, bar}) HostStringDestroy(s);
  SetStatementCounter(state);
}
BENCHMARK(BM_DirectCalls)->Unit(benchmark::kMillisecond);

}  // namespace
