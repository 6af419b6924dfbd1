/*
 * Checks the shape record that CARRAYPRM fills and the helpers that count and cover an array's
 * elements, then runs number routines on arrays whose element type is not their own. The true
 * element count is compared apart from the record, whose count has only 16 bits. The coverage
 * cases fix how many elements of a given width fit, and the last two tests look at the stored data
 * after routines of another type have run.
 */
#include "arrays/array_shape.h"

#include <gtest/gtest.h>

#include <cstring>

#include "orbeline/orbeline.h"
#include "support/arrays.h"
#include "support/fixture.h"

namespace orbeline::test {
namespace {

using arrays::ArrayShape;

class ArrayShapeTest : public LibraryTest {};

// Both counts take in the first dimension only: bounds 1 to 3 by 1 to 2 give 3, not 6. They differ
// once the record's field wraps, as 40,001 - 65,536 = -25,535.
struct ShapeCase {
  const char* name;
  std::int16_t type;
  std::vector<Bounds> dims;
  ArrayShape expected;
  std::uint32_t count;
};

TEST_F(ArrayShapeTest, ShapeRecordAndTrueCount) {
  const ShapeCase cases[] = {
      {"bounds 5 to 7", HOST_TYPE_INTEGER, {{5, 7}}, {5, 7, 5, 7, 2, 1, 3}, 3},
      {"two dimensions", HOST_TYPE_LONG, {{1, 3}, {1, 2}}, {1, 3, 1, 3, 4, 2, 3}, 3},
      {"negative bounds",
       HOST_TYPE_DOUBLE,
       {{-4, -2}, {0, 9}, {2, 2}},
       {-4, -2, -4, -2, 8, 3, 3},
       3},
      // More than 32,767 elements: the record keeps the low 16 bits, the count stays true.
      {"40,001 elements",
       HOST_TYPE_SINGLE,
       {{-20000, 20000}},
       {-20000, 20000, -20000, 20000, 4, 1, -25535},
       40001},
      {"65,536 elements",
       HOST_TYPE_INTEGER,
       {{-32768, 32767}},
       {-32768, 32767, -32768, 32767, 2, 1, 0},
       65536},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    OwnedArray owned(c.type, c.dims);
    HostArray array = owned.get();
    ASSERT_NE(array, nullptr);
    ArrayShape shape;
    // The 0x55 fill makes a field that CARRAYPRM leaves unwritten show up in the byte comparison.
    std::memset(&shape, 0x55, sizeof shape);
    EXPECT_EQ(CARRAYPRM(array, &shape), -1);
    EXPECT_EQ(std::memcmp(&shape, &c.expected, sizeof shape), 0)
        << shape.boundsLower << " " << shape.boundsUpper << " " << shape.lowerBound << " "
        << shape.upperBound << " " << shape.elementSize << " " << shape.dimensionCount << " "
        << shape.elementCount;
    EXPECT_EQ(arrays::ArrayElementCount(array), c.count);
  }
}

// A null array still succeeds with -1 and a zeroed record; a null record answers 0.
TEST_F(ArrayShapeTest, NullArrayHasNoElementAndNullRecordIsRefused) {
  ArrayShape shape;
  std::memset(&shape, 0x55, sizeof shape);
  EXPECT_EQ(CARRAYPRM(nullptr, &shape), -1);
  const ArrayShape empty{0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(&shape, &empty, sizeof shape), 0);
  EXPECT_EQ(arrays::ArrayElementCount(nullptr), 0u);
  EXPECT_EQ(arrays::CoverArray(nullptr, 2).count, 0u);

  OwnedArray a(HOST_TYPE_INTEGER, {{1, 3}});
  EXPECT_EQ(CARRAYPRM(a.get(), nullptr), 0);
}

TEST_F(ArrayShapeTest, CoverageNeverPassesTheStorage) {
  // width is the routine's element size in bytes. The expected cover is the smaller of dimension
  // 1's count and the whole elements the storage holds: five Integers are 10 bytes, so width 4
  // gives 2, while five Doubles at width 2 stay at 5.
  struct Case {
    const char* name;
    std::int16_t type;
    std::vector<Bounds> dims;
    std::size_t width;
    std::size_t covered;
  };
  const Case cases[] = {
      {"own width, one dimension", HOST_TYPE_INTEGER, {{0, 9}}, 2, 10},
      {"own width, dimension 1 only", HOST_TYPE_INTEGER, {{1, 3}, {1, 4}}, 2, 3},
      {"wider type, one dimension", HOST_TYPE_INTEGER, {{1, 3}}, 8, 0},
      {"wider type, further dimensions hold it", HOST_TYPE_INTEGER, {{1, 3}, {1, 4}}, 8, 3},
      {"twice the width", HOST_TYPE_INTEGER, {{1, 5}}, 4, 2},
      {"narrower type", HOST_TYPE_DOUBLE, {{1, 5}}, 2, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OwnedArray owned(c.type, c.dims);
    ASSERT_NE(owned.get(), nullptr);
    const arrays::Coverage coverage = arrays::CoverArray(owned.get(), c.width);
    EXPECT_EQ(coverage.count, c.covered);
    // The first element's address is given even when the count is 0, so the count alone tells
    // whether it may be used.
    EXPECT_EQ(coverage.first, HostArrayFirstElement(owned.get()));
  }
}

TEST_F(ArrayShapeTest, WiderRoutineOnNarrowArrayStaysInside) {
  // A Long routine given three Integers covers the one whole Long that they hold.
  auto a = NewArray<std::int16_t>({1, 2, 3});
  EXPECT_EQ(CSETL(a->get(), -1), -1);
  // A Long of -1 has all 32 bits set, so it reads back as two Integers of -1.
  EXPECT_EQ(Contents<std::int16_t>(*a), (std::vector<std::int16_t>{-1, -1, 3}));
  // A Double needs 8 bytes and the array has 6, so nothing is summed.
  EXPECT_EQ(CSUMD(a->get()), 0.0);
}

}  // namespace
}  // namespace orbeline::test

namespace orbeline::test {
namespace {

// A string array holds handles: no number routine may read them as numbers or write over them.
TEST_F(ArrayShapeTest, NumberRoutinesLeaveAStringArrayAlone) {
  OwnedArray strings(HOST_TYPE_STRING, {{1, 4}});
  auto* handles = static_cast<HostString*>(HostArrayFirstElement(strings.get()));
  // Elements 0 and 2 get text and the others stay null, so a write over either kind of handle is
  // noticed.
  HostStringAssign(&handles[0], "keep", 4);
  HostStringAssign(&handles[2], "me", 2);
  CSETD(strings.get(), 1.5);
  CFILLL(strings.get(), 7);
  CADDI(strings.get(), 3);
  CFILLINCRI(strings.get(), 1, 1);
  CSORTD(strings.get());
  CREVERSESORTL(strings.get());
  EXPECT_EQ(CSUMD(strings.get()), 0.0);
  EXPECT_EQ(CMAXL(strings.get()), 0);
  auto text = [](HostString s) {
    std::uint16_t n = 0;
    const char* p = HostStringDeref(s, &n);
    return std::string(p, n);
  };
  EXPECT_EQ(text(handles[0]), "keep");
  EXPECT_EQ(text(handles[2]), "me");
  EXPECT_EQ(handles[1], nullptr);
  EXPECT_EQ(handles[3], nullptr);
  // The shape is still reported.
  ArrayShape shape{};
  EXPECT_EQ(CARRAYPRM(strings.get(), &shape), -1);
  EXPECT_EQ(shape.elementCount, 4);
}

}  // namespace
}  // namespace orbeline::test
