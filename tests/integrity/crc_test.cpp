#include "integrity/crc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "frame/process_state.h"
#include "orbeline/orbeline.h"
#include "support/environments.h"
#include "support/fixture.h"
#include "support/strings.h"

namespace orbeline {
namespace {

using test::AsBytes;
using test::MakeString;
using test::RandomBytes;
using test::Take;

std::uint32_t PlainCrc(std::string_view s) {
  return ~integrity::Crc32UpdateByTable(frame::State().crcTable, integrity::kCrcInitial,
                                        AsBytes(s));
}

std::int32_t StringCrc(std::string_view s) {
  auto str = MakeString(s);
  return CSTRINGCRC32(str.address());
}

// What a text-mode read delivers, byte by byte.
std::string TextModeView(std::string_view raw) {
  std::string out;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\x1A') break;
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    out += raw[i];
  }
  return out;
}

TEST(Crc32, TableIsTheReflectedPolynomialsRemainders) {
  const auto& table = frame::State().crcTable;
  EXPECT_EQ(table[0], 0u);
  EXPECT_EQ(table[1], 0x77073096u);
  EXPECT_EQ(table[128], 0xEDB88320u);
  EXPECT_EQ(table[255], 0x2D02EF8Du);
}

TEST(Crc32, EveryMethodAgreesWithTheTableAtEveryLengthAndOffset) {
  const std::string data = RandomBytes(5000, 256, 7);
  const integrity::CrcMethod methods[] = {
      integrity::CrcMethod::kSlicing, integrity::CrcMethod::kFolding,
      integrity::CrcMethod::kWideFolding, integrity::CrcMethod::kAvx512Folding,
      integrity::CrcMethod::kAvx512Affine};
  for (auto method : methods) {
    if (!integrity::CrcMethodAvailable(method)) continue;
    for (std::size_t offset : {0u, 1u, 7u}) {
      for (std::size_t n = 0; n + offset <= data.size(); n += (n < 300 ? 1 : 97)) {
        const auto piece = AsBytes(data).subspan(offset, n);
        const std::uint32_t start = static_cast<std::uint32_t>(n * 2654435761u);
        ASSERT_EQ(integrity::Crc32UpdateUsing(method, start, piece),
                  integrity::Crc32UpdateByTable(frame::State().crcTable, start, piece))
            << "method " << static_cast<int>(method) << " length " << n << " offset " << offset;
      }
    }
  }
  // The default choice as well, in pieces that must chain.
  std::uint32_t chained = integrity::kCrcInitial;
  for (std::size_t at = 0; at < data.size(); at += 333) {
    chained = integrity::Crc32Update(
        chained, AsBytes(data).subspan(at, std::min<std::size_t>(333, data.size() - at)));
  }
  EXPECT_EQ(~chained, PlainCrc(data));
}

// Where the folding paths change step: every length around a whole number of 64-byte blocks (the
// last 1 to 15 bytes joined to the remainder, or none, which the 512-bit path reduces apart), and
// every whole number of 256-byte steps up to 4 KB and past the distance loads are asked ahead.
TEST(Crc32, FoldingPathsAgreeWithTheTableAtEveryBlockBoundary) {
  const std::string data = RandomBytes(20000, 256, 13);
  std::vector<std::size_t> lengths;
  for (std::size_t blocks = 1; blocks <= 40; ++blocks) {
    for (std::size_t extra = 0; extra <= 17; ++extra) lengths.push_back(blocks * 64 + extra);
    lengths.push_back(blocks * 64 - 1);
  }
  for (std::size_t steps = 1; steps <= 72; ++steps) lengths.push_back(steps * 256);
  const integrity::CrcMethod methods[] = {
      integrity::CrcMethod::kFolding, integrity::CrcMethod::kWideFolding,
      integrity::CrcMethod::kAvx512Folding, integrity::CrcMethod::kAvx512Affine};
  for (auto method : methods) {
    if (!integrity::CrcMethodAvailable(method)) continue;
    for (std::size_t offset : {0u, 3u}) {
      for (std::size_t n : lengths) {
        const auto piece = AsBytes(data).subspan(offset, n);
        const auto start = static_cast<std::uint32_t>(n * 40503u) ^ integrity::kCrcInitial;
        ASSERT_EQ(integrity::Crc32UpdateUsing(method, start, piece),
                  integrity::Crc32UpdateByTable(frame::State().crcTable, start, piece))
            << "method " << static_cast<int>(method) << " length " << n << " offset " << offset;
      }
    }
  }
}

// The update is affine in the register and the message together, and so is every folding path
// (nothing but XOR and carry-less products), so agreeing on the zero message and on every single
// set bit of the register and of the message proves a path equal to the table on every message of
// that length. The lengths are the reduction's cases: no bytes left after whole 256- and 64-byte
// steps, whole 16-byte steps left, and a partial last step.
TEST(Crc32, FoldingPathsAreTheTablesMapOnEveryBitOfTheMessage) {
  const integrity::CrcMethod methods[] = {
      integrity::CrcMethod::kFolding, integrity::CrcMethod::kWideFolding,
      integrity::CrcMethod::kAvx512Folding, integrity::CrcMethod::kAvx512Affine};
  const auto& table = frame::State().crcTable;
  for (std::size_t n : {64u, 128u, 256u, 320u, 1024u, 1072u, 1037u}) {
    std::vector<std::uint8_t> message(n, 0);
    for (auto method : methods) {
      if (!integrity::CrcMethodAvailable(method)) continue;
      SCOPED_TRACE("method " + std::to_string(static_cast<int>(method)) + " length " +
                   std::to_string(n));
      ASSERT_EQ(integrity::Crc32UpdateUsing(method, 0, message), 0u);
      for (int bit = 0; bit < 32; ++bit) {
        const std::uint32_t start = 1u << bit;
        ASSERT_EQ(integrity::Crc32UpdateUsing(method, start, message),
                  integrity::Crc32UpdateByTable(table, start, message))
            << "register bit " << bit;
      }
      for (std::size_t bit = 0; bit < 8 * n; ++bit) {
        message[bit / 8] = static_cast<std::uint8_t>(1u << (bit % 8));
        ASSERT_EQ(integrity::Crc32UpdateUsing(method, 0, message),
                  integrity::Crc32UpdateByTable(table, 0, message))
            << "message bit " << bit;
        message[bit / 8] = 0;
      }
    }
  }
}

// The same proof for the lengths where the affine path's blocks change: its shortest data, one
// whole block of 128 lines, an odd-sized first block (one line, five) before whole ones, and
// tails of every kind.
// Each bit's answer comes from the table's contributions run on through zero bytes, so the long
// messages cost one fast call a bit.
TEST(Crc32, AffinePathIsTheTablesMapOnEveryBitAcrossItsBlocks) {
  if (!integrity::CrcMethodAvailable(integrity::CrcMethod::kAvx512Affine)) {
    GTEST_SKIP() << "no affine transforms on this processor";
  }
  const auto& table = frame::State().crcTable;
  const std::size_t lengths[] = {256,          300,           1024 + 63,     64 * 128,
                                 64 * 129 + 1, 64 * 133 + 17, 64 * 256 + 48, 64 * 257 + 63};
  const std::size_t longest = 64 * 257 + 63;
  // after[d][j]: the register from 0 after the single bit j followed by d zero bytes.
  std::vector<std::array<std::uint32_t, 8>> after(longest);
  for (unsigned j = 0; j < 8; ++j) after[0][j] = table[1u << j];
  for (std::size_t d = 1; d < longest; ++d) {
    for (unsigned j = 0; j < 8; ++j) {
      const std::uint32_t r = after[d - 1][j];
      after[d][j] = (r >> 8) ^ table[r & 0xFFu];
    }
  }
  // Lines are read from 64-byte boundaries, so the message starts at several places in one: on
  // a boundary, just past one, and where the register reaches into the next line.
  std::vector<std::uint8_t> room(longest + 128, 0);
  const std::size_t to_boundary = (64 - reinterpret_cast<std::uintptr_t>(room.data()) % 64) % 64;
  for (std::size_t offset : {0u, 1u, 61u, 63u}) {
    for (std::size_t n : lengths) {
      SCOPED_TRACE("length " + std::to_string(n) + " offset " + std::to_string(offset));
      const std::span<std::uint8_t> message(room.data() + to_boundary + offset, n);
      const auto affine = [&](std::uint32_t start) {
        return integrity::Crc32UpdateUsing(integrity::CrcMethod::kAvx512Affine, start, message);
      };
      ASSERT_EQ(affine(0), 0u);
      for (int bit = 0; bit < 32; ++bit) {
        ASSERT_EQ(affine(1u << bit), integrity::Crc32UpdateByTable(table, 1u << bit, message))
            << "register bit " << bit;
      }
      for (std::size_t at = 0; at < n; ++at) {
        for (unsigned j = 0; j < 8; ++j) {
          message[at] = static_cast<std::uint8_t>(1u << j);
          ASSERT_EQ(affine(0), after[n - 1 - at][j]) << "byte " << at << " bit " << j;
        }
        message[at] = 0;
      }
    }
  }
}

class StringChecks : public test::LibraryTest {};

TEST_F(StringChecks, Crc32OfStrings) {
  struct Case {
    std::string data;
    std::uint32_t crc;
  };
  const Case cases[] = {
      {"123456789", 0xCBF43926u},
      {"abc", 0x352441C2u},
      {"a", 0xE8B7BE43u},
      {"", 0xFFFFFFFFu},  // the empty string answers -1 at once
      {std::string(1, '\0'), 0xD202EF8Du},
      {std::string(2, '\0'), 0x41D912FFu},  // zero bytes count: the length decides
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StringCrc(c.data), static_cast<std::int32_t>(c.crc)) << test::Hex(c.data);
  }
  EXPECT_EQ(StringCrc("123456789"), -873187034);
  const std::string big = RandomBytes(65535, 256, 3);
  EXPECT_EQ(static_cast<std::uint32_t>(StringCrc(big)), PlainCrc(big));
}

