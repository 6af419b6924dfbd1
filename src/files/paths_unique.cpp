// A unique file name in the current directory, reserved by making the file: a name that was only
// tested could be taken by another program before the caller uses it.
#include <cerrno>
#include <cstdint>

#include "files/path_names.h"
#include "frame/call_conventions.h"
#include "frame/host_interface.h"
#include "orbeline/environment.h"
#include "orbeline/orbeline.h"
#include "platform/dos_create.h"
#include "platform/environment.h"

namespace orbeline::files {
namespace {

constexpr std::size_t kNameLength = 8;

// A prefix of one or two bytes, each one that can stand in a file name, replaces as many "~".
void ApplyPrefix(frame::Bytes prefix, char (&name)[kNameLength + 1]) noexcept {
  if (prefix.size() != 1 && prefix.size() != 2) return;
  for (std::uint8_t b : prefix) {
    if (!IsNameByte(b)) return;  // a separator or a colon would make it a path
  }
  for (std::size_t i = 0; i < prefix.size(); ++i) name[i] = static_cast<char>(prefix[i]);
}

HostString UniqueName(HostString* prefix) noexcept {
  char name[kNameLength + 1] = "~~XXXXXX";
  ApplyPrefix(frame::StringView(prefix), name);
  unsigned task = static_cast<unsigned>(platform::Env().ProcessId()) % 1000000u;
  for (std::size_t i = kNameLength; i > 2; --i) {
    name[i - 1] = static_cast<char>('0' + task % 10);
    task /= 10;
  }
  // The task number's own name, then its first digit replaced by "a" to "z".
  for (int attempt = 0; attempt <= 26; ++attempt) {
    if (attempt > 0) name[2] = static_cast<char>('a' + attempt - 1);
    const int error = platform::CreateNewFile(name);
    if (error == 0) return frame::MakeResultString(name, kNameLength);
    // Taken, denied to us as on the host, or a link that leads out of the drive: try the next
    // letter. Anything else (a full or read-only disk, no descriptors) holds for every name.
    if (error != EEXIST && error != EACCES && error != EISDIR && error != ENOENT) break;
  }
  return frame::EmptyString();
}

}  // namespace
}  // namespace orbeline::files

extern "C" HostString CUNIQUEFILENAME(HostString* prefix) noexcept {
  return orbeline::files::UniqueName(prefix);
}
