/*
 * Holds the pair compressor and expander to fixed streams, to an oracle's output and to round
 * trips. The fixture passes inputs straight to the string routines, or to the file routines
 * through files under the drive root. The file form is the magic and then blocks; the string form
 * puts a length field between them, so StringForm lets the same blocks go to both expanders.
 * Failures are negative codes from the file routines and empty strings from the string routines,
 * and several are forced by guards that replace the environment or limit scratch memory during the
 * call.
 */
#include "integrity/bpe_codec.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frame/scratch_heap.h"
#include "orbeline/orbeline.h"
#include "support/bpe_library_driver.h"
#include "support/bpe_oracle.h"
#include "support/environments.h"
#include "support/fixture.h"
#include "support/strings.h"

namespace orbeline {
namespace {

namespace bpe = integrity::bpe;
namespace fs = std::filesystem;
using test::AsBytes;
using test::Hex;
using test::MakeString;
using test::RandomBytes;
using test::Take;

// Takes int so that values from 0x80 up need no cast in the braces, and appends one by one so that
// zero bytes stay in the string.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

const std::string kMagic = "ZQK";
// The plain table of a block without codes, then a two-byte data length of zero.
const std::string kEmptyBlock = Bytes({0xFE, 0x7F, 0xFE, 0xFF, 0x00, 0x00});

std::string OracleFile(std::string_view input) {
  const auto v = test::oracle::BpeOracle::CompressFile(AsBytes(input));
  return std::string(v.begin(), v.end());
}

std::string OracleString(std::string_view input) {
  const auto v = test::oracle::BpeOracle::CompressString(AsBytes(input));
  return std::string(v.begin(), v.end());
}

// The library's compressor over a whole input, file form, fed in pieces of the given size.
std::string LibraryFile(std::string_view input, std::size_t piece = 16384) {
  // One compressor serves every call, so anything left over from an earlier input would show as a
  // difference from the oracle.
  static test::LibraryCompressor compressor;
  const auto v = compressor.CompressFile(AsBytes(input), piece);
  return std::string(v.begin(), v.end());
}

// Runs the four public routines on whole inputs. The file helpers reuse fixed names, so each call
// replaces the last one's files; the content is returned by value and outlives them.
class Compression : public test::LibraryTest {
 protected:
  std::string CompressString(std::string_view input) {
    auto s = MakeString(input);
    return Take(CSTRINGCOMPRESS(s.address()));
  }
  std::string ExpandString(std::string_view input) {
    auto s = MakeString(input);
    return Take(CSTRINGEXPAND(s.address()));
  }
  // Compresses content through the file routine; answers the result code and the stream.
  std::pair<std::int32_t, std::string> CompressFile(std::string_view content) {
    WriteFile("IN.BIN", content);
    const std::int32_t r = CFILECOMPRESS("C:\\IN.BIN", "C:\\OUT.CMP");
    return {r, ReadFile(drive_root() / "OUT.CMP")};
  }
  std::pair<std::int32_t, std::string> ExpandFile(std::string_view stream) {
    WriteFile("IN.CMP", stream);
    const std::int32_t r = CFILEEXPAND("C:\\IN.CMP", "C:\\OUT.BIN");
    return {r, ReadFile(drive_root() / "OUT.BIN")};
  }
  // The string form of a file-form body: magic, its length, the blocks.
  static std::string StringForm(std::string_view blocks) {
    // The length goes high byte first: 300 bytes of blocks give 01 2C. Two bytes hold at most
    // 65,535, so longer blocks would get a wrong field.
    return kMagic +
           Bytes({static_cast<int>(blocks.size() >> 8), static_cast<int>(blocks.size() & 255)}) +
           std::string(blocks);
  }
};

// Every case goes through both forms and both directions. The oracle is held to the same fixed
// bytes, since later tests take its output as the expected value.
TEST_F(Compression, WorkedExamplesToTheByte) {
  struct Case {
    const char* label;
    std::string input;
    std::string blocks;  // the stream after the magic (file form)
  };
  const Case cases[] = {
      {"abc: nothing reaches a count of 3", "abc",
       Bytes({0xFE, 0x7F, 0xFE, 0xFF, 0x00, 0x03, 0x61, 0x62, 0x63})},
      {"aaaa: counted 3 times, replaced twice", "aaaa",
       Bytes({0xFE, 0x7F, 0xFE, 0x61, 0x61, 0x00, 0x02, 0xFF, 0xFF})},
      {"abababab: a code of codes", "abababab",
       Bytes({0xFE, 0x7F, 0xFD, 0xFF, 0xFF, 0x00, 0x61, 0x62, 0x00, 0x02, 0xFE, 0xFE})},
      {"abcabcabcabc: equal counts, the lower slot wins", "abcabcabcabc",
       Bytes({0xFE, 0x7F, 0xFC, 0xFE, 0xFE, 0x01, 0x61, 0xFF, 0x62, 0x63, 0x00, 0x02, 0xFD, 0xFD})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto [r, stream] = CompressFile(c.input);
    EXPECT_EQ(Hex(stream), Hex(kMagic + c.blocks));
    EXPECT_EQ(r, static_cast<std::int32_t>(stream.size()));
    EXPECT_EQ(Hex(CompressString(c.input)), Hex(StringForm(c.blocks)));
    EXPECT_EQ(Hex(OracleFile(c.input)), Hex(kMagic + c.blocks));
    EXPECT_EQ(Hex(OracleString(c.input)), Hex(StringForm(c.blocks)));
    EXPECT_EQ(ExpandString(StringForm(c.blocks)), c.input);
    EXPECT_EQ(ExpandFile(kMagic + c.blocks),
              std::make_pair(static_cast<std::int32_t>(c.input.size()), c.input));
  }
  // The string form of «abc», spelled out with its length field.
  EXPECT_EQ(Hex(CompressString("abc")), "5A 51 4B 00 09 FE 7F FE FF 00 03 61 62 63");

  // A table as the writer lays it out when a literal (253) lies between pair codes: 128 to 250
  // literals, 251 alone after the run, then one group of 252 to 255 with 253 as a one-byte
  // entry. 251 = «ab», 252 = «cd», 254 = (251, 252), 255 = (254, LF).
  const std::string nested = Bytes({0xFE, 0x7F, 0xFA, 0x61, 0x62, 0x03, 0x63, 0x64, 0xFD, 0xFB,
                                    0xFC, 0xFE, 0x0A, 0x00, 0x03, 0xFF, 0xFD, 0x61});
  // Of the three data bytes, FF stands for «abcd» and LF, FD for itself and 61 for «a», 7 bytes in
  // all. The literal is split because the a would otherwise be read as part of the hex escape.
  EXPECT_EQ(Hex(ExpandString(StringForm(nested))), Hex("abcd\n\xFD"
                                                       "a"));
  EXPECT_EQ(ExpandFile(kMagic + nested), std::make_pair(7, std::string("abcd\n\xFD"
                                                                       "a")));
}

TEST_F(Compression, BlockLimitsAndTheEmptyBlockOfTheFileForm) {
  std::string values;
  for (int v = 0; v < 200; ++v) values += static_cast<char>(v);
  struct Case {
    const char* label;
    std::string input;
    std::size_t file_size;
    bool empty_block;  // the file form ends with an empty block
  };
  // The file form gets an empty block when there is no input, or when a limit ends the last block
  // just where the input ends. The sizes add up: 3 of magic and 6 of empty block make 9, and 200
  // distinct values give 3 + 4 + 2 + 200 + 6 = 215.
  const Case cases[] = {
      {"empty file", "", 9, true},
      {"5,000 equal bytes: a full block", std::string(5000, 'x'), 43, true},
      {"4,999 equal bytes", std::string(4999, 'x'), 39, false},
      {"200 distinct values, the last byte the 200th", values, 215, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto [r, stream] = CompressFile(c.input);
    EXPECT_EQ(r, static_cast<std::int32_t>(c.file_size));
    EXPECT_EQ(stream.size(), c.file_size);
    // The size test comes first: with fewer than 6 bytes the subtraction would wrap around and
    // substr would throw. Nine is the magic with one empty block.
    EXPECT_EQ(stream.size() >= 9 && stream.substr(stream.size() - 6) == kEmptyBlock, c.empty_block);
    EXPECT_EQ(stream, OracleFile(c.input));
    EXPECT_EQ(ExpandFile(stream).second, c.input);
  }
  const auto [r, stream] = CompressFile(values);
  EXPECT_EQ(Hex(stream.substr(3, 6)), "FE 7F FE FF 00 C8");
  EXPECT_EQ(stream.substr(9, 200), values);
  // A string of 5,000 bytes gets no empty block.
  const std::string s = CompressString(std::string(5000, 'x'));
  // 43 less the magic and the empty block, plus the string form's five bytes of magic and length,
  // makes 39.
  EXPECT_EQ(s.size(), 43u - 3 - 6 + 5);
  EXPECT_EQ(ExpandString(s), std::string(5000, 'x'));
}

TEST_F(Compression, FirstBlockEndsAtTheTwoHundredthDistinctValue) {
  // Values 0 to 149, a hundred repeats of them, then 150 to 199: the 200th distinct value is
  // byte 300, and more input follows.
  std::string input;
  for (int v = 0; v < 150; ++v) input += static_cast<char>(v);
  // Steps of 7 through 150 values do not come round within a hundred bytes, as 7 and 150 share no
  // factor. That keeps pairs from repeating often, so the data stays unreplaced and its length can
  // be compared with the cut.
  for (int i = 0; i < 100; ++i) input += static_cast<char>((i * 7) % 150);
  for (int v = 150; v < 200; ++v) input += static_cast<char>(v);
  input += RandomBytes(50, 256, 9);
  const std::size_t cut = 300;
  const std::string stream = OracleFile(input);
  EXPECT_EQ(LibraryFile(input), stream);
  // No pair repeats 3 times in it: the first block is the plain table and the data.
  EXPECT_EQ(Hex(stream.substr(3, 4)), "FE 7F FE FF");
  // High byte first: 01 2C is 256 + 44 = 300. The casts matter where char is signed, since a byte
  // from 0x80 up would be negative.
  EXPECT_EQ(static_cast<unsigned char>(stream[7]) * 256u + static_cast<unsigned char>(stream[8]),
            cut);
}

TEST_F(Compression, LibraryCompressorGivesTheOraclesBytes) {
  struct Generator {
    const char* label;
    std::string (*make)(std::size_t, std::uint32_t);
  };
  const Generator generators[] = {
      {"two values", [](std::size_t n, std::uint32_t s) { return RandomBytes(n, 2, s); }},
      {"four values", [](std::size_t n, std::uint32_t s) { return RandomBytes(n, 4, s); }},
      {"sixteen values", [](std::size_t n, std::uint32_t s) { return RandomBytes(n, 16, s); }},
      {"sixty values", [](std::size_t n, std::uint32_t s) { return RandomBytes(n, 60, s); }},
      {"all values", [](std::size_t n, std::uint32_t s) { return RandomBytes(n, 256, s); }},
      {"text", test::TextLike},
      {"runs",
       [](std::size_t n, std::uint32_t s) {
         // Each byte c becomes a run of 1 + 9c of itself, so 7 gives 64. The resize then cuts the
         // text, or fills it up with zero bytes, to exactly n.
         std::string r = RandomBytes(n / 40 + 1, 8, s), out;
         for (char c : r) out.append(1 + static_cast<unsigned char>(c) * 9u, c);
         out.resize(n);
         return out;
       }},
      {"saturating counts",
       [](std::size_t n, std::uint32_t s) {
         std::string out;
         while (out.size() < n) out += (s++ % 7 == 0) ? "xy" : "ab";
         out.resize(n);
         return out;
       }},
  };
  // The lengths sit on and around the two block limits, 200 distinct values and 5,000 bytes;
  // 12,345 needs at least three blocks.
  const std::size_t lengths[] = {1, 2, 3, 17, 199, 200, 201, 4999, 5000, 5001, 12345};
  std::uint32_t seed = 1;
  for (const auto& g : generators) {
    for (std::size_t n : lengths) {
      const std::string input = g.make(n, seed++);
      SCOPED_TRACE(std::string(g.label) + " length " + std::to_string(n));
      const std::string expected = OracleFile(input);
      ASSERT_EQ(LibraryFile(input), expected);
      ASSERT_EQ(LibraryFile(input, 7), expected);  // pieces do not change the blocks
      ASSERT_EQ(CompressString(input), OracleString(input));
      ASSERT_EQ(ExpandString(CompressString(input)), input);
    }
  }
}

TEST_F(Compression, FullPairTableStillEndsAndExpandsBack) {
  // 5,000 bytes spread evenly over 150 values: more distinct pairs than the table's slots.
  std::string input;
  std::uint32_t x = 12345;
  while (input.size() < 20000) {
    // Unsigned arithmetic wraps by definition, so the bytes are the same in every run. They are
    // taken from bit 16 up, as the low bits of such a generator repeat after short cycles. With
    // 150 values the limit of 200 is never met, so 20,000 bytes make four full blocks.
    x = x * 1103515245u + 12345u;
    input += static_cast<char>((x >> 16) % 150);
  }
  bool filled = false;
  const auto oracle = test::oracle::BpeOracle::CompressFile(AsBytes(input), &filled);
  // Stops the test if the input no longer fills the table, as the checks below would then pass
  // without covering that case.
  ASSERT_TRUE(filled);
  const std::string stream(oracle.begin(), oracle.end());
  EXPECT_EQ(LibraryFile(input), stream);
  EXPECT_EQ(CompressString(input), OracleString(input));
  const auto [r, expanded] = ExpandFile(stream);
  EXPECT_EQ(r, 20000);
  EXPECT_EQ(expanded, input);
}

TEST_F(Compression, FileRoutinesRoundTrip) {
  for (const std::string& input :
       {test::TextLike(70000, 3), RandomBytes(40000, 256, 4), RandomBytes(33333, 3, 5)}) {
    const auto [r, stream] = CompressFile(input);
    ASSERT_EQ(r, static_cast<std::int32_t>(stream.size()));
    EXPECT_EQ(stream, OracleFile(input));
    const auto [e, expanded] = ExpandFile(stream);
    EXPECT_EQ(e, static_cast<std::int32_t>(input.size()));
    EXPECT_EQ(expanded, input);
  }
  // The magic with no block after it expands to nothing and succeeds with 0, though the compressor
  // itself writes 9 bytes for an empty file.
  EXPECT_EQ(ExpandFile(kMagic), std::make_pair(0, std::string()));
}

TEST_F(Compression, FileRoutineFailures) {
  WriteFile("IN.BIN", "some content");
  WriteFile("PLAIN.TXT", "not a stream");
  WriteFile("SHORT.CMP", "ZQ");
  fs::create_directories(drive_root() / "FOLDER");
  struct Case {
    const char* label;
    std::int32_t (*routine)(const char*, const char*);
    const char* source;
    const char* destination;
    std::int32_t result;
    bool destination_exists;
  };
  // The codes also show the order of the checks: two null names give -1 for the source, not -2. A
  // source that is absent or a folder gives -4.
  const Case cases[] = {
      {"empty source name", CFILECOMPRESS, "", "C:\\OUT.CMP", -1, false},
      {"empty destination name", CFILECOMPRESS, "C:\\IN.BIN", "", -2, false},
      {"null names", CFILEEXPAND, nullptr, nullptr, -1, false},
      {"same name in another case", CFILECOMPRESS, "C:\\IN.BIN", "c:\\in.bin", -3, true},
      {"missing source", CFILECOMPRESS, "C:\\MISSING.BIN", "C:\\OUT.CMP", -4, false},
      {"missing source, expand", CFILEEXPAND, "C:\\MISSING.CMP", "C:\\OUT.BIN", -4, false},
      {"destination folder missing", CFILECOMPRESS, "C:\\IN.BIN", "C:\\NOWHERE\\OUT.CMP", -5,
       false},
      // A failed expansion leaves no half-made destination behind.
      {"no magic", CFILEEXPAND, "C:\\PLAIN.TXT", "C:\\OUT.BIN", -6, false},
      {"shorter than the magic", CFILEEXPAND, "C:\\SHORT.CMP", "C:\\OUT.BIN", -6, false},
      {"folder as source, compress", CFILECOMPRESS, "C:\\FOLDER", "C:\\OUT.CMP", -4, false},
      {"folder as source, expand", CFILEEXPAND, "C:\\FOLDER", "C:\\OUT.BIN", -4, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Outputs of the earlier case go first, or the check for an absent destination could find
    // them.
    fs::remove(drive_root() / "OUT.CMP");
    fs::remove(drive_root() / "OUT.BIN");
    EXPECT_EQ(c.routine(c.source, c.destination), c.result);
    // Empty and null names have no file to look for. For -3 the destination is the source itself,
    // which must stay and is checked after the loop.
    if (c.destination && *c.destination && c.result != -3) {
      const auto host = drive_root() / std::string(c.destination).substr(3);
      EXPECT_EQ(fs::exists(host), c.destination_exists);
      if (c.destination_exists) {
        EXPECT_EQ(fs::file_size(host), 0u);
      }
    }
  }
  EXPECT_EQ(ReadFile(drive_root() / "IN.BIN"), "some content");
}

TEST_F(Compression, TwoNamesForOneFileAreRefusedAndTheFileKept) {
  WriteFile("IN.BIN", "aaaaaaaaaaaa");
  // SUB has to exist, or the path that goes through it and back up would lead nowhere.
  fs::create_directories(drive_root() / "SUB");
  // A hard link is another name for the same file, so comparing names cannot reveal it. Emptying
  // the destination before noticing would destroy the source, hence the content checks at the end.
  fs::create_hard_link(drive_root() / "IN.BIN", drive_root() / "LINK.BIN");
  const std::string stream = OracleFile("aaaaaaaaaaaa");
  WriteFile("IN.CMP", stream);
  fs::create_hard_link(drive_root() / "IN.CMP", drive_root() / "LINK.CMP");
  EXPECT_EQ(CFILECOMPRESS("C:\\IN.BIN", "C:\\LINK.BIN"), -3);
  EXPECT_EQ(CFILECOMPRESS("C:\\IN.BIN", "C:\\SUB\\..\\IN.BIN"), -3);
  EXPECT_EQ(CFILEEXPAND("C:\\IN.CMP", "C:\\LINK.CMP"), -3);
  EXPECT_EQ(ReadFile(drive_root() / "IN.BIN"), "aaaaaaaaaaaa");
  EXPECT_EQ(ReadFile(drive_root() / "IN.CMP"), stream);
}

// The destination's size cannot be had once something was written to it.
class FailingSize : public platform::ForwardingEnvironment {
 public:
  FailingSize() : ForwardingEnvironment(platform::RealEnvironment()) {}
  // Sets the flag before forwarding, so status calls fail even after a write that failed. It is
  // never cleared, which is why each routine below gets an object of its own.
  ssize_t Write(int fd, const void* d, std::size_t n) override {
    written_ = true;
    return inner_.Write(fd, d, n);
  }
  int FileStatus(int fd, struct stat* st) override {
    // Before the first write the real answer is given, so what a routine asks about its files up
    // to then is not disturbed.
    if (written_) {
      errno = EIO;
      return -1;
    }
    return inner_.FileStatus(fd, st);
  }

 private:
  bool written_ = false;
};

TEST_F(Compression, NoSizeAfterWritingGivesMinusSevenAndKeepsTheFile) {
  const std::string input = "abcabcabcabc";
  const std::string stream = OracleFile(input);
  WriteFile("IN.BIN", input);
  WriteFile("IN.CMP", stream);
  {
    FailingSize env;
    platform::ScopedEnvironment installed(env);
    EXPECT_EQ(CFILECOMPRESS("C:\\IN.BIN", "C:\\OUT.CMP"), -7);
  }
  // With -7 the content is complete and only its size is unknown, so the file stays, whereas an
  // expansion that fails with -6 leaves no destination.
  EXPECT_EQ(ReadFile(drive_root() / "OUT.CMP"), stream);
  {
    FailingSize env;
    platform::ScopedEnvironment installed(env);
    EXPECT_EQ(CFILEEXPAND("C:\\IN.CMP", "C:\\OUT.BIN"), -7);
  }
  EXPECT_EQ(ReadFile(drive_root() / "OUT.BIN"), input);
}

TEST_F(Compression, WriteAndReadFailuresGiveMinusSix) {
  const std::string input = test::TextLike(60000, 8);
  WriteFile("IN.BIN", input);
  WriteFile("IN.CMP", OracleFile(input));
  for (auto mode : {test::FailingWrites::Mode::kFail, test::FailingWrites::Mode::kShort}) {
    test::FailingWrites writes(mode);
    platform::ScopedEnvironment installed(writes);
    EXPECT_EQ(CFILECOMPRESS("C:\\IN.BIN", "C:\\OUT.CMP"), -6);
    EXPECT_EQ(CFILEEXPAND("C:\\IN.CMP", "C:\\OUT.BIN"), -6);
  }
  for (bool once : {false, true}) {
    SCOPED_TRACE(once ? "one failed read" : "reads fail for good");
    // With once set, later reads work again, yet the one lost read still has to end the call with
    // -6 and not be passed over.
    test::FailingReads compress_reads(20000, once);
    {
      platform::ScopedEnvironment installed(compress_reads);
      EXPECT_EQ(CFILECOMPRESS("C:\\IN.BIN", "C:\\OUT.CMP"), -6);
    }
    test::FailingReads expand_reads(6000, once);  // within the compressed stream
    platform::ScopedEnvironment installed(expand_reads);
    EXPECT_EQ(CFILEEXPAND("C:\\IN.CMP", "C:\\OUT.BIN"), -6);
  }
}

// The codec's tables are its own; only the string routines take a work area for their result,
// so only they fail without scratch memory.
TEST_F(Compression, OnlyTheStringResultsNeedScratchMemory) {
  const std::string input = test::TextLike(12000, 6);
  const std::string stream = OracleFile(input);
  WriteFile("IN.BIN", input);
  WriteFile("IN.CMP", stream);
  // Made before the budget guard, as the string routine cannot deliver a result under a budget of
  // 0.
  const std::string compressed = CompressString(input);
  {
    test::ScratchBudget none(0);
    EXPECT_EQ(CFILECOMPRESS("C:\\IN.BIN", "C:\\OUT.CMP"), static_cast<std::int32_t>(stream.size()));
    EXPECT_EQ(ReadFile(drive_root() / "OUT.CMP"), stream);
    EXPECT_EQ(CFILEEXPAND("C:\\IN.CMP", "C:\\OUT.BIN"), static_cast<std::int32_t>(input.size()));
    EXPECT_EQ(ReadFile(drive_root() / "OUT.BIN"), input);
    EXPECT_EQ(CompressString(input), "");
    EXPECT_EQ(ExpandString(compressed), "");
  }
  // A budget of just the result is enough for the expansion.
  test::ScratchBudget result_only(static_cast<std::int64_t>(input.size()));
  EXPECT_EQ(ExpandString(compressed), input);
}

// Blocks that no compressor writes; the expander must neither loop nor read or write past its
// buffers.
TEST_F(Compression, MalformedStreamsAreRefused) {
  const std::string plain = Bytes({0xFE, 0x7F, 0xFE, 0xFF, 0x00, 0x01, 0x61});  // «a»
  // A table with one code, 255 = (L, R), then the data.
  auto with_code = [](int l, int r, std::string data) {
    // Only the low byte of the length is filled in, so data must stay below 256 bytes.
    return Bytes({0xFE, 0x7F, 0xFE, l, r, 0x00, static_cast<int>(data.size())}) + data;
  };
  // Codes 255 down to 243 each doubling the one below: 255 stands for 2^13 'a' bytes.
  std::string doubling = Bytes({0xFE, 0x7F, 0xF2});  // literals 0..126, 127; 128..242 literal
  // 243 is «aa» and each later code is the one before it twice: 2 bytes, 4, 8 and so on up to
  // 8,192 for 255, over the 5,000 allowed.
  for (int v = 243; v < 256; ++v) {
    doubling += static_cast<char>(v == 243 ? 0x61 : v - 1);
    doubling += static_cast<char>(v == 243 ? 0x61 : v - 1);
  }
  // Repair the grouping: after the run the entries of 243..255 form one group of 13.
  doubling = Bytes({0xFE, 0x7F, 0xF2, 0x0C}) + doubling.substr(3) + Bytes({0x00, 0x01, 0xFF});
  struct Case {
    const char* label;
    std::string blocks;
  };
  // The plain block is 4 bytes of table, 2 of length and 1 of data, so cuts at 2, 5 and 6 fall in
  // each part in turn. 13 89 is 5,001, one above the limit.
  const Case cases[] = {
      {"ends inside the table", plain.substr(0, 2)},
      {"ends inside the length", plain.substr(0, 5)},
      {"ends inside the data", plain.substr(0, 6)},
      {"second block cut short", plain + plain.substr(0, 3)},
      {"code refers to itself", with_code(0x61, 0xFF, "\xFF")},
      {"longer than 5,000 bytes", doubling},
      {"length above 5,000", Bytes({0xFE, 0x7F, 0xFE, 0xFF, 0x13, 0x89}) + std::string(5001, 'a')},
      {"literal run past the last value", Bytes({0xFE, 0x7F, 0xFF, 0xFF, 0x00, 0x00})},
      {"entries past the last value", Bytes({0xFE, 0x7F, 0xFE, 0x05, 0x61, 0x61, 0x00, 0x00})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(ExpandFile(kMagic + c.blocks).first, -6);
    // StringForm writes a length that matches, so the refusal is due to the block and not to the
    // header before it.
    EXPECT_EQ(ExpandString(StringForm(c.blocks)), "");
  }
  // A code that refers to another that refers back: 254 = (255, a), 255 = (254, a).
  const std::string cycle =
      Bytes({0xFE, 0x7F, 0xFD, 0xFF, 0x61, 0x00, 0xFE, 0x61, 0x00, 0x01, 0xFE});
  // Expanding 254 asks for 255, and that for 254 again, without end; the expander has to give up
  // with an error.
  EXPECT_EQ(ExpandFile(kMagic + cycle).first, -6);
  EXPECT_EQ(ExpandString(StringForm(cycle)), "");
  // A cycle that no data byte reaches is harmless.
  EXPECT_EQ(ExpandString(StringForm(with_code(0x61, 0xFF, "a"))), "a");
}

TEST_F(Compression, StringFormFailuresGiveTheEmptyString) {
  const std::string good = CompressString("hello hello hello");
  ASSERT_EQ(ExpandString(good), "hello hello hello");
  std::string bad_magic = good;
  bad_magic[0] = 'X';
  std::string long_field = good;
  // Byte 4 is the low byte of the length field, which now claims one byte more than follows.
  long_field[4] = static_cast<char>(long_field[4] + 1);
  const std::string cases[] = {
      "",         "ZQK\0",       bad_magic, long_field, good.substr(0, good.size() - 1),
      good + "x", StringForm("")};
  for (const auto& c : cases) EXPECT_EQ(ExpandString(c), "") << Hex(c);
  // Empty input gives no header at all, so the result alone does not tell an empty input from a
  // failure.
  EXPECT_EQ(CompressString(""), "");
}

TEST_F(Compression, StringResultsAboveTheHostLimitAreEmpty) {
  // Blocks of 5,000 'a' bytes: 13 of them expand to 65,000 bytes, 14 would be 70,000.
  const std::string s = CompressString(std::string(5000, 'a'));
  // Leaves out the 3 bytes of magic and 2 of length, which StringForm writes anew for the joined
  // blocks.
  const std::string block = s.substr(5);
  std::string thirteen;
  for (int i = 0; i < 13; ++i) thirteen += block;
  EXPECT_EQ(ExpandString(StringForm(thirteen)), std::string(65000, 'a'));
  EXPECT_EQ(ExpandString(StringForm(thirteen + block)), "");
  // Random bytes do not shrink: their compressed form passes the limit.
  EXPECT_EQ(CompressString(RandomBytes(65535, 256, 2)), "");
  // Blocks without codes add 6 bytes each to their data; from 60,000 bytes the total still stays
  // within the limit, so this input comes back whole.
  const std::string most = RandomBytes(60000, 256, 2);
  EXPECT_EQ(ExpandString(CompressString(most)), most);
}

}  // namespace
}  // namespace orbeline
