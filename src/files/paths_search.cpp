// The environment search: a file as named, else along the directories of a DOS list held by an
// environment variable.
#include <string>
#include <string_view>

#include "files/path_lookup.h"
#include "files/path_names.h"
#include "files/path_results.h"
#include "frame/call_conventions.h"
#include "frame/scratch_heap.h"
#include "orbeline/environment.h"
#include "orbeline/orbeline.h"
#include "platform/drives.h"

namespace orbeline::files {
namespace {

bool Fits(const std::string& path) {
  return path.size() < kPathArea;
}

// The full name of a file that exists as named. A relative name is put after the current
// directory as it stands; one with a drive or starting at a root would not be a path after it,
// so it is made absolute instead.
std::optional<std::string> AsNamed(std::string_view name) {
  const bool rooted = name.front() == '\\' || name.front() == '/';
  const bool has_drive = name.size() >= 2 && name[1] == ':';
  if (rooted || has_drive) {
    return FullPath(name, platform::CurrentDrive(), platform::CurrentDirectoryOf);
  }
  auto current = platform::CurrentDirectoryOf(platform::CurrentDrive());
  if (!current) return std::nullopt;
  if (current->back() != '\\') *current += '\\';
  *current += name;
  return current;
}

std::optional<std::string> Search(std::string_view name, std::string_view variable) {
  if (name.empty()) return std::nullopt;
  if (IsRegularFile(name)) {
    if (auto full = AsNamed(name); full && Fits(*full)) return full;
  }
  const auto list = platform::DosVariable(variable);
  if (!list) return std::nullopt;
  std::size_t start = 0;
  while (start <= list->size()) {
    std::size_t end = list->find(';', start);
    if (end == std::string::npos) end = list->size();
    std::string candidate = list->substr(start, end - start);
    start = end + 1;
    if (candidate.empty()) continue;
    const char last = candidate.back();
    if (last != '\\' && last != '/' && last != ':') candidate += '\\';
    candidate += name;
    if (Fits(candidate) && IsRegularFile(candidate)) return candidate;
  }
  return std::nullopt;
}

std::string_view View(const char* text) noexcept {
  return text == nullptr ? std::string_view() : std::string_view(text);
}

std::int16_t Found(const char* name, const char* variable) noexcept {
  // The search works in its area, as the String form does.
  frame::ScratchBlock area(kPathArea);
  if (!area) return frame::kFalse;
  try {
    return frame::Truth(Search(View(name), View(variable)).has_value());
  } catch (...) {
    return frame::kFalse;
  }
}

HostString FullName(const char* name, const char* variable) noexcept {
  try {
    const auto found = Search(View(name), View(variable));
    return found ? AreaResult(*found, kPathArea) : frame::EmptyString();
  } catch (...) {
    return frame::EmptyString();
  }
}

}  // namespace
}  // namespace orbeline::files

using namespace orbeline::files;

extern "C" {

int16_t CFINDFILEINPATH(const char* name) noexcept {
  return Found(name, "PATH");
}
int16_t CFINDFILEINENV(const char* name, const char* variable) noexcept {
  return Found(name, variable);
}
HostString CGETFULLNAMEINPATH(const char* name) noexcept {
  return FullName(name, "PATH");
}
HostString CGETFULLNAMEINENV(const char* name, const char* variable) noexcept {
  return FullName(name, variable);
}

}  // extern "C"
