// Services over windows and forms: enabling, redrawing, waiting while messages are dispatched,
// task titles, module file names, class names, the desktop's icons and the windows of the
// design environment.
#include <strings.h>

#include <cstring>

#include "frame/call_conventions.h"
#include "frame/host_interface.h"
#include "orbeline/orbeline.h"
#include "windows/control_properties.h"
#include "windows/window_system.h"

namespace {

namespace windows = orbeline::windows;
using orbeline::frame::EmptyString;
using orbeline::frame::Host;
using orbeline::frame::MakeResultString;
using orbeline::frame::Truth;
using windows::Hwnd;

// Text areas: titles in 256 bytes, module file names and class names in 260.
constexpr int kTitleArea = 256;
constexpr int kNameArea = 260;

Hwnd AsHandle(std::int16_t window) noexcept {
  return static_cast<Hwnd>(window);
}

// A count of 0 or less covers both an empty text and a failed call. The callers' areas hold at
// most 260 bytes, so the cast to 16 bits loses nothing.
HostString Chars(const char* area, int count) noexcept {
  if (count <= 0) return EmptyString();
  return MakeResultString(area, static_cast<std::uint16_t>(count));
}

// One flag drives two opposite states: showing the control disables its form, and hiding it
// enables the form again. A control without a visible property skips the first step, but the form
// is still switched.
std::int16_t ShowAndEnable(HostControl control, bool show_control) noexcept {
  if (control == nullptr) return 0;
  const HostOperations& host = Host();
  const std::int16_t visible = windows::FindStdProperty(control, HOST_PROP_VISIBLE);
  if (visible >= 0) {
    HostPropertyValue value{};
    // The host's true is -1, with all bits set, not 1.
    value.number = show_control ? -1 : 0;
    host.SetControlProperty(control, visible, value);
  }
  const Hwnd form = host.ControlWindow(host.RelatedControl(control, HOST_RELATION_FORM));
  return windows::Windows().EnableWindow(form, !show_control);
}

// The switch travels as the message's first parameter, and the answer to the message goes back to
// the caller as it is.
std::int32_t Redraw(Hwnd window, bool on) noexcept {
  return windows::Windows().SendMessage(window, windows::kWmSetRedraw, on ? 1 : 0, 0);
}

// The task title is read from the window's owner, not from the window itself. An owner without a
// title ends the call before any text is fetched.
HostString OwnerTitle(Hwnd window) noexcept {
  windows::WindowSystem& ws = windows::Windows();
  const Hwnd owner = ws.GetWindow(window, windows::kGwOwner);
  if (ws.GetWindowTextLength(owner) <= 0) return EmptyString();
  char area[kTitleArea] = {};
  return Chars(area, ws.GetWindowText(owner, area, kTitleArea));
}

void ChangeOwnerTitle(Hwnd window, const char* title) noexcept {
  // A null or empty title leaves the old one standing, so a task title can't be cleared this way.
  if (title == nullptr || *title == 0) return;
  windows::WindowSystem& ws = windows::Windows();
  ws.SetWindowText(ws.GetWindow(window, windows::kGwOwner), title);
}

HostString ModuleFile(windows::Module module) noexcept {
  // In the Windows interface module 0 stands for the calling program, so without this test a
  // failed look-up would name the wrong file.
  if (module == 0) return EmptyString();
  char area[kNameArea] = {};
  return Chars(area, windows::Windows().GetModuleFileName(module, area, kNameArea));
}

// Finds the module through the window's class, so a window whose class was registered by a library
// gives the library's file.
HostString ClassModuleFile(Hwnd window) noexcept {
  return ModuleFile(windows::Windows().GetClassWord(window, windows::kGcwHModule));
}

// The walk over the top-level windows of one design-environment class.
struct DesignWalk {
  const char* class_name;
  bool edit_windows;  // "OEBDebug": 0 close, 1 hide, 2 show; "OFEDT": 0 hide, 1 show
  int code;
};

// Called once per top-level window. It answers true on every path, including windows that don't
// match, because false would end the walk before later windows of the class are seen.
bool VisitDesignWindow(void* context, Hwnd window) {
  const auto& walk = *static_cast<const DesignWalk*>(context);
  if (window == 0) return true;
  windows::WindowSystem& ws = windows::Windows();
  char area[256] = {};
  if (ws.GetClassName(window, area, sizeof area) <= 0) return true;
  if (::strcasecmp(area, walk.class_name) != 0) return true;
  // Brings both numberings to one scale. The "OFEDT" codes 0 and 1 become 1 (hide) and 2 (show),
  // so the closing case can't be reached for that class.
  const int code = walk.edit_windows ? walk.code : walk.code + 1;
  switch (code) {
    case 0:
      ws.ShowWindow(window, windows::kSwRestore);
      ws.DestroyWindow(window);
      break;
    case 1:
      ws.ShowWindow(window, windows::kSwHide);
      break;
    case 2:
      ws.ShowWindow(window, windows::kSwShowNoActivate);
      break;
  }
  return true;
}

// The answer is that of the enumeration, not a sign that a window matched, since the visitor never
// stops it. walk lives on the stack and must outlast the EnumWindows call that uses it.
std::int16_t WalkDesignWindows(const char* class_name, bool edit_windows, int code) noexcept {
  DesignWalk walk{class_name, edit_windows, code};
  return Truth(windows::Windows().EnumWindows(VisitDesignWindow, &walk));
}

}  // namespace

