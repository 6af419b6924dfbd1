/*
 * Tests the cipher through its string calls, its in-place buffer calls and its file calls.
 * Expected bytes come from hand-worked examples, from CipherModel or from a plain XOR, and round
 * trips show that deciphering undoes enciphering. The string and file tests go through the
 * fixture's wrappers, while the buffer tests call the integrity functions directly with a key
 * position. File tests put a source under drive_root(), name it to the cipher as a C: path and
 * read the result back from drive_root(). Limits and failing environments are objects in scope, so
 * each must be declared just before the calls it is to reach.
 */
#include "integrity/cipher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "encodings/byte_transforms.h"
#include "frame/cpu_features.h"
#include "orbeline/orbeline.h"
#include "support/cipher_model.h"
#include "support/environments.h"
#include "support/fixture.h"
#include "support/strings.h"

namespace orbeline {
namespace {

namespace fs = std::filesystem;
using test::AsBytes;
using test::CipherModel;
using test::Hex;
using test::MakeString;
using test::RandomBytes;
using test::Take;

class Cipher : public test::LibraryTest {
 protected:
  // The string objects are locals because the call takes their addresses; they have to live until
  // it returns. Views carry a length, so data and keys holding zero bytes pass through whole.
  std::string Encrypt(std::string_view data, std::string_view key, std::int16_t level) {
    auto d = MakeString(data);
    auto k = MakeString(key);
    return Take(CENCRYPT(d.address(), k.address(), level));
  }
  std::string Decrypt(std::string_view data, std::string_view key, std::int16_t level) {
    auto d = MakeString(data);
    auto k = MakeString(key);
    return Take(CDECRYPT(d.address(), k.address(), level));
  }
  // Returns the routine's own result: the number of bytes in the file on success, 0 for an empty
  // one, or a negative code.
  std::int32_t EncryptFile(const char* from, const char* to, std::string_view key,
                           std::int16_t level) {
    auto k = MakeString(key);
    return CFILEENCRYPT(from, to, k.address(), level);
  }
  std::int32_t DecryptFile(const char* from, const char* to, std::string_view key,
                           std::int16_t level) {
    auto k = MakeString(key);
    return CFILEDECRYPT(from, to, k.address(), level);
  }
  // Works on its own copy of data. Byte i meets key byte (from + i) mod the key length, so a later
  // piece of a file can be keyed as if the earlier pieces had gone before: from 16,384 with a
  // three-byte key starts at key[1]. The key must not be empty, since its length is the divisor.
  static std::string Xor(std::string data, std::string_view key, std::size_t from = 0) {
    for (std::size_t i = 0; i < data.size(); ++i) data[i] ^= key[(from + i) % key.size()];
    return data;
  }
};

TEST_F(Cipher, EachLevelAddsItsTransform) {
  // 01 00 C0 with the one-byte key 00: inverted FE FF 3F; bits swapped in each byte 7F FF BE;
  // inverted again 80 00 41; the buffer's bits reversed 82 00 01; to EBCDIC 22 00 01.
  const std::string data("\x01\x00\xC0", 3);
  // Count and character give a key of length one. A bare literal would end at its first zero
  // character and make an empty key, which turns the cipher off.
  const std::string key(1, '\0');
  struct Case {
    std::int16_t level;
    const char* hex;
  };
  // The outer rows pin the ends of the scale: levels below 0 apply the key step alone, and levels
  // above 4 give the same bytes as 4, up to the largest 16-bit value.
  const Case cases[] = {{-3, "01 00 C0"}, {-1, "01 00 C0"}, {0, "FE FF 3F"},
                        {1, "7F FF BE"},  {2, "80 00 41"},  {3, "82 00 01"},
                        {4, "22 00 01"},  {5, "22 00 01"},  {32767, "22 00 01"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Hex(Encrypt(data, key, c.level)), c.hex) << "level " << c.level;
    EXPECT_EQ(Decrypt(Encrypt(data, key, c.level), key, c.level), data) << "level " << c.level;
  }
}

// Starts at key position 5, which lies past the end of the one-byte key, so positions must wrap.
// The returned position lets a caller go on with the next piece: 100 bytes with the seven-byte key
// end at 105 mod 7 = 0.
TEST_F(Cipher, BuffersMatchTheStepsInTheirOrder) {
  // Keys on both sides of the length below which the key is laid out as a repeated pattern.
  const std::string keys[] = {"k",
                              "seven77",
                              RandomBytes(64, 256, 1),
                              RandomBytes(300, 256, 6),
                              RandomBytes(511, 256, 7),
                              RandomBytes(512, 256, 8),
                              RandomBytes(1000, 256, 2)};
  for (std::size_t n : {1u, 100u, 8191u, 8192u, 8193u, 10000u, 16384u, 16385u}) {
    const std::string data = RandomBytes(n, 256, static_cast<std::uint32_t>(n));
    for (const auto& key : keys) {
      for (int level = -2; level <= 5; ++level) {
        SCOPED_TRACE("length " + std::to_string(n) + " key " + std::to_string(key.size()) +
                     " level " + std::to_string(level));
        const auto l = static_cast<std::int16_t>(level);
        std::string buffer = data;
        auto* p = reinterpret_cast<std::uint8_t*>(buffer.data());
        const std::size_t next = integrity::EncipherBuffer({p, n}, AsBytes(key), 5, l);
        ASSERT_EQ(buffer, CipherModel(data, key, 5, level, true));
        EXPECT_EQ(next, (5 + n) % key.size());
        // Deciphers the raw data, not the enciphered result, so an error shared by both directions
        // cannot cancel out. The pointer p stays in use because data has the same length and the
        // assignment needs no larger storage.
        buffer = data;
        integrity::DecipherBuffer({p, n}, AsBytes(key), 5, l);
        ASSERT_EQ(buffer, CipherModel(data, key, 5, level, false));
      }
    }
  }
}

// Short buffers at levels 3 and up take one reversal through a composed table; with each
// processor level forced, every length around the vector pairs lands on the steps' bytes.
TEST_F(Cipher, ShortBuffersMatchTheStepsAtEveryProcessorLevel) {
  const std::string keys[] = {"k", RandomBytes(70, 256, 5)};
  for (std::uint32_t allowed : {frame::cpu::kAll, frame::cpu::kAll & ~frame::cpu::kAvx512,
                                frame::cpu::kAll & ~frame::cpu::kAvx2, 0u}) {
    // Lives for one pass of the outer loop, so both directions and all lengths below run under the
    // same processor level.
    frame::ScopedCpuFeatures features(allowed);
    for (std::size_t n : {1u, 2u, 63u, 64u, 65u, 127u, 128u, 129u, 1024u, 4097u, 8190u, 8191u}) {
      const std::string data = RandomBytes(n, 256, static_cast<std::uint32_t>(n + 7));
      for (const auto& key : keys) {
        // Level 2 is the neighbour without the buffer reversal; 3 adds it and 4 adds the EBCDIC
        // step, so a fault in the composed table shows apart from one in the earlier steps.
        for (int level = 2; level <= 5; ++level) {
          SCOPED_TRACE("features " + std::to_string(allowed) + " length " + std::to_string(n) +
                       " key " + std::to_string(key.size()) + " level " + std::to_string(level));
          const auto l = static_cast<std::int16_t>(level);
          std::string buffer = data;
          auto* p = reinterpret_cast<std::uint8_t*>(buffer.data());
          integrity::EncipherBuffer({p, n}, AsBytes(key), 3, l);
          ASSERT_EQ(buffer, CipherModel(data, key, 3, level, true));
          buffer = data;
          integrity::DecipherBuffer({p, n}, AsBytes(key), 3, l);
          ASSERT_EQ(buffer, CipherModel(data, key, 3, level, false));
        }
      }
    }
  }
}

TEST_F(Cipher, KeyStepAndItsCancellations) {
  const std::string data = RandomBytes(1000, 256, 1);
  // Level -1 with one key byte: a plain XOR, undone by the same XOR.
  EXPECT_EQ(Encrypt(data, "\x5A", -1), Xor(data, "\x5A"));
  EXPECT_EQ(Encrypt(Encrypt(data, "\x5A", -1), "\x5A", -1), data);
  // Level 0 with a key of all ones: XOR and inversion cancel.
  EXPECT_EQ(Encrypt(data, "\xFF", 0), data);
  // Level 2: the key step and the byte bit swap; a byte keyed to 01 comes out as 80.
  std::string swapped = Xor(data, "k3y");
  // The inversions of levels 0 and 2 stand on either side of the bit swap. Swapping bits within a
  // byte does not care whether they are inverted, so the two cancel and only the swap is left.
  encodings::ReverseAllBitsByChar(reinterpret_cast<std::uint8_t*>(swapped.data()), swapped.size());
  EXPECT_EQ(Encrypt(data, "k3y", 2), swapped);
  // 41 XOR 40 is 01; inverted FE, bits swapped 7F, inverted again 80.
  EXPECT_EQ(Hex(Encrypt("\x41", "\x40", 2)), "80");
  // A key longer than the data: only its first bytes are used.
  EXPECT_EQ(Encrypt("ab", "xyz-and-more", -1), Xor("ab", "xy"));
}

TEST_F(Cipher, StringsRoundTripAtEveryLevel) {
  const std::string keys[] = {"k", "three", RandomBytes(64, 256, 3), RandomBytes(300, 256, 4)};
  const std::size_t sizes[] = {1, 7, 63, 64, 65, 8191, 8192, 10000, 16384, 40000, 65535};
  for (std::int16_t level = -3; level <= 6; ++level) {
    for (std::size_t size : sizes) {
      // The level is converted to an unsigned size, so a negative sum wraps instead of failing:
      // size 1 at level -3 gives the seed 4,294,967,294.
      const std::string data = RandomBytes(size, 256, static_cast<std::uint32_t>(size + level));
      const std::string& key = keys[size % 4];
      const std::string enciphered = Encrypt(data, key, level);
      ASSERT_EQ(enciphered.size(), data.size());
      if (level >= 0) {
        ASSERT_NE(enciphered, data);
      }
      ASSERT_EQ(Decrypt(enciphered, key, level), data) << "level " << level << " size " << size;
    }
  }
}

TEST_F(Cipher, StringEdgeCases) {
  EXPECT_EQ(Encrypt("", "key", 3), "");
  EXPECT_EQ(Decrypt("", "key", 3), "");
  EXPECT_EQ(Encrypt("plain", "", 3), "plain");
  EXPECT_EQ(Decrypt("plain", "", 3), "plain");
  // Stays in force to the end of the test, so it comes after the checks that need scratch memory.
  // An empty result for data that is not empty is how the string call shows this failure.
  test::ScratchBudget none(0);
  EXPECT_EQ(Encrypt("plain", "key", 3), "");
}

TEST_F(Cipher, FilesRoundTripAcrossBlockBoundariesAtEveryLevel) {
  const std::size_t sizes[] = {0, 1, 16383, 16384, 16385, 40000};
  for (std::size_t size : sizes) {
    const std::string content = RandomBytes(size, 256, static_cast<std::uint32_t>(size));
    WriteFile("PLAIN.BIN", content);
    for (std::int16_t level = -3; level <= 6; ++level) {
      SCOPED_TRACE("size " + std::to_string(size) + " level " + std::to_string(level));
      ASSERT_EQ(EncryptFile("C:\\PLAIN.BIN", "C:\\SECRET.BIN", "abc", level),
                static_cast<std::int32_t>(size));
      const std::string secret = ReadFile(drive_root() / "SECRET.BIN");
      ASSERT_EQ(secret.size(), size);
      // The file and the string routine agree where the blocks do not matter: at levels of 0
      // and less, or when the file is one block.
      if (level <= 0 || (size > 0 && size <= 16384)) {
        // With 16,385 bytes at level 3 the file is transformed as blocks of 16,384 and 1, the
        // string as one buffer, so their bytes need not agree.
        ASSERT_EQ(secret, Encrypt(content, "abc", level));
      }
      ASSERT_EQ(DecryptFile("C:\\SECRET.BIN", "C:\\BACK.BIN", "abc", level),
                static_cast<std::int32_t>(size));
      ASSERT_EQ(ReadFile(drive_root() / "BACK.BIN"), content);
    }
  }
}

TEST_F(Cipher, FullFileBlocksSkipTheBitMovingTransforms) {
  const std::string content = RandomBytes(40000, 256, 8);
  WriteFile("PLAIN.BIN", content);
  const std::string key = "abc";
  const std::string keyed = Xor(content.substr(0, 16384), key);
  std::string inverted = keyed;
  // Inversion has no length rule and covers the full block, unlike the swap and the reversal.
  for (auto& c : inverted) c = static_cast<char>(~c);
  struct Case {
    std::int16_t level;
    std::string first_block;
  };
  // A 16,384-byte block is a multiple of 8,192, which leaves the bit swap and the reversal nothing
  // to work on. Level 1 therefore shows only the key and one inversion, and at levels 2 and 3 the
  // second inversion brings back the keyed bytes.
  const Case cases[] = {{-1, keyed}, {1, inverted}, {2, keyed}, {3, keyed}};
  for (const auto& c : cases) {
    ASSERT_EQ(EncryptFile("C:\\PLAIN.BIN", "C:\\SECRET.BIN", key, c.level), 40000);
    const std::string secret = ReadFile(drive_root() / "SECRET.BIN");
    EXPECT_EQ(secret.substr(0, 16384), c.first_block) << "level " << c.level;
    // The key runs on: byte 16,384 takes the key's second byte (16,384 mod 3 = 1).
    if (c.level == -1) {
      EXPECT_EQ(secret[16384], static_cast<char>(content[16384] ^ key[1]));
      EXPECT_EQ(secret.substr(16384), Xor(content.substr(16384), key, 16384));
    }
  }
  // The last, shorter block goes through every transform by its own length.
  ASSERT_EQ(EncryptFile("C:\\PLAIN.BIN", "C:\\SECRET.BIN", key, 3), 40000);
  // The last block has 40,000 - 32,768 = 7,232 bytes. The string call starts its key at the first
  // byte, so the running key, here from key[2] as 32,768 mod 3 = 2, is applied beforehand by Xor.
  EXPECT_EQ(ReadFile(drive_root() / "SECRET.BIN").substr(32768),
            Encrypt(Xor(content.substr(32768), key, 32768), std::string(1, '\0'), 3));
}

TEST_F(Cipher, FileResultCodes) {
  WriteFile("PLAIN.BIN", "content");
  fs::create_directories(drive_root() / "FOLDER");
  const std::string long_name = "C:\\" + std::string(125, 'N');  // 128 characters
  // The file exists under the long name, so the source case is refused for the length of its name
  // and not because the file is missing.
  WriteFile(std::string(125, 'N'), "x");
  struct Case {
    const char* label;
    std::string source;
    std::string destination;
    std::string key;
    std::int32_t result;
  };
  const Case cases[] = {
      {"empty key", "C:\\PLAIN.BIN", "C:\\OUT.BIN", "", -1},
      {"missing source", "C:\\MISSING.BIN", "C:\\OUT.BIN", "k", -32750},
      {"empty source name", "", "C:\\OUT.BIN", "k", -32750},
      {"source name of 128 characters", long_name, "C:\\OUT.BIN", "k", -32750},
      {"destination name of 128 characters", "C:\\PLAIN.BIN", long_name, "k", -32751},
      {"destination folder missing", "C:\\PLAIN.BIN", "C:\\NOWHERE\\OUT.BIN", "k", -32751},
      {"folder as source: not a file", "C:\\FOLDER", "C:\\OUT.BIN", "k", -32750},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(EncryptFile(c.source.c_str(), c.destination.c_str(), c.key, 2), c.result);
    EXPECT_EQ(DecryptFile(c.source.c_str(), c.destination.c_str(), c.key, 2), c.result);
    EXPECT_FALSE(fs::exists(drive_root() / "OUT.BIN"));  // never made, or deleted
  }
  // The long name was also a destination above; its old content shows that the refused calls did
  // not open it for writing.
  EXPECT_EQ(ReadFile(drive_root() / std::string(125, 'N')), "x");
  {
    test::ScratchBudget none(0);
    EXPECT_EQ(EncryptFile("C:\\PLAIN.BIN", "C:\\OUT.BIN", "k", 2), -32760);
  }
  {
    // The 16,384-byte buffer is all a call needs; blocks stay 16,384 bytes either way.
    const std::string content = RandomBytes(40000, 256, 12);
    WriteFile("BIG.BIN", content);
    ASSERT_EQ(EncryptFile("C:\\BIG.BIN", "C:\\WIDE.BIN", "key", 3), 40000);
    // Declared after the WIDE.BIN run, which must work without the limit to give the bytes to
    // compare with.
    test::ScratchBudget one_buffer(16384);
    EXPECT_EQ(EncryptFile("C:\\BIG.BIN", "C:\\NARROW.BIN", "key", 3), 40000);
    EXPECT_EQ(ReadFile(drive_root() / "NARROW.BIN"), ReadFile(drive_root() / "WIDE.BIN"));
  }
  // An empty source gives an empty destination.
  WriteFile("EMPTY.BIN", "");
  EXPECT_EQ(EncryptFile("C:\\EMPTY.BIN", "C:\\OUT.BIN", "k", 4), 0);
  EXPECT_TRUE(fs::exists(drive_root() / "OUT.BIN"));
  EXPECT_EQ(fs::file_size(drive_root() / "OUT.BIN"), 0u);
}

TEST_F(Cipher, OneFileUnderTwoNamesIsRefusedAndKept) {
  const std::string content = RandomBytes(20000, 256, 6);
  WriteFile("PLAIN.BIN", content);
  // SUB has to exist: a missing destination folder gives the same -32751, and the path through it
  // could then pass for the wrong reason.
  fs::create_directories(drive_root() / "SUB");
  // A hard link shares no part of its name with PLAIN.BIN, so comparing path text, even with case
  // and dots resolved, would not find that both are one file.
  fs::create_hard_link(drive_root() / "PLAIN.BIN", drive_root() / "LINK.BIN");
  for (const char* other :
       {"C:\\PLAIN.BIN", "c:\\plain.bin", "C:\\SUB\\..\\PLAIN.BIN", "C:\\LINK.BIN"}) {
    EXPECT_EQ(EncryptFile("C:\\PLAIN.BIN", other, "k", 3), -32751) << other;
    EXPECT_EQ(DecryptFile("C:\\PLAIN.BIN", other, "k", 3), -32751) << other;
  }
  // Opening the destination for writing before the check would have emptied the source.
  EXPECT_EQ(ReadFile(drive_root() / "PLAIN.BIN"), content);
}

TEST_F(Cipher, FailedWritesAndReadsLeaveNoDestination) {
  WriteFile("PLAIN.BIN", RandomBytes(40000, 256, 7));
  struct Case {
    test::FailingWrites::Mode mode;
    std::int32_t result;
  };
  // A write that fails outright and one that stores too few bytes have separate codes.
  for (const Case& c : {Case{test::FailingWrites::Mode::kFail, -32740},
                        Case{test::FailingWrites::Mode::kShort, -32720}}) {
    test::FailingWrites writes(c.mode);
    // Declared after writes, so it is destroyed first and the failing environment is never
    // installed beyond its own lifetime. PLAIN.BIN is written before this point, while writes
    // still work.
    platform::ScopedEnvironment installed(writes);
    EXPECT_EQ(EncryptFile("C:\\PLAIN.BIN", "C:\\OUT.BIN", "k", 1), c.result);
    EXPECT_FALSE(fs::exists(drive_root() / "OUT.BIN"));
  }
  // A read error is reported even when the source reads on afterwards: the block it cut short
  // would otherwise be transformed as a last block and the file reported whole.
  for (bool once : {false, true}) {
    SCOPED_TRACE(once ? "one failed read" : "reads fail for good");
    test::FailingReads reads(20000, once);
    platform::ScopedEnvironment installed(reads);
    // PLAIN.BIN was never enciphered, which does not matter here: the cipher keeps no header and
    // takes any bytes.
    EXPECT_EQ(DecryptFile("C:\\PLAIN.BIN", "C:\\OUT.BIN", "k", 1), -32730);
    EXPECT_FALSE(fs::exists(drive_root() / "OUT.BIN"));
  }
}

}  // namespace
}  // namespace orbeline
