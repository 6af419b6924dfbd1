// The embedder's view of the substitute window system.
#include <algorithm>
#include <cstring>
#include <string>

#include "orbeline/orbeline.h"
#include "windows/window_system.h"

namespace {

namespace windows = orbeline::windows;

// Copies at most size - 1 bytes and then a terminating zero, but returns the full length of the
// text, so a caller can tell that it was cut. "hello" with size 4 writes "hel" and returns 5. A
// null buffer or a size below 1 writes nothing and only measures.
int32_t CopyText(const std::string& text, char* out, int32_t size) {
  if (out != nullptr && size > 0) {
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(out, text.data(), n);
    out[n] = 0;
  }
  return static_cast<int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
}

// True is -1 and false is 0, so callers should test for nonzero rather than compare with 1.
int16_t Flag(bool b) {
  return b ? -1 : 0;
}

}  // namespace

extern "C" {

uint16_t OrbWindowCreate(const char* class_name, const char* title, uint16_t parent, uint16_t owner,
                         int16_t visible, int16_t sorted) noexcept {
  // Building the strings can throw, and an exception leaving a noexcept function ends the process.
  // It becomes 0 here, the same answer as a refused window.
  try {
    windows::WindowRequest request;
    request.class_name = class_name == nullptr ? "" : class_name;
    request.title = title == nullptr ? "" : title;
    request.parent = parent;
    request.owner = owner;
    // Any nonzero value counts as true, so both 1 and the -1 that Flag produces work.
    request.visible = visible != 0;
    request.sorted = sorted != 0;
    return windows::Windows().CreateWindow(request);
  } catch (...) {
    return 0;
  }
}

// Turns the system's bool into 0 for success and -1 for failure. The other calls here that report
// only success do the same.
int16_t OrbWindowDestroy(uint16_t window) noexcept {
  return windows::Windows().DestroyWindow(window) ? 0 : -1;
}

int16_t OrbWindowSetProc(uint16_t window, OrbWindowProc proc, void* context) noexcept {
  return windows::Windows().SetWindowProc(window, proc, context) ? 0 : -1;
}

int32_t OrbDefWindowProc(uint16_t window, uint16_t message, uint16_t wparam,
                         intptr_t lparam) noexcept {
  return windows::Windows().DefWindowProc(window, message, wparam, lparam);
}

int32_t OrbSendMessage(uint16_t window, uint16_t message, uint16_t wparam,
                       intptr_t lparam) noexcept {
  return windows::Windows().SendMessage(window, message, wparam, lparam);
}

int16_t OrbPostMessage(uint16_t window, uint16_t message, uint16_t wparam,
                       intptr_t lparam) noexcept {
  return windows::Windows().PostMessage(window, message, wparam, lparam) ? 0 : -1;
}

int16_t OrbWindowGetInfo(uint16_t window, OrbWindowInfo* info) noexcept {
  windows::WindowState s;
  // The null test comes first, and on -1 the caller's structure is left untouched.
  if (info == nullptr || !windows::Windows().GetWindowState(window, s)) return -1;
  info->parent = s.parent;
  info->owner = s.owner;
  info->enabled = Flag(s.enabled);
  info->visible = Flag(s.visible);
  info->minimized = Flag(s.minimized);
  info->maximized = Flag(s.maximized);
  info->redraw = Flag(s.redraw);
  // The slot is 32 bits wide inside but 16 here. Clamping keeps -1 for no slot and turns 40000
  // into 32767 instead of letting it wrap to a negative number.
  info->icon_slot = static_cast<int16_t>(std::clamp<std::int32_t>(s.icon_slot, -1, INT16_MAX));
  return 0;
}

int32_t OrbWindowGetTitle(uint16_t window, char* out, int32_t size) noexcept {
  try {
    std::string title;
    // A missing window gives -1, while an empty title gives 0, so the two stay distinct.
    if (!windows::Windows().GetWindowTitle(window, title)) return -1;
    return CopyText(title, out, size);
  } catch (...) {
    return -1;
  }
}

int16_t OrbShowWindow(uint16_t window, int16_t command) noexcept {
  return windows::Windows().ShowWindow(window, command);
}

uint16_t OrbSetActiveWindow(uint16_t window) noexcept {
  return windows::Windows().SetActiveWindow(window);
}

uint16_t OrbGetActiveWindow(void) noexcept {
  return windows::Windows().GetActiveWindow();
}

uint16_t OrbModuleAdd(const char* name, const char* file_name) noexcept {
  return windows::Windows().AddModule(name, file_name);
}

int16_t OrbClassSetModule(const char* class_name, uint16_t module) noexcept {
  return windows::Windows().RegisterClass(class_name, module) ? 0 : -1;
}

int32_t OrbListCount(uint16_t window) noexcept {
  return windows::Windows().ListCount(window);
}

int32_t OrbListItem(uint16_t window, int32_t index, char* out, int32_t size) noexcept {
  try {
    std::string item;
    // As with titles, -1 means there is no such item, and 0 means an item with empty text.
    if (!windows::Windows().ListItem(window, index, item)) return -1;
    return CopyText(item, out, size);
  } catch (...) {
    return -1;
  }
}

int16_t OrbListSetLimit(uint16_t window, int32_t limit) noexcept {
  return windows::Windows().SetListLimit(window, limit) ? 0 : -1;
}

uint32_t OrbTickCount(void) noexcept {
  return windows::Windows().GetTickCount();
}

}  // extern "C"
