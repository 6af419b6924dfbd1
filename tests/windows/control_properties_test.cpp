/*
 * Checks the routines that read and set a control's caption, text, tag, data field, name, class,
 * container, form and index, some given a control and some a window handle. A fixture loads one
 * form for each test and gives short access to its controls and their windows. Tests compare the
 * answers of both kinds of routine, and often confirm a change made through one by reading it
 * through the other. The last test installs a host table driven by static switches, so that host
 * failures can be turned on one at a time and property strings handed out can be counted against
 * those freed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "forms.h"
#include "windows_support.h"

namespace orbeline {
namespace {

using test::FormOwner;
using test::LoadForm;
using test::Take;
using test::Title;

// Loads the form afresh for each test, so a caption or tag that one test changes is not seen by
// the next.
class ControlProperties : public test::WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    // Starts at a value other than 0, so the check below shows that LoadForm really wrote its
    // answer here.
    std::int32_t line = -7;
    form_ = std::make_unique<FormOwner>(LoadForm(test::kOrdersForm, &line));
    ASSERT_TRUE(*form_) << OrbFormLoadError();
    ASSERT_EQ(line, 0);
  }
  void TearDown() override {
    // The form goes before the base class tears down, the reverse of the order in SetUp.
    form_.reset();
    WindowsTest::TearDown();
  }
  // An index of -1 asks for a control that is not in an array; 0 is a real index, as in Choice(0).
  HostControl C(const char* name, std::int16_t index = -1) const { return (*form_)(name, index); }
  std::int16_t W(const char* name, std::int16_t index = -1) const {
    // The by-window routines take a signed 16-bit handle, so one from 0x8000 up turns negative
    // (0x8001 becomes -32767). Tests that hand it back to the host cast it to uint16_t first.
    return static_cast<std::int16_t>(HostControlWindow(C(name, index)));
  }
  std::unique_ptr<FormOwner> form_;
};

TEST_F(ControlProperties, TextPropertiesByControlAndByWindow) {
  // One row holds both routines for a property and the single answer they must share.
  struct Case {
    const char* control;
    std::int16_t index;
    HostString (*by_control)(HostControl);
    HostString (*by_window)(int16_t);
    const char* expected;
  } cases[] = {
      {"Orders", -1, CGETCTLCAPTION, CGETCAPTION, "Orders \"2024\""},
      {"Prompt", -1, CGETCTLCAPTION, CGETCAPTION, "Please wait"},
      {"Choice", 1, CGETCTLCAPTION, CGETCAPTION, "Second"},
      {"Entry", -1, CGETCTLTEXT, CGETTEXT, "hello"},
      {"Picker", -1, CGETCTLTEXT, CGETTEXT, "pick"},
      {"Orders", -1, CGETCTLTAG, CGETTAG, "main form"},
      {"Prompt", -1, CGETCTLTAG, CGETTAG, "abc"},
      {"Entry", -1, CGETCTLDATAFIELD, CGETDATAFIELD, "CUSTNAME"},
      {"Meter", -1, CGETCTLCAPTION, CGETCAPTION, "meter"},
      // Properties the class does not have.
      {"Prompt", -1, CGETCTLTEXT, CGETTEXT, ""},
      {"Entry", -1, CGETCTLCAPTION, CGETCAPTION, ""},
      {"Tick", -1, CGETCTLCAPTION, CGETCAPTION, ""},
      {"Tick", -1, CGETCTLTEXT, CGETTEXT, ""},
      {"Orders", -1, CGETCTLTEXT, CGETTEXT, ""},
      {"Buttons", 12, CGETCTLDATAFIELD, CGETDATAFIELD, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.control) + "(" + std::to_string(c.index) + ")");
    // A null control also reads as an empty string, so without this check a misspelt name would
    // let the rows that expect "" pass.
    ASSERT_NE(C(c.control, c.index), nullptr);
    EXPECT_EQ(Take(c.by_control(C(c.control, c.index))), c.expected);
    EXPECT_EQ(Take(c.by_window(W(c.control, c.index))), c.expected);
  }
}

TEST_F(ControlProperties, ClassesHaveTheirOwnPropertyLists) {
  struct Case {
    const char* control;
    bool caption, text, datafield, index, visible;
  } cases[] = {
      {"Orders", true, false, false, false, true}, {"Prompt", true, false, true, true, true},
      {"Entry", false, true, true, true, true},    {"Outer", true, false, false, true, true},
      {"Buttons", true, false, false, true, true}, {"Names", false, true, false, true, true},
      {"Picker", false, true, false, true, true},  {"Tick", false, false, false, true, false},
      {"Meter", true, false, false, true, true},
  };
  // The property list ends at the first zero id, which is why the walk needs no count.
  auto has = [](HostControl c, std::int16_t id) {
    const HostModel* m = HostControlModel(c);
    for (const std::int16_t* p = m->properties; *p != 0; ++p) {
      if (*p == id) return true;
    }
    return false;
  };
  for (const auto& c : cases) {
    // The index column says whether the class has an Index property, not whether this control is
    // in an array: Prompt has the property but is found with -1. Only Buttons is looked up by an
    // array index, 12.
    HostControl control = c.index ? C(c.control, c.control[0] == 'B' ? 12 : -1) : C(c.control);
    if (control == nullptr) control = C(c.control);
    ASSERT_NE(control, nullptr) << c.control;
    SCOPED_TRACE(c.control);
    EXPECT_EQ(has(control, HOST_PROP_CAPTION), c.caption);
    EXPECT_EQ(has(control, HOST_PROP_TEXT), c.text);
    EXPECT_EQ(has(control, HOST_PROP_DATAFIELD), c.datafield);
    EXPECT_EQ(has(control, HOST_PROP_INDEX), c.index);
    EXPECT_EQ(has(control, HOST_PROP_VISIBLE), c.visible);
    EXPECT_TRUE(has(control, HOST_PROP_TAG));
    // Tested against 0 and not for truth, since 0 is a valid position and a missing property gives
    // a negative one.
    EXPECT_EQ(CGETCTLPROPCAPTION(control) >= 0, c.caption);
    EXPECT_EQ(CGETCTLPROPTEXT(control) >= 0, c.text);
    EXPECT_EQ(CGETCTLPROPDATAFIELD(control) >= 0, c.datafield);
  }
  // The position is the index the host's operations take.
  const std::int16_t at = CGETCTLPROPCAPTION(C("Prompt"));
  EXPECT_EQ(HostControlModel(C("Prompt"))->properties[at], HOST_PROP_CAPTION);
}

TEST_F(ControlProperties, NamesClassesContainersAndForms) {
  EXPECT_EQ(Take(CGETCTLNAME(C("Choice", 0))), "Choice");
  EXPECT_EQ(Take(CGETNAME(W("Entry"))), "Entry");
  EXPECT_EQ(Take(CGETCTLCLASS(C("Choice", 0))), "OptionButton");
  EXPECT_EQ(Take(CGETCLASS(W("Orders"))), "Form");
  EXPECT_EQ(Take(CGETCTLCLASS(C("Meter"))), "Gauge");
  // The container is the immediate parent: Choice(1) answers Inner, although Inner itself lies in
  // Outer. The form is the same however deep the control sits, and a form has no container but is
  // its own form.
  EXPECT_EQ(Take(CGETCTLCONTAINER(C("Choice", 1))), "Inner");
  EXPECT_EQ(Take(CGETCONTAINER(W("Inner"))), "Outer");
  EXPECT_EQ(Take(CGETCTLCONTAINER(C("Entry"))), "Orders");
  EXPECT_EQ(Take(CGETCTLCONTAINER(C("Orders"))), "");
  EXPECT_EQ(Take(CGETCTLFORM(C("Choice", 1))), "Orders");
  EXPECT_EQ(Take(CGETFORM(W("Orders"))), "Orders");
}

TEST_F(ControlProperties, IndexesAndNamesWithIndexes) {
  EXPECT_EQ(CGETCTLINDEX(C("Entry")), -1);
  EXPECT_EQ(CGETCTLINDEX(C("Orders")), -1);
  EXPECT_EQ(CGETCTLINDEX(C("Choice", 0)), 0);
  EXPECT_EQ(CGETINDEX(W("Buttons", 12)), 12);
  EXPECT_EQ(Take(CGETCTLNAMEINDEX(C("Entry"))), "Entry");
  EXPECT_EQ(Take(CGETCTLNAMEINDEX(C("Choice", 0))), "Choice(0)");
  EXPECT_EQ(Take(CGETNAMEINDEX(W("Buttons", 12))), "Buttons(12)");
  // An index of four digits is given whole.
  EXPECT_EQ(Take(CGETCTLNAMEINDEX(C("Buttons", 1234))), "Buttons(1234)");
  // A separate form lets the test use 32767, the largest index a signed 16-bit value can hold,
  // which also gives the longest index text here, five digits.
  FormOwner extra(OrbFormCreate(nullptr, "Extra"));
  ASSERT_NE(OrbControlCreate(extra.get(), "Label", "L", 32767), nullptr);
  EXPECT_EQ(Take(CGETCTLNAMEINDEX(extra("L", 32767))), "L(32767)");
}

TEST_F(ControlProperties, TagSizedComparesTheLengthWithTheSize) {
  HostControl prompt = C("Prompt");  // tag "abc"
  // The tag comes back only when it is longer than the size: 3 > 2 gives "abc", 3 > 3 is false and
  // gives "". The comparison is signed, so -1 lets the tag through.
  EXPECT_EQ(Take(CGETCTLTAGSIZED(prompt, 2)), "abc");
  EXPECT_EQ(Take(CGETCTLTAGSIZED(prompt, 3)), "");
  EXPECT_EQ(Take(CGETCTLTAGSIZED(prompt, -1)), "abc");
  EXPECT_EQ(Take(CGETTAGSIZED(W("Prompt"), 0)), "abc");
  HostControl entry = C("Entry");  // no tag
  // An empty tag has length 0, which is not greater than 0, so the answer is the same as for a tag
  // held back.
  EXPECT_EQ(Take(CGETCTLTAGSIZED(entry, 0)), "");
  EXPECT_EQ(Take(CGETCTLTAGSIZED(entry, 5)), "");
  // A tag longer than 32,767 bytes is long, not negative.
  const std::string big(40000, 't');
  // Cut to 16 signed bits, 40000 would become -25536, less than the size 10 used below, and the
  // tag would be held back.
  ASSERT_EQ(CSETCTLTAG(entry, big.c_str()), 0);
  EXPECT_EQ(Take(CGETCTLTAGSIZED(entry, 10)), big);
  EXPECT_EQ(Take(CGETCTLTAG(entry)), big);
}

TEST_F(ControlProperties, SettersChangeThePropertyAndTheWindow) {
  EXPECT_EQ(CSETCTLCAPTION(C("Orders"), "New title"), 0);
  // The caption is also the window's own title, so a set must reach both the property and the
  // window.
  EXPECT_EQ(Title(HostControlWindow(C("Orders"))), "New title");
  EXPECT_EQ(Take(CGETCAPTION(W("Orders"))), "New title");
  EXPECT_EQ(CSETTEXT(W("Entry"), "typed"), 0);
  EXPECT_EQ(Take(CGETCTLTEXT(C("Entry"))), "typed");
  EXPECT_EQ(Title(HostControlWindow(C("Entry"))), "typed");
  EXPECT_EQ(CSETCTLTAG(C("Tick"), "t"), 0);
  EXPECT_EQ(Take(CGETTAG(W("Tick"))), "t");
  EXPECT_EQ(CSETDATAFIELD(W("Prompt"), "FIELD"), 0);
  EXPECT_EQ(Take(CGETCTLDATAFIELD(C("Prompt"))), "FIELD");
  EXPECT_EQ(CSETCTLCAPTION(C("Prompt"), ""), 0);
  EXPECT_EQ(Take(CGETCTLCAPTION(C("Prompt"))), "");
  // A class without the property: 0, and nothing is set anywhere.
  EXPECT_EQ(CSETCTLCAPTION(C("Entry"), "nope"), 0);
  // Entry shows its text in its window, so a caption set that fell through to the window would
  // show up here.
  EXPECT_EQ(Take(CGETCTLTEXT(C("Entry"))), "typed");
  EXPECT_EQ(CSETCTLTEXT(C("Prompt"), "nope"), 0);
  EXPECT_EQ(CSETCTLDATAFIELD(C("Buttons", 12), "nope"), 0);
  EXPECT_EQ(CSETCAPTION(W("Tick"), "nope"), 0);
  // By position: the index the look-up gives.
  EXPECT_EQ(CSETCTLPROPSTRING(C("Buttons", 12), CGETCTLPROPCAPTION(C("Buttons", 12)), "OK"), 0);
  EXPECT_EQ(Take(CGETCTLCAPTION(C("Buttons", 12))), "OK");
  EXPECT_EQ(CSETCTLPROPSTRING(C("Entry"), CGETCTLPROPTEXT(C("Entry")), "by index"), 0);
  EXPECT_EQ(Take(CGETCTLTEXT(C("Entry"))), "by index");
  // The host decides about an index outside the list and a read-only property.
  EXPECT_EQ(CSETCTLPROPSTRING(C("Entry"), 999, "x"), HOST_ERROR_NO_PROPERTY);
  // A failed look-up gives a negative position; passing it straight on must end in an error and
  // not in a write.
  EXPECT_EQ(CSETCTLPROPSTRING(C("Entry"), -1, "x"), HOST_ERROR_NO_PROPERTY);
  EXPECT_EQ(CSETCTLPROPSTRING(C("Entry"), OrbControlPropertyIndex(C("Entry"), "Name"), "x"),
            HOST_ERROR_READ_ONLY);
  EXPECT_EQ(Take(CGETCTLNAME(C("Entry"))), "Entry");
}

TEST_F(ControlProperties, TheWindowHandleAndBack) {
  HostControl entry = C("Entry");
  const std::int16_t w = CGETHWND(entry);
  ASSERT_NE(w, 0);
  EXPECT_EQ(HostWindowControl(static_cast<std::uint16_t>(w)), entry);
  // Compared unsigned, because the signed handle would differ from the property's number once it
  // passes 0x7FFF.
  EXPECT_EQ(test::Number(entry, "hWnd"), static_cast<std::uint16_t>(w));
  EXPECT_EQ(Take(CGETCLASSNAME(w)), "TextBox");
  EXPECT_EQ(OrbWindowGetInfo(static_cast<std::uint16_t>(w), nullptr), -1);
  // The parent is the form's window, which agrees with Orders being Entry's container.
  EXPECT_EQ(test::Info(static_cast<std::uint16_t>(w)).parent, HostControlWindow(C("Orders")));
}

TEST_F(ControlProperties, NullControlsAndWindowsOfNoControl) {
  // A real window that belongs to no control. The loop runs the same checks on it as on handle 0,
  // and both must act like a null control.
  test::WindowOwner plain("Plain", "no control");
  for (std::int16_t window : {std::int16_t{0}, plain.handle()}) {
    SCOPED_TRACE(window);
    EXPECT_EQ(Take(CGETCAPTION(window)), "");
    EXPECT_EQ(Take(CGETTEXT(window)), "");
    EXPECT_EQ(Take(CGETTAG(window)), "");
    // A size of -5 is below any length, so the empty answer cannot come from the length
    // comparison.
    EXPECT_EQ(Take(CGETTAGSIZED(window, -5)), "");
    EXPECT_EQ(Take(CGETDATAFIELD(window)), "");
    EXPECT_EQ(Take(CGETNAME(window)), "");
    EXPECT_EQ(Take(CGETCLASS(window)), "");
    EXPECT_EQ(Take(CGETCONTAINER(window)), "");
    EXPECT_EQ(Take(CGETFORM(window)), "");
    EXPECT_EQ(CGETINDEX(window), -1);
    EXPECT_EQ(Take(CGETNAMEINDEX(window)), "");
    EXPECT_EQ(CSETCAPTION(window, "x"), 0);
    EXPECT_EQ(CSETTEXT(window, "x"), 0);
    EXPECT_EQ(CSETTAG(window, "x"), 0);
    EXPECT_EQ(CSETDATAFIELD(window, "x"), 0);
  }
  // The caption and text setters answered 0 above; this shows they also left the window's title
  // alone.
  EXPECT_EQ(Title(plain.get()), "no control");
  EXPECT_EQ(CGETHWND(nullptr), 0);
  EXPECT_EQ(CGETCTLPROPCAPTION(nullptr), -1);
  EXPECT_EQ(CGETCTLPROPTEXT(nullptr), -1);
  EXPECT_EQ(CGETCTLPROPDATAFIELD(nullptr), -1);
  // A null control gives 0 here, while a bad position on a real control gives
  // HOST_ERROR_NO_PROPERTY.
  EXPECT_EQ(CSETCTLPROPSTRING(nullptr, 0, "x"), 0);
  EXPECT_EQ(CGETCTLINDEX(nullptr), -1);
  EXPECT_EQ(Take(CGETCTLTAGSIZED(nullptr, -1)), "");
}

// A host table whose control operations fail or answer chosen statuses, counting the property
// strings it hands out and gets back.
struct FailingControls {
  // Static because the table holds plain function pointers: its lambdas capture nothing and can
  // reach only static state.
  static inline bool fail_get = false, fail_name = false, fail_format = false, null_model = false;
  static inline std::int16_t set_status = 0;
  static inline std::atomic<int> handed{0}, freed{0}, locked{0}, unlocked{0};
  // The switches and counts outlive a test, so call this before installing the table, or values
  // from an earlier use carry over.
  static void Reset() {
    fail_get = fail_name = fail_format = null_model = false;
    set_status = 0;
    handed = freed = locked = unlocked = 0;
  }
  static HostOperations Table() {
    // Starts from a copy of the built-in table, so operations not replaced below keep working.
    HostOperations ops = *HostDefaultOperations();
    ops.GetControlProperty = [](HostControl c, int16_t i, HostPropertyValue* v) -> int16_t {
      if (fail_get) return HOST_ERROR_NO_MEMORY;
      const int16_t status = HostGetControlProperty(c, i, v);
      // Index is a number with nothing to free, so it is not counted. The model is read only after
      // a status of 0, when i is known to be a valid position, and from HostControlModel directly,
      // so null_model has no effect here.
      if (status == 0 && HostControlModel(c)->properties[i] != HOST_PROP_INDEX) ++handed;
      return status;
    };
    ops.SetControlProperty = [](HostControl c, int16_t i, HostPropertyValue v) -> int16_t {
      // A chosen status is returned without calling the real setter, so the property keeps its old
      // value.
      return set_status != 0 ? set_status : HostSetControlProperty(c, i, v);
    };
    ops.ControlName = [](HostControl c, char* area) -> char* {
      return fail_name ? nullptr : HostControlName(c, area);
    };
    ops.ControlModel = [](HostControl c) -> const HostModel* {
      return null_model ? nullptr : HostControlModel(c);
    };
    ops.FormatValue = [](int16_t t, const void* v, const char* p, char* o, uint16_t n) -> int16_t {
      return fail_format ? 1 : HostFormatValue(t, v, p, o, n);
    };
    ops.StringHandleLock = [](HostPropertyString s) {
      ++locked;
      return HostStringHandleLock(s);
    };
    ops.StringHandleUnlock = [](HostPropertyString s) {
      ++unlocked;
      HostStringHandleUnlock(s);
    };
    ops.StringHandleFree = [](HostPropertyString s) {
      ++freed;
      HostStringHandleFree(s);
    };
    return ops;
  }
};

TEST_F(ControlProperties, HostFailuresGiveTheFamilysFailures) {
  FailingControls::Reset();
  const HostOperations ops = FailingControls::Table();
  // The guard puts the earlier table back when the test ends, also after a fatal check, so the
  // form is released under that table. ops is declared first and therefore outlives the guard.
  test::ScopedHostOperations installed(ops);

  // Every property string handed out is locked, unlocked and freed once.
  EXPECT_EQ(Take(CGETCTLCAPTION(C("Prompt"))), "Please wait");
  // The tag is held back, as 3 is not greater than 3, yet its string was fetched and must still be
  // freed; it is one of the three counted below.
  EXPECT_EQ(Take(CGETCTLTAGSIZED(C("Prompt"), 3)), "");
  EXPECT_EQ(Take(CGETTEXT(W("Entry"))), "hello");
  EXPECT_EQ(FailingControls::handed.load(), 3);
  EXPECT_EQ(FailingControls::locked.load(), 3);
  EXPECT_EQ(FailingControls::unlocked.load(), 3);
  EXPECT_EQ(FailingControls::freed.load(), 3);

  FailingControls::fail_get = true;
  EXPECT_EQ(Take(CGETCTLCAPTION(C("Prompt"))), "");
  EXPECT_EQ(Take(CGETCTLTAG(C("Orders"))), "");
  // A failed read looks like a control outside any array, which is why the name with index below
  // falls back to plain "Choice".
  EXPECT_EQ(CGETCTLINDEX(C("Choice", 1)), -1);
  EXPECT_EQ(Take(CGETCTLNAMEINDEX(C("Choice", 1))), "Choice");
  FailingControls::fail_get = false;

  FailingControls::fail_name = true;
  EXPECT_EQ(Take(CGETCTLNAME(C("Entry"))), "");
  EXPECT_EQ(Take(CGETCTLFORM(C("Entry"))), "");
  // Without a name the result is empty, with no bare "(1)" left over.
  EXPECT_EQ(Take(CGETCTLNAMEINDEX(C("Choice", 1))), "");
  FailingControls::fail_name = false;

  FailingControls::fail_format = true;
  EXPECT_EQ(Take(CGETCTLNAMEINDEX(C("Choice", 1))), "");
  // Entry has no index to format, so the failing operation does not affect its name.
  EXPECT_EQ(Take(CGETCTLNAMEINDEX(C("Entry"))), "Entry");
  FailingControls::fail_format = false;

  // The setters pass the host's status on unchanged.
  FailingControls::set_status = 383;
  EXPECT_EQ(CSETCTLCAPTION(C("Prompt"), "x"), 383);
  EXPECT_EQ(CSETTAG(W("Prompt"), "x"), 383);
  EXPECT_EQ(CSETCTLPROPSTRING(C("Prompt"), 0, "x"), 383);
  FailingControls::set_status = 0;
  // The refused sets changed nothing: the caption is still the one the form was loaded with.
  EXPECT_EQ(Take(CGETCTLCAPTION(C("Prompt"))), "Please wait");

  // With no model there is no property list to search, so look-ups give -1, getters an empty
  // string and setters 0, as for a class without the property. The switch stays on at the end; the
  // guard removes the table and Reset clears it.
  FailingControls::null_model = true;
  EXPECT_EQ(CGETCTLPROPCAPTION(C("Prompt")), -1);
  EXPECT_EQ(Take(CGETCTLCLASS(C("Prompt"))), "");
  EXPECT_EQ(Take(CGETCTLCAPTION(C("Prompt"))), "");
  EXPECT_EQ(CSETCTLCAPTION(C("Prompt"), "x"), 0);
}

}  // namespace
}  // namespace orbeline
