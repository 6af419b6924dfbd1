/*
 * Checks the exports that treat a record as a plain run of bytes: comparing, copying, clearing,
 * and reading bytes out as a string. They take addresses and byte counts, so the tests pass the
 * storage of ordinary strings and structs. The cases pin what happens for a count of 0, null
 * addresses, zero bytes inside the data and ranges that overlap.
 */
#include "arrays/records.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "orbeline/orbeline.h"
#include "support/fixture.h"

namespace orbeline::test {
namespace {

using namespace std::string_literals;

class RecordsTest : public LibraryTest {};

// True is -1 and False is 0. Only the first count bytes matter, so ABCD and ABCE are equal for 3
// bytes and differ for 4. The s suffix on the literals keeps their zero bytes.
TEST_F(RecordsTest, Compare) {
  struct Case {
    std::string a;
    std::string b;
    std::int16_t count;
    std::int16_t expected;
  };
  const Case cases[] = {
      {"ABCD", "ABCD", 0, 0},  // a count of 0 is False even for identical records
      {"ABCD", "ABCE", 3, -1},
      {"ABCD", "ABCE", 4, 0},
      {"\0\0\x01"s, "\0\0\x01"s, 3, -1},  // zero bytes are compared like any other
      {"\0\0\x01"s, "\0\0\x02"s, 3, 0},
      {"aBc", "abc", 3, 0},  // no case folding
      {"x\xff", "x\x7f", 2, 0},
  };
  for (const Case& c : cases) {
    std::string a = c.a;
    std::string b = c.b;
    EXPECT_EQ(CTYPESCOMPARE(a.data(), b.data(), c.count), c.expected) << c.a << " " << c.count;
  }
  char r[2] = {1, 1};
  EXPECT_EQ(CTYPESCOMPARE(nullptr, r, 2), 0);
  EXPECT_EQ(CTYPESCOMPARE(r, nullptr, 2), 0);
}

TEST_F(RecordsTest, CopyAndClear) {
  struct Case {
    const char* name;
    std::size_t from;  // offsets into one buffer "abcdef"
    std::size_t to;
    std::int16_t count;
    std::string after;
  };
  // In the forward overlap, byte 0 goes to 1, then the new byte 1 goes to 2, and so on, so the "a"
  // spreads over four places. Copying to a lower address reads each byte before it is overwritten.
  const Case cases[] = {
      {"three bytes", 0, 3, 3, "abcabc"},
      {"count 0", 0, 3, 0, "abcdef"},
      // A byte-wise forward copy repeats the source when the destination overlaps it further on.
      {"overlap forward", 0, 1, 4, "aaaaaf"},
      {"overlap backward", 1, 0, 4, "bcdeef"},
      {"onto itself", 2, 2, 3, "abcdef"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string buffer = "abcdef";
    CTYPESCOPY(buffer.data() + c.from, buffer.data() + c.to, c.count);
    EXPECT_EQ(buffer, c.after);
  }
  std::string record = "\x01\x02\x03\x04"s;
  // Clears 3 of the 4 bytes; the last one shows that the count is not exceeded.
  CTYPECLEAR(record.data(), 3);
  EXPECT_EQ(record, "\0\0\0\x04"s);
  CTYPECLEAR(record.data(), 0);
  EXPECT_EQ(record, "\0\0\0\x04"s);
  CTYPECLEAR(nullptr, 3);
  CTYPESCOPY(nullptr, record.data(), 3);
  CTYPESCOPY(record.data(), nullptr, 3);
  EXPECT_EQ(record, "\0\0\0\x04"s);
}

TEST_F(RecordsTest, TransferAndMid) {
  struct Record {
    std::int32_t id;
    char name[6];
  };
  Record r{1, {'A', 'B', 'C', 'D', 'E', 'F'}};
  // The first four bytes are the Long 1, stored low byte first.
  EXPECT_EQ(Take(CTYPETRANSFERT(&r, 4)), "\x01\0\0\0"s);
  EXPECT_EQ(Take(CTYPETRANSFERT(&r, 0)), "");
  EXPECT_EQ(Take(CTYPETRANSFERT(nullptr, 4)), "");

  struct Case {
    std::int16_t start;
    std::int16_t length;
    std::string expected;
  };
  // The start counts from 1, and a start of 0 gives an empty string. The name has no terminator,
  // so the cases stay within its six bytes.
  const Case cases[] = {
      {2, 3, "BCD"}, {0, 3, ""}, {2, 0, ""}, {6, 1, "F"}, {1, 6, "ABCDEF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Take(CTYPEMID(r.name, c.start, c.length)), c.expected) << c.start << " " << c.length;
  }
  // Zero bytes inside the range are kept.
  std::string bytes = "a\0b\0"s;
  EXPECT_EQ(Take(CTYPEMID(bytes.data(), 2, 3)), "\0b\0"s);
  EXPECT_EQ(Take(CTYPEMID(nullptr, 1, 1)), "");
}

}  // namespace
}  // namespace orbeline::test
