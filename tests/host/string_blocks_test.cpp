// The host's short strings reuse released blocks, and every thread counts live strings in a
// counter of its own: strings stay whole whatever block they get, and the count over the process
// stays right when strings change threads or outlive the thread that made them.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/fixture.h"

namespace orbeline {
namespace {

using test::MakeString;

class HostStringBlocks : public test::LibraryTest {};

// Lengths on both sides of the kept blocks' size, made in turns so that each lands in a block
// a longer or a shorter string released just before.
TEST_F(HostStringBlocks, EveryLengthGetsItsBytesAndTerminatorInAReusedBlock) {
  const std::size_t lengths[] = {61, 0, 1, 12, 62, 60, 63, 3, 64, 61, 200, 2, 0, 61};
  for (int round = 0; round < 3; ++round) {
    for (const std::size_t n : lengths) {
      std::string text(n, '\0');
      for (std::size_t i = 0; i < n; ++i) text[i] = static_cast<char>('a' + (i + n) % 26);
      HostString s = HostStringCreate(text.data(), static_cast<std::uint16_t>(n));
      ASSERT_NE(s, nullptr);
      std::uint16_t length = 0xFFFF;
      const char* bytes = HostStringDeref(s, &length);
      EXPECT_EQ(std::string(bytes, length), text) << n;
      EXPECT_EQ(bytes[length], 0) << n;
      // The zero-filled form of a null address with a length, in a block that held letters.
      HostString zeros = HostStringCreate(nullptr, static_cast<std::uint16_t>(n));
      HostStringDestroy(s);
      EXPECT_EQ(std::string(HostStringDeref(zeros, &length), length), std::string(n, '\0'));
      HostStringDestroy(zeros);
    }
  }
}

TEST_F(HostStringBlocks, AssignOfAVariablesOwnBytesIntoAReusedBlock) {
  // The old value is released only after the copy: its block may be the very one kept next.
  auto v = MakeString("abcdefghij");
  for (int i = 0; i < 20; ++i) {
    std::uint16_t n = 0;
    const char* own = HostStringDeref(v.get(), &n);
    ASSERT_EQ(HostStringAssign(v.address(), own + 1, static_cast<std::uint16_t>(n - 1)), 0);
    ASSERT_EQ(HostStringAssign(v.address(), v.get(), 0xFFFF), 0);
    std::string expected = std::string("abcdefghij").substr(static_cast<std::size_t>(i) + 1);
    if (expected.empty()) {
      EXPECT_EQ(v.get(), nullptr);
      break;
    }
    EXPECT_EQ(v.bytes(), expected);
  }
}

TEST_F(HostStringBlocks, TheLiveCountFollowsStringsAcrossThreads) {
  const std::int64_t before = HostStringLiveCount();
  // Made on threads that end while their strings live; released here.
  std::vector<HostString> made(8);
  std::vector<std::thread> makers;
  for (std::size_t t = 0; t < made.size(); ++t) {
    makers.emplace_back([&made, t] { made[t] = HostStringCreate("twelve bytes", 12); });
  }
  for (auto& th : makers) th.join();
  EXPECT_EQ(HostStringLiveCount(), before + 8);
  // Made here, released on threads that then end.
  std::vector<std::thread> releasers;
  for (std::size_t t = 0; t < made.size(); ++t) {
    releasers.emplace_back([s = made[t]] { HostStringDestroy(s); });
  }
  for (auto& th : releasers) th.join();
  EXPECT_EQ(HostStringLiveCount(), before);
}

TEST_F(HostStringBlocks, ManyThreadsMakingAndReleasingAtOnceLeaveTheCountAsItWas) {
  const std::int64_t before = HostStringLiveCount();
  std::vector<std::thread> threads;
  std::atomic<bool> bad{false};
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([&bad, t] {
      std::vector<HostString> held;
      for (int i = 0; i < 2000; ++i) {
        const std::string text(static_cast<std::size_t>((i * 7 + t) % 90),
                               static_cast<char>('a' + t));
        held.push_back(HostStringCreate(text.data(), static_cast<std::uint16_t>(text.size())));
        if (held.size() == 20) {
          for (HostString s : held) {
            std::uint16_t n = 0;
            const char* p = HostStringDeref(s, &n);
            if (n != 0 && (p[0] != 'a' + t || p[n] != 0)) bad = true;
            HostStringDestroy(s);
          }
          held.clear();
        }
        (void)HostStringLiveCount();  // readers run beside the writers
      }
      for (HostString s : held) HostStringDestroy(s);
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_FALSE(bad.load());
  EXPECT_EQ(HostStringLiveCount(), before);
}

}  // namespace
}  // namespace orbeline
