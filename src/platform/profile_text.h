// The text of a profile file and the three things done to it: find an entry, list a section's
// entries, and change one entry (or remove an entry or a section) while keeping every other byte.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbeline::platform {

// The value of the first entry named key in the first section named section (both without
// regard to case), blanks around it trimmed; nothing when the section or the entry is missing.
std::optional<std::string> ProfileFind(std::string_view text, std::string_view section,
                                       std::string_view key);
// The names of the entries of the first section named section, in file order; empty when the
// section is missing.
std::vector<std::string> ProfileKeys(std::string_view text, std::string_view section);
// The names of the sections in file order.
std::vector<std::string> ProfileSections(std::string_view text);
// The text after writing key=value into section. A null value removes the entry, a null key the
// section. Lines written use the file's own line end (CR LF for a new or one-line file).
std::string ProfileEdit(std::string_view text, std::string_view section, const char* key,
                        const char* value);

}  // namespace orbeline::platform
