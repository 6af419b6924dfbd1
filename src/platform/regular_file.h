// Reading a whole regular file: every opener of the library for reading comes down to
// OpenRegularForReading (dos_files.h), so a folder, a FIFO, a device or a socket is refused
// before anything is read, and no read waits or runs without end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orbeline::platform {

// The whole of the regular file at host_path, at most limit bytes, in bytes (replaced). False
// (bytes then undefined, errno set where the system gave one) when it cannot be opened, is not a
// regular file, a read fails, or it holds more than limit bytes.
bool ReadWholeHostFile(const char* host_path, std::size_t limit, std::string& bytes);

// The same for a DOS name; with host_paths, a name starting with "/" is a host path.
bool ReadWholeFile(std::string_view name, bool host_paths, std::size_t limit, std::string& bytes);

}  // namespace orbeline::platform
