// The byte-pair compressor written out step by step, as plainly as it can be said, with no
// attention to speed. Tests, fuzz targets and benchmarks hold the library's compressor to it:
// both must give the same bytes for every input.
//
// One addition to the plain algorithm: a lookup that has probed all 4,096 slots without finding
// its pair or an empty slot gives no slot, and the count change it was for is dropped. Without
// it the lookup would probe for ever once the table is full.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace orbeline::test::oracle {

class BpeOracle {
 public:
  // The whole stream of the file form: magic, blocks, and the empty block after a block cut
  // right at the end of the input.
  // With table_filled, tells whether some lookup found the pair-count table full.
  static std::vector<std::uint8_t> CompressFile(std::span<const std::uint8_t> input,
                                                bool* table_filled = nullptr) {
    BpeOracle c(input);
    std::vector<std::uint8_t> out = {0x5A, 0x51, 0x4B};
    bool exhausted = false;
    while (!exhausted) {
      exhausted = c.CompressBlock(out);
    }
    if (table_filled != nullptr) *table_filled = c.filled_;
    return out;
  }

  // The whole stream of the string form: magic, length of the rest, blocks (no empty block).
  static std::vector<std::uint8_t> CompressString(std::span<const std::uint8_t> input) {
    BpeOracle c(input);
    std::vector<std::uint8_t> out = {0x5A, 0x51, 0x4B, 0, 0};
    while (c.position_ < input.size()) c.CompressBlock(out);
    const std::size_t rest = out.size() - 5;
    out[3] = static_cast<std::uint8_t>(rest / 256);
    out[4] = static_cast<std::uint8_t>(rest % 256);
    return out;
  }

 private:
  explicit BpeOracle(std::span<const std::uint8_t> input) : input_(input) {}

  // Pair lookup: the slot of (a, b) or the first empty slot on its probe path, labelled (a, b);
  // -1 when the table is full and (a, b) is not in it.
  int Lookup(int a, int b) {
    int index = ((b << 5) ^ a) & 4095;
    int probes = 0;
    while (!(leftcode_[index] == a && rightcode_[index] == b) && count_[index] != 0) {
      index = (index + 1) & 4095;
      probes = probes + 1;
      if (probes == 4096) {
        filled_ = true;
        return -1;
      }
    }
    leftcode_[index] = static_cast<std::uint8_t>(a);
    rightcode_[index] = static_cast<std::uint8_t>(b);
    return index;
  }

  void RaiseCount(int slot) {
    if (slot >= 0 && count_[slot] < 255) count_[slot] = static_cast<std::uint8_t>(count_[slot] + 1);
  }

  void LowerCount(int slot) {
    if (slot >= 0 && count_[slot] > 1) count_[slot] = static_cast<std::uint8_t>(count_[slot] - 1);
  }

  bool IsLiteral(int v) const { return left_[v] == v; }

  // Compresses one block onto out; answers true when its reading stopped because the input was
  // exhausted.
  bool CompressBlock(std::vector<std::uint8_t>& out) {
    // 1. Reset the block state.
    for (int i = 0; i < 4096; i++) count_[i] = 0;
    for (int v = 0; v < 256; v++) {
      present_[v] = false;
      left_[v] = static_cast<std::uint8_t>(v);
      right_[v] = 0;
    }
    int size = 0;
    int used = 0;
    bool exhausted = false;

    // 2. Read.
    while (used < 200) {
      if (position_ >= input_.size()) {
        exhausted = true;
        break;
      }
      const int c = input_[position_];
      position_ = position_ + 1;
      if (size > 0) {
        RaiseCount(Lookup(buffer_[size - 1], c));
      }
      buffer_[size] = static_cast<std::uint8_t>(c);
      size = size + 1;
      if (!present_[c]) {
        present_[c] = true;
        used = used + 1;
      }
      if (size == 5000) break;
    }

    // 3. Substitute.
    int code = 256;
    while (true) {
      // 3.1 The next free code, from 255 downward.
      code = code - 1;
      while (code >= 0 && !(!present_[code] && IsLiteral(code))) code = code - 1;
      if (code < 0) break;

      // 3.2 The pair with the highest count, the lowest slot among equals.
      int best = 2;
      int leftch = 0;
      int rightch = 0;
      for (int i = 0; i < 4096; i++) {
        if (count_[i] > best) {
          best = count_[i];
          leftch = leftcode_[i];
          rightch = rightcode_[i];
        }
      }
      if (best < 3) break;

      // 3.3 Rewrite the buffer in one pass.
      const int oldsize = size - 1;
      int w = 0;
      int r = 0;
      while (r < oldsize) {
        if (buffer_[r] == leftch && buffer_[r + 1] == rightch) {
          if (r > 0) {
            LowerCount(Lookup(buffer_[w - 1], leftch));
            RaiseCount(Lookup(buffer_[w - 1], code));
          }
          if (r < oldsize - 1) {
            LowerCount(Lookup(rightch, buffer_[r + 2]));
            RaiseCount(Lookup(code, buffer_[r + 2]));
          }
          buffer_[w] = static_cast<std::uint8_t>(code);
          w = w + 1;
          r = r + 2;
          size = size - 1;
        } else {
          buffer_[w] = buffer_[r];
          w = w + 1;
          r = r + 1;
        }
      }
      if (r == oldsize) buffer_[w] = buffer_[r];

      // 3.4 Record the code.
      left_[code] = static_cast<std::uint8_t>(leftch);
      right_[code] = static_cast<std::uint8_t>(rightch);
      const int slot = Lookup(leftch, rightch);
      if (slot >= 0) count_[slot] = 1;
    }

    // 4. Write the block: pair table, size, data.
    WritePairTable(out);
    out.push_back(static_cast<std::uint8_t>(size / 256));
    out.push_back(static_cast<std::uint8_t>(size % 256));
    for (int i = 0; i < size; i++) out.push_back(buffer_[i]);
    return exhausted;
  }

  void WritePairTable(std::vector<std::uint8_t>& out) const {
    int v = 0;
    while (v < 256) {
      int first;
      int entries;
      if (IsLiteral(v)) {
        int run = 1;
        v = v + 1;
        while (v < 256 && IsLiteral(v)) {
          if (run == 127) break;
          v = v + 1;
          run = run + 1;
        }
        out.push_back(static_cast<std::uint8_t>(run + 127));
        if (v == 256) break;
        first = v;
        entries = 1;
      } else {
        int n = 0;
        v = v + 1;
        while ((n < 127 && v < 256 && !IsLiteral(v)) || (n < 125 && v < 254 && !IsLiteral(v + 1))) {
          n = n + 1;
          v = v + 1;
        }
        out.push_back(static_cast<std::uint8_t>(n));
        v = v - (n + 1);
        first = v;
        entries = n + 1;
      }
      for (v = first; v < first + entries; v++) {
        out.push_back(left_[v]);
        if (!IsLiteral(v)) out.push_back(right_[v]);
      }
    }
  }

  std::span<const std::uint8_t> input_;
  std::size_t position_ = 0;
  bool filled_ = false;
  std::uint8_t buffer_[5000] = {};
  bool present_[256] = {};
  std::uint8_t left_[256] = {};
  std::uint8_t right_[256] = {};
  std::uint8_t leftcode_[4096] = {};
  std::uint8_t rightcode_[4096] = {};
  std::uint8_t count_[4096] = {};
};

}  // namespace orbeline::test::oracle
