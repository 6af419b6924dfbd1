// Making a new, empty file by DOS name, never over anything that stands there already.
#pragma once

#include <string_view>

namespace orbeline::platform {

// Creates the regular file a DOS name resolves to, exclusively: an existing entry of that name
// (found without regard to case, a link or a folder included) is never opened or changed. 0, or
// an errno (EEXIST when the name is taken, ENOENT when it cannot be resolved).
int CreateNewFile(std::string_view dos_name) noexcept;

}  // namespace orbeline::platform
