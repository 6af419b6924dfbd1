// Profile text from anywhere: finding, listing and editing never fail, and an edit is read back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/profile_text.h"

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
  (void)orbeline::platform::ProfileKeys(text, section);
  (void)orbeline::platform::ProfileSections(text);
  (void)orbeline::platform::ProfileEdit(text, section, nullptr, nullptr);
  (void)orbeline::platform::ProfileEdit(text, section, key.c_str(), nullptr);
  const std::string edited = orbeline::platform::ProfileEdit(text, section, key.c_str(), value.c_str());
  // Names and values that a file can hold as written must read back after the write.
  auto plain = [](const std::string& s, bool name) {
    if (s.empty() || s.find_first_of("\r\n") != std::string::npos) return false;
    if (s.front() == ' ' || s.front() == '\t' || s.back() == ' ' || s.back() == '\t') return false;
    if (name && (s.find_first_of("=[];") != std::string::npos)) return false;
    return true;
  };
  if (plain(section, true) && plain(key, true) &&
      (value.empty() || plain(value, false)) &&
      text.find('\r') == std::string::npos && text.find('[') == std::string::npos) {
    auto back = orbeline::platform::ProfileFind(edited, section, key);
    if (!back || *back != value) __builtin_trap();
  }
  return 0;
}
