// The substitute window system: the desktop the window and form routines talk to. Windows have
// 16-bit handles (never 0, never reused while the window lives), a class owned by a module, a
// title, an owner, a parent, enabled, visible and minimised states and a redraw switch; each
// thread has a message queue; list boxes and combo boxes keep their items here.
//
// The routines reach it only through the installed WindowSystem, so a test can wrap the real one
// in a ForwardingWindowSystem and make chosen calls fail. Any thread may call any operation at
// once. Window procedures run without any lock of the window system held, so they may call it.
#pragma once

#include <cstdint>
#include <string>

namespace orbeline::windows {

using Hwnd = std::uint16_t;    // 0 is no window
using Module = std::uint16_t;  // 0 is no module

// Messages the system itself answers (16-bit message numbers).
inline constexpr std::uint16_t kWmDestroy = 0x0002;
inline constexpr std::uint16_t kWmSetText = 0x000C;
inline constexpr std::uint16_t kWmSetRedraw = 0x000B;
inline constexpr std::uint16_t kWmKeyDown = 0x0100;
inline constexpr std::uint16_t kWmChar = 0x0102;
inline constexpr std::uint16_t kWmTimer = 0x0113;
inline constexpr std::uint16_t kWmUser = 0x0400;
inline constexpr std::uint16_t kLbAddString = 0x0401;
inline constexpr std::uint16_t kLbResetContent = 0x0405;
inline constexpr std::uint16_t kLbGetText = 0x040A;
inline constexpr std::uint16_t kLbGetTextLen = 0x040B;
inline constexpr std::uint16_t kLbGetCount = 0x040C;
inline constexpr std::uint16_t kCbAddString = 0x0403;
inline constexpr std::uint16_t kCbGetCount = 0x0406;
inline constexpr std::uint16_t kCbGetLbText = 0x0408;
inline constexpr std::uint16_t kCbGetLbTextLen = 0x0409;
inline constexpr std::uint16_t kCbResetContent = 0x040B;
// Answers of the list messages.
inline constexpr std::int32_t kListError = -1;
inline constexpr std::int32_t kListFull = -2;

// Show commands.
enum ShowCommand : std::int16_t {
  kSwHide = 0,
  kSwShowNormal = 1,
  kSwShowMinimized = 2,
  kSwShowMaximized = 3,
  kSwShowNoActivate = 4,
  kSwShow = 5,
  kSwMinimize = 6,
  kSwShowMinNoActive = 7,
  kSwShowNa = 8,
  kSwRestore = 9,
};

// Relations of GetWindow.
inline constexpr int kGwOwner = 4;
// The class word holding the module that owns the window's class.
inline constexpr int kGcwHModule = -16;

// The class names whose windows keep a list of items.
inline constexpr const char* kListBoxClass = "ListBox";
inline constexpr const char* kComboBoxClass = "ComboBox";
// The most items a list or combo box holds unless its limit is changed; the add messages then
// answer kListFull.
inline constexpr std::int32_t kDefaultListLimit = 1000000;

struct Message {
  Hwnd window = 0;
  std::uint16_t message = 0;
  std::uint16_t wparam = 0;
  std::intptr_t lparam = 0;
};

// A window procedure: answers the message sent or dispatched to the window.
using WindowProc = std::int32_t (*)(void* context, Hwnd window, std::uint16_t message,
                                    std::uint16_t wparam, std::intptr_t lparam);

struct WindowRequest {
  std::string class_name;
  std::string title;
  Hwnd parent = 0;  // 0: a top-level window
  Hwnd owner = 0;   // top-level windows only
  bool visible = false;
  bool enabled = true;
  bool sorted = false;        // list and combo boxes: items kept in order, without regard to case
  WindowProc proc = nullptr;  // null: the system's own handling only
  void* context = nullptr;
  // Called once the window is destroyed, whatever procedure it has by then (for whoever keeps a
  // record of the window, such as the host's controls).
  void (*on_destroy)(void* context, Hwnd window) = nullptr;
  void* destroy_context = nullptr;
};

// A snapshot of a window's state, for embedders and tests.
struct WindowState {
  Hwnd parent = 0;
  Hwnd owner = 0;
  bool enabled = false;
  bool visible = false;
  bool minimized = false;
  bool maximized = false;
  bool redraw = false;
  std::int32_t icon_slot = -1;  // place given by the last ArrangeIconicWindows, -1 if none
};

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // A new window on the calling thread (whose queue receives its posted messages); 0 when the
  // class name is empty, the parent or owner is not a window, or all 65,535 handles are in use.
  virtual Hwnd CreateWindow(const WindowRequest& request) = 0;
  // Destroys the window, its children and the windows it owns (each gets kWmDestroy first, the
  // deepest last); messages still queued for them are dropped. False when it is not a window.
  virtual bool DestroyWindow(Hwnd window) = 0;
  virtual bool IsWindow(Hwnd window) = 0;
  // Replaces the procedure and context of a window; false when it is not a window.
  virtual bool SetWindowProc(Hwnd window, WindowProc proc, void* context) = 0;

