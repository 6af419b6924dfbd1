// Arrays on disk: raw storage of every element type saved and loaded, String arrays as lines of
// text, every result code, and saves that leave an existing file as it was when they fail.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "orbeline/orbeline.h"
#include "platform/environment.h"
#include "support/arrays.h"
#include "support/environments.h"
#include "support/fixture.h"

namespace orbeline {
namespace {

namespace fs = std::filesystem;
using test::Bounds;
using test::FailingEnvironment;
using test::FailingWrites;
using test::OwnedArray;

class ArraysOnDisk : public test::LibraryTest {
 protected:
  std::string Read(const std::string& relative) { return ReadFile(drive_root() / relative); }
  // The names in the drive's root: a failed save leaves no file of its own there.
  std::size_t Entries() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(drive_root())) ++n;
    return n;
  }
  // Works on arrays of one dimension, as it passes the address of a single subscript. A failed
  // ASSERT returns from this helper only, not from the test.
  static void Set(const OwnedArray& a, std::int16_t index, std::string_view text) {
    auto* element = static_cast<HostString*>(HostArrayElement(a.get(), 1, &index));
    ASSERT_NE(element, nullptr);
    // 65,535 bytes go to the host as a handle.
    HostStringOwner whole(text);
    // With the length 0xFFFF the second argument is taken as a string handle, not as bytes. A text
    // of 65,535 bytes has that very length and could not be passed by pointer, so each text goes
    // through a handle.
    ASSERT_EQ(HostStringAssign(element, whole.get(), 0xFFFF), 0);
  }
  // The length comes from the host and not from a terminator, so zero bytes inside an element are
  // kept. A null pointer is replaced because std::string must not be built from one.
  static std::string Get(const OwnedArray& a, std::int16_t index) {
    auto* element = static_cast<HostString*>(HostArrayElement(a.get(), 1, &index));
    uint16_t n = 0;
    const char* p = HostStringDeref(*element, &n);
    return std::string(p == nullptr ? "" : p, n);
  }
  // Keep upper below 32767: the 16-bit index would wrap after that value and the loop would not
  // end.
  static std::vector<std::string> All(const OwnedArray& a, std::int16_t lower, std::int16_t upper) {
    std::vector<std::string> out;
    for (std::int16_t i = lower; i <= upper; ++i) out.push_back(Get(a, i));
    return out;
  }
};

// A raw transfer returns the number of bytes moved. The first case also pins the file's layout:
// three Integers, low byte first, with no header.
TEST_F(ArraysOnDisk, RawArraysOfEveryKindRoundTrip) {
  OwnedArray integers(HOST_TYPE_INTEGER, {{1, 3}});
  auto values = integers.as<std::int16_t>();
  std::iota(values.begin(), values.end(), std::int16_t{1});
  EXPECT_EQ(CARRAYONDISK("C:\\INT.DAT", integers.get(), 0), 6);
  EXPECT_EQ(Read("INT.DAT"), std::string("\x01\x00\x02\x00\x03\x00", 6));

  OwnedArray longs(HOST_TYPE_LONG, {{0, 9}, {0, 9}});
  std::iota(longs.as<std::int32_t>().begin(), longs.as<std::int32_t>().end(), -50);
  EXPECT_EQ(CARRAYONDISK("C:\\LONG.DAT", longs.get(), 0), 400);
  // The bounds differ from those of the saved array, but both hold 100 Longs, or 400 bytes. A load
  // depends on the size alone, and the lower-case path finds the same file.
  OwnedArray back(HOST_TYPE_LONG, {{1, 10}, {-5, 4}});
  EXPECT_EQ(CARRAYONDISK("c:\\long.dat", back.get(), 1), 400);
  EXPECT_TRUE(std::equal(back.as<std::int32_t>().begin(), back.as<std::int32_t>().end(),
                         longs.as<std::int32_t>().begin()));

  // The record field is the element size in bytes for HOST_TYPE_RECORD and 0 for the other types.
  // The bytes field is the expected total, such as 10 * 3 * 2 * 2 = 120 for the records.
  struct Kind {
    std::int16_t type;
    std::uint16_t record;
    std::vector<Bounds> dims;
    std::int32_t bytes;
  };
  const Kind kinds[] = {
      {HOST_TYPE_SINGLE, 0, {{0, 4}}, 20},
      {HOST_TYPE_DOUBLE, 0, {{-2, 2}, {1, 3}}, 120},
      {HOST_TYPE_CURRENCY, 0, {{1, 7}}, 56},
      {HOST_TYPE_RECORD, 10, {{1, 3}, {1, 2}, {1, 2}}, 120},
      {HOST_TYPE_INTEGER, 0, {{0, 32767}}, 65536},  // two full pieces, no remainder
      {HOST_TYPE_INTEGER, 0, {{1, 20000}}, 40000},  // a full piece and a remainder
  };
  for (const Kind& k : kinds) {
    OwnedArray a(k.type, k.dims, k.record);
    auto bytes = a.as<std::uint8_t>();
    ASSERT_EQ(HostArrayElementSize(a.get()) * a.total(), static_cast<std::size_t>(k.bytes));
    // The span is rebuilt to cover the whole storage in bytes, after the assertion above has shown
    // that the storage is that large.
    bytes = {bytes.data(), static_cast<std::size_t>(k.bytes)};
    // As 7 is odd, the pattern runs through all 256 byte values before it repeats, so a shift by a
    // few bytes would show.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    EXPECT_EQ(CARRAYONDISK("C:\\KIND.DAT", a.get(), 0), k.bytes);
    OwnedArray b(k.type, k.dims, k.record);
    // A flag of -1 loads just as 1 does.
    EXPECT_EQ(CARRAYONDISK("C:\\KIND.DAT", b.get(), -1), k.bytes);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), b.as<std::uint8_t>().begin()));
  }
}

