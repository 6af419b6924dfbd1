// Many threads reading and changing the shared state at once (run under ThreadSanitizer in CI).
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "frame/process_state.h"
#include "frame/random.h"
#include "support/fixture.h"

namespace orbeline {
namespace {

class SharedStateConcurrency : public test::LibraryTest {};

// The profile is written once, before the threads start, so each refresh works out the same two
// formats and a reader that gets other text has caught one half written. iDate=0 puts the month
// first and sDate=- joins the parts; sTime is not set, so the time keeps its default colon.
TEST_F(SharedStateConcurrency, RefreshesAndReadersNeverSeeHalfAFormat) {
  WriteWinIni("[intl]\r\niDate=0\r\nsDate=-\r\n");
  std::atomic<bool> bad{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        if (t % 2 == 0) {
          frame::RefreshInternationalSettings();
          test::Take(CGETDATEFORMAT());
        } else {
          const auto f = frame::DateFormat();
          if (std::strcmp(f.text, "mm-dd-yyyy") != 0) bad = true;
          const auto h = frame::TimeFormat();
          if (std::strcmp(h.text, "hh:nn") != 0) bad = true;
          (void)frame::State().timeSeparator.load();
        }
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_FALSE(bad.load());
}

TEST_F(SharedStateConcurrency, EmptyStringsAndProfileWritesFromManyThreads) {
  // Every thread reads the empty string (the null handle) over and over, and writes entries of
  // its own into one profile file; no entry may be lost.
  constexpr int kThreads = 6;
  constexpr int kEntries = 20;
  std::atomic<bool> bad{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEntries; ++i) {
        // n starts at 1 so that the zero checked below must have been stored by the call.
        std::uint16_t n = 1;
        const char* p = HostStringDeref(nullptr, &n);
        if (n != 0 || p == nullptr || *p != 0) bad = true;
        // Thread and entry number together make the key unique, such as k3_7, so no write replaces
        // another's entry and the final count must reach 6 * 20 = 120.
        const std::string key = "k" + std::to_string(t) + "_" + std::to_string(i);
        if (CPUTINI("s", key.c_str(), key.c_str(), "C:\\shared.ini") == 0) bad = true;
        if (test::Take(CGETINI("s", "none", "", "C:\\shared.ini")) != "") bad = true;
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_FALSE(bad.load());
  std::int16_t count = 0;
  test::Take(CGETSECTIONITEMS("s", "C:\\shared.ini", &count));
  EXPECT_EQ(count, kThreads * kEntries);
}

TEST_F(SharedStateConcurrency, PathsResolveWhileTheCurrentDirectoryChanges) {
  std::filesystem::create_directories(drive_root() / "A");
  std::filesystem::create_directories(drive_root() / "B");
  std::atomic<bool> bad{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      char out[4096];
      for (int i = 0; i < 100; ++i) {
        // Thread 0 alone moves the current directory, to \B on even rounds and \A on odd ones. The
        // check below accepts the drive root too, for paths resolved before the first change.
        if (t == 0) {
          OrbSetCurrentDirectory('C', i % 2 ? "\\A" : "\\B");
        } else {
          const int n = OrbResolvePath("x.txt", out, sizeof out);
          // A result of zero or less becomes the empty string, which equals none of the three
          // accepted paths, so it is reported as well.
          const std::string got(out, n > 0 ? static_cast<std::size_t>(n) : 0);
          const std::string root = drive_root().string();
          if (got != root + "/x.txt" && got != root + "/A/x.txt" && got != root + "/B/x.txt") {
            bad = true;
          }
        }
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_FALSE(bad.load());
}

TEST(RandomGeneratorConcurrency, ASessionDrawsFromItsOwnSeedWhileOthersDraw) {
  // The expected draws are worked out apart from the generator under test: the state wraps at 32
  // bits and each draw is its bits 16 to 30. Seed 0 gives state 2531011 first, and 2531011 >> 16
  // is 38.
  auto expected = [](std::uint16_t seed) {
    std::uint32_t state = seed;
    std::vector<std::uint16_t> out;
    for (int i = 0; i < 50; ++i) {
      state = state * 214013u + 2531011u;
      out.push_back(static_cast<std::uint16_t>((state >> 16) & 0x7FFF));
    }
    return out;
  };
  std::atomic<bool> bad{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([&, t] {
      const auto want = expected(static_cast<std::uint16_t>(t * 1000));
      for (int round = 0; round < 100; ++round) {
        // A new session is seeded in each round, so the same 50 draws must come back; a step taken
        // by another thread on the same state would shift the sequence.
        frame::RandomSession session;
        session.Seed(static_cast<std::uint16_t>(t * 1000));
        for (auto w : want) {
          if (session.Draw() != w) bad = true;
        }
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_FALSE(bad.load());
}

}  // namespace
}  // namespace orbeline

namespace orbeline {
namespace {

TEST(RandomGenerator, PairsOfDrawsAreTheNextTwoDraws) {
  for (std::uint16_t seed : std::initializer_list<std::uint16_t>{0, 1, 12345, 65535}) {
    std::vector<std::uint16_t> single, paired;
    {
      // The inner block ends this session before the paired one opens. Both start from the same
      // seed, so 20 pairs must equal 40 single draws, first before second.
      frame::RandomSession s;
      s.Seed(seed);
      for (int i = 0; i < 40; ++i) single.push_back(s.Draw());
    }
    {
      frame::RandomSession s;
      s.Seed(seed);
      for (int i = 0; i < 20; ++i) {
        const auto p = s.DrawPair();
        paired.push_back(p.first);
        paired.push_back(p.second);
      }
    }
    EXPECT_EQ(single, paired) << seed;
  }
}

}  // namespace
}  // namespace orbeline
