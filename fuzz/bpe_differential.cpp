// The library's compressor against the plain transcription of the algorithm, on both forms, fed
// in pieces whose size the input chooses, with and without its index, at a vector level the
// input chooses; then the expander must give the input back.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "frame/cpu_features.h"
#include "integrity/bpe_codec.h"
#include "orbeline/host.h"
#include "orbeline/orbeline.h"
#include "support/bpe_library_driver.h"
#include "support/bpe_oracle.h"

namespace bpe = orbeline::integrity::bpe;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 70000) return 0;
  const std::size_t piece = 1 + data[0] * 97u;
  const std::span<const std::uint8_t> input(data + 1, size - 1);

  namespace cpu = orbeline::frame::cpu;
  static constexpr std::uint32_t kLevels[] = {cpu::kAll, cpu::kAll & ~cpu::kAvx512Vbmi2,
                                              cpu::kAll & ~cpu::kAvx512,
                                              cpu::kAll & ~(cpu::kAvx512 | cpu::kAvx2), 0};
  const orbeline::frame::ScopedCpuFeatures level(kLevels[(data[0] >> 1) % 5]);
  static orbeline::test::LibraryCompressor compressor;
  // Half the inputs go through the compressor without its index.
  const std::vector<std::uint8_t> stream =
      compressor.CompressFile(input, piece, (data[0] & 1) == 0);
  if (stream != orbeline::test::oracle::BpeOracle::CompressFile(input)) std::abort();

  std::vector<std::uint8_t> expander_work(bpe::BlockExpander::WorkBytes());
  bpe::BlockExpander expander(expander_work);
  std::vector<std::uint8_t> back;
  for (std::size_t pos = 3; pos < stream.size();) {
    const bpe::BlockResult r = expander.Expand(std::span<const std::uint8_t>(stream).subspan(pos));
    if (r.status != bpe::BlockStatus::kComplete) std::abort();
    back.insert(back.end(), r.bytes, r.bytes + r.produced);
    pos += r.consumed;
  }
  if (back.size() != input.size() || !std::equal(back.begin(), back.end(), input.begin())) {
    std::abort();
  }

  // The string form through the exported routine, wherever it fits a host string.
  if (!input.empty() && input.size() <= 65535) {
    const auto expected = orbeline::test::oracle::BpeOracle::CompressString(input);
    HostString s = HostStringCreate(input.data(), static_cast<std::uint16_t>(input.size()));
    HostString r = CSTRINGCOMPRESS(&s);
    std::uint16_t n = 0;
    const char* p = HostStringDeref(r, &n);
    const bool fits = expected.size() <= 65535;
    if (fits ? (n != expected.size() || std::memcmp(p, expected.data(), n) != 0) : n != 0) {
      std::abort();
    }
    HostStringDestroy(r);
    HostStringDestroy(s);
  }
  return 0;
}
