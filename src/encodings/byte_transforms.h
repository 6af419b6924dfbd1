// Whole-buffer byte transforms, in place over a buffer and its length. Bit strings and the EBCDIC
// routines apply them to a host string; the cipher composes them over its own buffers.
//
// Bits are numbered from 0, bit 0 being the most significant bit (0x80) of the first byte.
//
// The two bit-moving transforms keep the 16-bit arithmetic of the routines they come from: their
// span is computed from (8 x length) modulo 65,536, so for a buffer of 8,192 bytes and more only
// a part given by length modulo 8,192 moves, and a buffer whose length is a multiple of 8,192
// (16,384 among them) is left unchanged. The length passed is the buffer's true length; no
// other parameter is needed. Every transform is its own inverse except the two code tables,
// which are each other's inverse, for every length.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace orbeline::encodings {

// Every byte replaced by its complement (XOR 0xFF), the whole buffer.
void ToggleAllBits(std::uint8_t* data, std::size_t length) noexcept;

// Let P = 4 x (length mod 8,192). For i from 0 to P-1, bit i and bit 8 x length - 1 - i exchange
// values (mirrors taken with the true length). Below 8,192 bytes this reverses the whole buffer
// bit by bit (byte order reversed, each byte mirrored); from 8,192 bytes on only the first P
// bits and their mirrors move.
void ReverseAllBits(std::uint8_t* data, std::size_t length) noexcept;

// In each of the first (length mod 8,192) bytes, the bits 0x80 and 0x01 exchange values, and so
// do the bits 0x10 and 0x08; the bits 0x40, 0x20, 0x04 and 0x02 stay. Later bytes are unchanged.
void ReverseAllBitsByChar(std::uint8_t* data, std::size_t length) noexcept;

// Every byte x replaced by kAsciiToEbcdic[x], the whole buffer.
void AsciiToEbcdic(std::uint8_t* data, std::size_t length) noexcept;

// Every byte y replaced by kEbcdicToAscii[y], the whole buffer.
void EbcdicToAscii(std::uint8_t* data, std::size_t length) noexcept;

// The fixed code tables: a permutation of the 256 byte values and its inverse.
extern const std::array<std::uint8_t, 256> kAsciiToEbcdic;
extern const std::array<std::uint8_t, 256> kEbcdicToAscii;

// The ways a code table can be applied; all give the same bytes.
enum class TranslateMethod {
  kTable,  // one look-up per byte
  kWide,   // the table's sixteen rows as byte shuffles, 32 bytes at a time (AVX2)
};
bool TranslateMethodAvailable(TranslateMethod method) noexcept;
// Every byte x replaced by table[x] by the chosen method; a method the processor lacks falls
// back to the table. AsciiToEbcdic and EbcdicToAscii take the fastest one.
void TranslateUsing(TranslateMethod method, const std::array<std::uint8_t, 256>& table,
                    std::uint8_t* data, std::size_t length) noexcept;

// The buffer's bytes in reverse order, then every byte x replaced by table[x]: one pass where a
// caller would otherwise reverse and translate apart. The fastest method, or the one chosen.
void ReverseAndTranslate(const std::array<std::uint8_t, 256>& table, std::uint8_t* data,
                         std::size_t length) noexcept;
void ReverseAndTranslateUsing(TranslateMethod method, const std::array<std::uint8_t, 256>& table,
                              std::uint8_t* data, std::size_t length) noexcept;

// The byte with its eight bits in mirror order (0x01 gives 0x80).
std::uint8_t MirrorByte(std::uint8_t value) noexcept;

}  // namespace orbeline::encodings
