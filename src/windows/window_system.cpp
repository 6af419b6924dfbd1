/*
 * Models windows, message queues, timers, modules and list boxes in memory and answers window
 * calls from that state. A window belongs to the thread that created it: posted messages and
 * timers go to that thread's queue, where PeekMessage finds them and DispatchMessage passes them
 * to the window's procedure. SendMessage skips the queue and runs the procedure on the calling
 * thread. One mutex guards all of RealSystem's state, queues included, and is released before a
 * procedure, destroy hook or enumeration callback runs, so these may call back in. Callers get the
 * system from Windows(), which prefers an installed one.
 */
#include "windows/window_system.h"

#include <strings.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/environment.h"

namespace orbeline::windows {
namespace {

// The height of a row of icons that ArrangeIconicWindows reports.
constexpr std::uint16_t kIconRowHeight = 72;

// Compares without regard to case. b must not be null, so callers test names from outside first.
bool SameName(const std::string& a, const char* b) {
  return ::strcasecmp(a.c_str(), b) == 0;
}

// Folds ASCII letters to upper case, giving one map key for all spellings of a class name:
// "ListBox" and "LISTBOX" both become "LISTBOX". Other bytes pass unchanged.
std::string Folded(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// Returns the number of bytes copied, without the terminating zero, and not the full length:
// "hello" with size 4 writes "hel" and returns 3.
int CopyOut(const std::string& text, char* out, int size) {
  if (out == nullptr || size < 1) return 0;
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(out, text.data(), n);
  out[n] = 0;
  return static_cast<int>(n);
}

// One thread's queue. Entries carry the serial of the window they were posted to, so a message
// outliving its window never reaches a later window that was given the same handle.
struct Queue {
  // An entry counts only while a live window has both this handle and this serial; PeekMessage
  // drops the others when they reach the front.
  struct Entry {
    Message message;
    std::uint64_t serial;
  };
  std::deque<Entry> entries;
  struct Timer {
    Hwnd window;
    std::uint64_t serial;
    std::uint16_t id;
    std::int64_t interval_ns;
    // Monotonic time, on the same clock as Now(), from which the timer may fire.
    std::int64_t due_ns;
  };
  std::vector<Timer> timers;
  std::uint64_t timer_changes = 0;  // wakes a waiting thread so it can wait anew for a new timer
  // Waited on with the system's one mutex, so entries, timers and timer_changes must be changed
  // under that mutex.
  std::condition_variable ready;
};

std::int64_t Now() {
  return platform::Env().MonotonicNanoseconds();
}

struct Window {
  Hwnd handle = 0;
  std::uint64_t serial = 0;  // creation order; newer windows lie on top
  std::string class_name;
  std::string title;
  Hwnd parent = 0;
  Hwnd owner = 0;
  bool enabled = true;
  bool visible = false;
  bool minimized = false;
  bool maximized = false;
  bool redraw = true;
  // Set when destruction starts. Find then no longer sees the window, but it stays in the map, so
  // its handle can't be given out again until the entry is erased.
  bool dying = false;
  // Place among the arranged icons of the same parent, counted from 0, or -1 when none is
  // assigned.
  std::int32_t icon_slot = -1;
  WindowProc proc = nullptr;
  void* context = nullptr;
  void (*on_destroy)(void*, Hwnd) = nullptr;
  void* destroy_context = nullptr;
  // The creating thread's queue. Sharing ownership keeps it valid for posts even after that thread
  // has ended.
  std::shared_ptr<Queue> queue;
  // List and combo boxes.
  bool keeps_list = false;
  bool combo = false;
  bool sorted = false;
  std::int32_t limit = kDefaultListLimit;
  std::vector<std::string> items;
};

struct ModuleEntry {
  Module handle;
  std::string name;
  std::string file_name;
};

// The running program's file: the executable the process runs, else the name it was started by.
std::string ProgramFile() {
  std::string path;
  if (platform::Env().CanonicalPath("/proc/self/exe", path) && !path.empty()) return path;
  return program_invocation_name;
}

// Its module name: the file's name without folder and extension.
std::string ProgramName(const std::string& file) {
  // Without a slash, find_last_of gives npos, and adding 1 wraps to 0, so the whole text is kept.
  std::string name = file.substr(file.find_last_of('/') + 1);
  // Only the last extension goes, and a leading dot is no extension: "a.b.c" becomes "a.b", while
  // ".tool" stays whole.
  if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  return name.empty() ? std::string("PROGRAM") : name;
}

class RealSystem final : public WindowSystem {
 public:
  RealSystem() {
    const std::string file = ProgramFile();
    // The program is module 1 and stays at the front of the list. GetClassWord relies on this for
    // classes without a module, and AddModule relies on the list never being empty.
    modules_.push_back({1, ProgramName(file), file});
  }

  Hwnd CreateWindow(const WindowRequest& request) override {
    if (request.class_name.empty()) return 0;
    // Must run on the calling thread, since this choice decides which thread receives the window's
    // posted messages and timers.
    std::shared_ptr<Queue> queue = ThreadQueue();
    auto w = std::make_unique<Window>();
    w->class_name = request.class_name;
    w->title = request.title;
    w->parent = request.parent;
    // A child window has no owner; when both are requested, the parent wins.
    w->owner = request.parent == 0 ? request.owner : 0;
    w->visible = request.visible;
    w->enabled = request.enabled;
    w->proc = request.proc;
    w->context = request.context;
    w->on_destroy = request.on_destroy;
    w->destroy_context = request.destroy_context;
    w->queue = std::move(queue);
    w->keeps_list =
        SameName(w->class_name, kListBoxClass) || SameName(w->class_name, kComboBoxClass);
    w->combo = SameName(w->class_name, kComboBoxClass);
    w->sorted = request.sorted && w->keeps_list;
    std::lock_guard<std::mutex> lock(lock_);
    // Find also rejects dying windows, so a procedure handling kWmDestroy can't attach a new child
    // to a window that is going away.
    if ((w->parent != 0 && Find(w->parent) == nullptr) ||
        (w->owner != 0 && Find(w->owner) == nullptr)) {
      return 0;
    }
    const Hwnd handle = FreeHandle();
    if (handle == 0) return 0;
    w->handle = handle;
    w->serial = ++serial_;
    windows_.emplace(handle, std::move(w));
    // The search for the next handle starts after this one, so a freed handle is not reused until
    // the numbering comes round. 0 is skipped because it means no window.
    next_ = static_cast<Hwnd>(handle == 0xFFFF ? 1 : handle + 1);
    return handle;
  }

  // Works in three stages: mark the whole tree as dying and copy its callbacks under the lock, run
  // the callbacks without it, then lock again and erase. Callbacks still receive the old handles,
  // but calls that look these up already treat the windows as gone. A second destroy of the same
  // window returns false.
  bool DestroyWindow(Hwnd window) override {
    std::vector<std::pair<Hwnd, std::uint64_t>> doomed;
    std::vector<std::pair<WindowProc, void*>> procs;
    std::vector<std::pair<void (*)(void*, Hwnd), void*>> hooks;
    {
      std::lock_guard<std::mutex> lock(lock_);
      Window* w = Find(window);
      if (w == nullptr || w->dying) return false;
      // The window first, then what it holds: children and owned windows, level by level.
      std::vector<Hwnd> pending{window};
      w->dying = true;
      // The list grows while it is walked, hence the index and the copied handle, which stay valid
      // when push_back moves the storage. If A holds B and B owns C, the order is A, B, C.
      for (std::size_t i = 0; i < pending.size(); ++i) {
        const Hwnd h = pending[i];
        Window* d = windows_.at(h).get();
        doomed.emplace_back(h, d->serial);
        procs.emplace_back(d->proc, d->context);
        hooks.emplace_back(d->on_destroy, d->destroy_context);
        for (auto& [handle, other] : windows_) {
          // Marking a window as it is queued keeps it from being listed twice, even if windows
          // refer to each other in a circle.
          if (!other->dying && (other->parent == h || other->owner == h)) {
            other->dying = true;
            pending.push_back(handle);
          }
        }
      }
    }
    // Every window gets kWmDestroy before the first destroy hook runs, so hooks can release
    // contexts that other procedures in the tree may still use.
    for (std::size_t i = 0; i < doomed.size(); ++i) {
      if (procs[i].first != nullptr)
        procs[i].first(procs[i].second, doomed[i].first, kWmDestroy, 0, 0);
    }
    for (std::size_t i = 0; i < doomed.size(); ++i) {
      if (hooks[i].first != nullptr) hooks[i].first(hooks[i].second, doomed[i].first);
    }
    std::lock_guard<std::mutex> lock(lock_);
    for (const auto& [h, serial] : doomed) {
      auto it = windows_.find(h);
      // The lock was released in between, so the serial confirms that the handle still names the
      // window marked above.
      if (it == windows_.end() || it->second->serial != serial) continue;
      if (active_ == h) active_ = 0;
      windows_.erase(it);
    }
    return true;
  }

  bool IsWindow(Hwnd window) override {
    std::lock_guard<std::mutex> lock(lock_);
    return Find(window) != nullptr;
  }

  bool SetWindowProc(Hwnd window, WindowProc proc, void* context) override {
    std::lock_guard<std::mutex> lock(lock_);
    Window* w = Find(window);
    if (w == nullptr) return false;
    w->proc = proc;
    w->context = context;
    return true;
  }

  int GetClassName(Hwnd window, char* out, int size) override {
    std::lock_guard<std::mutex> lock(lock_);
    Window* w = Find(window);
    return w == nullptr ? 0 : CopyOut(w->class_name, out, size);
  }

  int GetWindowText(Hwnd window, char* out, int size) override {
    std::lock_guard<std::mutex> lock(lock_);
    Window* w = Find(window);
    if (w == nullptr) {
      // Leaves the caller with an empty string rather than stale bytes when the window is missing.
      if (out != nullptr && size > 0) out[0] = 0;
      return 0;
    }
    return CopyOut(w->title, out, size);
  }

  int GetWindowTextLength(Hwnd window) override {
    std::lock_guard<std::mutex> lock(lock_);
    Window* w = Find(window);
    return w == nullptr ? 0 : static_cast<int>(std::min<std::size_t>(w->title.size(), 0x7FFFFFFF));
  }

  bool GetWindowTitle(Hwnd window, std::string& title) override {
    std::lock_guard<std::mutex> lock(lock_);
    Window* w = Find(window);
    if (w == nullptr) return false;
    title = w->title;
    return true;
  }

  // Sets the title directly, without sending kWmSetText to the window's procedure. The text is
  // copied before the lock is taken, and after the swap the old title is freed once the lock is
  // released.
  bool SetWindowText(Hwnd window, const char* title) override {
    try {
      std::string text = title == nullptr ? std::string() : std::string(title);
      std::lock_guard<std::mutex> lock(lock_);
      Window* w = Find(window);
      if (w == nullptr) return false;
      w->title.swap(text);
      return true;
    } catch (...) {
      return false;
    }
  }

  Hwnd GetWindow(Hwnd window, int relation) override {
    std::lock_guard<std::mutex> lock(lock_);
    Window* w = Find(window);
    if (w == nullptr || relation != kGwOwner) return 0;
    // The owner is looked up again, so one that is being destroyed is reported as 0.
    return Find(w->owner) != nullptr ? w->owner : 0;
  }

  Hwnd GetParent(Hwnd window) override {
    std::lock_guard<std::mutex> lock(lock_);
    Window* w = Find(window);
    return w == nullptr ? 0 : w->parent;
  }

  // Returns whether the window was disabled before the call, not whether the call worked; a
  // missing window also gives 0.
  std::int16_t EnableWindow(Hwnd window, bool enable) override {
    std::lock_guard<std::mutex> lock(lock_);
    Window* w = Find(window);
    if (w == nullptr) return 0;
    const bool was_disabled = !w->enabled;
    w->enabled = enable;
    return was_disabled ? 1 : 0;
  }

  bool IsWindowEnabled(Hwnd window) override {
    std::lock_guard<std::mutex> lock(lock_);
    Window* w = Find(window);
    return w != nullptr && w->enabled;
  }

  bool IsWindowVisible(Hwnd window) override {
    std::lock_guard<std::mutex> lock(lock_);
    Window* w = Find(window);
    return w != nullptr && w->visible;
  }

  bool GetWindowState(Hwnd window, WindowState& state) override {
    std::lock_guard<std::mutex> lock(lock_);
    Window* w = Find(window);
    if (w == nullptr) return false;
    state.parent = w->parent;
    state.owner = w->owner;
    state.enabled = w->enabled;
    state.visible = w->visible;
    state.minimized = w->minimized;
    state.maximized = w->maximized;
    state.redraw = w->redraw;
    state.icon_slot = w->icon_slot;
    return true;
  }

  // Returns the visibility from before the call, so showing a hidden window gives 0 even though it
  // succeeds. Unknown commands also give 0 and change nothing.
  std::int16_t ShowWindow(Hwnd window, std::int16_t command) override {
    std::lock_guard<std::mutex> lock(lock_);
    Window* w = Find(window);
    if (w == nullptr || command < kSwHide || command > kSwRestore) return 0;
    const std::int16_t was_visible = w->visible ? 1 : 0;
    bool activate = false;
    switch (command) {
      case kSwHide:
        w->visible = false;
        if (active_ == window) active_ = 0;
        break;
      case kSwShowNormal:
      case kSwRestore:
        w->visible = true;
        w->minimized = w->maximized = false;
        activate = true;
        break;
      case kSwShowMinimized:
        w->visible = w->minimized = true;
        w->maximized = false;
        activate = true;
        break;
      case kSwShowMaximized:
        w->visible = w->maximized = true;
        w->minimized = false;
        activate = true;
        break;
      case kSwShowNoActivate:
        w->visible = true;
        w->minimized = w->maximized = false;
        break;
      // Unlike kSwShowNormal, this keeps the minimized or maximized state.
      case kSwShow:
        w->visible = true;
        activate = true;
        break;
      case kSwMinimize:
        w->visible = w->minimized = true;
        w->maximized = false;
        // No other window is made active in its place; GetActiveWindow gives 0 until one is
        // activated.
        if (active_ == window) active_ = 0;
        break;
      case kSwShowMinNoActive:
        w->visible = w->minimized = true;
        w->maximized = false;
        break;
      case kSwShowNa:
        w->visible = true;
        break;
    }
    // A slot has meaning only for a minimized window. One that is minimized again waits for the
    // next ArrangeIconicWindows to get a slot.
    if (!w->minimized) w->icon_slot = -1;
    // Only windows without a parent can be active; showing a child leaves the active window as it
    // was.
    if (activate && w->parent == 0) active_ = window;
    return was_visible;
  }

  Hwnd GetActiveWindow() override {
    std::lock_guard<std::mutex> lock(lock_);
    return Find(active_) != nullptr ? active_ : 0;
  }

  Hwnd SetActiveWindow(Hwnd window) override {
    std::lock_guard<std::mutex> lock(lock_);
    Window* w = Find(window);
    if (w == nullptr || w->parent != 0) return 0;
    // The result is 0 both when nothing was active before and when the request was refused.
    const Hwnd before = Find(active_) != nullptr ? active_ : 0;
    active_ = window;
    return before;
  }

  std::uint16_t ArrangeIconicWindows(Hwnd parent) override {
    std::lock_guard<std::mutex> lock(lock_);
    if (parent != 0 && Find(parent) == nullptr) return 0;
    std::vector<Window*> icons;
    for (auto& [h, w] : windows_) {
      if (!w->dying && w->parent == parent && w->visible && w->minimized) icons.push_back(w.get());
    }
    // The map has no useful order, so sorting by serial gives slots by age: minimized windows with
    // serials 9, 4 and 7 get slots 2, 0 and 1.
    std::sort(icons.begin(), icons.end(),
              [](const Window* a, const Window* b) { return a->serial < b->serial; });
    for (std::size_t i = 0; i < icons.size(); ++i)
      icons[i]->icon_slot = static_cast<std::int32_t>(i);
    return icons.empty() ? 0 : kIconRowHeight;
  }

  // Visits a snapshot of the top-level windows, newest first, with the lock released. Windows
  // created by visit are not included, and one that visit destroys may still be handed over later.
  // Returns false if visit stops the walk.
  bool EnumWindows(bool (*visit)(void* context, Hwnd window), void* context) override {
    if (visit == nullptr) return false;
    std::vector<std::pair<std::uint64_t, Hwnd>> top;
    {
      std::lock_guard<std::mutex> lock(lock_);
      for (auto& [h, w] : windows_) {
        if (!w->dying && w->parent == 0) top.emplace_back(w->serial, h);
      }
    }
    std::sort(top.begin(), top.end(), std::greater<>());
    for (const auto& entry : top) {
      if (!visit(context, entry.second)) return false;
    }
    return true;
  }

  Module AddModule(const char* name, const char* file_name) override {
    if (name == nullptr || *name == 0) return 0;
    try {
      std::lock_guard<std::mutex> lock(lock_);
      for (auto& m : modules_) {
        if (SameName(m.name, name)) {
          // Adding a known name again, in any case, keeps its handle and replaces only the file
          // name, so handles already given out stay valid.
          m.file_name = file_name == nullptr ? "" : file_name;
          return m.handle;
        }
      }
      // Handles count up from 1 and modules are not removed, so this limit keeps the 16-bit handle
      // from wrapping to 0.
      if (modules_.size() >= 0xFFFF) return 0;
      const auto handle = static_cast<Module>(modules_.back().handle + 1);
      modules_.push_back({handle, name, file_name == nullptr ? "" : file_name});
      return handle;
    } catch (...) {
      return 0;
    }
  }

  Module GetModuleHandle(const char* name) override {
    if (name == nullptr || *name == 0) return 0;
    std::lock_guard<std::mutex> lock(lock_);
    for (const auto& m : modules_) {
      if (SameName(m.name, name)) return m.handle;
    }
    return 0;
  }

  int GetModuleFileName(Module module, char* out, int size) override {
    std::lock_guard<std::mutex> lock(lock_);
    for (const auto& m : modules_) {
      if (m.handle == module) return CopyOut(m.file_name, out, size);
    }
    if (out != nullptr && size > 0) out[0] = 0;
    return 0;
  }

  bool RegisterClass(const char* class_name, Module module) override {
    if (class_name == nullptr || *class_name == 0) return false;
    try {
      std::lock_guard<std::mutex> lock(lock_);
      // Only a module already in the list is accepted, so a handle stored in classes_ always names
      // a known module.
      if (std::none_of(modules_.begin(), modules_.end(),
                       [&](const ModuleEntry& m) { return m.handle == module; })) {
        return false;
      }
      classes_[Folded(class_name)] = module;
      return true;
    } catch (...) {
      return false;
    }
  }

  std::uint16_t GetClassWord(Hwnd window, int index) override {
    std::lock_guard<std::mutex> lock(lock_);
    Window* w = Find(window);
    if (w == nullptr || index != kGcwHModule) return 0;
    try {
      auto it = classes_.find(Folded(w->class_name));
      // A class that was never registered belongs to the program itself.
      return it == classes_.end() ? modules_.front().handle : it->second;
    } catch (...) {
      return 0;
    }
  }

  // Runs the window's procedure on the calling thread, whichever thread owns the window. Procedure
  // and context are copied together under the lock, which is then released: the mutex is not
  // recursive, so a procedure that called back in while it was held would block on it.
  std::int32_t SendMessage(Hwnd window, std::uint16_t message, std::uint16_t wparam,
                           std::intptr_t lparam) override {
    WindowProc proc = nullptr;
    void* context = nullptr;
    {
      std::lock_guard<std::mutex> lock(lock_);
      Window* w = Find(window);
      if (w == nullptr) return 0;
      // Without a procedure the system answers at once, under the one look-up.
      if (w->proc == nullptr) return DefaultAnswer(*w, message, wparam, lparam);
      proc = w->proc;
      context = w->context;
    }
    return proc(context, window, message, wparam, lparam);
  }

  // Gives the built-in answer without looking at the window's procedure, so a procedure can pass
  // on messages it doesn't handle without calling itself again.
  std::int32_t DefWindowProc(Hwnd window, std::uint16_t message, std::uint16_t wparam,
                             std::intptr_t lparam) override {
    std::lock_guard<std::mutex> lock(lock_);
    Window* w = Find(window);
    return w == nullptr ? 0 : DefaultAnswer(*w, message, wparam, lparam);
  }

  bool PostMessage(Hwnd window, std::uint16_t message, std::uint16_t wparam,
                   std::intptr_t lparam) override {
    try {
      std::lock_guard<std::mutex> lock(lock_);
      Window* w = Find(window);
      if (w == nullptr) return false;
      // The queue is that of the window's thread, not the caller's. lparam is stored as a bare
      // value, so anything it points to must live until the message is handled.
      w->queue->entries.push_back({{window, message, wparam, lparam}, w->serial});
      w->queue->ready.notify_all();
      return true;
    } catch (...) {
      return false;
    }
  }

  // Looks only at the calling thread's queue. Posted messages come before timers, so a timer fires
  // only once no live message is left. With remove false the same message is found again next
  // time.
  bool PeekMessage(Message& out, bool remove) override {
    std::shared_ptr<Queue> queue = ThreadQueue();
    std::lock_guard<std::mutex> lock(lock_);
    auto& entries = queue->entries;
    while (!entries.empty()) {
      const Queue::Entry& e = entries.front();
      Window* w = Find(e.message.window);
      if (w == nullptr || w->serial != e.serial) {
        entries.pop_front();  // its window is gone
        continue;
      }
      // e refers to the front entry, so the message must be copied out before the pop.
      out = e.message;
      if (remove) entries.pop_front();
      return true;
    }
    // Nothing else waits: the first timer that is due.
    const std::int64_t now = Now();
    auto& timers = queue->timers;
    for (std::size_t i = 0; i < timers.size();) {
      Window* w = Find(timers[i].window);
      if (w == nullptr || w->serial != timers[i].serial) {
        // Timers of destroyed windows are cleared here. The index stays put because the next timer
        // has moved into its place.
        timers.erase(timers.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      // Timers are tried in the order they were set, not by which is longest overdue.
      if (timers[i].due_ns <= now) {
        out = {timers[i].window, kWmTimer, timers[i].id, 0};
        // The next due time counts from now, so missed ticks are not made up: a 100 ms timer
        // fetched 350 ms after it was set fires once and is next due at 450 ms.
        if (remove) timers[i].due_ns = now + timers[i].interval_ns;
        return true;
      }
      ++i;
    }
    return false;
  }

  // Posts the kWmChar behind whatever is already queued and leaves the key message itself to be
  // dispatched. Keys other than letters, digits and the space give false.
  bool TranslateMessage(const Message& message) override {
    if (message.message != kWmKeyDown) return false;
    const std::uint16_t key = message.wparam;
    const bool letter = key >= 'A' && key <= 'Z';
    const bool digit = key >= '0' && key <= '9';
    if (!letter && !digit && key != ' ') return false;
    // Without a keyboard state, letters arrive in lower case.
    const auto ch = static_cast<std::uint16_t>(letter ? key - 'A' + 'a' : key);
    return PostMessage(message.window, kWmChar, ch, message.lparam);
  }

  std::int32_t DispatchMessage(const Message& message) override {
    return SendMessage(message.window, message.message, message.wparam, message.lparam);
  }

  // Waits for a post, a timer change or the earliest due time, but no longer than timeout_ms.
  // Nothing is removed; that is left to PeekMessage. False can come before the timeout, for
  // instance when a new timer woke the thread but isn't due yet, so callers should wait again.
  bool WaitMessage(std::uint32_t timeout_ms) override {
    std::shared_ptr<Queue> queue = ThreadQueue();
    std::unique_lock<std::mutex> lock(lock_);
    std::int64_t wait_ns = static_cast<std::int64_t>(timeout_ms) * 1000000;
    if (!queue->timers.empty()) {
      const std::int64_t now = Now();
      // An overdue timer makes the wait 0. With a timeout of 500 ms and a timer due in 120 ms, the
      // wait is 120 ms.
      for (const auto& t : queue->timers)
        wait_ns = std::min(wait_ns, std::max<std::int64_t>(t.due_ns - now, 0));
    }
    // Read under the lock before waiting, so a SetTimer from another thread shows up as a
    // difference and ends the wait.
    const std::uint64_t changes = queue->timer_changes;
    queue->ready.wait_for(lock, std::chrono::nanoseconds(wait_ns), [&] {
      return !queue->entries.empty() || queue->timer_changes != changes;
    });
    if (!queue->entries.empty()) return true;
    const std::int64_t now = Now();
    return std::any_of(queue->timers.begin(), queue->timers.end(),
                       [now](const Queue::Timer& t) { return t.due_ns <= now; });
  }

  bool SetTimer(Hwnd window, std::uint16_t id, std::uint32_t interval_ms) override {
    if (interval_ms == 0) return false;
    try {
      std::lock_guard<std::mutex> lock(lock_);
      Window* w = Find(window);
      if (w == nullptr) return false;
      const std::int64_t interval = static_cast<std::int64_t>(interval_ms) * 1000000;
      auto& timers = w->queue->timers;
      // Window and id together name a timer. Setting it again restarts it with the new interval
      // instead of adding a second one.
      for (auto& t : timers) {
        if (t.window == window && t.serial == w->serial && t.id == id) {
          t.interval_ns = interval;
          t.due_ns = Now() + interval;
          ++w->queue->timer_changes;
          w->queue->ready.notify_all();
          return true;
        }
      }
      timers.push_back({window, w->serial, id, interval, Now() + interval});
      ++w->queue->timer_changes;
      w->queue->ready.notify_all();  // a thread waiting now must wake for it in time
      return true;
    } catch (...) {
      return false;
    }
  }

  bool KillTimer(Hwnd window, std::uint16_t id) override {
    std::lock_guard<std::mutex> lock(lock_);
    Window* w = Find(window);
    if (w == nullptr) return false;
    auto& timers = w->queue->timers;
    for (auto it = timers.begin(); it != timers.end(); ++it) {
      if (it->window == window && it->serial == w->serial && it->id == id) {
        timers.erase(it);
        return true;
      }
    }
    return false;
  }

  std::uint32_t GetTickCount() override {
    const std::int64_t ns = platform::Env().MonotonicNanoseconds();
    // Milliseconds cut to 32 bits, so the count wraps to 0 after about 49.7 days. Unsigned
    // subtraction of two readings still gives the right span across one wrap.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ns / 1000000));
  }

  std::int32_t ListCount(Hwnd window) override {
    std::lock_guard<std::mutex> lock(lock_);
    Window* w = Find(window);
    // -1 tells a window that keeps no list from an empty list, which gives 0.
    if (w == nullptr || !w->keeps_list) return -1;
    return static_cast<std::int32_t>(w->items.size());
  }

  bool ListItem(Hwnd window, std::int32_t index, std::string& text) override {
    try {
      std::lock_guard<std::mutex> lock(lock_);
      Window* w = Find(window);
      if (w == nullptr || !w->keeps_list || index < 0 ||
          static_cast<std::size_t>(index) >= w->items.size()) {
        return false;
      }
      text = w->items[static_cast<std::size_t>(index)];
      return true;
    } catch (...) {
      return false;
    }
  }

  // The limit affects later additions only; items already beyond it stay.
  bool SetListLimit(Hwnd window, std::int32_t limit) override {
    std::lock_guard<std::mutex> lock(lock_);
    Window* w = Find(window);
    if (w == nullptr || !w->keeps_list || limit < 1) return false;
    w->limit = limit;
    return true;
  }

 private:
  // Creates one queue per thread on first use. The thread and its windows share it.
  static std::shared_ptr<Queue> ThreadQueue() {
    thread_local std::shared_ptr<Queue> queue = std::make_shared<Queue>();
    return queue;
  }

  // Requires lock_ to be held, and the pointer is good only while it stays held. Handle 0 and
  // dying windows both give null.
  Window* Find(Hwnd handle) {
    if (handle == 0) return nullptr;
    auto it = windows_.find(handle);
    return it == windows_.end() || it->second->dying ? nullptr : it->second.get();
  }

  Hwnd FreeHandle() {
    // There are 65535 usable handles. With fewer in use, at least one is free, so the loop below
    // must end. Dying windows still count, as they remain in the map.
    if (windows_.size() >= 0xFFFF) return 0;
    Hwnd h = next_;
    while (h == 0 || windows_.count(h) != 0) h = static_cast<Hwnd>(h == 0xFFFF ? 1 : h + 1);
    return h;
  }

  // Runs with lock_ held, so it must not call the public methods, which would lock again.
  // kWmSetRedraw and kWmSetText work on any window, the rest only on list and combo boxes.
  static std::int32_t DefaultAnswer(Window& window, std::uint16_t message, std::uint16_t wparam,
                                    std::intptr_t lparam) {
    Window* w = &window;
    switch (message) {
      case kWmSetRedraw:
        w->redraw = wparam != 0;
        return 0;
      case kWmSetText:
        try {
          w->title =
              lparam == 0 ? std::string() : std::string(reinterpret_cast<const char*>(lparam));
          return 1;
        } catch (...) {
          return 0;
        }
      default:
        break;
    }
    if (!w->keeps_list) return 0;
    // List and combo boxes use different message numbers for the same operations, so the numbers
    // are chosen first and one set of code serves both.
    const std::uint16_t add = w->combo ? kCbAddString : kLbAddString;
    const std::uint16_t count = w->combo ? kCbGetCount : kLbGetCount;
    const std::uint16_t get = w->combo ? kCbGetLbText : kLbGetText;
    const std::uint16_t length = w->combo ? kCbGetLbTextLen : kLbGetTextLen;
    const std::uint16_t reset = w->combo ? kCbResetContent : kLbResetContent;
    if (message == add) return AddItem(*w, reinterpret_cast<const char*>(lparam));
    if (message == count) return static_cast<std::int32_t>(w->items.size());
    if (message == length || message == get) {
      if (wparam >= w->items.size()) return kListError;
      const std::string& item = w->items[wparam];
      if (message == get) {
        if (lparam == 0) return kListError;
        // The caller's buffer must hold the text and its terminating zero, so length + 1 bytes;
        // the length message gives that length beforehand.
        std::memcpy(reinterpret_cast<char*>(lparam), item.c_str(), item.size() + 1);
      }
      return static_cast<std::int32_t>(item.size());
    }
    if (message == reset) {
      w->items.clear();
      return 0;
    }
    return 0;
  }

  // Returns the index of the new item, or kListFull or kListError. Sorted lists ignore case, and
  // upper_bound places an equal name after those present: adding "APPLE" to "apple", "Pear" gives
  // index 1.
  static std::int32_t AddItem(Window& w, const char* text) {
    if (text == nullptr) return kListError;
    if (w.items.size() >= static_cast<std::size_t>(w.limit)) return kListFull;
    try {
      std::string item(text);
      if (!w.sorted) {
        w.items.push_back(std::move(item));
        return static_cast<std::int32_t>(w.items.size() - 1);
      }
      auto at = std::upper_bound(w.items.begin(), w.items.end(), item,
                                 [](const std::string& a, const std::string& b) {
                                   return ::strcasecmp(a.c_str(), b.c_str()) < 0;
                                 });
      at = w.items.insert(at, std::move(item));
      return static_cast<std::int32_t>(at - w.items.begin());
    } catch (...) {
      return kListError;
    }
  }

  // Guards every member below, and also the contents of the windows and of all thread queues.
  std::mutex lock_;
  std::unordered_map<Hwnd, std::unique_ptr<Window>> windows_;
  Hwnd next_ = 1;
  Hwnd active_ = 0;
  std::uint64_t serial_ = 0;
  std::vector<ModuleEntry> modules_;
  std::unordered_map<std::string, Module> classes_;
};

// Null means that the real system is in use.
std::atomic<WindowSystem*> g_installed{nullptr};

}  // namespace

WindowSystem& RealWindowSystem() noexcept {
  // Built on the first call, which the language makes thread-safe, and never deleted, so it
  // remains usable while other static objects are destroyed at exit.
  static RealSystem* const system = new RealSystem();
  return *system;
}

// Looks up the installed system on each call, so a reference kept by a caller doesn't follow a
// later install.
WindowSystem& Windows() noexcept {
  WindowSystem* w = g_installed.load(std::memory_order_acquire);
  return w != nullptr ? *w : RealWindowSystem();
}

// Null returns to the real system. Ownership stays with the caller, who must keep the object alive
// while any thread may still use it. The release store pairs with the acquire loads, so readers
// see the object fully built.
void InstallWindowSystem(WindowSystem* system) noexcept {
  g_installed.store(system, std::memory_order_release);
}

WindowSystem* InstalledWindowSystem() noexcept {
  return g_installed.load(std::memory_order_acquire);
}

}  // namespace orbeline::windows
