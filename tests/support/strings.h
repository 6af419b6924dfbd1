// Host strings for tests, fuzz targets and benchmarks: an owner with the conversions tests want,
// byte views, and inputs made from fixed seeds.
#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>

#include "orbeline/host.h"

namespace orbeline::test {

// The public owner, with the names the tests use: address() is the variable a routine takes by
// reference, bytes() a copy of what it holds.
class OwnedString : public HostStringOwner {
 public:
  using HostStringOwner::HostStringOwner;
  explicit OwnedString(HostString s = nullptr) noexcept : HostStringOwner(s) {}
  HostString* address() noexcept { return variable(); }
  std::string bytes() const { return std::string(view()); }
};

// The bytes of a text as cores take them, and back.
inline std::span<const std::uint8_t> AsBytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}
inline std::string FromBytes(std::span<const std::uint8_t> b) {
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

// A new host string holding bytes (zero bytes allowed; more than the host holds gives empty).
inline OwnedString MakeString(std::string_view bytes) {
  return OwnedString(bytes);
}

// The bytes of a routine's String result; the result is released.
inline std::string Take(HostString result) {
  return OwnedString(result).bytes();
}

// Bytes as spaced hexadecimal pairs, for messages.
inline std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// length bytes drawn from the first alphabet values of 0..255, reproducible from seed.
inline std::string RandomBytes(std::size_t length, unsigned alphabet, std::uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<unsigned> pick(0, alphabet - 1);
  std::string s(length, '\0');
  for (auto& c : s) c = static_cast<char>(pick(gen));
  return s;
}

// Text-like bytes: words from a small vocabulary, spaces and line ends.
inline std::string TextLike(std::size_t length, std::uint32_t seed) {
  static const char* const kWords[] = {"the ",   "pair ", "block ",    "of ",   "and ", "code ",
                                       "table ", "a ",    "compress ", "file ", "\r\n", "data "};
  std::mt19937 gen(seed);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kWords) - 1);
  std::string s;
  while (s.size() < length) s += kWords[pick(gen)];
  s.resize(length);
  return s;
}

// Source-like text (identifiers, keywords, punctuation, indented lines), reproducible from seed:
// what a program's files look like, without reading any file of the machine.
inline std::string SourceLike(std::size_t length, std::uint32_t seed) {
  static const char* const kPieces[] = {
      "#include <", "struct ", "static ", "const ", "int ",  "unsigned ", "char* ", "return ",
      "if (",       ") {\n",   "}\n",     ";\n",    "    ",  "  ",        "(void)", "->",
      "= ",         "== ",     "0x",      "/* ",    " */\n", "#define ",  "_t ",    ", ",
      "size",       "buffer",  "count",   "length", "value", "index",     "\n",     "[i]"};
  std::mt19937 gen(seed);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kPieces) - 1);
  std::uniform_int_distribution<int> digit(0, 9);
  std::string s;
  while (s.size() < length) {
    s += kPieces[pick(gen)];
    if (digit(gen) == 0) s += static_cast<char>('0' + digit(gen));
  }
  s.resize(length);
  return s;
}

// Program-like binary bytes, reproducible from seed: instruction-like runs from a small set of
// opcodes with small operands, little-endian addresses that share their high bytes, runs of
// zeros and tables of small integers, as an executable's sections mix them.
inline std::string BinaryLike(std::size_t length, std::uint32_t seed) {
  static constexpr unsigned char kOpcodes[] = {0x48, 0x89, 0x8B, 0xE8, 0xC3, 0x0F, 0x85, 0x74,
                                               0x83, 0xC7, 0x31, 0xFF, 0x41, 0x5D, 0x55, 0x90};
  std::mt19937 gen(seed);
  std::string s;
  s.reserve(length + 64);
  while (s.size() < length) {
    switch (gen() % 8) {
      case 0: {  // zero padding
        s.append(1 + gen() % 48, '\0');
        break;
      }
      case 1: {  // an address
        const std::uint64_t address = 0x0000555500400000ull + (gen() % 0x20000u) * 8;
        for (int k = 0; k < 8; ++k) s += static_cast<char>((address >> (8 * k)) & 0xFF);
        break;
      }
      case 2: {  // a table of small integers
        const auto n = static_cast<unsigned>(2 + gen() % 12);
        for (unsigned k = 0; k < n; ++k) {
          s += static_cast<char>(gen() % 64);
          s.append(3, '\0');
        }
        break;
      }
      default: {  // instructions
        const auto n = static_cast<unsigned>(1 + gen() % 6);
        for (unsigned k = 0; k < n; ++k) {
          s += static_cast<char>(kOpcodes[gen() % std::size(kOpcodes)]);
          if (gen() % 2 == 0) s += static_cast<char>(gen() % 32);
        }
        break;
      }
    }
  }
  s.resize(length);
  return s;
}

}  // namespace orbeline::test
