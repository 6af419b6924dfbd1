#include "platform/drives.h"

#include <fcntl.h>

#include <mutex>
#include <shared_mutex>

#include "orbeline/environment.h"
#include "platform/dos_files.h"
#include "platform/environment.h"
#include "platform/profile_text.h"

namespace orbeline::platform {
namespace {

bool IsFolder(const std::string& path) {
  struct stat st;
  return Env().PathStatus(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> parts;
  AppendDosComponents(path, parts);
  return parts;
}

// The defaults: C: is the host's root, and its current directory is the process's own.
DriveTable Defaults() {
  DriveTable t;
  t.folder[2].assign(1, '/');
  if (std::string cwd; Env().CurrentDirectory(cwd)) t.current_dir[2] = SplitComponents(cwd);
  return t;
}

// The settings file: a regular file, read without blocking on a FIFO and never without end.
bool ReadWholeFile(const char* path, std::string& text) {
  constexpr std::size_t kMostBytes = 1 << 20;
  Environment& env = Env();
  const int fd = env.Open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0);
  if (fd < 0) return false;
  struct stat st;
  bool ok = env.FileStatus(fd, &st) == 0 && S_ISREG(st.st_mode);
  char buffer[4096];
  while (ok) {
    const ssize_t n = env.Read(fd, buffer, sizeof buffer);
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    text.append(buffer, static_cast<std::size_t>(n));
    ok = text.size() <= kMostBytes;
  }
  env.Close(fd);
  return ok;
}

bool ApplySettings(const std::string& text, DriveTable& t) {
  bool ok = true;
  for (int d = 0; d < 26; ++d) {
    const std::string letter(1, static_cast<char>('A' + d));
    if (auto folder = ProfileFind(text, "drives", letter)) {
      if (folder->empty()) {
        t.folder[d].clear();
      } else if (IsFolder(*folder)) {
        t.folder[d] = *folder;
        t.current_dir[d].clear();
      } else {
        ok = false;
      }
    }
    if (auto dir = ProfileFind(text, "current", letter)) t.current_dir[d] = SplitComponents(*dir);
  }
  if (auto drive = ProfileFind(text, "current", "drive")) {
    const int d = drive->empty() ? -1 : DriveIndex((*drive)[0]);
    if (d >= 0 && !t.folder[d].empty()) t.current_drive = d; else ok = false;
  }
  if (auto windows = ProfileFind(text, "windows", "directory")) t.windows_directory = *windows;
  return ok;
}

std::shared_mutex g_lock;

DriveTable& Table() {
  // Made at first use from the settings file named by ORBELINE_SETTINGS.
  static DriveTable* const table = [] {
    auto* t = new DriveTable(Defaults());
    if (auto path = Env().Variable("ORBELINE_SETTINGS"); path && !path->empty()) {
      std::string text;
      if (ReadWholeFile(path->c_str(), text)) ApplySettings(text, *t);
    }
    return t;
  }();
  return *table;
}

}  // namespace

void AppendDosComponents(std::string_view path, std::vector<std::string>& parts) {
  std::string piece;
  auto flush = [&] {
    if (piece.empty() || piece == ".") {
    } else if (piece == "..") {
      if (!parts.empty()) parts.pop_back();  // never above the root
    } else {
      parts.push_back(piece);
    }
    piece.clear();
  };
  for (char c : path) {
    if (c == '\\' || c == '/') {
      flush();
    } else {
      piece.push_back(c);
    }
  }
  flush();
}

int DriveIndex(char letter) noexcept {
  if (letter >= 'a' && letter <= 'z') return letter - 'a';
  if (letter >= 'A' && letter <= 'Z') return letter - 'A';
  return -1;
}

DriveFolder DriveOf(char letter, std::vector<std::string>* current) {
  DriveTable& t = Table();
  std::shared_lock lock(g_lock);
  DriveFolder d;
  d.drive = letter == 0 ? t.current_drive : DriveIndex(letter);
  if (d.drive < 0) return d;
  d.folder = t.folder[d.drive];
  if (current != nullptr) *current = t.current_dir[d.drive];
  return d;
}

DriveTable Drives() {
  DriveTable& t = Table();
  std::shared_lock lock(g_lock);
  return t;
}

}  // namespace orbeline::platform

using orbeline::platform::DriveIndex;
using orbeline::platform::DriveTable;

namespace {

template <typename Change>
int ChangeTable(Change change) noexcept {
  try {
    DriveTable& t = orbeline::platform::Table();
    std::unique_lock lock(orbeline::platform::g_lock);
    return change(t) ? 0 : -1;
  } catch (...) {
    return -1;
  }
}

}  // namespace

extern "C" {

int OrbEnvironmentLoad(const char* path) noexcept {
  try {
    DriveTable fresh = orbeline::platform::Defaults();
    bool ok = true;
    if (path != nullptr) {
      std::string text;
      ok = orbeline::platform::ReadWholeFile(path, text) &&
           orbeline::platform::ApplySettings(text, fresh);
      if (!ok) fresh = orbeline::platform::Defaults();
    }
    ChangeTable([&](DriveTable& t) {
      t = fresh;
      return true;
    });
    return ok ? 0 : -1;
  } catch (...) {
    return -1;
  }
}

int OrbSetDriveFolder(char drive, const char* host_folder) noexcept {
  const int d = DriveIndex(drive);
  if (d < 0) return -1;
  if (host_folder == nullptr || *host_folder == 0) {
    return ChangeTable([&](DriveTable& t) {
      t.folder[d].clear();
      t.current_dir[d].clear();
      return true;
    });
  }
  if (!orbeline::platform::IsFolder(host_folder)) return -1;
  return ChangeTable([&](DriveTable& t) {
    t.folder[d] = host_folder;
    t.current_dir[d].clear();
    return true;
  });
}

int OrbSetCurrentDrive(char drive) noexcept {
  const int d = DriveIndex(drive);
  if (d < 0) return -1;
  return ChangeTable([&](DriveTable& t) {
    if (t.folder[d].empty()) return false;
    t.current_drive = d;
    return true;
  });
}

int OrbSetCurrentDirectory(char drive, const char* dir) noexcept {
  const int d = DriveIndex(drive);
  if (d < 0 || dir == nullptr) return -1;
  try {
    // The folder is found as any DOS name is: without regard to case, never above the root.
    auto parts = orbeline::platform::SplitComponents(dir);
    std::string dos_path{static_cast<char>('A' + d), ':'};
    for (const auto& p : parts) dos_path += "\\" + p;
    if (parts.empty()) dos_path += "\\";
    const auto host = orbeline::platform::ResolveDosPath(dos_path);
    if (!host || !orbeline::platform::IsFolder(*host)) return -1;
    return ChangeTable([&](DriveTable& t) {
      t.current_dir[d] = parts;
      return true;
    });
  } catch (...) {
    return -1;
  }
}

int OrbSetWindowsDirectory(const char* dos_path) noexcept {
  if (dos_path == nullptr || *dos_path == 0) return -1;
  return ChangeTable([&](DriveTable& t) {
    t.windows_directory = dos_path;
    return true;
  });
}

}  // extern "C"
