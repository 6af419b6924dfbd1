// Many callers change the library-wide default separator while others take fields with it: every
// answer must be the field under one of the separators that was set, and the last change wins.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "frame/process_state.h"
#include "orbeline/orbeline.h"
#include "support/fixture.h"

namespace orbeline::test {
namespace {

class DefaultSeparatorConcurrencyTest : public LibraryTest {
 protected:
  void TearDown() override {
    frame::State().defaultSeparator.store('|');
    LibraryTest::TearDown();
  }
};

TEST_F(DefaultSeparatorConcurrencyTest, SettersAndReadersShareOneSeparator) {
  // Field 2 of this text under each separator that the setters use.
  const std::string text = "a|b;c,d";
  const std::vector<std::string> allowed = {"b;c,d", "c,d", "d"};
  const char separators[] = {'|', ';', ','};

  constexpr int kThreads = 8;
  constexpr int kRounds = 5000;
  std::atomic<int> wrong{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      OwnedString subject = MakeString(text);
      OwnedString mine = MakeString(std::string(1, separators[t % 3]));
      for (int r = 0; r < kRounds; ++r) {
        if ((r + t) % 2 == 0) CSETDEFAULTSEPARATOR(mine.address());
        const std::string got = Take(CGET(subject.address(), 2));
        bool ok = false;
        for (const std::string& a : allowed) ok = ok || got == a;
        if (!ok) wrong.fetch_add(1);
      }
    });
  }
  go.store(true);
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(wrong.load(), 0);

  OwnedString comma = MakeString(",");
  CSETDEFAULTSEPARATOR(comma.address());
  OwnedString subject = MakeString(text);
  EXPECT_EQ(Take(CGET(subject.address(), 2)), "d");
}

}  // namespace
}  // namespace orbeline::test
