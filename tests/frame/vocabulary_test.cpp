// The shared parts every routine is built from: views of host strings, the result builder, the
// store of a Long, the scratch block's ownership, the CPU features and the one CRC table.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "frame/call_conventions.h"
#include "frame/cpu_features.h"
#include "frame/crc_table.h"
#include "frame/host_interface.h"
#include "frame/process_state.h"
#include "frame/scratch_heap.h"
#include "integrity/crc.h"
#include "support/fixture.h"
#include "support/variants.h"

namespace orbeline {
namespace {

using test::MakeString;
using test::Take;

class Vocabulary : public test::LibraryTest {};

TEST_F(Vocabulary, AMovedScratchBlockHasOneOwner) {
  {
    frame::ScratchBlock first(100);
    ASSERT_TRUE(first);
    std::uint8_t* const bytes = first.data();
    frame::ScratchBlock second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(first.size(), 0u);
    EXPECT_EQ(second.data(), bytes);
    EXPECT_EQ(second.size(), 100u);
    EXPECT_EQ(frame::ScratchBlocksInUse(), 1);
    {
      frame::ScratchBlock third(std::move(second));
      EXPECT_FALSE(second);
      frame::ScratchBlock emptied(std::move(second));  // moving an empty block moves nothing
      EXPECT_FALSE(emptied);
      EXPECT_EQ(frame::ScratchBlocksInUse(), 1);
    }
    // The last owner freed it; the two moved-from guards free nothing.
    EXPECT_EQ(frame::ScratchBlocksInUse(), 0);
    EXPECT_EQ(frame::ScratchBytesInUse(), 0);
  }
  {
    frame::ScratchBlock a(10);
    frame::ScratchBlock b(20);
    a = std::move(b);  // a's own block is freed, b's taken over
    EXPECT_EQ(a.size(), 20u);
    EXPECT_FALSE(b);
    EXPECT_EQ(frame::ScratchBlocksInUse(), 1);
    EXPECT_EQ(frame::ScratchBytesInUse(), 20);
    auto& self = a;
    a = std::move(self);
    EXPECT_EQ(a.size(), 20u);
  }
  EXPECT_EQ(frame::ScratchBlocksInUse(), 0);
}

TEST_F(Vocabulary, ResultsBuiltInABlockAreEmptyWhenNothingOrTooMuchIsWritten) {
  struct Case {
    std::size_t capacity;
    std::size_t answered;  // the length the build reports
    std::int64_t budget;
    std::string expected;
  } cases[] = {
      {5, 5, -1, "abcde"},
      {5, 3, -1, "abc"},
      {5, 0, -1, ""},
      {5, 6, -1, ""},  // more than the block: "does not fit"
      {5, static_cast<std::size_t>(-1), -1, ""},
      {0, 0, -1, ""},  // no block is taken for nothing
      {5, 5, 4, ""},   // the block cannot be had
      {frame::kMaxHostString, 2, -1, "ab"},
      {frame::kMaxHostString + 1, 2, -1, ""},
  };
  for (const auto& c : cases) {
    const test::ScratchBudget budget(c.budget);
    bool built = false;
    const std::string got = Take(frame::ResultInBlock(c.capacity, [&](frame::MutableBytes out) {
      built = true;
      EXPECT_EQ(out.size(), c.capacity);
      for (std::size_t i = 0; i < out.size() && i < 5; ++i)
        out[i] = static_cast<std::uint8_t>('a' + i);
      return c.answered;
    }));
    EXPECT_EQ(got, c.expected) << c.capacity << " " << c.answered << " " << c.budget;
    EXPECT_EQ(built, c.capacity > 0 && c.capacity <= frame::kMaxHostString && c.budget != 4);
    EXPECT_EQ(frame::ScratchBlocksInUse(), 0);
  }
  EXPECT_EQ(Take(frame::FilledResult(3, [](std::uint8_t* out) { out[1] = 'x'; })),
            std::string("\0x\0", 3));
}

TEST_F(Vocabulary, ViewsOfHostStrings) {
  auto s = MakeString("abc");
  EXPECT_EQ(test::FromBytes(frame::StringView(s.address())), "abc");
  EXPECT_EQ(test::FromBytes(frame::StringView(s.get())), "abc");
  EXPECT_TRUE(frame::StringView(static_cast<HostString*>(nullptr)).empty());
  EXPECT_TRUE(frame::InPlaceBytes(static_cast<HostString*>(nullptr)).empty());
  HostString empty = nullptr;
  EXPECT_TRUE(frame::StringView(&empty).empty());
  // The in-place view writes the caller's bytes; the two views see one string.
  const frame::MutableBytes bytes = frame::InPlaceBytes(s.address());
  ASSERT_EQ(bytes.size(), 3u);
  bytes[1] = 'X';
  EXPECT_EQ(s.bytes(), "aXc");
  EXPECT_EQ(frame::StringView(s.address()).data(), bytes.data());
}

TEST_F(Vocabulary, ALongIsStoredThroughTheHost) {
  test::OwnedVariant v;
  EXPECT_EQ(frame::StoreLong(v.get(), -123456), 0);
  EXPECT_EQ(v.type(), HOST_TYPE_LONG);
  EXPECT_EQ(test::LongIn(v.value()), -123456);
  EXPECT_NE(frame::StoreLong(nullptr, 1), 0);
}

TEST(CpuFeatures, WithheldFeaturesAreReportedMissingUntilTheGuardEnds) {
  const std::uint32_t detected = frame::CpuDetected();
  EXPECT_TRUE(frame::CpuHas(0));
  for (std::uint32_t bit = 1; bit <= frame::cpu::kAll; bit <<= 1) {
    EXPECT_EQ(frame::CpuHas(bit), (detected & bit) != 0) << bit;
  }
  {
    const frame::ScopedCpuFeatures scalar(0);
    for (std::uint32_t bit = 1; bit <= frame::cpu::kAll; bit <<= 1)
      EXPECT_FALSE(frame::CpuHas(bit));
    {
      const frame::ScopedCpuFeatures sse2(frame::cpu::kSse2);
      EXPECT_EQ(frame::CpuHas(frame::cpu::kSse2), (detected & frame::cpu::kSse2) != 0);
      EXPECT_FALSE(frame::CpuHas(frame::cpu::kAvx2));
      EXPECT_FALSE(frame::CpuHas(frame::cpu::kSse2 | frame::cpu::kAvx2));
    }
    EXPECT_FALSE(frame::CpuHas(frame::cpu::kSse2));
  }
  EXPECT_EQ(frame::CpuHas(frame::cpu::kAll), detected == frame::cpu::kAll);
}

TEST(CrcTable, TheStartUpTableIsTheOneTheCrcRoutinesUse) {
  EXPECT_EQ(&frame::State().crcTable, &frame::kCrcTable);
  // A single byte from a zero register is exactly its table entry in the slicing tables.
  for (unsigned b = 0; b < 256; ++b) {
    const std::uint8_t byte = static_cast<std::uint8_t>(b);
    ASSERT_EQ(integrity::Crc32UpdateUsing(integrity::CrcMethod::kSlicing, 0, {&byte, 1}),
              frame::kCrcTable[b])
        << b;
  }
}

}  // namespace
}  // namespace orbeline
