// Profile text from anywhere: finding, listing and editing never fail, an edit is read back, and
// the lists a file gives fit any area exactly.
#include "platform/profile_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "orbeline/environment.h"
#include "platform/profile.h"
#include "platform/profile_scan.h"
#include "support/temporary.h"

namespace {

std::string g_folder;

void RemoveFolder() {
  std::remove((g_folder + "/F.INI").c_str());
  std::remove(g_folder.c_str());
}

// A drive C: of its own, made once and removed at exit, holding the file each input is written to.
const std::string& ProfileFile() {
  static const std::string path = [] {
    g_folder = orbeline::test::MakeTemporaryFolder("orbeline-fuzz-");
    if (g_folder.empty()) std::abort();
    std::atexit(RemoveFolder);
    if (OrbSetDriveFolder('C', g_folder.c_str()) != 0 || OrbSetCurrentDrive('C') != 0) std::abort();
    return g_folder + "/F.INI";
  }();
  return path;
}

// Reads through the profile call into an area of exactly size bytes, so that a write past it is
// caught; the answer must end inside the area.
void ReadIntoArea(const char* section, const char* entry, int size) {
  std::unique_ptr<char[]> area(new char[static_cast<std::size_t>(size)]);
  std::memset(area.get(), 0x7f, static_cast<std::size_t>(size));
  const int n = orbeline::platform::GetPrivateProfileString(section, entry, "default", area.get(),
                                                            size, "C:\\F.INI");
  if (n < 0 || n > size - 1 || area[n] != 0) __builtin_trap();
  // A list ends with an empty name: a zero byte after the last name's own, or, when it was cut,
  // two zero bytes at the end of the area.
  if (entry == nullptr && n > 0 && area[n - 1] != 0 && !(n == size - 2 && area[n + 1] == 0)) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Layout: section \0 key \0 value \0 file text.
  std::string input(reinterpret_cast<const char*>(data), size);
  std::string parts[3];
  std::size_t pos = 0;
  for (auto& part : parts) {
    const std::size_t end = input.find('\0', pos);
    if (end == std::string::npos) return 0;
    part = input.substr(pos, end - pos);
    pos = end + 1;
  }
  const std::string text = input.substr(pos);
  const std::string& section = parts[0];
  const std::string& key = parts[1];
  const std::string& value = parts[2];
  (void)orbeline::platform::ProfileFind(text, section, key);
  // The vector search finds what the plain one finds, and the index what one pass finds.
  if (const auto span = orbeline::platform::ProfileFindSection(text, section)) {
    using orbeline::platform::ScanLevel;
    const auto plain = orbeline::platform::ProfileFindIn(text, *span, key, ScanLevel::kScalar);
    if (orbeline::platform::ScanLevelSupported(ScanLevel::kAvx2) &&
        orbeline::platform::ProfileFindIn(text, *span, key, ScanLevel::kAvx2) != plain) {
      __builtin_trap();
    }
    orbeline::platform::ProfileSectionIndex index(text, *span);
    (void)index.Find(value);
    if (index.Find(key) != plain) __builtin_trap();
  }
  (void)orbeline::platform::ProfileKeys(text, section);
  (void)orbeline::platform::ProfileSections(text);
  (void)orbeline::platform::ProfileEdit(text, section, nullptr, nullptr);
  (void)orbeline::platform::ProfileEdit(text, section, key.c_str(), nullptr);
  const std::string edited =
      orbeline::platform::ProfileEdit(text, section, key.c_str(), value.c_str());
  // Names and values that a file can hold as written must read back after the write.
  auto plain = [](const std::string& s, bool name) {
    if (s.empty() || s.find_first_of("\r\n") != std::string::npos) return false;
    if (s.front() == ' ' || s.front() == '\t' || s.back() == ' ' || s.back() == '\t') return false;
    if (name && (s.find_first_of("=[];") != std::string::npos)) return false;
    return true;
  };
  if (plain(section, true) && plain(key, true) && (value.empty() || plain(value, false)) &&
      text.find('\r') == std::string::npos && text.find('[') == std::string::npos) {
    auto back = orbeline::platform::ProfileFind(edited, section, key);
    if (!back || *back != value) __builtin_trap();
  }

  // The same text as a file: the lists of sections and entries, and one value, in small areas.
  FILE* f = std::fopen(ProfileFile().c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  const int area = 1 + static_cast<int>(value.size() % 40);
  ReadIntoArea(nullptr, nullptr, area);
  ReadIntoArea(section.c_str(), nullptr, area);
  ReadIntoArea(section.c_str(), key.c_str(), area);
  return 0;
}