  // Copies at most size - 1 bytes of the class name (or title) and a terminator into out;
  // answers the bytes copied, 0 when it is not a window or size is below 1.
  virtual int GetClassName(Hwnd window, char* out, int size) = 0;
  virtual int GetWindowText(Hwnd window, char* out, int size) = 0;
  // The title's whole length; 0 when it is not a window.
  virtual int GetWindowTextLength(Hwnd window) = 0;
  // The whole title, for callers that keep no fixed area.
  virtual bool GetWindowTitle(Hwnd window, std::string& title) = 0;
  // Keeps the whole title; false when it is not a window or memory is exhausted.
  virtual bool SetWindowText(Hwnd window, const char* title) = 0;

  // The owner (kGwOwner) of a window; 0 for any other relation or when there is none.
  virtual Hwnd GetWindow(Hwnd window, int relation) = 0;
  virtual Hwnd GetParent(Hwnd window) = 0;
  // Enables or disables; answers non-zero when the window was disabled before, 0 when it was
  // enabled or is not a window.
  virtual std::int16_t EnableWindow(Hwnd window, bool enable) = 0;
  virtual bool IsWindowEnabled(Hwnd window) = 0;
  virtual bool IsWindowVisible(Hwnd window) = 0;
  virtual bool GetWindowState(Hwnd window, WindowState& state) = 0;
  // Applies a show command; answers non-zero when the window was visible before. An unknown
  // command or a missing window changes nothing and answers 0.
  virtual std::int16_t ShowWindow(Hwnd window, std::int16_t command) = 0;
  virtual Hwnd GetActiveWindow() = 0;
  // Makes a top-level window active; answers the window active before (0 when it fails).
  virtual Hwnd SetActiveWindow(Hwnd window) = 0;
  // Places the minimised windows of the desktop (window 0) or of a parent in a row of icon
  // slots; answers the height of an icon row, 0 when there is no minimised window.
  virtual std::uint16_t ArrangeIconicWindows(Hwnd parent) = 0;
  // Calls visit for each top-level window, the newest first, until it answers false. The visit
  // runs without the system's lock, so it may destroy windows. Answers true when every window
  // was visited.
  virtual bool EnumWindows(bool (*visit)(void* context, Hwnd window), void* context) = 0;

  // Modules: the running program is one from the start; embedders add more.
  virtual Module AddModule(const char* name, const char* file_name) = 0;
  // The module of that name (without regard to case); 0 when none is loaded.
  virtual Module GetModuleHandle(const char* name) = 0;
  // Copies at most size - 1 bytes of the module's file name and a terminator; answers the bytes.
  virtual int GetModuleFileName(Module module, char* out, int size) = 0;
  // Makes module the owner of a window class; false when the class name is empty or the module
  // is not loaded. A class nobody registered belongs to the running program.
  virtual bool RegisterClass(const char* class_name, Module module) = 0;
  // kGcwHModule: the module owning the window's class; 0 for other indexes or no window.
  virtual std::uint16_t GetClassWord(Hwnd window, int index) = 0;