// An empty or null name gives -1 and a name too long for the 8.3 form gives -2. Loading a file
// that is absent, or whose size differs from the array's, gives -16.
TEST_F(ArraysOnDisk, RawResultCodes) {
  OwnedArray a(HOST_TYPE_INTEGER, {{1, 3}});
  EXPECT_EQ(CARRAYONDISK("", a.get(), 0), -1);
  EXPECT_EQ(CARRAYONDISK(nullptr, a.get(), 0), -1);
  EXPECT_EQ(CARRAYONDISK("C:\\TOOLONGNAME.DAT", a.get(), 0), -2);
  EXPECT_EQ(CARRAYONDISK("C:\\MISSING.DAT", a.get(), 1), -16);

  // The file holds 8 bytes and the array 6. The 99 shows that a load refused for its size leaves
  // the elements alone.
  WriteFile("OTHER.DAT", "12345678");
  a.as<std::int16_t>()[0] = 99;
  EXPECT_EQ(CARRAYONDISK("C:\\OTHER.DAT", a.get(), 1), -16);
  EXPECT_EQ(a.as<std::int16_t>()[0], 99);
  EXPECT_EQ(Read("OTHER.DAT"), "12345678");

  // Read-only: never replaced, and (as the original opened it for writing) never loaded.
  WriteFile("RO.DAT", "abcdef");
  fs::permissions(drive_root() / "RO.DAT", fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_EQ(CARRAYONDISK("C:\\RO.DAT", a.get(), 0), -3);
  EXPECT_EQ(Read("RO.DAT"), "abcdef");
  EXPECT_EQ(CARRAYONDISK("C:\\RO.DAT", a.get(), 1), -4);
  fs::create_directory(drive_root() / "DIR.DAT");
  // A directory in the file's place is answered like a read-only file, with -3, while a missing
  // parent directory gives -4.
  EXPECT_EQ(CARRAYONDISK("C:\\DIR.DAT", a.get(), 0), -3);
  EXPECT_EQ(CARRAYONDISK("C:\\NODIR\\X.DAT", a.get(), 0), -4);

  // The handles of a String array are neither written out nor read over.
  OwnedArray strings(HOST_TYPE_STRING, {{1, 2}});
  EXPECT_EQ(CARRAYONDISK("C:\\S.DAT", strings.get(), 0), -4);
  EXPECT_FALSE(fs::exists(drive_root() / "S.DAT"));
}

TEST_F(ArraysOnDisk, FailedRawTransfersKeepTheOldFile) {
  OwnedArray big(HOST_TYPE_INTEGER, {{1, 20000}});  // one full piece and a remainder
  WriteFile("OLD.DAT", "old contents");
  const std::size_t entries = Entries();
  // The after field is the number of operations that succeed before one fails. The array takes two
  // writes, 32,768 bytes and then 7,232, so 0 hits the full piece and gives -11, and 1 hits the
  // remainder and gives -12.
  struct Case {
    FailingEnvironment::Operation op;
    int after;
    int error;
    std::int32_t expected;
  };
  const Case cases[] = {
      {FailingEnvironment::Operation::kWrite, 0, EIO, -11},
      {FailingEnvironment::Operation::kWrite, 1, ENOSPC, -12},
      {FailingEnvironment::Operation::kOpen, 0, EACCES, -4},
      {FailingEnvironment::Operation::kClose, 0, EIO, -11},
      {FailingEnvironment::Operation::kRename, 0, EIO, -4},
  };
  for (const Case& c : cases) {
    FailingEnvironment fail(c.op, c.after, c.error);
    // Declared after the environment it installs, so it is destroyed first and the failing
    // environment is no longer in use when it goes away.
    platform::ScopedEnvironment guard(fail);
    EXPECT_EQ(CARRAYONDISK("C:\\OLD.DAT", big.get(), 0), c.expected) << int(c.op);
    EXPECT_EQ(Read("OLD.DAT"), "old contents");
    EXPECT_EQ(Entries(), entries);
  }
  {
    // A write that stores less than asked, without an error, has a result of its own: -16 rather
    // than -11 or -12.
    FailingWrites short_writes(FailingWrites::Mode::kShort);  // a full disk or a size limit
    platform::ScopedEnvironment guard(short_writes);
    EXPECT_EQ(CARRAYONDISK("C:\\OLD.DAT", big.get(), 0), -16);
    EXPECT_EQ(Read("OLD.DAT"), "old contents");
    EXPECT_EQ(Entries(), entries);
  }
  // The same save succeeds once the failing environments are gone, and it leaves the 40,000 bytes
  // that the loads below need.
  EXPECT_EQ(CARRAYONDISK("C:\\OLD.DAT", big.get(), 0), 40000);

  const auto first = big.as<std::int16_t>();
  std::fill(first.begin(), first.end(), std::int16_t{5});
  // This name hides the fixture's Read for the rest of the test, so the final check asks for the
  // file's size instead of its contents.
  struct Read {
    int after;
    std::int32_t expected;
  };
  // A failure in the full piece gives -19 and one in the remainder gives -20, in step with the two
  // codes for writing.
  for (const Read r : {Read{0, -19}, Read{1, -20}}) {
    FailingEnvironment fail(FailingEnvironment::Operation::kRead, r.after);
    platform::ScopedEnvironment guard(fail);
    EXPECT_EQ(CARRAYONDISK("C:\\OLD.DAT", big.get(), 1), r.expected);
  }
  EXPECT_EQ(fs::file_size(drive_root() / "OLD.DAT"), 40000u);
}

// The result counts the text of each element plus 2 for its CR LF: (2 + 2) + (0 + 2) + (1 + 2) =
// 9. Element 2 is never set and is written as an empty line. The -5 in lines shows that the count
// is stored by the call.
TEST_F(ArraysOnDisk, StringArraysSaveAndLoadLines) {
  OwnedArray a(HOST_TYPE_STRING, {{1, 3}});
  Set(a, 1, "ab");
  Set(a, 3, "c");
  int32_t lines = -5;
  EXPECT_EQ(CARRAYSTRINGONDISK("C:\\S.TXT", a.get(), 0, &lines), 9);
  EXPECT_EQ(lines, 3);
  EXPECT_EQ(Read("S.TXT"), "ab\r\n\r\nc\r\n");

  OwnedArray b(HOST_TYPE_STRING, {{0, 4}});
  // Old text in each element shows that those past the last line are emptied, not left as they
  // were.
  for (std::int16_t i = 0; i <= 4; ++i) Set(b, i, "old");
  EXPECT_EQ(CARRAYSTRINGONDISK("C:\\S.TXT", b.get(), 1, &lines), 9);
  EXPECT_EQ(lines, 3);
  EXPECT_EQ(All(b, 0, 4), (std::vector<std::string>{"ab", "", "c", "", ""}));

  struct Case {
    const char* file;
    std::int16_t upper;
    std::int32_t result;
    std::int32_t lines;
    std::vector<std::string> elements;
  };
  // When loading, a line counts its text plus 2 if a line end was found, even a lone LF, and plus
  // 1 if not. So "lf" and "only" give 4 + 6 = 10, and "x" and "last" give 3 + 5 = 8. A lone CR is
  // ordinary text, and 0x1A ends the file, so "z" counts 2 and the rest is not seen. Loading stops
  // when the array is full.
  const Case cases[] = {
      {"1\r\n2\r\n3\r\n4\r\n5\r\n", 2, 6, 2, {"1", "2"}},
      {"x\r\nlast", 2, 8, 2, {"x", "last"}},  // one more than the file holds
      {"lf\nonly\n", 2, 10, 2, {"lf", "only"}},
      {"a\rb\r\nz\x1Ahidden\r\n", 3, 7, 2, {"a\rb", "z", ""}},
      {"", 2, 0, 0, {"", ""}},
  };
  for (const Case& c : cases) {
    WriteFile("L.TXT", c.file);
    OwnedArray t(HOST_TYPE_STRING, {{1, c.upper}});
    for (std::int16_t i = 1; i <= c.upper; ++i) Set(t, i, "old");
    EXPECT_EQ(CARRAYSTRINGONDISK("C:\\L.TXT", t.get(), 1, &lines), c.result) << c.file;
    EXPECT_EQ(lines, c.lines) << c.file;
    EXPECT_EQ(All(t, 1, c.upper), c.elements) << c.file;
  }
  // A zero byte stays in its element, and counts.
  WriteFile("Z.TXT", std::string("n\0l\r\nx\r\n", 8));
  OwnedArray z(HOST_TYPE_STRING, {{1, 2}});
  EXPECT_EQ(CARRAYSTRINGONDISK("C:\\Z.TXT", z.get(), 1, &lines), 8);
  EXPECT_EQ(Get(z, 1), std::string("n\0l", 3));
  EXPECT_EQ(Get(z, 2), "x");
}

TEST_F(ArraysOnDisk, LongElementsRoundTripWhole) {
  OwnedArray a(HOST_TYPE_STRING, {{1, 4}});
  const std::string longest(65535, 'q');
  std::string mixed(5000, 'm');
  mixed[100] = '\0';
  Set(a, 1, mixed);
  Set(a, 2, longest);
  // Makes sure that the helpers themselves keep all 65,535 bytes before the file results are
  // judged by them.
  ASSERT_EQ(Get(a, 2).size(), 65535u);
  Set(a, 3, std::string(32766, 'w'));  // fills the buffer exactly with its CR LF
  Set(a, 4, "end");
  int32_t lines = 0;
  // Four texts and four CR LF pairs. The 32,766 bytes of element 3 and its CR LF make 32,768.
  const std::int32_t bytes = 5000 + 65535 + 32766 + 3 + 4 * 2;
  EXPECT_EQ(CARRAYSTRINGONDISK("C:\\LONG.TXT", a.get(), 0, &lines), bytes);
  EXPECT_EQ(lines, 4);
  OwnedArray b(HOST_TYPE_STRING, {{1, 4}});
  EXPECT_EQ(CARRAYSTRINGONDISK("C:\\LONG.TXT", b.get(), 1, &lines), bytes);
  for (std::int16_t i = 1; i <= 4; ++i) {
    EXPECT_EQ(Get(b, i).size(), Get(a, i).size());
    // Compared inside EXPECT_TRUE, so a mismatch reports the index and not two texts of up to
    // 65,535 bytes.
    EXPECT_TRUE(Get(b, i) == Get(a, i)) << i;
  }

  // A line longer than the host's strings fills several elements.
  WriteFile("HUGE.TXT", std::string(65536, 'h') + "\r\nnext\r\n");
  OwnedArray c(HOST_TYPE_STRING, {{1, 3}});
  // The first 65,535 bytes fill element 1 without reaching a line end and count 1 extra. The one
  // byte left over and its CR LF count 3, and "next" counts 6.
  EXPECT_EQ(CARRAYSTRINGONDISK("C:\\HUGE.TXT", c.get(), 1, &lines), 65535 + 1 + 3 + 6);
  EXPECT_EQ(lines, 3);
  EXPECT_EQ(Get(c, 1).size(), 65535u);
  EXPECT_EQ(Get(c, 1).find_first_not_of('h'), std::string::npos);
  EXPECT_EQ(Get(c, 2), "h");
  EXPECT_EQ(Get(c, 3), "next");
}

// String transfers share -1, -2 and -3 with the raw ones but have their own codes for the rest. A
// file that cannot be opened and a rename that fails both give -32750.
TEST_F(ArraysOnDisk, StringResultCodesAndFailedSaves) {
  OwnedArray a(HOST_TYPE_STRING, {{1, 2}});
  Set(a, 1, "one");
  Set(a, 2, "two");
  int32_t lines = 0;
  EXPECT_EQ(CARRAYSTRINGONDISK("", a.get(), 0, &lines), -1);
  EXPECT_EQ(CARRAYSTRINGONDISK("C:\\A.B.C", a.get(), 0, &lines), -2);
  EXPECT_EQ(CARRAYSTRINGONDISK("C:\\MISSING.TXT", a.get(), 1, &lines), -32750);
  EXPECT_EQ(CARRAYSTRINGONDISK("C:\\NODIR\\X.TXT", a.get(), 0, &lines), -32750);
  {
    // A scratch budget of zero leaves no room for the buffer, and the call reports -32760.
    test::ScratchBudget none(0);
    EXPECT_EQ(CARRAYSTRINGONDISK("C:\\X.TXT", a.get(), 0, &lines), -32760);
  }
  WriteFile("RO.TXT", "keep\r\n");
  fs::permissions(drive_root() / "RO.TXT", fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_EQ(CARRAYSTRINGONDISK("C:\\RO.TXT", a.get(), 0, &lines), -3);
  EXPECT_EQ(Read("RO.TXT"), "keep\r\n");
  // This load replaces the contents of the array: from here on it holds "keep" and an empty
  // element, and the saves below write those.
  EXPECT_EQ(CARRAYSTRINGONDISK("C:\\RO.TXT", a.get(), 1, &lines), 6);  // reading is allowed

  WriteFile("OLD.TXT", "old\r\n");
  // Counted after OLD.TXT is created and checked once after all three failed saves, so a temporary
  // file left by any of them would show.
  const std::size_t entries = Entries();
  {
    FailingWrites fail(FailingWrites::Mode::kFail);
    platform::ScopedEnvironment guard(fail);
    EXPECT_EQ(CARRAYSTRINGONDISK("C:\\OLD.TXT", a.get(), 0, &lines), -32740);
  }
  {
    FailingWrites full(FailingWrites::Mode::kShort);
    platform::ScopedEnvironment guard(full);
    EXPECT_EQ(CARRAYSTRINGONDISK("C:\\OLD.TXT", a.get(), 0, &lines), -32720);
  }
  {
    FailingEnvironment fail(FailingEnvironment::Operation::kRename);
    platform::ScopedEnvironment guard(fail);
    EXPECT_EQ(CARRAYSTRINGONDISK("C:\\OLD.TXT", a.get(), 0, &lines), -32750);
  }
  EXPECT_EQ(Read("OLD.TXT"), "old\r\n");
  EXPECT_EQ(Entries(), entries);

  WriteFile("R.TXT", std::string(40000, 'r') + "\r\nsecond\r\n");
  OwnedArray r(HOST_TYPE_STRING, {{1, 2}});
  {
    test::FailingReads fail(40000);
    platform::ScopedEnvironment guard(fail);
    // A read error has its own code, apart from -32740 for a failed write and -32720 for a short
    // one.
    EXPECT_EQ(CARRAYSTRINGONDISK("C:\\R.TXT", r.get(), 1, &lines), -32730);
  }
  // A numeric array has no String elements: nothing is stored into it.
  OwnedArray n(HOST_TYPE_LONG, {{1, 2}});
  n.as<std::int32_t>()[0] = 7;
  // The file is still read and its 5 bytes are counted, though the Long keeps its 7. A save from
  // the same array writes no lines and returns 0.
  EXPECT_EQ(CARRAYSTRINGONDISK("C:\\OLD.TXT", n.get(), 1, &lines), 5);
  EXPECT_EQ(n.as<std::int32_t>()[0], 7);
  EXPECT_EQ(CARRAYSTRINGONDISK("C:\\EMPTY.TXT", n.get(), 0, &lines), 0);
  EXPECT_EQ(lines, 0);
}

}  // namespace
}  // namespace orbeline