TEST(Crc32, TextModeFilterAgreesWithAByteByByteReadHoweverTheDataIsCut) {
  // Dense in CR and LF so every neighbourship occurs, with a rare Ctrl-Z.
  std::string raw = RandomBytes(820, 256, 11);
  for (auto& c : raw) {
    const auto v = static_cast<unsigned char>(c);
    c = v < 40 ? '\r' : v < 80 ? '\n' : v == 80 ? '\x1A' : 'x';
  }
  for (std::size_t start = 0; start < 40; ++start) {
    const std::string data = raw.substr(start * 13, 300);
    const std::uint32_t expected = PlainCrc(TextModeView(data));
    for (std::size_t cut = 0; cut <= data.size(); ++cut) {
      integrity::TextModeCrc t;
      if (t.Update(AsBytes(data).first(cut))) t.Update(AsBytes(data).subspan(cut));
      ASSERT_EQ(~t.Finish(), expected) << "start " << start << " cut " << cut;
    }
  }
}

class FileCrc32 : public test::LibraryTest {
 protected:
  std::int32_t Crc(const std::string& content, std::int16_t mode) {
    WriteFile("DATA.BIN", content);
    return CFILECRC32("C:\\DATA.BIN", mode);
  }
};

TEST_F(FileCrc32, BinaryAndTextModes) {
  struct Case {
    const char* label;
    std::string content;
    std::int16_t mode;
    std::string covered;  // the bytes the CRC covers
  };
  const std::string block(16383, 'q');
  const Case cases[] = {
      {"CR LF in text mode", "A\r\nB", 1, "A\nB"},
      {"CR LF in binary mode", "A\r\nB", 0, "A\r\nB"},
      {"any mode but 1 is binary",
       "A\r\nB\x1A"
       "C",
       2,
       "A\r\nB\x1A"
       "C"},
      {"Ctrl-Z ends text",
       "AB\x1A"
       "CD\r\n",
       1, "AB"},
      {"lone CR stays", "A\rB\r", 1, "A\rB\r"},
      {"CR CR LF", "\r\r\n", 1, "\r\n"},
      {"CR before Ctrl-Z stays", "A\r\x1A\n", 1, "A\r"},
      {"pair across the reads", block + "\r\nZ", 1, block + "\nZ"},
      {"lone CR ending a read", block + "\rZ", 1, block + "\rZ"},
      {"CR ending a read before Ctrl-Z", block + "\r\x1A", 1, block + "\r"},
      {"CR at the very end", block + "\r", 1, block + "\r"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<std::uint32_t>(Crc(c.content, c.mode)), PlainCrc(c.covered)) << c.label;
  }
}

