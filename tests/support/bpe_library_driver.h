// The library's block compressor driven over a whole input in memory, as the file routine
// drives it (file form: magic, blocks, the empty block after a block cut at the end), in pieces
// of a chosen size. Tests, fuzz targets and benchmarks set it beside the oracle.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "integrity/bpe_codec.h"

namespace orbeline::test {

using IndexSpans =
    std::array<std::span<std::uint8_t>, integrity::bpe::BlockCompressor::kIndexParts>;

// The file form through a compressor built on the given areas, fed in pieces of the given size.
inline std::vector<std::uint8_t> CompressFileWith(std::span<std::uint8_t> work,
                                                  const IndexSpans& index,
                                                  std::span<const std::uint8_t> input,
                                                  std::size_t piece) {
  integrity::bpe::BlockCompressor c(work, index);
  std::vector<std::uint8_t> block(integrity::bpe::kMaxEncodedBlock);
  std::vector<std::uint8_t> out(integrity::bpe::kMagic, integrity::bpe::kMagic + 3);
  std::size_t at = 0;
  bool exhausted = false;
  while (!exhausted) {
    c.Begin();
    while (!c.complete()) {
      if (at == input.size()) {
        exhausted = true;
        break;
      }
      at += c.Take(input.subspan(at, std::min(piece, input.size() - at)));
    }
    const std::size_t n = c.Finish(block.data());
    out.insert(out.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(n));
  }
  return out;
}

class LibraryCompressor {
 public:
  LibraryCompressor() : work_(integrity::bpe::BlockCompressor::WorkBytes()) {
    for (std::size_t i = 0; i < parts_.size(); ++i) {
      parts_[i].resize(integrity::bpe::BlockCompressor::IndexPartBytes());
      spans_[i] = parts_[i];
    }
  }

  // Without the index the compressor walks the probe paths; the bytes must be the same.
  std::vector<std::uint8_t> CompressFile(std::span<const std::uint8_t> input,
                                         std::size_t piece = 16384, bool with_index = true) {
    const IndexSpans none{};
    return CompressFileWith(work_, with_index ? spans_ : none, input, piece);
  }

 private:
  std::vector<std::uint8_t> work_;
  std::array<std::vector<std::uint8_t>, integrity::bpe::BlockCompressor::kIndexParts> parts_;
  IndexSpans spans_;
};

}  // namespace orbeline::test
