// Many threads reading and changing the shared state at once (run under ThreadSanitizer in CI).
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "frame/process_state.h"
#include "frame/random.h"
#include "support/fixture.h"

namespace orbeline {
namespace {

class SharedStateConcurrency : public test::LibraryTest {};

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

TEST(RandomGeneratorConcurrency, ASessionDrawsFromItsOwnSeedWhileOthersDraw) {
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
