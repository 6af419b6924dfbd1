// The embedder's calls that say what the settings file's sections of drives and the DOS
// environment say.
#include <optional>
#include <string>

#include "orbeline/environment.h"
#include "orbeline/orbeline.h"
#include "platform/drives.h"

namespace {

// Runs a change and turns its outcome into the C result: 0 when it reports true, -1 when it
// reports false or throws. Callers put the whole work in the lambda, conversions of arguments
// included, so that nothing can throw outside the try.
template <typename Change>
int Answer(Change change) noexcept {
  try {
    return change() ? 0 : -1;
  } catch (...) {
    return -1;
  }
}

}  // namespace

extern "C" {

int OrbSetSystemDirectory(const char* dos_path) noexcept {
  return Answer(
      [&] { return orbeline::platform::SetSystemDirectory(dos_path == nullptr ? "" : dos_path); });
}

int OrbSetDriveType(char drive, int type) noexcept {
  return Answer([&] {
    return orbeline::platform::SetDriveType(orbeline::platform::DriveIndex(drive), type);
  });
}

int OrbSetDisketteType(char drive, int bios_type) noexcept {
  return Answer([&] {
    return orbeline::platform::SetDisketteType(orbeline::platform::DriveIndex(drive), bios_type);
  });
}

// A null local name is refused, but a null network name is passed on as an empty one.
int OrbSetNetworkConnection(const char* local_name, const char* network_name) noexcept {
  if (local_name == nullptr) return -1;
  return Answer([&] {
    return orbeline::platform::SetNetworkConnection(local_name,
                                                    network_name == nullptr ? "" : network_name);
  });
}

// A null value and an empty one differ: null is passed on as no value at all, "" as a value of no
// bytes.
int OrbSetEnvironmentVariable(const char* name, const char* value) noexcept {
  if (name == nullptr) return -1;
  return Answer([&] {
    return orbeline::platform::SetDosVariable(
        name, value == nullptr ? std::nullopt : std::optional<std::string>(value));
  });
}

}  // extern "C"
