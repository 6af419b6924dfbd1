/*
 * Pins down the process state and helpers of the frame layer with fixed answers: the CRC table,
 * the version, conversion of host variants to 32-bit integers, result strings, scratch memory and
 * the international settings. Scratch blocks, budgets and replaced host operations are held by
 * scoped objects, so the inner blocks decide what is in force at each check. The settings tests
 * write the profile first and then read the shared state, which carries over from one write to the
 * next.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "frame/call_conventions.h"
#include "frame/process_state.h"
#include "frame/scratch_heap.h"
#include "support/fixture.h"
#include "support/host_guards.h"
#include "support/variants.h"

namespace orbeline {
namespace {

using test::LibraryTest;
using test::Take;

TEST(CrcTable, HoldsTheReflectedRemaindersOfEveryByte) {
  const auto& table = frame::State().crcTable;
  EXPECT_EQ(table[0], 0u);
  EXPECT_EQ(table[1], 0x77073096u);
  // 128 is bit 7 alone: seven right shifts bring it down to 1, and the eighth shifts that bit out
  // and XORs in the reflected polynomial, so the entry is the polynomial itself.
  EXPECT_EQ(table[128], 0xEDB88320u);
  EXPECT_EQ(table[255], 0x2D02EF8Du);
  std::array<std::uint32_t, 256> fresh{};
  EXPECT_EQ(frame::BuildCrcTable(fresh), -1);
  EXPECT_EQ(fresh, table);
}

TEST(Version, IsTheSingleNearest352) {
  EXPECT_EQ(CGETVERSION(), 3.52f);
  // Widening shows the value the single really holds; the double 3.52 lies about 1.9e-8 away and
  // would fail this tolerance.
  EXPECT_NEAR(static_cast<double>(CGETVERSION()), 3.5199999809, 1e-9);
}

HostVariant Variant(std::int16_t type, double value) {
  return test::VariantOf(type, value);
}

// Numbers are cut toward zero and then keep their low 32 bits, read as signed: 3000000000 -
// 4294967296 = -1294967296. Doubles just above 2^63 are 2048 apart, so adding 4096 is exact and
// survives as the low bits, while 1e300 is a multiple of 2^32 and gives 0. Text is not parsed, so
// even the digits 12 give 0.
TEST(VariantToLong, ConvertsNumbersAndIgnoresOtherKinds) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::int16_t type;
    double value;
    std::int32_t expected;
  } cases[] = {
      {HOST_TYPE_INTEGER, -5, -5},
      {HOST_TYPE_LONG, 2147483647, 2147483647},
      {HOST_TYPE_SINGLE, 7.99, 7},
      {HOST_TYPE_DOUBLE, -7.99, -7},
      {HOST_TYPE_DOUBLE, 2.9, 2},
      {HOST_TYPE_DOUBLE, 2147483648.0, -2147483647 - 1},
      {HOST_TYPE_DOUBLE, 3000000000.0, -1294967296},
      {HOST_TYPE_DOUBLE, 4294967296.0, 0},
      {HOST_TYPE_DOUBLE, -4294967297.0, -1},
      // Beyond 2^63 the same rule holds: the low 32 bits of the integer value.
      {HOST_TYPE_DOUBLE, 9223372036854775808.0 + 4096.0, 4096},
      {HOST_TYPE_DOUBLE, 1e300, 0},
      {HOST_TYPE_DOUBLE, inf, 0},
      {HOST_TYPE_DOUBLE, -inf, 0},
      {HOST_TYPE_DOUBLE, std::nan(""), 0},
      {HOST_TYPE_CURRENCY, 120000, 0},
      {HOST_TYPE_DATE, 3.0, 0},
      {HOST_TYPE_EMPTY, 0, 0},
  };
  for (const auto& c : cases) {
    HostVariant v = Variant(c.type, c.value);
    EXPECT_EQ(frame::VariantToLong(&v), c.expected) << "type " << c.type << " value " << c.value;
  }
  auto text = test::MakeString("12");
  HostVariant s{};
  HostString handle = text.get();
  HostSetVariant(&s, HOST_TYPE_STRING, &handle);
  EXPECT_EQ(frame::VariantToLong(&s), 0);
  HostVariantClear(&s);
  EXPECT_EQ(frame::VariantToLong(nullptr), 0);
}

TEST(VariantToLong, AFailedFetchGivesZero) {
  // Only the value fetch is replaced in a copy of the default table. The same variant gives 77
  // once the guard's block ends, so the 0 came from the failed fetch.
  HostOperations ops = test::DefaultHostTable();
  ops.VariantValue = [](const HostVariant*, void*) -> std::int16_t { return -1; };
  HostVariant v = Variant(HOST_TYPE_LONG, 77);
  {
    const test::ScopedHostOperations failing(ops);
    EXPECT_EQ(frame::VariantToLong(&v), 0);
  }
  EXPECT_EQ(frame::VariantToLong(&v), 77);
}

TEST(MakeResultString, LengthZeroIsEmptyWithoutLookingAtTheAddress) {
  EXPECT_EQ(Take(frame::MakeResultString(nullptr, 0)), "");
  EXPECT_EQ(Take(frame::MakeResultString("a\0b", 3)), std::string("a\0b", 3));
}

TEST(AsUnsigned, ReadsNegativeIntegersAsLargeCounts) {
  EXPECT_EQ(frame::AsUnsigned(-1), 65535);
  EXPECT_EQ(frame::AsUnsigned(-32768), 32768);
  EXPECT_EQ(frame::AsUnsigned(5), 5);
}

TEST(ScratchHeap, GivesZeroFilledBlocksUpTo65535BytesWithinTheBudget) {
  {
    frame::ScratchBlock big(65535);
    ASSERT_TRUE(big);
    for (std::size_t i = 0; i < big.size(); i += 4096) EXPECT_EQ(big.data()[i], 0);
    EXPECT_EQ(frame::ScratchBlocksInUse(), 1);
    EXPECT_FALSE(frame::ScratchBlock(65536));
    EXPECT_FALSE(frame::ScratchBlock(0));
  }
  EXPECT_EQ(frame::ScratchBlocksInUse(), 0);
  {
    // 60 + 41 would pass the budget of 100 and is refused; 60 + 40 meets it exactly and is
    // granted. The temporaries end with their statements, so only a stays in use.
    test::ScratchBudget budget(100);
    frame::ScratchBlock a(60);
    EXPECT_TRUE(a);
    EXPECT_FALSE(frame::ScratchBlock(41));
    EXPECT_TRUE(frame::ScratchBlock(40));
  }
  {
    test::ScratchBudget none(0);
    EXPECT_FALSE(frame::ScratchBlock(1));
  }
  EXPECT_EQ(frame::ScratchBlocksInUse(), 0);
  EXPECT_EQ(frame::ScratchBytesInUse(), 0);
}

// Short blocks and 256-byte areas are kept and handed out again; every one still comes
// zero-filled, counted, and within the budget, however many are held at once and whatever was
// written into them.
TEST(ScratchHeap, KeptShortBlocksComeBackZeroFilled) {
  for (std::size_t size : {1u, 12u, 63u, 64u, 65u, 200u, 256u, 257u, 64u, 256u}) {
    for (int round = 0; round < 3; ++round) {
      std::vector<frame::ScratchBlock> held;
      for (int i = 0; i < 10; ++i) {
        held.emplace_back(size);
        ASSERT_TRUE(held.back());
        for (std::size_t j = 0; j < size; ++j) ASSERT_EQ(held.back().data()[j], 0) << size;
        // Dirties the whole block before it is given back, so a block handed out again in a later
        // round or size shows any byte that was not cleared.
        std::memset(held.back().data(), 0xA5, size);
      }
      EXPECT_EQ(frame::ScratchBlocksInUse(), 10);
      EXPECT_EQ(frame::ScratchBytesInUse(), static_cast<std::int64_t>(10 * size));
    }
    EXPECT_EQ(frame::ScratchBlocksInUse(), 0);
    EXPECT_EQ(frame::ScratchBytesInUse(), 0);
  }
  test::ScratchBudget budget(20);
  frame::ScratchBlock a(12);
  EXPECT_TRUE(a);
  EXPECT_FALSE(frame::ScratchBlock(9));
}

class InternationalSettings : public LibraryTest {};

TEST_F(InternationalSettings, FollowWinIni) {
  struct Case {
    const char* ini;
    char time, date, list, order;
    const char* date_format;
    const char* time_format;
  } cases[] = {
      {"", ':', '/', ';', '1', "dd/mm/yyyy", "hh:nn"},
      {"[intl]\r\niDate=0\r\nsDate=-\r\n", ':', '-', ';', '0', "mm-dd-yyyy", "hh:nn"},
      {"[intl]\r\niDate=2\r\nsDate=.\r\n", ':', '.', ';', '2', "yyyy.mm.dd", "hh:nn"},
      {"[intl]\r\niDate=7\r\n", ':', '/', ';', '7', "dd/mm/yyyy", "hh:nn"},
      {"[intl]\r\nsTime=.\r\n", '.', '/', ';', '1', "dd/mm/yyyy", "hh.nn"},
      {"[intl]\r\nsTime=::\r\nsList=,x\r\n", ':', '/', ',', '1', "dd/mm/yyyy", "hh:nn"},
      {"[INTL]\nSTIME = #\n", '#', '/', ';', '1', "dd/mm/yyyy", "hh#nn"},
      // Empty separators become the zero byte and the formats end early.
      {"[intl]\r\nsTime=\r\nsDate=\r\n", 0, 0, ';', '1', "ddmmyyyy", "hh"},
  };
  // The cases run in turn on the same state, so a key left out must return to its default: after
  // iDate=7 the next case expects order 1 again. The unlisted order 7 is stored as it is but
  // formatted day first. With both separators empty the date closes up to ddmmyyyy and the time
  // stops at hh.
  for (const auto& c : cases) {
    WriteWinIni(c.ini);
    const auto& s = frame::State();
    EXPECT_EQ(s.timeSeparator.load(), c.time) << c.ini;
    EXPECT_EQ(s.dateSeparator.load(), c.date) << c.ini;
    EXPECT_EQ(s.listSeparator.load(), c.list) << c.ini;
    EXPECT_EQ(s.dateOrder.load(), c.order) << c.ini;
    EXPECT_STREQ(frame::DateFormat().text, c.date_format) << c.ini;
    EXPECT_STREQ(frame::TimeFormat().text, c.time_format) << c.ini;
  }
}

TEST_F(InternationalSettings, AnEmptyIDateKeepsTheOrderAndFormat) {
  WriteWinIni("[intl]\r\niDate=2\r\nsDate=.\r\n");
  // An empty iDate, unlike a missing one, leaves the order and the format text alone, yet sDate is
  // still taken: the separator becomes - while the format keeps its dots.
  WriteWinIni("[intl]\r\niDate=\r\nsDate=-\r\n");
  EXPECT_EQ(frame::State().dateOrder.load(), '2');
  EXPECT_STREQ(frame::DateFormat().text, "yyyy.mm.dd");
  EXPECT_EQ(frame::State().dateSeparator.load(), '-');
}

TEST_F(InternationalSettings, OnlyTheFirst49CharactersOfAValueAreRead) {
  // The 50th character would become the separator if the whole value were read.
  std::string value(60, 'x');
  value[0] = '+';
  WriteWinIni("[intl]\r\nsTime=" + value + "\r\n");
  EXPECT_EQ(frame::State().timeSeparator.load(), '+');
}

}  // namespace
}  // namespace orbeline
