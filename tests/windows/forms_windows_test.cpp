/*
 * Exercises the routines a program calls on windows: enabling, redraw, titles, module and class
 * names, desktop icons, design windows and sleeping. The fixture loads kOrdersForm before each
 * test; C finds a control in it and W that control's window. A test calls a routine, checks its
 * answer, and then reads the window's state through Info or Title. Where the window system itself
 * must behave differently, a forwarding class overrides a few calls and ScopedWindowSystem
 * installs it for one scope.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "forms.h"
#include "windows_support.h"

namespace orbeline {
namespace {

using test::FormOwner;
using test::Info;
using test::LoadForm;
using test::Take;
using test::Title;
using test::WindowOwner;

class FormsWindows : public test::WindowsTest {
 protected:
  // The base is set up before the form is loaded, and TearDown runs the other way round, so the
  // form is destroyed while the base is still in place.
  void SetUp() override {
    WindowsTest::SetUp();
    form_ = std::make_unique<FormOwner>(LoadForm(test::kOrdersForm));
    // A fatal failure here makes the test framework skip the test body, so the tests can use the
    // form without checking it again.
    ASSERT_TRUE(*form_) << OrbFormLoadError();
  }
  void TearDown() override {
    form_.reset();
    WindowsTest::TearDown();
  }
  // Given the form's own name, Orders, this finds the form itself. An index of -1 asks for a
  // control outside any array.
  HostControl C(const char* name, std::int16_t index = -1) const { return (*form_)(name, index); }
  // Window numbers are unsigned here while the routines take signed 16-bit ones; the cast keeps
  // the same bits.
  std::int16_t W(const char* name, std::int16_t index = -1) const {
    return static_cast<std::int16_t>(HostControlWindow(C(name, index)));
  }
  std::unique_ptr<FormOwner> form_;
};

TEST_F(FormsWindows, EnableAndDisableAnswerWhetherTheWindowWasDisabled) {
  const std::int16_t form = W("Orders");
  EXPECT_EQ(CISFORMENABLED(form), -1);
  // Both routines tell whether the window was disabled before the call: 0 if it was enabled,
  // something else if not. The first disable therefore gives 0 and the second does not, and
  // enabling gives them in the opposite order.
  EXPECT_EQ(CDISABLEFORM(form), 0);
  EXPECT_EQ(CISFORMENABLED(form), 0);
  EXPECT_NE(CDISABLEFORM(form), 0);
  EXPECT_NE(CENABLEFORM(form), 0);
  EXPECT_EQ(CENABLEFORM(form), 0);
  EXPECT_EQ(CISFORMENABLED(form), -1);
  EXPECT_EQ(test::Number(C("Orders"), "Enabled"), -1);
  EXPECT_EQ(CENABLEFORM(0), 0);
  EXPECT_EQ(CISFORMENABLED(0), 0);
}

TEST_F(FormsWindows, DisableFormShowingAControlAndUndoIt) {
  const std::uint16_t form = HostControlWindow(C("Orders"));
  const std::uint16_t prompt = HostControlWindow(C("Prompt"));
  ASSERT_EQ(Info(prompt).visible, 0);
  // One call shows the control and disables its form; CENABLEFI hides the control again and
  // enables the form. The answer has the same meaning as for CDISABLEFORM, applied to the form.
  EXPECT_EQ(CDISABLEFI(C("Prompt")), 0);  // the form was enabled
  EXPECT_EQ(Info(prompt).visible, -1);
  EXPECT_EQ(Info(form).enabled, 0);
  EXPECT_NE(CENABLEFI(C("Prompt")), 0);  // the form was disabled
  EXPECT_EQ(Info(prompt).visible, 0);
  EXPECT_EQ(Info(form).enabled, -1);
  // A control without a visibility property still disables its form.
  EXPECT_EQ(CDISABLEFI(C("Tick")), 0);
  EXPECT_EQ(Info(form).enabled, 0);
  EXPECT_NE(CENABLEFI(C("Tick")), 0);
  EXPECT_EQ(Info(form).enabled, -1);
  // A form's own form is itself.
  EXPECT_EQ(CDISABLEFI(C("Orders")), 0);
  EXPECT_EQ(Info(form).enabled, 0);
  EXPECT_EQ(Info(form).visible, -1);
  // The form is both the window enabled and the control hidden, so undoing the call leaves it
  // invisible although it was visible at the start.
  CENABLEFI(C("Orders"));
  EXPECT_EQ(Info(form).visible, 0);
  EXPECT_EQ(CDISABLEFI(nullptr), 0);
  EXPECT_EQ(CENABLEFI(nullptr), 0);
}

// Lets the default procedure switch the redraw state but answers 77 in its place, so a test can
// tell the window's own answer from the default 0. Other messages keep the default answer.
std::int32_t AnswerRedraw(void*, std::uint16_t w, std::uint16_t m, std::uint16_t wp, intptr_t lp) {
  if (m == windows::kWmSetRedraw) OrbDefWindowProc(w, m, wp, lp);
  return m == windows::kWmSetRedraw ? 77 : OrbDefWindowProc(w, m, wp, lp);
}

TEST_F(FormsWindows, RedrawIsSwitchedByTheMessage) {
  const std::uint16_t form = HostControlWindow(C("Orders"));
  EXPECT_EQ(Info(form).redraw, -1);
  EXPECT_EQ(CDISABLEREDRAW(static_cast<std::int16_t>(form)), 0);
  EXPECT_EQ(Info(form).redraw, 0);
  EXPECT_EQ(CENABLEREDRAW(static_cast<std::int16_t>(form)), 0);
  EXPECT_EQ(Info(form).redraw, -1);
  EXPECT_EQ(CDISABLECTLREDRAW(C("Names")), 0);
  EXPECT_EQ(Info(HostControlWindow(C("Names"))).redraw, 0);
  EXPECT_EQ(CENABLECTLREDRAW(C("Names")), 0);
  EXPECT_EQ(Info(HostControlWindow(C("Names"))).redraw, -1);
  // The window's own answer is passed on.
  WindowOwner own("Custom", "");
  ASSERT_EQ(OrbWindowSetProc(own.get(), AnswerRedraw, nullptr), 0);
  EXPECT_EQ(CDISABLEREDRAW(own.handle()), 77);
  EXPECT_EQ(Info(own.get()).redraw, 0);
  EXPECT_EQ(CDISABLEREDRAW(0), 0);
  EXPECT_EQ(CENABLECTLREDRAW(nullptr), 0);
}

TEST_F(FormsWindows, NextControlsWindow) {
  // The order is that of the file, not of nesting: after Entry comes the frame Outer, not the next
  // control inside a frame.
  EXPECT_EQ(CNEXTHWND(W("Entry")), W("Outer"));
  EXPECT_EQ(CNEXTHWND(W("Choice", 0)), W("Choice", 1));
  EXPECT_EQ(CNEXTHWND(W("Meter")), 0);  // the last control
  EXPECT_EQ(CNEXTHWND(W("Orders")), 0);
  WindowOwner plain("Plain", "");
  // A window that belongs to no control has no next control either.
  EXPECT_EQ(CNEXTHWND(plain.handle()), 0);
  EXPECT_EQ(CNEXTHWND(0), 0);
}

TEST_F(FormsWindows, TaskNamesAreTheOwnersTitle) {
  const std::int16_t form = W("Orders");
  // The routines below are handed the form's window but read and change the title of its owner, so
  // the checks look at the owner.
  const std::uint16_t owner = Info(static_cast<std::uint16_t>(form)).owner;
  ASSERT_NE(owner, 0);
  const std::string program = Title(owner);
  EXPECT_FALSE(program.empty());
  EXPECT_EQ(Take(CGETTASKNAME(form)), program);
  CCHANGETASKNAME(form, "Order entry");
  EXPECT_EQ(Title(owner), "Order entry");
  // An empty name is ignored and the old title stays.
  CCHANGETASKNAME(form, "");
  EXPECT_EQ(Title(owner), "Order entry");
  // Answers the title from before the call and then sets the new one. With an empty name, as in
  // the next call, it just reads.
  EXPECT_EQ(Take(CGETCHANGETASKNAME(form, "Orders 2")), "Order entry");
  EXPECT_EQ(Take(CGETCHANGETASKNAME(form, "")), "Orders 2");
  EXPECT_EQ(Title(owner), "Orders 2");
  // A title is kept whole; the routines read up to its 255th character.
  const std::string long_title(300, 'T');
  CCHANGETASKNAME(form, long_title.c_str());
  EXPECT_EQ(Title(owner), long_title);
  EXPECT_EQ(Take(CGETTASKNAME(form)), long_title.substr(0, 255));
  // Puts back the title the application window had when the test began.
  CCHANGETASKNAME(form, program.c_str());
  // A window without an owner, or none at all.
  WindowOwner lonely("Plain", "alone");
  EXPECT_EQ(Take(CGETTASKNAME(lonely.handle())), "");
  EXPECT_EQ(Take(CGETCHANGETASKNAME(lonely.handle(), "x")), "");
  EXPECT_EQ(Take(CGETTASKNAME(0)), "");
  // A child window has no owner.
  EXPECT_EQ(Take(CGETTASKNAME(W("Entry"))), "");
}

TEST_F(FormsWindows, ModuleFileNames) {
  const std::uint16_t tools = OrbModuleAdd("TOOLS", "C:\\TOOLS\\TOOLS.EXE");
  ASSERT_NE(tools, 0);
  EXPECT_EQ(OrbModuleAdd("tools", "C:\\TOOLS\\TOOLS.EXE"), tools);  // one module of a name
  EXPECT_EQ(OrbModuleAdd("", "x"), 0);
  ASSERT_EQ(OrbClassSetModule("ToolWindow", tools), 0);
  EXPECT_EQ(OrbClassSetModule("ToolWindow", 0), -1);
  // The class was registered as ToolWindow; it is found here whatever the case of its letters.
  WindowOwner tool("toolwindow", "Tools");
  EXPECT_EQ(Take(CEXENAMEWINDOW(tool.handle())), "C:\\TOOLS\\TOOLS.EXE");
  EXPECT_EQ(Take(CEXENAMETASK("Tools")), "C:\\TOOLS\\TOOLS.EXE");
  EXPECT_EQ(Take(CEXENAMETASK("NOTLOADED")), "");
  EXPECT_EQ(Take(CEXENAMETASK("")), "");
  EXPECT_EQ(Take(CEXENAMETASK(nullptr)), "");
  // Classes nobody registered belong to the running program.
  const std::string program = Take(CEXENAMEWINDOW(W("Orders")));
  // On Linux this link leads to the running executable, and canonical resolves it to the full
  // path.
  EXPECT_EQ(program, std::filesystem::canonical("/proc/self/exe").string());
  // The running program's module is named after its file, without directory and extension.
  EXPECT_EQ(Take(CEXENAMETASK(std::filesystem::path(program).stem().c_str())), program);
  EXPECT_EQ(Take(CEXENAMEWINDOW(0)), "");
  // The active window's module.
  EXPECT_EQ(Take(CEXENAMEACTIVEWINDOW()), program);  // the loaded form is active
  OrbSetActiveWindow(tool.get());
  EXPECT_EQ(Take(CEXENAMEACTIVEWINDOW()), "C:\\TOOLS\\TOOLS.EXE");
  // Hiding the active window leaves no window active, so there is no module to name.
  OrbShowWindow(tool.get(), windows::kSwHide);
  EXPECT_EQ(OrbGetActiveWindow(), 0);
  EXPECT_EQ(Take(CEXENAMEACTIVEWINDOW()), "");
  OrbClassSetModule("ToolWindow", 1);
}

TEST_F(FormsWindows, ClassNames) {
  EXPECT_EQ(Take(CGETCLASSNAME(W("Orders"))), "Form");
  EXPECT_EQ(Take(CGETCLASSNAME(W("Choice", 1))), "OptionButton");
  const std::string long_class(300, 'K');
  WindowOwner odd(long_class.c_str(), "");
  // A class name is cut at 259 characters, whereas CGETTASKNAME above stops at 255.
  EXPECT_EQ(Take(CGETCLASSNAME(odd.handle())), long_class.substr(0, 259));
  EXPECT_EQ(Take(CGETCLASSNAME(0)), "");
}

TEST_F(FormsWindows, ArrangingTheDesktopIcons) {
  EXPECT_EQ(CARRANGEDESKTOPICONS(), 0);
  WindowOwner a("Plain", "a");
  WindowOwner b("Plain", "b");
  WindowOwner child("Plain", "child", a.get());
  // b is minimized before a but ends up in slot 1, so the slots do not follow the order of
  // minimizing.
  OrbShowWindow(b.get(), windows::kSwMinimize);
  OrbShowWindow(a.get(), windows::kSwShowMinNoActive);
  OrbShowWindow(child.get(), windows::kSwMinimize);  // not on the desktop
  EXPECT_GT(CARRANGEDESKTOPICONS(), 0);
  EXPECT_EQ(Info(a.get()).icon_slot, 0);
  EXPECT_EQ(Info(b.get()).icon_slot, 1);
  EXPECT_EQ(Info(child.get()).icon_slot, -1);
  OrbShowWindow(a.get(), windows::kSwRestore);
  // A restored window gives up its slot, and -1 stands for having none.
  EXPECT_EQ(Info(a.get()).icon_slot, -1);
}

TEST_F(FormsWindows, DesignEnvironmentWindows) {
  FormOwner edit1(LoadForm(test::kEditWindowForm));
  // The class is matched without regard to case, so this form counts as an edit window too. A
  // created form starts hidden, which is why it is shown below before the hiding is tested.
  FormOwner edit2(OrbFormCreate("oebdebug", "Second"));
  FormOwner debug(LoadForm(test::kDebugWindowForm));
  // Has the right class but a parent; the routines act on top-level windows, so this one must
  // survive both hiding and closing.
  WindowOwner child("OEBDebug", "not top-level", HostControlWindow(C("Orders")));
  const std::uint16_t e1 = HostControlWindow(edit1.get());
  const std::uint16_t e2 = HostControlWindow(edit2.get());
  const std::uint16_t d = HostControlWindow(debug.get());
  ASSERT_TRUE(e1 && e2 && d);
  OrbShowWindow(e2, windows::kSwShow);
  EXPECT_EQ(CHIDEALLEDITFORM(), -1);
  EXPECT_EQ(Info(e1).visible, 0);
  EXPECT_EQ(Info(e2).visible, 0);
  EXPECT_EQ(Info(d).visible, -1);
  EXPECT_EQ(Info(child.get()).visible, -1);
  // Makes another window active first, so that the check after showing them would notice if one of
  // the edit windows took over.
  OrbSetActiveWindow(HostControlWindow(C("Orders")));
  EXPECT_EQ(CUNHIDEALLEDITFORM(), -1);
  EXPECT_EQ(Info(e1).visible, -1);
  EXPECT_EQ(Info(e2).visible, -1);
  EXPECT_EQ(OrbGetActiveWindow(), HostControlWindow(C("Orders")));  // not activated
  EXPECT_EQ(CHIDEDEBUGFORM(), -1);
  EXPECT_EQ(Info(d).visible, 0);
  EXPECT_EQ(Info(e1).visible, -1);
  EXPECT_EQ(CUNHIDEDEBUGFORM(), -1);
  EXPECT_EQ(Info(d).visible, -1);
  EXPECT_EQ(OrbGetActiveWindow(), HostControlWindow(C("Orders")));
  // Closing destroys the windows; their forms stay, without windows, even where a program gave
  // the window a procedure of its own.
  OrbShowWindow(e1, windows::kSwMinimize);
  ASSERT_EQ(OrbWindowSetProc(e1, AnswerRedraw, nullptr), 0);
  EXPECT_EQ(CCLOSEALLEDITFORM(), -1);
  EXPECT_EQ(OrbWindowGetInfo(e1, nullptr), -1);
  EXPECT_EQ(Title(e1), "<no window>");
  EXPECT_EQ(Title(e2), "<no window>");
  // The form outlives its window: its window number becomes 0, the old number leads to no control,
  // and the caption can still be read from the form.
  EXPECT_EQ(HostControlWindow(edit1.get()), 0);
  EXPECT_EQ(HostWindowControl(e1), nullptr);
  EXPECT_EQ(Take(CGETCTLCAPTION(edit1.get())), "Immediate");
  EXPECT_EQ(Info(d).visible, -1);
  EXPECT_EQ(Title(child.get()), "not top-level");
  // With none of their windows open they still answer True.
  EXPECT_EQ(CCLOSEALLEDITFORM(), -1);
  EXPECT_EQ(CHIDEALLEDITFORM(), -1);
  EXPECT_EQ(CUNHIDEALLEDITFORM(), -1);
}

// Records the messages a window's procedure receives, with the thread it ran on.
struct Recorder {
  std::mutex lock;
  std::vector<std::pair<std::uint16_t, std::uint16_t>> messages;  // message, wparam
  std::vector<std::thread::id> threads;
  static std::int32_t Proc(void* context, std::uint16_t w, std::uint16_t m, std::uint16_t wp,
                           intptr_t lp) {
    auto* r = static_cast<Recorder*>(context);
    // Messages numbered below the first key message are not recorded, which keeps those the system
    // sends for its own purposes out of the expected lists. Recorded or not, a message still goes
    // to the default procedure.
    if (m >= windows::kWmKeyDown) {
      std::lock_guard<std::mutex> guard(r->lock);
      r->messages.emplace_back(m, wp);
      r->threads.push_back(std::this_thread::get_id());
    }
    return OrbDefWindowProc(w, m, wp, lp);
  }
  std::size_t Count() {
    std::lock_guard<std::mutex> guard(lock);
    return messages.size();
  }
};

TEST_F(FormsWindows, SleepDrainsTheQueueAndWaits) {
  EXPECT_EQ(CSLEEP(-1), 0);
  EXPECT_EQ(CSLEEP(INT32_MIN), 0);
  // Declared before the window, and so destroyed after it, because the window's procedure holds a
  // pointer to the recorder.
  Recorder recorder;
  WindowOwner target("Target", "");
  ASSERT_EQ(OrbWindowSetProc(target.get(), Recorder::Proc, &recorder), 0);
  for (std::uint16_t i = 0; i < 3; ++i) OrbPostMessage(target.get(), windows::kWmUser + 5, i, 0);
  // A key goes through translation: the key, then its character.
  OrbPostMessage(target.get(), windows::kWmKeyDown, 'Q', 0);
  const std::uint32_t before = OrbTickCount();
  // Even a sleep of 0 dispatches what is queued and lasts until the tick count has moved on.
  EXPECT_EQ(CSLEEP(0), -1);
  EXPECT_NE(OrbTickCount(), before);
  // The messages arrive in the order posted. No shift key is down, so the key Q yields the
  // character q.
  EXPECT_EQ(recorder.messages,
            (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{windows::kWmUser + 5, 0},
                                                                  {windows::kWmUser + 5, 1},
                                                                  {windows::kWmUser + 5, 2},
                                                                  {windows::kWmKeyDown, 'Q'},
                                                                  {windows::kWmChar, 'q'}}));
  const std::uint32_t start = OrbTickCount();
  EXPECT_EQ(CSLEEP(40), -1);
  // A sleep lasts longer than the time asked for, not just as long. The unsigned difference stays
  // right even if the count wraps in between.
  EXPECT_GT(OrbTickCount() - start, 40u);
  // Messages of a window destroyed meanwhile are dropped.
  const std::uint16_t gone = OrbWindowCreate("Target", "", 0, 0, 0, 0);
  OrbWindowSetProc(gone, Recorder::Proc, &recorder);
  OrbPostMessage(gone, windows::kWmUser, 9, 0);
  OrbWindowDestroy(gone);
  OrbDoEvents();
  // Still the three posted messages, the key and its character from before.
  EXPECT_EQ(recorder.Count(), 5u);
}

TEST_F(FormsWindows, SleepDispatchesMessagesPostedByAnotherThreadConcurrency) {
  Recorder recorder;
  WindowOwner target("Target", "");
  ASSERT_EQ(OrbWindowSetProc(target.get(), Recorder::Proc, &recorder), 0);
  const std::uint16_t window = target.get();
  // Holds the poster back until the main thread is about to sleep. Its five messages then follow
  // at intervals of at least 10 ms, about 50 ms in all, which leaves ample room within the 200 ms
  // sleep.
  std::atomic<bool> sleeping{false};
  std::thread poster([&] {
    while (!sleeping.load()) std::this_thread::yield();
    for (std::uint16_t i = 0; i < 5; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      OrbPostMessage(window, windows::kWmUser + 1, i, 0);
    }
  });
  sleeping = true;
  const std::uint32_t start = OrbTickCount();
  EXPECT_EQ(CSLEEP(200), -1);
  EXPECT_GT(OrbTickCount() - start, 200u);
  poster.join();
  // Fatal on purpose, since the loop below indexes five entries.
  ASSERT_EQ(recorder.Count(), 5u);  // all dispatched inside the call, in order
  for (std::uint16_t i = 0; i < 5; ++i) EXPECT_EQ(recorder.messages[i].second, i);
  // The procedure runs on the thread that sleeps, not on the one that posted.
  for (const auto& id : recorder.threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(FormsWindows, TimersTickWhileTheProgramSleeps) {
  // The form's timer has an interval of 500 ms; a program's procedure receives its ticks.
  HostControl tick = C("Tick");
  Recorder recorder;
  ASSERT_EQ(OrbWindowSetProc(HostControlWindow(tick), Recorder::Proc, &recorder), 0);
  ASSERT_EQ(OrbControlSetNumber(tick, "Interval", 20), 0);
  EXPECT_EQ(CSLEEP(110), -1);
  const std::size_t ticks = recorder.Count();
  // At 20 ms a tick, 110 ms hold five full intervals. The range from 3 to 6 allows for a busy
  // machine.
  EXPECT_GE(ticks, 3u);
  EXPECT_LE(ticks, 6u);
  for (const auto& m : recorder.messages)
    EXPECT_EQ(m, std::make_pair(windows::kWmTimer, std::uint16_t{1}));
  // A disabled timer, or one of interval 0, is still.
  ASSERT_EQ(OrbControlSetNumber(tick, "Enabled", 0), 0);
  EXPECT_EQ(CSLEEP(50), -1);
  EXPECT_EQ(recorder.Count(), ticks);
  ASSERT_EQ(OrbControlSetNumber(tick, "Enabled", -1), 0);
  ASSERT_EQ(OrbControlSetNumber(tick, "Interval", 0), 0);
  EXPECT_EQ(CSLEEP(50), -1);
  EXPECT_EQ(recorder.Count(), ticks);
  // The window system's timers themselves.
  WindowOwner w("Plain", "");
  // A timer needs an interval above 0 and a window. Stopping it succeeds once; the second time
  // there is nothing left to stop.
  EXPECT_FALSE(windows::Windows().SetTimer(w.get(), 7, 0));
  EXPECT_FALSE(windows::Windows().SetTimer(0, 7, 10));
  EXPECT_TRUE(windows::Windows().SetTimer(w.get(), 7, 10));
  EXPECT_TRUE(windows::Windows().KillTimer(w.get(), 7));
  EXPECT_FALSE(windows::Windows().KillTimer(w.get(), 7));
}

// A tick count that starts just below its wrap-around.
class WrappingTicks : public windows::ForwardingWindowSystem {
 public:
  WrappingTicks() : ForwardingWindowSystem(windows::RealWindowSystem()) {
    // Unsigned arithmetic makes the first count 0xFFFFFFF0, 16 ms before it returns to 0. A sleep
    // of 60 ms therefore ends with a count of about 45, far below its start.
    offset_ = 0xFFFFFFF0u - inner_.GetTickCount();
  }
  std::uint32_t GetTickCount() override { return inner_.GetTickCount() + offset_; }

 private:
  std::uint32_t offset_;
};

TEST_F(FormsWindows, SleepIsNotFooledByTheTickCountWrapping) {
  WrappingTicks ticks;
  windows::ScopedWindowSystem installed(ticks);
  // Measured with a clock the replaced tick count does not touch, so a sleep cut short by the wrap
  // would show.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(CSLEEP(60), -1);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
  EXPECT_LT(OrbTickCount(), 1000u);  // it did wrap
}

// A window system whose text and module calls find nothing.
class BlindWindows : public windows::ForwardingWindowSystem {
 public:
  BlindWindows() : ForwardingWindowSystem(windows::RealWindowSystem()) {}
  int GetWindowText(windows::Hwnd, char* o, int n) override {
    if (o != nullptr && n > 0) *o = 0;
    return 0;
  }
  // Leaves the buffer untouched, so a caller has to go by the length of 0 and not by what the
  // buffer holds.
  int GetClassName(windows::Hwnd, char*, int) override { return 0; }
  int GetModuleFileName(windows::Module, char*, int) override { return 0; }
  // Changes nothing and answers 5, a value that shows whether the routines pass the answer on as
  // it is or turn it into 0 or -1.
  std::int16_t EnableWindow(windows::Hwnd, bool) override { return 5; }
};

TEST_F(FormsWindows, WindowSystemAnswersArePassedOn) {
  FormOwner edit(LoadForm(test::kEditWindowForm));
  BlindWindows blind;
  {
    windows::ScopedWindowSystem installed(blind);
    EXPECT_EQ(Take(CGETTASKNAME(W("Orders"))), "");
    EXPECT_EQ(Take(CGETCLASSNAME(W("Orders"))), "");
    EXPECT_EQ(Take(CEXENAMEWINDOW(W("Orders"))), "");
    EXPECT_EQ(CDISABLEFORM(W("Orders")), 5);
    EXPECT_EQ(CDISABLEFI(C("Prompt")), 5);
    // Windows whose class cannot be read are skipped.
    EXPECT_EQ(CHIDEALLEDITFORM(), -1);
  }
  // The edit window was skipped, so it is still visible although the routine answered True.
  EXPECT_EQ(Info(HostControlWindow(edit.get())).visible, -1);
}

}  // namespace
}  // namespace orbeline
