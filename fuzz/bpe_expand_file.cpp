// Expands arbitrary bytes as a compressed file in a private drive folder. A stream that the file
// routine accepts must give the same bytes through the string routine (same block format).
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "orbeline/environment.h"
#include "orbeline/host.h"
#include "orbeline/orbeline.h"
#include "support/temporary.h"

namespace {

// A private folder as drive C:, removed when the run ends.
struct DriveFolder {
  std::string path;
  DriveFolder() {
    path = orbeline::test::MakeTemporaryFolder("orbeline-fuzz-");
    if (path.empty()) std::abort();
    if (OrbSetDriveFolder('C', path.c_str()) != 0) std::abort();
  }
  ~DriveFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

const std::string& Folder() {
  static const DriveFolder folder;
  return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& folder = Folder();
  {
    std::ofstream out(folder + "/IN.CMP", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::int32_t result = CFILEEXPAND("C:\\IN.CMP", "C:\\OUT.BIN");
  if (result >= 0) {
    std::ifstream in(folder + "/OUT.BIN", std::ios::binary);
    const std::string expanded((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (expanded.size() != static_cast<std::size_t>(result)) std::abort();
    if (size - 3 <= 65530 && !expanded.empty() && expanded.size() <= 65535) {
      std::string framed(reinterpret_cast<const char*>(data), size);
      framed.insert(3, 1, static_cast<char>((size - 3) >> 8));
      framed.insert(4, 1, static_cast<char>((size - 3) & 0xFF));
      HostString s = HostStringCreate(framed.data(), static_cast<std::uint16_t>(framed.size()));
      HostString r = CSTRINGEXPAND(&s);
      std::uint16_t n = 0;
      const char* p = HostStringDeref(r, &n);
      if (std::string(p, n) != expanded) std::abort();
      HostStringDestroy(r);
      HostStringDestroy(s);
    }
  } else if (result != -6) {
    std::abort();  // names and files are fine here: only the stream can be refused
  }
  return 0;
}
