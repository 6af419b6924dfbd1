// A processor level for the tests that run a fast path at each level it has: a name for the
// failure message and the features left allowed (ScopedCpuFeatures withholds the others).
#pragma once

#include <cstdint>

namespace orbeline::test {

struct CpuLevel {
  const char* name;
  std::uint32_t allowed;
};

}  // namespace orbeline::test