TEST_F(FileCrc32, EmptyAndLargeFiles) {
  EXPECT_EQ(Crc("", 0), 0);  // unlike the empty string
  EXPECT_EQ(Crc("", 1), 0);
  const std::string big = RandomBytes(100000, 256, 5);
  EXPECT_EQ(static_cast<std::uint32_t>(Crc(big, 0)), PlainCrc(big));
  EXPECT_EQ(static_cast<std::uint32_t>(Crc(big, 1)), PlainCrc(TextModeView(big)));
}

// Large files are read in 4 MB chunks by two threads at once and the registers joined: the same
// CRC, for an odd size, an even one, one of several chunks, and in text mode (read in one pass);
// a failed read in any chunk fails.
TEST_F(FileCrc32, ConcurrencyOfLargeFilesReadInChunksGivesTheSameCrc) {
  const std::string big = RandomBytes((std::size_t{4} << 20) + 12345, 256, 9);
  const std::string several = RandomBytes((std::size_t{13} << 20) + 7, 256, 10);
  EXPECT_EQ(static_cast<std::uint32_t>(Crc(several, 0)), PlainCrc(several));
  for (std::size_t size : {big.size(), big.size() - 1, std::size_t{4} << 20}) {
    const std::string content = big.substr(0, size);
    EXPECT_EQ(static_cast<std::uint32_t>(Crc(content, 0)), PlainCrc(content)) << size;
  }
  EXPECT_EQ(static_cast<std::uint32_t>(Crc(big, 1)), PlainCrc(TextModeView(big)));
  // Reads at an offset fail from the n-th on; the count is shared by both threads.
  struct FailingReadsAt : platform::ForwardingEnvironment {
    explicit FailingReadsAt(int n) : ForwardingEnvironment(platform::RealEnvironment()), limit(n) {}
    ssize_t ReadAt(int fd, void* d, std::size_t n, off_t o) override {
      if (calls.fetch_add(1) >= limit) {
        errno = EIO;
        return -1;
      }
      return inner_.ReadAt(fd, d, n, o);
    }
    int limit;
    std::atomic<int> calls{0};
  };
  for (int after : {0, 1, 20}) {
    FailingReadsAt env(after);
    platform::ScopedEnvironment installed(env);
    EXPECT_EQ(CFILECRC32("C:\\DATA.BIN", 0), -1) << after;
  }
}

