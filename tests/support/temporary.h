// Temporary folders for tests, fuzz targets and benchmarks, made under TMPDIR when it is set.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <string>

namespace orbeline::test {

// The folder temporary files go in: TMPDIR when set (without trailing slashes), else /tmp.
inline std::string TemporaryFolderBase() {
  const char* dir = std::getenv("TMPDIR");
  if (dir == nullptr || *dir == '\0') return "/tmp";
  std::string base(dir);
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base;
}

// A new private folder named prefix plus a unique suffix; empty when it cannot be made.
inline std::string MakeTemporaryFolder(const std::string& prefix) {
  std::string pattern = TemporaryFolderBase() + "/" + prefix + "XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

}  // namespace orbeline::test