  // Sends a message to the window's procedure (on the calling thread) and answers its result;
  // 0 when it is not a window.
  virtual std::int32_t SendMessage(Hwnd window, std::uint16_t message, std::uint16_t wparam,
                                   std::intptr_t lparam) = 0;
  // The system's own answer to a message (list messages, redraw, title), for procedures to fall
  // back on.
  virtual std::int32_t DefWindowProc(Hwnd window, std::uint16_t message, std::uint16_t wparam,
                                     std::intptr_t lparam) = 0;
  // Queues a message for the thread that created the window; false when it is not a window.
  virtual bool PostMessage(Hwnd window, std::uint16_t message, std::uint16_t wparam,
                           std::intptr_t lparam) = 0;
  // Takes (remove) or looks at the oldest message of the calling thread's queue; false when it
  // is empty. Never waits.
  virtual bool PeekMessage(Message& out, bool remove) = 0;
  // Turns a key-down of a letter, digit or blank into a queued character message; answers true
  // when it did.
  virtual bool TranslateMessage(const Message& message) = 0;
  // Gives the message to its window's procedure; 0 when the window is gone.
  virtual std::int32_t DispatchMessage(const Message& message) = 0;
  // Waits until the calling thread's queue holds a message or timeout_ms have passed; answers
  // true when a message is waiting. Blocks without using the processor.
  virtual bool WaitMessage(std::uint32_t timeout_ms) = 0;
  // Milliseconds of the platform's monotonic clock, modulo 2^32.
  virtual std::uint32_t GetTickCount() = 0;
  // Starts (or restarts) timer id of a window: every interval_ms, when its thread's queue holds
  // nothing else, PeekMessage gives one kWmTimer (wparam id) for it. False when it is not a
  // window or the interval is 0.
  virtual bool SetTimer(Hwnd window, std::uint16_t id, std::uint32_t interval_ms) = 0;
  // Stops a timer; false when there is none.
  virtual bool KillTimer(Hwnd window, std::uint16_t id) = 0;

  // Items of a list or combo box (false or -1 when the window keeps no list).
  virtual std::int32_t ListCount(Hwnd window) = 0;
  virtual bool ListItem(Hwnd window, std::int32_t index, std::string& text) = 0;
  // Sets the most items the list may hold (1 or more); false when it keeps no list.
  virtual bool SetListLimit(Hwnd window, std::int32_t limit) = 0;
};

// The real window system, one per process.
WindowSystem& RealWindowSystem() noexcept;
// The system in force.
WindowSystem& Windows() noexcept;
// Installs system (not owned; null restores the real one). For tests, between calls; prefer
// ScopedWindowSystem.
void InstallWindowSystem(WindowSystem* system) noexcept;
WindowSystem* InstalledWindowSystem() noexcept;

// Installs a window system for a scope and puts back the one in force before.
class ScopedWindowSystem {
 public:
  explicit ScopedWindowSystem(WindowSystem& system) noexcept : previous_(InstalledWindowSystem()) {
    InstallWindowSystem(&system);
  }
  ~ScopedWindowSystem() { InstallWindowSystem(previous_); }
  ScopedWindowSystem(const ScopedWindowSystem&) = delete;
  ScopedWindowSystem& operator=(const ScopedWindowSystem&) = delete;

 private:
  WindowSystem* previous_;
};

