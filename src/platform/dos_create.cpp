#include "platform/dos_create.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/dos_files.h"
#include "platform/environment.h"

namespace orbeline::platform {

int CreateNewFile(std::string_view dos_name) noexcept {
  try {
    const auto host = ResolveDosPath(dos_name);
    if (!host) return ENOENT;
    // O_EXCL refuses any entry at the name, a dangling link too, so nothing is followed.
    const int fd = Env().Open(host->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY, 0666);
    if (fd < 0) return errno;
    Env().Close(fd);
    return 0;
  } catch (...) {
    return ENOMEM;
  }
}

}  // namespace orbeline::platform
