// Byte-pair compression, block by block. Within a block of at most 5,000 input bytes the most
// frequent pair of adjacent symbols is replaced, again and again, by a byte value the block does
// not use; the block is written as its pair table, a 16-bit length (high byte first) and the
// rewritten data. Streams start with the magic "ZQK"; the string form adds a 16-bit count of the
// bytes after it. The compressor's choices are part of the format: other readers and writers
// rely on the exact bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace orbeline::integrity::bpe {

inline constexpr std::uint8_t kMagic[3] = {0x5A, 0x51, 0x4B};
inline constexpr std::size_t kStringHeader = 5;
inline constexpr std::size_t kMaxBlockInput = 5000;
// A block ends as soon as it holds this many distinct byte values, so codes remain free.
inline constexpr unsigned kDistinctLimit = 200;
inline constexpr std::size_t kPairSlots = 4096;
// The longest pair table: 256 groups of one two-byte entry.
inline constexpr std::size_t kMaxPairTable = 3 * 256;
// The longest block a stream can hold: table, length and data.
inline constexpr std::size_t kMaxEncodedBlock = kMaxPairTable + 2 + kMaxBlockInput;

// Compresses one block at a time in a caller-given work area (no allocation of its own).
//
// A block takes input until it holds 200 distinct values or 5,000 bytes, or the input ends.
// When the 4,096-slot pair-count table is full (every slot in use), a count that would need a
// new slot is not kept: the pair is not counted in that block. Inputs that never fill the table
// are not affected.
class BlockCompressor {
 public:
  // Bytes of work area the compressor needs (any alignment), and its index from pairs to slots
  // in parts of IndexPartBytes() each (a part fits a scratch block).
  static std::size_t WorkBytes() noexcept;
  static constexpr std::size_t kIndexParts = 4;
  static std::size_t IndexPartBytes() noexcept;
  // The areas must hold those sizes and outlive the compressor.
  BlockCompressor(std::span<std::uint8_t> work,
                  std::span<const std::span<std::uint8_t>, kIndexParts> index) noexcept;

  // Starts a new, empty block.
  void Begin() noexcept;
  // Takes bytes from the front of input into the block; answers how many it took (fewer than
  // offered only when the block became complete).
  std::size_t Take(std::span<const std::uint8_t> input) noexcept;
  // True when the block ended by its own limits; otherwise it wants more input, or is finished
  // by the end of the input.
  bool complete() const noexcept { return complete_; }
  // Substitutes pairs and writes the block (at most kMaxEncodedBlock bytes) to out; answers the
  // bytes written. Begin() must come before the next block.
  std::size_t Finish(std::uint8_t* out) noexcept;

 private:
  struct Work;
  struct Counts;
  void Substitute() noexcept;
  void Rewrite(Counts& counts, unsigned a, unsigned b, unsigned code) noexcept;
  std::size_t WriteBlock(std::uint8_t* out) const noexcept;

  Work* work_;
  std::size_t size_ = 0;
  unsigned used_ = 0;
  unsigned occupied_ = 0;
  bool complete_ = false;
};

// How a block of a stream reads.
enum class BlockStatus {
  kComplete,   // the whole block was there and is sound
  kTruncated,  // the input ends inside the block
  kMalformed,  // a table that does not fit, a code that refers to itself, more than 5,000 bytes
};

struct BlockResult {
  BlockStatus status = BlockStatus::kMalformed;
  std::size_t consumed = 0;  // bytes of input the block occupies
  std::size_t produced = 0;  // bytes it expands to (at most kMaxBlockInput)
  // After Expand: the expansion (in the expander's work area, or the input itself when the
  // block has no codes), valid until the next call or until the input changes.
  const std::uint8_t* bytes = nullptr;
};

// How a run of blocks expanded into a caller's area.
struct RunResult {
  // kComplete when every block taken was sound; otherwise the status of the block that stopped
  // the run (consumed and produced then cover the sound blocks before it).
  BlockStatus status = BlockStatus::kComplete;
  std::size_t consumed = 0;  // bytes of input of the whole blocks expanded
  std::size_t produced = 0;  // bytes written to the front of out
};

// Expands one block at a time in a caller-given work area.
class BlockExpander {
 public:
  static std::size_t WorkBytes() noexcept;
  explicit BlockExpander(std::span<std::uint8_t> work) noexcept;

  // Reads the block at the front of input. On kComplete the expansion is at result.bytes.
  BlockResult Expand(std::span<const std::uint8_t> input) noexcept;
  // Reads the block and answers its size, without expanding it.
  BlockResult Measure(std::span<const std::uint8_t> input) noexcept;
  // Expands whole blocks from the front of input straight into out, the same bytes as Expand
  // block by block. Stops at the end of input, before a block whose expansion does not fit in
  // what is left of out (status kComplete, consumed short of the input: call again with room;
  // an out of kMaxBlockInput bytes always takes the next sound block), or at a block that is
  // truncated or malformed. Writes nothing past the bytes it produces.
  RunResult ExpandRun(std::span<const std::uint8_t> input, std::span<std::uint8_t> out) noexcept;

 private:
  struct Work;
  struct Table;
  BlockResult Read(std::span<const std::uint8_t> input, bool expand) noexcept;
  BlockStatus ReadTable(const std::uint8_t* in, std::size_t n, Table& table) noexcept;
  // whole_rows: lay out and copy expansions of up to 64 bytes as whole rows (AVX-512 byte
  // permutes), chosen once per call so that a block is laid out and expanded alike.
  void LayOut(unsigned code_count, bool whole_rows) noexcept;
  std::size_t ExpandData(const std::uint8_t* data, std::size_t count, bool whole_rows) noexcept;
  std::uint16_t Resolve(unsigned value, unsigned depth, bool whole_rows) noexcept;
  std::uint16_t Combine(unsigned value, std::uint16_t left, std::uint16_t right,
                        bool whole_rows) noexcept;
  Work* work_;
};

}  // namespace orbeline::integrity::bpe