// Forwards every operation to another system; derive and override what should fail.
class ForwardingWindowSystem : public WindowSystem {
 public:
  explicit ForwardingWindowSystem(WindowSystem& inner) : inner_(inner) {}
  Hwnd CreateWindow(const WindowRequest& s) override { return inner_.CreateWindow(s); }
  bool DestroyWindow(Hwnd w) override { return inner_.DestroyWindow(w); }
  bool IsWindow(Hwnd w) override { return inner_.IsWindow(w); }
  bool SetWindowProc(Hwnd w, WindowProc p, void* c) override {
    return inner_.SetWindowProc(w, p, c);
  }
  int GetClassName(Hwnd w, char* o, int n) override { return inner_.GetClassName(w, o, n); }
  int GetWindowText(Hwnd w, char* o, int n) override { return inner_.GetWindowText(w, o, n); }
  int GetWindowTextLength(Hwnd w) override { return inner_.GetWindowTextLength(w); }
  bool GetWindowTitle(Hwnd w, std::string& t) override { return inner_.GetWindowTitle(w, t); }
  bool SetWindowText(Hwnd w, const char* t) override { return inner_.SetWindowText(w, t); }
  Hwnd GetWindow(Hwnd w, int r) override { return inner_.GetWindow(w, r); }
  Hwnd GetParent(Hwnd w) override { return inner_.GetParent(w); }
  std::int16_t EnableWindow(Hwnd w, bool e) override { return inner_.EnableWindow(w, e); }
  bool IsWindowEnabled(Hwnd w) override { return inner_.IsWindowEnabled(w); }
  bool IsWindowVisible(Hwnd w) override { return inner_.IsWindowVisible(w); }
  bool GetWindowState(Hwnd w, WindowState& s) override { return inner_.GetWindowState(w, s); }
  std::int16_t ShowWindow(Hwnd w, std::int16_t c) override { return inner_.ShowWindow(w, c); }
  Hwnd GetActiveWindow() override { return inner_.GetActiveWindow(); }
  Hwnd SetActiveWindow(Hwnd w) override { return inner_.SetActiveWindow(w); }
  std::uint16_t ArrangeIconicWindows(Hwnd p) override { return inner_.ArrangeIconicWindows(p); }
  bool EnumWindows(bool (*v)(void*, Hwnd), void* c) override { return inner_.EnumWindows(v, c); }
  Module AddModule(const char* n, const char* f) override { return inner_.AddModule(n, f); }
  Module GetModuleHandle(const char* n) override { return inner_.GetModuleHandle(n); }
  int GetModuleFileName(Module m, char* o, int n) override {
    return inner_.GetModuleFileName(m, o, n);
  }
  bool RegisterClass(const char* c, Module m) override { return inner_.RegisterClass(c, m); }
  std::uint16_t GetClassWord(Hwnd w, int i) override { return inner_.GetClassWord(w, i); }
  std::int32_t SendMessage(Hwnd w, std::uint16_t m, std::uint16_t wp, std::intptr_t lp) override {
    return inner_.SendMessage(w, m, wp, lp);
  }
  std::int32_t DefWindowProc(Hwnd w, std::uint16_t m, std::uint16_t wp, std::intptr_t lp) override {
    return inner_.DefWindowProc(w, m, wp, lp);
  }
  bool PostMessage(Hwnd w, std::uint16_t m, std::uint16_t wp, std::intptr_t lp) override {
    return inner_.PostMessage(w, m, wp, lp);
  }
  bool PeekMessage(Message& o, bool r) override { return inner_.PeekMessage(o, r); }
  bool TranslateMessage(const Message& m) override { return inner_.TranslateMessage(m); }
  std::int32_t DispatchMessage(const Message& m) override { return inner_.DispatchMessage(m); }
  bool WaitMessage(std::uint32_t t) override { return inner_.WaitMessage(t); }
  std::uint32_t GetTickCount() override { return inner_.GetTickCount(); }
  bool SetTimer(Hwnd w, std::uint16_t i, std::uint32_t t) override {
    return inner_.SetTimer(w, i, t);
  }
  bool KillTimer(Hwnd w, std::uint16_t i) override { return inner_.KillTimer(w, i); }
  std::int32_t ListCount(Hwnd w) override { return inner_.ListCount(w); }
  bool ListItem(Hwnd w, std::int32_t i, std::string& t) override {
    return inner_.ListItem(w, i, t);
  }
  bool SetListLimit(Hwnd w, std::int32_t l) override { return inner_.SetListLimit(w, l); }

 protected:
  WindowSystem& inner_;
};

}  // namespace orbeline::windows