// A process held to one processor reads every chunk on the calling thread, with the same CRC.
TEST_F(FileCrc32, OneProcessorReadsEveryChunkOnTheCallingThread) {
  const std::string several = RandomBytes((std::size_t{9} << 20) + 3, 256, 11);
  struct OneProcessor : platform::ForwardingEnvironment {
    OneProcessor() : ForwardingEnvironment(platform::RealEnvironment()) {}
    int ProcessorsAvailable() override { return 1; }
    ssize_t ReadAt(int fd, void* d, std::size_t n, off_t o) override {
      if (std::this_thread::get_id() != caller) others.fetch_add(1);
      return inner_.ReadAt(fd, d, n, o);
    }
    std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> others{0};
  };
  OneProcessor env;
  platform::ScopedEnvironment installed(env);
  EXPECT_EQ(static_cast<std::uint32_t>(Crc(several, 0)), PlainCrc(several));
  EXPECT_EQ(env.others.load(), 0);
}

// Another program cuts the file short, or adds to it, after it was opened: the CRC covers what a
// reading from start to end would have seen, wherever the cut falls among the chunks.
TEST_F(FileCrc32, ConcurrencyOfAFileCutOrGrownWhileReadCoversWhatAReadToTheEndSees) {
  const std::string content = RandomBytes((std::size_t{9} << 20) + 333, 256, 12);
  WriteFile("DATA.BIN", content);
  struct CutAt : platform::ForwardingEnvironment {
    explicit CutAt(std::int64_t at) : ForwardingEnvironment(platform::RealEnvironment()), end(at) {}
    ssize_t ReadAt(int fd, void* d, std::size_t n, off_t o) override {
      if (o >= end) return 0;
      return inner_.ReadAt(fd, d, std::min<std::size_t>(n, static_cast<std::size_t>(end - o)), o);
    }
    std::int64_t end;
  };
  const std::size_t chunk = std::size_t{4} << 20;
  for (std::size_t cut : {std::size_t{1} << 20, chunk, chunk + 100, 2 * chunk - 1, 2 * chunk + 5}) {
    CutAt env(static_cast<std::int64_t>(cut));
    platform::ScopedEnvironment installed(env);
    EXPECT_EQ(static_cast<std::uint32_t>(CFILECRC32("C:\\DATA.BIN", 0)),
              PlainCrc(content.substr(0, cut)))
        << cut;
  }
  // Bytes added at the first read count too.
  struct GrowsOnce : platform::ForwardingEnvironment {
    GrowsOnce(std::filesystem::path p, std::string more)
        : ForwardingEnvironment(platform::RealEnvironment()),
          path(std::move(p)),
          extra(std::move(more)) {}
    ssize_t ReadAt(int fd, void* d, std::size_t n, off_t o) override {
      std::call_once(grown,
                     [&] { std::ofstream(path, std::ios::binary | std::ios::app) << extra; });
      return inner_.ReadAt(fd, d, n, o);
    }
    std::filesystem::path path;
    std::string extra;
    std::once_flag grown;
  };
  const std::string extra = RandomBytes(70000, 256, 14);
  GrowsOnce env(drive_root() / "DATA.BIN", extra);
  platform::ScopedEnvironment installed(env);
  EXPECT_EQ(static_cast<std::uint32_t>(CFILECRC32("C:\\DATA.BIN", 0)), PlainCrc(content + extra));
}