extern "C" {

int16_t CENABLEFORM(int16_t window) noexcept {
  return windows::Windows().EnableWindow(AsHandle(window), true);
}
int16_t CDISABLEFORM(int16_t window) noexcept {
  return windows::Windows().EnableWindow(AsHandle(window), false);
}
int16_t CISFORMENABLED(int16_t window) noexcept {
  return Truth(windows::Windows().IsWindowEnabled(AsHandle(window)));
}

// The names refer to the form: this shows the control and disables its form, and CENABLEFI does
// the reverse.
int16_t CDISABLEFI(HostControl control) noexcept {
  return ShowAndEnable(control, true);
}
int16_t CENABLEFI(HostControl control) noexcept {
  return ShowAndEnable(control, false);
}

int32_t CDISABLEREDRAW(int16_t window) noexcept {
  return Redraw(AsHandle(window), false);
}
int32_t CENABLEREDRAW(int16_t window) noexcept {
  return Redraw(AsHandle(window), true);
}
int32_t CDISABLECTLREDRAW(HostControl control) noexcept {
  return Redraw(Host().ControlWindow(control), false);
}
int32_t CENABLECTLREDRAW(HostControl control) noexcept {
  return Redraw(Host().ControlWindow(control), true);
}

// Handlers run from inside this call, so they may re-enter the program, and the time they take
// counts towards the wait.
int16_t CSLEEP(int32_t milliseconds) noexcept {
  if (milliseconds < 0) return orbeline::frame::kFalse;
  windows::WindowSystem& ws = windows::Windows();
  const std::uint32_t start = ws.GetTickCount();
  const auto wanted = static_cast<std::uint32_t>(milliseconds);
  while (true) {
    windows::Message message;
    while (ws.PeekMessage(message, true)) {
      ws.TranslateMessage(message);
      ws.DispatchMessage(message);
    }
    // Unsigned difference: the counter's wrap-around does not matter.
    const std::uint32_t elapsed = ws.GetTickCount() - start;
    // The comparison is strict, so a count of 100 ends at 101 elapsed or later. With 30 elapsed
    // the wait below is 71, never 0, as elapsed can't exceed wanted there.
    if (elapsed > wanted) break;
    // Sleep on the queue until a message comes or the count has passed; the wait is at least a
    // tick, so a count of 0 still returns once the tick count has moved on.
    ws.WaitMessage(wanted - elapsed + 1);
  }
  return orbeline::frame::kTrue;
}

// Dispatches until the queue is empty without waiting, so messages posted by the handlers
// meanwhile are taken and counted too. The count stops at its maximum because signed overflow is
// undefined.
int32_t OrbDoEvents(void) noexcept {
  windows::WindowSystem& ws = windows::Windows();
  int32_t count = 0;
  windows::Message message;
  while (ws.PeekMessage(message, true)) {
    ws.TranslateMessage(message);
    ws.DispatchMessage(message);
    if (count < INT32_MAX) ++count;
  }
  return count;
}

// Goes from window to control, to the next control, and back to a window; 0 means that either
// control is missing.
int16_t CNEXTHWND(int16_t window) noexcept {
  const HostOperations& host = Host();
  HostControl control = host.WindowControl(AsHandle(window));
  if (control == nullptr) return 0;
  HostControl next = host.RelatedControl(control, HOST_RELATION_NEXT);
  return next == nullptr ? 0 : static_cast<int16_t>(host.ControlWindow(next));
}

HostString CGETTASKNAME(int16_t window) noexcept {
  return OwnerTitle(AsHandle(window));
}

void CCHANGETASKNAME(int16_t window, const char* title) noexcept {
  ChangeOwnerTitle(AsHandle(window), title);
}

HostString CGETCHANGETASKNAME(int16_t window, const char* title) noexcept {
  // The old title must be read before the change, or the call would answer the new one.
  HostString before = OwnerTitle(AsHandle(window));
  ChangeOwnerTitle(AsHandle(window), title);
  return before;
}

HostString CEXENAMEACTIVEWINDOW(void) noexcept {
  const Hwnd active = windows::Windows().GetActiveWindow();
  if (active == 0) return EmptyString();
  return ClassModuleFile(active);
}

HostString CEXENAMEWINDOW(int16_t window) noexcept {
  return ClassModuleFile(AsHandle(window));
}

HostString CEXENAMETASK(const char* module_name) noexcept {
  // An unknown module name gives handle 0, which ModuleFile turns into an empty string.
  return ModuleFile(windows::Windows().GetModuleHandle(module_name));
}

HostString CGETCLASSNAME(int16_t window) noexcept {
  char area[kNameArea] = {};
  return Chars(area, windows::Windows().GetClassName(AsHandle(window), area, kNameArea));
}

int16_t CARRANGEDESKTOPICONS(void) noexcept {
  // Handle 0 stands for the desktop here, and the answer is narrowed to 16 bits.
  return static_cast<int16_t>(windows::Windows().ArrangeIconicWindows(0));
}

int16_t CCLOSEALLEDITFORM(void) noexcept {
  return WalkDesignWindows("OEBDebug", true, 0);
}
int16_t CHIDEALLEDITFORM(void) noexcept {
  return WalkDesignWindows("OEBDebug", true, 1);
}
int16_t CUNHIDEALLEDITFORM(void) noexcept {
  return WalkDesignWindows("OEBDebug", true, 2);
}
int16_t CHIDEDEBUGFORM(void) noexcept {
  return WalkDesignWindows("OFEDT", false, 0);
}
int16_t CUNHIDEDEBUGFORM(void) noexcept {
  return WalkDesignWindows("OFEDT", false, 1);
}

}  // extern "C"
