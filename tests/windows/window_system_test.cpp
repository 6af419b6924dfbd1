/*
 * Checks the window system from creation to destruction: handles, titles, show states,
 * enumeration, list messages and message queues. Most windows belong to a WindowOwner, whose
 * destructor destroys them even when an ASSERT leaves the test early; OrbWindowCreate is called
 * directly where a test destroys the window itself or expects a zero handle. Results come back
 * through return values and through the Title, Info and ListItem helpers. The last two tests count
 * failures in an atomic inside their threads and compare it with zero after joining them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "windows_support.h"

namespace orbeline {
namespace {

using test::Info;
using test::Title;
using test::WindowOwner;

class WindowSystem : public test::WindowsTest {};

// The visitor has no captures, so it can be passed as a plain function pointer; the vector reaches
// it through the context argument instead. Returning true keeps the walk going to its end.
std::vector<std::uint16_t> TopLevel() {
  std::vector<std::uint16_t> out;
  windows::Windows().EnumWindows(
      [](void* c, windows::Hwnd w) {
        static_cast<std::vector<std::uint16_t>*>(c)->push_back(w);
        return true;
      },
      &out);
  return out;
}

TEST_F(WindowSystem, HandlesAreNeverZeroNorSharedWhileAWindowLives) {
  std::set<std::uint16_t> alive;
  std::vector<std::uint16_t> made;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 200; ++i) {
      const std::uint16_t w = OrbWindowCreate("Plain", "", 0, 0, 0, 0);
      ASSERT_NE(w, 0);
      // insert gives false only when the number is still in the set, so a handle that comes back
      // after its window was destroyed is accepted.
      EXPECT_TRUE(alive.insert(w).second) << "handle " << w << " given twice";
      made.push_back(w);
    }
    // Free every other window; the handles still in use are never given again.
    for (std::size_t i = 0; i < made.size(); i += 2) {
      // made keeps the entries of earlier rounds, so a number met here may already have been
      // destroyed. erase gives 0 for it then, and the destroy is skipped; otherwise the call would
      // return -1 and fail the test.
      if (alive.erase(made[i]) != 0) {
        EXPECT_EQ(OrbWindowDestroy(made[i]), 0);
      }
    }
  }
  for (std::uint16_t w : alive) EXPECT_EQ(OrbWindowDestroy(w), 0);
  EXPECT_EQ(OrbWindowDestroy(0), -1);
  EXPECT_EQ(OrbWindowCreate("", "no class", 0, 0, 0, 0), 0);
  EXPECT_EQ(OrbWindowCreate(nullptr, "no class", 0, 0, 0, 0), 0);
  EXPECT_EQ(OrbWindowCreate("Plain", "", 0xFFFE, 0, 0, 0), 0);  // no such parent
}

TEST_F(WindowSystem, TitlesAreKeptWholeAndReadIntoAreas) {
  const std::string long_title(60000, 'a');
  WindowOwner w("Plain", long_title.c_str());
  EXPECT_TRUE(Title(w.get()) == long_title);
  char area[256];
  // The size counts the ending zero byte: an area of 256 bytes takes 255 of the 60,000 characters,
  // and the next line relies on that zero to build its string. With a size of 0 the answer is 0.
  EXPECT_EQ(windows::Windows().GetWindowText(w.get(), area, sizeof area), 255);
  EXPECT_EQ(std::string(area), long_title.substr(0, 255));
  EXPECT_EQ(windows::Windows().GetWindowTextLength(w.get()), 60000);
  EXPECT_EQ(windows::Windows().GetWindowText(w.get(), area, 0), 0);
  EXPECT_EQ(OrbSendMessage(w.get(), windows::kWmSetText, 0, reinterpret_cast<intptr_t>("set")), 1);
  EXPECT_EQ(Title(w.get()), "set");
}

// Filled by NoteDestroy in the order the messages arrive. It has no lock, so it suits only windows
// destroyed on the test's own thread, and it must be cleared before the destroy that is to be
// measured.
std::vector<std::uint16_t> g_destroyed;
// Notes kWmDestroy and hands every message on to OrbDefWindowProc, so a window with this procedure
// still gets the default handling.
std::int32_t NoteDestroy(void*, std::uint16_t w, std::uint16_t m, std::uint16_t wp, intptr_t lp) {
  if (m == windows::kWmDestroy) g_destroyed.push_back(w);
  return OrbDefWindowProc(w, m, wp, lp);
}

TEST_F(WindowSystem, DestroyingAWindowTakesItsChildrenAndOwnedWindows) {
  const std::uint16_t top = OrbWindowCreate("Plain", "top", 0, 0, -1, 0);
  const std::uint16_t child = OrbWindowCreate("Plain", "child", top, 0, -1, 0);
  const std::uint16_t grandchild = OrbWindowCreate("Plain", "grandchild", child, 0, -1, 0);
  const std::uint16_t owned = OrbWindowCreate("Plain", "owned", 0, top, -1, 0);
  WindowOwner other("Plain", "other");
  for (std::uint16_t w : {top, child, grandchild, owned}) OrbWindowSetProc(w, NoteDestroy, nullptr);
  EXPECT_EQ(Info(child).parent, top);
  EXPECT_EQ(Info(owned).owner, top);
  EXPECT_EQ(Info(child).owner, 0);  // children have parents, not owners
  OrbSetActiveWindow(top);
  g_destroyed.clear();
  EXPECT_EQ(OrbWindowDestroy(top), 0);
  // Four entries mean that each window got the message once. Only the two ends are fixed below:
  // top comes first and grandchild last, while child and owned may come in either order between
  // them.
  ASSERT_EQ(g_destroyed.size(), 4u);
  EXPECT_EQ(g_destroyed.front(), top);  // the window first, then what it held
  EXPECT_EQ(g_destroyed.back(), grandchild);
  for (std::uint16_t w : {top, child, grandchild, owned}) EXPECT_EQ(Title(w), "<no window>");
  // top was the active window, and destroying it leaves none active, although other is still a
  // visible top-level window.
  EXPECT_EQ(OrbGetActiveWindow(), 0);
  EXPECT_EQ(Title(other.get()), "other");
  EXPECT_EQ(OrbWindowDestroy(top), -1);
}

TEST_F(WindowSystem, ShowCommands) {
  struct Case {
    std::int16_t command;
    bool visible, minimized, maximized, activates;
  } cases[] = {
      {windows::kSwHide, false, false, false, false},
      {windows::kSwShowNormal, true, false, false, true},
      {windows::kSwShowMinimized, true, true, false, true},
      {windows::kSwShowMaximized, true, false, true, true},
      {windows::kSwShowNoActivate, true, false, false, false},
      {windows::kSwShow, true, false, false, true},
      {windows::kSwMinimize, true, true, false, false},
      {windows::kSwShowMinNoActive, true, true, false, false},
      {windows::kSwShowNa, true, false, false, false},
      {windows::kSwRestore, true, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // The window starts hidden, so the first OrbShowWindow has to return 0 for each command.
    // Activating elsewhere first makes the activates column depend on the command alone and not on
    // which window was made last.
    WindowOwner w("Plain", "", 0, 0, false);
    WindowOwner elsewhere("Plain", "");
    OrbSetActiveWindow(elsewhere.get());
    EXPECT_EQ(OrbShowWindow(w.get(), c.command), 0);  // was hidden
    const OrbWindowInfo info = Info(w.get());
    EXPECT_EQ(info.visible != 0, c.visible);
    EXPECT_EQ(info.minimized != 0, c.minimized);
    EXPECT_EQ(info.maximized != 0, c.maximized);
    EXPECT_EQ(OrbGetActiveWindow() == w.get(), c.activates);
    // The return value tells whether the window was visible before the call, so this second call
    // reads back what the tested command left: 0 after kSwHide, non-zero after the others.
    EXPECT_EQ(OrbShowWindow(w.get(), windows::kSwShowNa) != 0, c.visible);
  }
  WindowOwner w("Plain", "");
  // w is visible here, so a known command would return non-zero. The 0 shows that 10 and -1 are
  // refused, and the check after them that the window stays visible.
  EXPECT_EQ(OrbShowWindow(w.get(), 10), 0);
  EXPECT_EQ(OrbShowWindow(w.get(), -1), 0);
  EXPECT_EQ(Info(w.get()).visible, -1);
  // Only top-level windows become active.
  WindowOwner child("Plain", "", w.get());
  EXPECT_EQ(OrbSetActiveWindow(child.get()), 0);
  OrbShowWindow(child.get(), windows::kSwRestore);
  EXPECT_NE(OrbGetActiveWindow(), child.get());
}

TEST_F(WindowSystem, TopLevelWindowsAreEnumeratedNewestFirst) {
  WindowOwner a("Plain", "a");
  WindowOwner b("Plain", "b");
  WindowOwner child("Plain", "child", a.get());
  const auto top = TopLevel();
  const auto at_a = std::find(top.begin(), top.end(), a.get());
  const auto at_b = std::find(top.begin(), top.end(), b.get());
  ASSERT_NE(at_a, top.end());
  ASSERT_NE(at_b, top.end());
  // A smaller iterator means an earlier visit: b was made after a and must come first. The ASSERTs
  // above keep an end iterator out of this comparison.
  EXPECT_LT(at_b, at_a);
  EXPECT_EQ(std::find(top.begin(), top.end(), child.get()), top.end());
  // A visit may stop the walk, which then reports it.
  EXPECT_FALSE(windows::Windows().EnumWindows([](void*, windows::Hwnd) { return false; }, nullptr));
}

TEST_F(WindowSystem, ListAndComboBoxesAnswerTheAddMessages) {
  WindowOwner list("ListBox", "");
  WindowOwner combo("combobox", "");
  auto add = [](std::uint16_t w, std::uint16_t message, const char* text) {
    return OrbSendMessage(w, message, 0, reinterpret_cast<intptr_t>(text));
  };
  EXPECT_EQ(add(list.get(), windows::kLbAddString, "first"), 0);
  EXPECT_EQ(add(list.get(), windows::kLbAddString, "second"), 1);
  EXPECT_EQ(add(list.get(), windows::kLbAddString, nullptr), windows::kListError);
  EXPECT_EQ(add(combo.get(), windows::kCbAddString, "only"), 0);
  // The 0 here looks like the index of a first item, but the combo box only gives its default
  // answer to a list box message. The count of 1 below proves that nothing was added.
  EXPECT_EQ(add(combo.get(), windows::kLbAddString, "not an add"), 0);
  EXPECT_EQ(OrbSendMessage(list.get(), windows::kLbGetCount, 0, 0), 2);
  EXPECT_EQ(OrbSendMessage(combo.get(), windows::kCbGetCount, 0, 0), 1);
  char text[16];
  // The length leaves out the ending zero byte: "second" gives 6 and needs 7 bytes of the 16 in
  // text.
  EXPECT_EQ(OrbSendMessage(list.get(), windows::kLbGetTextLen, 1, 0), 6);
  EXPECT_EQ(OrbSendMessage(list.get(), windows::kLbGetText, 1, reinterpret_cast<intptr_t>(text)),
            6);
  EXPECT_STREQ(text, "second");
  EXPECT_EQ(OrbSendMessage(list.get(), windows::kLbGetText, 2, reinterpret_cast<intptr_t>(text)),
            windows::kListError);
  EXPECT_EQ(test::ListItem(combo.get(), 0), "only");
  EXPECT_EQ(test::ListItem(combo.get(), 1), "<none>");
  // Full: -2, and nothing more is added.
  EXPECT_EQ(OrbListSetLimit(list.get(), 2), 0);
  EXPECT_EQ(add(list.get(), windows::kLbAddString, "third"), windows::kListFull);
  EXPECT_EQ(OrbListCount(list.get()), 2);
  EXPECT_EQ(OrbListSetLimit(list.get(), 0), -1);
  EXPECT_EQ(OrbSendMessage(list.get(), windows::kLbResetContent, 0, 0), 0);
  EXPECT_EQ(OrbListCount(list.get()), 0);
  // A sorted box places each item by order without regard to case.
  const std::uint16_t sorted = OrbWindowCreate("ListBox", "", 0, 0, 0, -1);
  // The answer to an add is the place the item took. Apple goes in front of pear at 0, then fig
  // goes between them at 1, which leaves pear at 2.
  EXPECT_EQ(add(sorted, windows::kLbAddString, "pear"), 0);
  EXPECT_EQ(add(sorted, windows::kLbAddString, "Apple"), 0);
  EXPECT_EQ(add(sorted, windows::kLbAddString, "fig"), 1);
  EXPECT_EQ(test::ListItem(sorted, 2), "pear");
  OrbWindowDestroy(sorted);
  // Other windows keep no list.
  WindowOwner plain("Plain", "");
  EXPECT_EQ(OrbListCount(plain.get()), -1);
  // A window without a list also answers 0, the same as a first add to a list box. A caller can
  // tell them apart by OrbListCount, which is -1 here.
  EXPECT_EQ(add(plain.get(), windows::kLbAddString, "x"), 0);
  EXPECT_EQ(OrbListSetLimit(plain.get(), 5), -1);
}

TEST_F(WindowSystem, EachThreadHasItsOwnQueueConcurrency) {
  std::atomic<std::uint16_t> window{0};
  std::atomic<bool> posted{false};
  std::atomic<int> dispatched{0};
  std::thread owner([&] {
    const std::uint16_t w = OrbWindowCreate("Plain", "", 0, 0, 0, 0);
    OrbWindowSetProc(
        w,
        [](void* c, std::uint16_t h, std::uint16_t m, std::uint16_t wp, intptr_t lp) {
          if (m == windows::kWmUser) static_cast<std::atomic<int>*>(c)->fetch_add(1);
          return OrbDefWindowProc(h, m, wp, lp);
        },
        &dispatched);
    // The handle is published only after the procedure is set, so no message can be posted before
    // there is a counter to receive it.
    window = w;
    while (!posted.load()) std::this_thread::yield();
    EXPECT_EQ(OrbDoEvents(), 3);
    OrbWindowDestroy(w);
  });
  while (window.load() == 0) std::this_thread::yield();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(OrbPostMessage(window, windows::kWmUser, 0, 0), 0);
  // posted is still false, so the owner has not emptied its queue yet: the three messages are
  // waiting, and this thread must still find none.
  EXPECT_EQ(OrbDoEvents(), 0);  // not this thread's messages
  posted = true;
  owner.join();
  EXPECT_EQ(dispatched.load(), 3);
}

TEST_F(WindowSystem, ManyThreadsMakeUseAndDestroyWindowsConcurrency) {
  constexpr int kThreads = 6;
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop changes it while the threads run; failures is shared
    // by reference and outlives them, as they are joined below.
    threads.emplace_back([&failures, t] {
      for (int i = 0; i < 150; ++i) {
        const std::uint16_t list = OrbWindowCreate("ListBox", "shared", 0, 0, -1, 0);
        if (list == 0) {
          ++failures;
          continue;
        }
        OrbSendMessage(list, windows::kLbAddString, 0, reinterpret_cast<intptr_t>("x"));
        OrbPostMessage(list, windows::kWmUser, static_cast<std::uint16_t>(t), 0);
        // The remainder takes each thread through commands 0 to 9, fifteen times each in 150
        // rounds.
        OrbShowWindow(list, static_cast<std::int16_t>(i % 10));
        OrbSetActiveWindow(list);
        CCHANGETASKNAME(static_cast<std::int16_t>(list), "t");
        orbeline::test::Take(CGETCLASSNAME(static_cast<std::int16_t>(list)));
        CHIDEALLEDITFORM();
        OrbDoEvents();
        // Each list belongs to one thread and got one item, so any other count would mean that
        // threads disturbed each other's windows.
        if (OrbListCount(list) != 1) ++failures;
        if (OrbWindowDestroy(list) != 0) ++failures;
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures.load(), 0);
}

TEST_F(WindowSystem, FormsOnManyThreadsConcurrency) {
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&failures, t] {
      for (int i = 0; i < 40; ++i) {
        const std::string name = "F" + std::to_string(t);
        HostControl form = OrbFormCreate(nullptr, name.c_str());
        HostControl label = OrbControlCreate(form, "Label", "L", -1);
        if (label == nullptr || CSETCTLCAPTION(label, name.c_str()) != 0) ++failures;
        // Each thread uses its own name as the caption, so a window handle that led to another
        // thread's label would give back the wrong text.
        if (orbeline::test::Take(CGETCAPTION(CGETHWND(label))) != name) ++failures;
        CDISABLEFI(label);
        CENABLEFI(label);
        // The fixture's TearDown expects a form count of zero, so each round destroys the form it
        // made.
        OrbFormDestroy(form);
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures.load(), 0);
}

}  // namespace
}  // namespace orbeline