TEST_F(FileCrc32, FailuresAnswerMinusOne) {
  std::filesystem::create_directories(drive_root() / "FOLDER");
  EXPECT_EQ(CFILECRC32("C:\\MISSING.BIN", 0), -1);
  EXPECT_EQ(CFILECRC32("", 0), -1);
  EXPECT_EQ(CFILECRC32(nullptr, 0), -1);
  EXPECT_EQ(CFILECRC32("C:\\FOLDER", 0), -1);  // opens, but every read fails

  // Names are held in 128 bytes with their terminator: 127 characters fit, 128 do not.
  const std::string fits = std::string(124, 'N');
  const std::string too_long = std::string(125, 'N');
  WriteFile(fits, "abc");
  WriteFile(too_long, "abc");
  EXPECT_EQ(CFILECRC32(("C:\\" + fits).c_str(), 0), static_cast<std::int32_t>(0x352441C2u));
  EXPECT_EQ(CFILECRC32(("C:\\" + too_long).c_str(), 0), -1);

  WriteFile("DATA.BIN", "abc");
  {
    test::ScratchBudget none(0);
    EXPECT_EQ(CFILECRC32("C:\\DATA.BIN", 0), -1);
  }
  {
    // The 16,384-byte read buffer is all a call needs.
    test::ScratchBudget one_buffer(16384);
    EXPECT_EQ(CFILECRC32("C:\\DATA.BIN", 0), static_cast<std::int32_t>(0x352441C2u));
  }
  // A read error fails the call, also when the file would read on after it, unless a Ctrl-Z
  // before it has already ended the text.
  const std::string letters = RandomBytes(50000, 26, 1);
  std::string early_end = letters;
  early_end[100] = '\x1A';
  WriteFile("BIG.BIN", letters);
  WriteFile("ENDS.TXT", early_end);
  struct ReadCase {
    const char* file;
    std::int16_t mode;
    bool once;
    std::int32_t result;
  };
  const ReadCase read_cases[] = {
      {"C:\\BIG.BIN", 0, false, -1},
      {"C:\\BIG.BIN", 0, true, -1},
      {"C:\\BIG.BIN", 1, false, -1},
      {"C:\\BIG.BIN", 1, true, -1},
      {"C:\\ENDS.TXT", 1, false, static_cast<std::int32_t>(PlainCrc(letters.substr(0, 100)))},
      {"C:\\ENDS.TXT", 0, true, -1},
  };
  for (const auto& c : read_cases) {
    SCOPED_TRACE(testing::Message() << c.file << " mode " << c.mode << " once " << c.once);
    test::FailingReads reads(20000, c.once);
    platform::ScopedEnvironment installed(reads);
    EXPECT_EQ(CFILECRC32(c.file, c.mode), c.result);
  }
}

TEST_F(StringChecks, LrcIsTheHexDigitsOfTheXorOfAllBytes) {
  struct Case {
    std::string data;
    std::string lrc;
  };
  const Case cases[] = {
      {"AB", "03"},
      {"ab", "03"},
      {"zz", "00"},
      {"A", ""},
      {"", ""},
      {"\xF0\x0F", "FF"},
      {"\x12\x34\x56", "70"},
      {RandomBytes(1000, 1, 0), "00"},
      {std::string(9, '\x5A'), "5A"},  // past one 8-byte word
  };
  for (const auto& c : cases) {
    auto s = MakeString(c.data);
    EXPECT_EQ(Take(CLRC(s.address())), c.lrc) << test::Hex(c.data);
  }
}

}  // namespace
}  // namespace orbeline
