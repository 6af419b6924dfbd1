/*
 * Checks the exports that work on single values: swaps, the larger and smaller of two variants,
 * range tests, sign, and stepping by one. The number swaps are compared by bit pattern where a
 * value comparison would say too little. The string swap also runs against a host made to fail,
 * whose callbacks and setup share three global variables. The variant tests rest on one rule:
 * operands are turned into Longs before they are compared.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "orbeline/orbeline.h"
#include "support/fixture.h"
#include "support/host_guards.h"

namespace orbeline::test {
namespace {

using namespace std::string_literals;

class ScalarsTest : public LibraryTest {};

TEST_F(ScalarsTest, NumberSwapsExchangeBitPatterns) {
  std::int16_t i1 = -32768, i2 = 7;
  CSWAPI(&i1, &i2);
  EXPECT_EQ(i1, 7);
  EXPECT_EQ(i2, -32768);
  std::int32_t l1 = INT32_MIN, l2 = -1;
  CSWAPL(&l1, &l2);
  EXPECT_EQ(l1, -1);
  EXPECT_EQ(l2, INT32_MIN);
  const auto nan_s = std::bit_cast<float>(0xFFC01234u);
  float s1 = nan_s, s2 = -0.0f;
  CSWAPS(&s1, &s2);
  // Compared as bits, because a NaN is unequal even to itself and -0.0 equals 0.0.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(s1), 0x80000000u);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(s2), 0xFFC01234u);
  // A swap through x87 registers would set the quiet bit of this value. The pattern survives only
  // if the bytes are moved unchanged.
  const auto nan_d = std::bit_cast<double>(0x7FF0000000000001ull);  // a signalling NaN
  double d1 = nan_d, d2 = 1.5;
  CSWAPD(&d1, &d2);
  EXPECT_EQ(d1, 1.5);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(d2), 0x7FF0000000000001ull);
  // Both addresses may be the same variable. In the calls after this one a null address on either
  // side makes the swap do nothing.
  CSWAPD(&d1, &d1);
  EXPECT_EQ(d1, 1.5);
  CSWAPI(nullptr, &i1);
  CSWAPL(&l1, nullptr);
  EXPECT_EQ(i1, 7);
}

// The cases cover empty strings, zero bytes, and the full 65,535 bytes against a single one, so
// the two lengths must change places along with the contents.
TEST_F(ScalarsTest, StringSwap) {
  struct Case {
    std::string a;
    std::string b;
  };
  const Case cases[] = {
      {"abc", ""}, {"", "abc"}, {"", ""}, {"x\0y"s, "\0\0"s}, {std::string(65535, 'q'), "z"},
  };
  for (const Case& c : cases) {
    OwnedString a = MakeString(c.a);
    OwnedString b = MakeString(c.b);
    CSWAPSTR(a.address(), b.address());
    EXPECT_EQ(a.bytes(), c.b);
    EXPECT_EQ(b.bytes(), c.a);
  }
  OwnedString same = MakeString("self");
  CSWAPSTR(same.address(), same.address());
  EXPECT_EQ(same.bytes(), "self");
  CSWAPSTR(nullptr, same.address());
  EXPECT_EQ(same.bytes(), "self");
}

// A host whose copy-create or whose n-th assignment fails, to show that a failed swap loses
// neither value and leaks nothing.
int g_assign_calls = 0;
// Counts from 1. The call counter is raised before it is compared, so 0 never matches and no
// assignment fails.
int g_fail_assign_at = 0;
bool g_fail_copy = false;

// Only the chosen call fails; those after it go to the default host. A swap whose second
// assignment fails can therefore still put the first value back.
std::int16_t FailingAssign(HostString* variable, const void* data, std::uint16_t length) {
  if (++g_assign_calls == g_fail_assign_at) return 1;
  return HostDefaultOperations()->StringAssign(variable, data, length);
}
// A null handle is how the copy reports that it failed.
HostString FailingCopy(const void* data, std::uint16_t length) {
  if (g_fail_copy) return nullptr;
  return HostDefaultOperations()->StringCopyCreate(data, length);
}

// Installs the failing callbacks for as long as the object lives. The callbacks are plain
// functions and cannot carry state, so the settings are globals and only one such host should
// exist at a time.
class FailingHost {
 public:
  FailingHost(int fail_assign_at, bool fail_copy) {
    // Reset for each host, so the numbering of assignments starts afresh in every case.
    g_assign_calls = 0;
    g_fail_assign_at = fail_assign_at;
    g_fail_copy = fail_copy;
    // Starts from a copy of the default table, so the operations not replaced here behave as
    // usual.
    HostOperations ops = *HostDefaultOperations();
    ops.StringAssign = FailingAssign;
    ops.StringCopyCreate = FailingCopy;
    installed_.emplace(ops);
  }

 private:
  // Optional because the table must be filled in by the constructor's body before it can be
  // installed.
  std::optional<test::ScopedHostOperations> installed_;
};

TEST_F(ScalarsTest, FailedStringSwapKeepsBothValues) {
  struct Case {
    const char* name;
    int fail_assign_at;
    bool fail_copy;
  };
  const Case cases[] = {{"no copy", 0, true},
                        {"first assignment fails", 1, false},
                        {"second assignment fails", 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OwnedString a = MakeString("first");
    OwnedString b = MakeString("second");
    {
      // Created after both strings, so that making them is neither counted nor made to fail. The
      // block ends before the values are read back.
      FailingHost host(c.fail_assign_at, c.fail_copy);
      CSWAPSTR(a.address(), b.address());
    }
    EXPECT_EQ(a.bytes(), "first");
    EXPECT_EQ(b.bytes(), "second");
  }
}

// Variants of every kind for the value helpers.
HostVariant Integer(std::int16_t v) {
  HostVariant x{};
  x.type = HOST_TYPE_INTEGER;
  x.value.integer = v;
  return x;
}
HostVariant Long(std::int32_t v) {
  HostVariant x{};
  x.type = HOST_TYPE_LONG;
  x.value.long_ = v;
  return x;
}
HostVariant Single(float v) {
  HostVariant x{};
  x.type = HOST_TYPE_SINGLE;
  x.value.single = v;
  return x;
}
HostVariant Double(double v) {
  HostVariant x{};
  x.type = HOST_TYPE_DOUBLE;
  x.value.double_ = v;
  return x;
}
HostVariant Currency(std::int64_t v) {
  HostVariant x{};
  x.type = HOST_TYPE_CURRENCY;
  x.value.currency = v;
  return x;
}
// A variant with all fields zero is the Empty one, so no type needs to be set.
HostVariant Empty() {
  return HostVariant{};
}
HostVariant Null() {
  HostVariant x{};
  x.type = HOST_TYPE_NULL;
  return x;
}
HostVariant Date(double days) {
  HostVariant x{};
  x.type = HOST_TYPE_DATE;
  x.value.date = days;
  return x;
}

// Fractions are cut towards zero, so -2.9 becomes -2 and is larger than -3. A Double beyond the
// Long range wraps: 3000000000 - 4294967296 = -1294967296. Currency, Date, Null and Empty count as
// 0 whatever they hold.
TEST_F(ScalarsTest, LargerAndSmallerAsLongs) {
  struct Case {
    const char* name;
    HostVariant a;
    HostVariant b;
    std::int32_t max;
    std::int32_t min;
  };
  const Case cases[] = {
      {"Integer 7 and Double 7.9", Integer(7), Double(7.9), 7, 7},
      {"Long and Single truncated", Long(-3), Single(-2.9f), -2, -3},
      {"Double wraps", Double(3000000000.0), Integer(0), 0, -1294967296},
      {"Empty counts 0", Empty(), Integer(-1), 0, -1},
      {"Currency counts 0", Currency(50000), Long(-5), 0, -5},
      {"Date counts 0", Date(45000.5), Integer(3), 3, 0},
      {"Null counts 0", Null(), Double(-0.9), 0, 0},
      {"Long limits", Long(INT32_MIN), Long(INT32_MAX), INT32_MAX, INT32_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts as a Double, so the type check below shows that the store also changes the type.
    HostVariant result = Double(1.25);
    // The cases are const objects, so these casts hold only as long as the operands are read and
    // not written.
    EXPECT_EQ(CMAX(const_cast<HostVariant*>(&c.a), const_cast<HostVariant*>(&c.b), &result), 0);
    EXPECT_EQ(result.type, HOST_TYPE_LONG);
    EXPECT_EQ(result.value.long_, c.max);
    EXPECT_EQ(CMIN(const_cast<HostVariant*>(&c.a), const_cast<HostVariant*>(&c.b), &result), 0);
    EXPECT_EQ(result.value.long_, c.min);
  }

  // A String variant counts as 0, and the result may have held a string before.
  OwnedString five = MakeString("5");
  HostVariant text{};
  HostString handle = five.get();
  ASSERT_EQ(HostSetVariant(&text, HOST_TYPE_STRING, &handle), 0);
  HostVariant minus_one = Integer(-1);
  HostVariant result{};
  ASSERT_EQ(HostSetVariant(&result, HOST_TYPE_STRING, &handle), 0);
  // The larger value is 0: the text "5" is not converted to a number, or the result would be 5.
  EXPECT_EQ(CMAX(&minus_one, &text, &result), 0);
  EXPECT_EQ(result.type, HOST_TYPE_LONG);
  EXPECT_EQ(result.value.long_, 0);
  HostVariantClear(&text);
  HostVariantClear(&result);

  // The host's status of the store is the answer.
  EXPECT_NE(CMAX(&minus_one, &minus_one, nullptr), 0);
  EXPECT_NE(CMIN(&minus_one, &minus_one, nullptr), 0);
}

// CBETWEEN includes the bounds and CTRUEBETWEEN leaves them out, with -1 for True. Values and
// bounds are cut to Longs first, so 7 between 5 and 10.5 is tested against 10.
TEST_F(ScalarsTest, RangeTests) {
  struct Case {
    HostVariant value;
    HostVariant low;
    HostVariant high;
    std::int16_t between;
    std::int16_t strictly;
  };
  const Case cases[] = {
      {Integer(5), Integer(5), Integer(10), -1, 0},
      {Integer(7), Long(5), Double(10.5), -1, -1},
      {Integer(5), Integer(10), Integer(5), 0, 0},     // reversed bounds hold nothing
      {Double(10.9), Integer(5), Integer(10), -1, 0},  // 10.9 counts as 10
      {Single(-0.5f), Integer(0), Integer(0), -1, 0},  // -0.5 counts as 0
      {Empty(), Integer(-1), Integer(1), -1, -1},
      {Long(INT32_MIN), Long(INT32_MIN), Long(INT32_MAX), -1, 0},
      {Integer(11), Integer(5), Integer(10), 0, 0},
  };
  for (const Case& c : cases) {
    HostVariant v = c.value, lo = c.low, hi = c.high;
    EXPECT_EQ(CBETWEEN(&v, &lo, &hi), c.between);
    EXPECT_EQ(CTRUEBETWEEN(&v, &lo, &hi), c.strictly);
  }
}

TEST_F(ScalarsTest, SignAndIncrements) {
  const std::pair<std::int16_t, std::int16_t> signs[] = {
      {-32768, -1}, {-1, -1}, {0, 0}, {1, 1}, {32767, 1}};
  for (const auto& [value, sign] : signs) EXPECT_EQ(CSGN(value), sign) << value;

  // The fields are Longs so that one type serves both widths; the Integer cases narrow the
  // starting value before each call.
  struct Case {
    std::int32_t before;
    std::int32_t incremented;
    std::int32_t decremented;
  };
  const Case integers[] = {{32767, -32768, 32766}, {-32768, -32767, 32767}, {0, 1, -1}};
  for (const Case& c : integers) {
    auto v = static_cast<std::int16_t>(c.before);
    CINCRI(&v);
    EXPECT_EQ(v, c.incremented);
    // The starting value is restored, so the decrement does not build on the increment before it.
    // At the limits both wrap: 32767 + 1 gives -32768, and -32768 - 1 gives 32767.
    v = static_cast<std::int16_t>(c.before);
    CDECRI(&v);
    EXPECT_EQ(v, c.decremented);
  }
  const Case longs[] = {{INT32_MAX, INT32_MIN, INT32_MAX - 1},
                        {INT32_MIN, INT32_MIN + 1, INT32_MAX}};
  for (const Case& c : longs) {
    std::int32_t v = c.before;
    CINCRL(&v);
    EXPECT_EQ(v, c.incremented);
    v = c.before;
    CDECRL(&v);
    EXPECT_EQ(v, c.decremented);
  }
  // A null address is accepted and nothing happens; the test only needs these calls to return.
  CINCRI(nullptr);
  CDECRL(nullptr);
}

}  // namespace
}  // namespace orbeline::test
