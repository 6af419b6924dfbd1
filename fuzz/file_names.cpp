// Feeds the name check and the path split outside input (a zero-terminated text, as callers pass
// paths). A name the check calls valid splits into parts of the shapes the check allows, and those
// parts, joined, give the name back byte for byte, both through the cores and through the routines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/path_names.h"
#include "orbeline/environment.h"
#include "orbeline/host.h"
#include "orbeline/orbeline.h"

namespace {

using orbeline::files::Bytes;

std::string Text(Bytes b) {
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

bool Holds(Bytes b, char c) {
  for (std::uint8_t x : b) {
    if (x == static_cast<std::uint8_t>(c)) return true;
  }
  return false;
}

std::string Deref(HostString s) {
  std::uint16_t n = 0;
  const char* p = HostStringDeref(s, &n);
  return std::string(p, n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 400) size = 400;
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.c_str();  // up to its first zero byte
  const Bytes bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());

  const std::int16_t code = orbeline::files::CheckFileName(bytes);
  if (code < -1 || code > 6) std::abort();
  if (CISFILENAMEVALID(text.c_str()) != code) std::abort();

  const std::int64_t live = HostStringLiveCount();
  OrbPathParts record{};
  HostString* const fields[4] = {&record.drive, &record.directory, &record.name, &record.extension};
  if (CSPLITPATH(text.c_str(), &record) != code) std::abort();
  if (code != -1) {
    for (HostString* f : fields) {
      if (!Deref(*f).empty()) std::abort();  // a refused name leaves every part empty
    }
  } else {
    if (text.empty() || text.size() > 260 || text.back() == ':' || text.back() == '\\')
      std::abort();
    const auto parts = orbeline::files::SplitPath(bytes);
    // The shapes a valid name allows.
    if (!parts.drive.empty() && (parts.drive.size() != 2 || parts.drive[1] != ':')) std::abort();
    if (!parts.directory.empty() && parts.directory.back() != '\\') std::abort();
    if (Holds(parts.name, '\\') || Holds(parts.name, '.') || Holds(parts.name, ':')) std::abort();
    if (!parts.extension.empty()) {
      if (parts.extension[0] != '.' || parts.extension.size() > 4) std::abort();
      if (parts.name.size() > 8) std::abort();
    }
    if (parts.name.empty() && parts.extension.empty()) std::abort();
    // The core join gives the name back.
    std::uint8_t joined[260];
    const auto length = orbeline::files::JoinPath(parts, joined);
    if (!length || std::string(reinterpret_cast<const char*>(joined), *length) != text)
      std::abort();
    // And so do the routines, through the record.
    const std::string texts[4] = {Deref(record.drive), Deref(record.directory), Deref(record.name),
                                  Deref(record.extension)};
    if (texts[0] != Text(parts.drive) || texts[1] != Text(parts.directory) ||
        texts[2] != Text(parts.name) || texts[3] != Text(parts.extension)) {
      std::abort();
    }
    HostString made =
        CMAKEPATH(texts[0].c_str(), texts[1].c_str(), texts[2].c_str(), texts[3].c_str());
    if (Deref(made) != text) std::abort();
    HostStringDestroy(made);
  }
  for (HostString* f : fields) HostStringDestroy(*f);
  if (HostStringLiveCount() != live || OrbScratchBlocksInUse() != 0) std::abort();
  return 0;
}
