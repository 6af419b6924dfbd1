// The cipher's passes over bytes: the key step fused with one byte table, either byte for byte
// (Forward) or trading bytes between the two ends of a buffer (Mirrored), at three processor
// levels that give the same bytes. The cipher composes each level's steps into tables and says
// which pass covers which part of a buffer; the passes only run them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace orbeline::integrity::cipher_kernels {

using ByteTable = std::array<std::uint8_t, 256>;

// A key as the passes read it: byte i of bytes is key byte (i mod key length) for every i below
// readable, period is a whole number of key lengths, and a pass at key position p (below
// period) reads on from p, going back by period whenever it reaches it. The vector passes read
// 64 bytes from any position they stand at, so they need readable >= period + 64, or a key
// they never wrap (see KeyLayout).
struct KeyStream {
  const std::uint8_t* bytes = nullptr;
  std::size_t period = 0;
  std::size_t readable = 0;
};

// A key laid out for the passes, on the stack for keys up to kInline - 64 bytes, else on the
// heap. Where every byte a call keys lies inside the key as it stands (from position at, reach
// bytes), the key itself serves and nothing is copied.
class KeyLayout {
 public:
  static constexpr std::size_t kInline = 1024;
  KeyLayout(std::span<const std::uint8_t> key, std::size_t at, std::size_t reach) noexcept;
  KeyLayout(const KeyLayout&) = delete;
  KeyLayout& operator=(const KeyLayout&) = delete;
  // The stream. When the heap refused a long key's copy it is the key itself (readable =
  // period), which only the plain passes take.
  const KeyStream& stream() const noexcept { return stream_; }
  bool wide() const noexcept { return stream_.readable >= stream_.period + 64 || unwrapped_; }

 private:
  KeyStream stream_;
  bool unwrapped_ = false;
  std::unique_ptr<std::uint8_t[]> heap_;
  alignas(64) std::uint8_t inline_[kInline];
};

enum class Method {
  kPlain,   // a table look-up per byte
  kAvx2,    // the table's sixteen rows as byte shuffles, 32 bytes at a time
  kAvx512,  // four 64-byte permutes of the table (AVX-512 VBMI), 64 bytes at a time
};
bool MethodAvailable(Method method) noexcept;
// The fastest method this processor has (and a test has not withheld).
Method BestMethod() noexcept;

// Where the key goes: before the table (enciphering) or after it (deciphering).
enum class KeyOrder { kBeforeTable, kAfterTable };

struct Pass {
  Method method = Method::kPlain;
  KeyOrder order = KeyOrder::kBeforeTable;
  const KeyStream* key = nullptr;
  std::uint8_t mask = 0;  // XORed in with every key byte
};

// For i below n: dst[i] = table[src[i] ^ key(at + i) ^ mask] (before) or
// table[src[i]] ^ key(at + i) ^ mask (after); a null table is no table. key(x) is the stream's
// byte at position x mod period, so at is below period. dst may be src.
void Forward(const Pass& pass, const ByteTable* table, std::uint8_t* dst, const std::uint8_t* src,
             std::size_t n, std::size_t at) noexcept;

// Over a buffer of n bytes, for j below pairs (at most n / 2): dst[j] takes src[n-1-j] through
// front and dst[n-1-j] takes src[j] through back, each byte keyed at the position it came from
// (before) or the one it goes to (after), positions counted from at. dst may be src.
void Mirrored(const Pass& pass, const ByteTable& front, const ByteTable& back, std::uint8_t* dst,
              const std::uint8_t* src, std::size_t n, std::size_t pairs, std::size_t at) noexcept;

}  // namespace orbeline::integrity::cipher_kernels
