/*
 * Checks how a form description becomes a form with controls and windows. LoadForm builds from
 * text in memory, OrbFormLoad from a file, and OrbFormCreate with OrbControlCreate step by step. A
 * FormOwner holds the result and finds controls by name and array index, and the tests then
 * compare the controls' properties with the state of their windows. Failed loads must report a
 * line and leave OrbFormCount at 0.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "forms.h"
#include "windows_support.h"

namespace orbeline {
namespace {

using test::FormOwner;
using test::LoadForm;
using test::Number;
using test::Take;
using test::Text;
using test::Title;

class FormFiles : public test::WindowsTest {};

// Follows the next relation from Prompt until it gives null, so Prompt itself is not in the
// result. Elements of a control array are written with their index, as in Choice(0).
std::vector<std::string> NextOrder(HostControl form) {
  std::vector<std::string> names;
  char area[128];
  for (HostControl c = HostRelatedControl(OrbFormControl(form, "Prompt", -1), HOST_RELATION_NEXT);
       c != nullptr; c = HostRelatedControl(c, HOST_RELATION_NEXT)) {
    std::string name = HostControlName(c, area);
    int32_t index = -1;
    const int16_t at = OrbControlPropertyIndex(c, "Index");
    HostPropertyValue v{};
    // A control without an Index property, or one whose Index cannot be read, keeps -1 and is
    // listed by its bare name.
    if (at >= 0 && HostGetControlProperty(c, at, &v) == 0) index = v.number;
    names.push_back(index >= 0 ? name + "(" + std::to_string(index) + ")" : name);
  }
  return names;
}

TEST_F(FormFiles, BuildsTheFormItsControlsAndTheirWindows) {
  FormOwner form(LoadForm(test::kOrdersForm));
  ASSERT_TRUE(form) << OrbFormLoadError();
  EXPECT_STREQ(OrbFormLoadError(), "");
  EXPECT_EQ(OrbFormCount(), 1);
  const std::uint16_t window = HostControlWindow(form.get());
  // The file writes this caption with doubled quotes, and each pair inside a string stands for one
  // quote character.
  EXPECT_EQ(Title(window), "Orders \"2024\"");
  // Shown as a start-up form: visible and active, owned by the program's application window.
  EXPECT_EQ(test::Info(window).visible, -1);
  EXPECT_EQ(OrbGetActiveWindow(), window);
  EXPECT_NE(test::Info(window).owner, 0);
  EXPECT_EQ(test::Info(window).parent, 0);
  // Values of every form: hexadecimal, decimal, Single, Boolean with a comment.
  EXPECT_EQ(Number(form.get(), "BackColor"), 0xC0C0C0);
  EXPECT_EQ(Number(form.get(), "ClientHeight"), 4020);
  // FontSize is a Single, and Number hands back its 32 bits as an integer. The expected value is
  // therefore the bit pattern of 8.25f, 0x41040000, not a rounded 8.
  const float size = 8.25f;
  std::int32_t bits;
  std::memcpy(&bits, &size, sizeof bits);
  EXPECT_EQ(Number(form.get(), "FontSize"), bits);
  EXPECT_EQ(Number(form("Choice", 1), "Value"), -1);
  EXPECT_EQ(Number(form("Tick"), "Interval"), 500);
  // Nested frames hold their controls in their windows.
  EXPECT_EQ(test::Info(HostControlWindow(form("Choice", 0))).parent,
            HostControlWindow(form("Inner")));
  EXPECT_EQ(test::Info(HostControlWindow(form("Inner"))).parent, HostControlWindow(form("Outer")));
  EXPECT_EQ(HostRelatedControl(form("Choice", 0), HOST_RELATION_CONTAINER), form("Inner"));
  EXPECT_EQ(HostRelatedControl(form("Choice", 0), HOST_RELATION_FORM), form.get());
  EXPECT_EQ(HostRelatedControl(form.get(), HOST_RELATION_FORM), form.get());
  // A control made invisible stays so; the others are visible.
  EXPECT_EQ(test::Info(HostControlWindow(form("Prompt"))).visible, 0);
  EXPECT_EQ(Number(form("Prompt"), "Visible"), 0);
  EXPECT_EQ(test::Info(HostControlWindow(form("Entry"))).visible, -1);
  // The controls follow one another in the order of the file.
  EXPECT_EQ(
      NextOrder(form.get()),
      (std::vector<std::string>{"Entry", "Outer", "Inner", "Choice(0)", "Choice(1)", "Buttons(12)",
                                "Buttons(1234)", "Names", "Picker", "Tick", "Meter"}));
  // Meter comes last in the file; this null is what ends the loop in NextOrder.
  EXPECT_EQ(HostRelatedControl(form("Meter"), HOST_RELATION_NEXT), nullptr);
  // Text properties start as the control's name where the file says nothing.
  EXPECT_EQ(Text(form("Picker"), "Text"), "pick");
  EXPECT_EQ(Text(form("Outer"), "Caption"), "Outer");
}

TEST_F(FormFiles, UnknownClassesAndPropertiesAreKept) {
  FormOwner form(LoadForm(test::kOrdersForm));
  ASSERT_TRUE(form);
  HostControl meter = form("Meter");
  ASSERT_NE(meter, nullptr);
  EXPECT_EQ(Take(CGETCTLCLASS(meter)), "Gauge");
  EXPECT_EQ(Number(meter, "Needle"), 45);
  EXPECT_EQ(Number(meter, "Colour"), 0xFF);
  EXPECT_EQ(Text(meter, "Label"), "Speed");
  // A quoted name followed by a colon and digits is not a plain string, so the value is kept as
  // written, quotes included.
  EXPECT_EQ(Text(meter, "Picture"), "\"orders.frx\":0012");
  // A standard name on an unknown class is the standard property; the others get ids of their
  // own after the standard ones.
  EXPECT_GE(CGETCTLPROPCAPTION(meter), 0);
  EXPECT_GT(HostControlModel(meter)->properties[OrbControlPropertyIndex(meter, "Needle")], 0);
  EXPECT_EQ(Take(CGETCLASSNAME(static_cast<int16_t>(HostControlWindow(meter)))), "Gauge");

  // On a known class, a property it does not have stays apart from the standard ones.
  const char text[] =
      "VERSION 2.00\nBegin Form F\n Begin Label L\n  Text = \"not a label's\"\n"
      "  Shadow = 3\n End\nEnd\n";
  FormOwner other(LoadForm(text));
  ASSERT_TRUE(other) << OrbFormLoadError();
  // The standard routines look for a Label's standard Text and find none, hence -1 and an empty
  // text. Lookup by name still reaches the value the file gave.
  EXPECT_EQ(CGETCTLPROPTEXT(other("L")), -1);
  EXPECT_EQ(Take(CGETCTLTEXT(other("L"))), "");
  EXPECT_EQ(Text(other("L"), "Text"), "not a label's");
  EXPECT_EQ(Number(other("L"), "Shadow"), 3);
}

TEST_F(FormFiles, DesignEnvironmentWindowsArePlainTopLevelWindows) {
  FormOwner edit(LoadForm(test::kEditWindowForm));
  FormOwner debug(LoadForm(test::kDebugWindowForm));
  ASSERT_TRUE(edit && debug) << OrbFormLoadError();
  // The window's class name is the class written on the Begin line.
  EXPECT_EQ(Take(CGETCLASSNAME(static_cast<int16_t>(HostControlWindow(edit.get())))), "OEBDebug");
  EXPECT_EQ(Take(CGETCLASSNAME(static_cast<int16_t>(HostControlWindow(debug.get())))), "OFEDT");
  EXPECT_EQ(Title(HostControlWindow(debug.get())), "Watch");
  EXPECT_EQ(test::Info(HostControlWindow(edit.get())).parent, 0);
}

TEST_F(FormFiles, GroupsLineEndsCodeAndReferencesBeforeTheForm) {
  const char text[] =
      "VERSION 5.00\r\nObject = \"{0}#1.0#0\"; \"GRID.OCX\"\r\n' a comment\r\n"
      "Begin Lib.Form F\r\n   BeginProperty Font\r\n      Name = \"Courier\"\r\n"
      "      Size = 9.75\r\n   EndProperty\r\n   Caption = \"crlf\"   ' trailing\r\n"
      "End\r\nAttribute VB_Name = \"F\"\r\nBegin nonsense that is code\r\n";
  // The reader has to pass the Object line and the comment before the form, and to stop at the
  // form's End: the last Begin line would be malformed if it were read. Lib. is dropped from the
  // class, and a property inside a group is reached as Font.Name.
  FormOwner form(LoadForm(text));
  ASSERT_TRUE(form) << OrbFormLoadError();
  EXPECT_EQ(Take(CGETCTLCLASS(form.get())), "Form");
  EXPECT_EQ(Text(form.get(), "Font.Name"), "Courier");
  EXPECT_EQ(Take(CGETCTLCAPTION(form.get())), "crlf");
}

TEST_F(FormFiles, MenusHoldTheirItems) {
  const char text[] =
      "VERSION 2.00\nBegin Form F\n Begin Menu mnuFile\n  Caption = \"&File\"\n"
      "  Begin Menu mnuOpen\n   Caption = \"&Open\"\n   Index = 0\n  End\n"
      "  Begin Menu mnuOpen\n   Caption = \"&Recent\"\n   Index = 1\n  End\n End\nEnd\n";
  FormOwner form(LoadForm(text));
  ASSERT_TRUE(form) << OrbFormLoadError();
  // Both items are named mnuOpen and differ in Index, which makes them one control array. Their
  // container is the menu whose block encloses them.
  EXPECT_EQ(Take(CGETCTLCONTAINER(form("mnuOpen", 1))), "mnuFile");
  EXPECT_EQ(Take(CGETCTLCAPTION(form("mnuOpen", 1))), "&Recent");
  EXPECT_EQ(Take(CGETCTLNAMEINDEX(form("mnuOpen", 0))), "mnuOpen(0)");
}

TEST_F(FormFiles, MalformedFilesNameTheLineAndBuildNothing) {
  std::string deep = "VERSION 2.00\nBegin Form F\n";
  for (int i = 0; i < 64; ++i) deep += "Begin Box B" + std::to_string(i) + "\n";
  struct Case {
    // The name clashes cover two plain controls, two elements with the same index, elements of one
    // array with different classes, and a control named like its form.
    std::string text;
    // Lines count from 1. A bad line names itself, a form without its End names its Begin, and a
    // clash names the second Begin, even where the Index that causes it stands further down. A
    // property group left open is reported at the End found in place of EndProperty. A text that
    // stops after VERSION names the line that should have followed, 2.
    int line;
  } cases[] = {
      {"", 1},
      {"Begin Form F\nEnd\n", 1},
      {"VERSION 2.00\n", 2},
      {"VERSION 2.00\nCaption = \"x\"\nBegin Form F\nEnd\n", 2},
      {"VERSION 2.00\nBegin Form F\n Begin Label L\n End\n", 2},
      {"VERSION 2.00\nBegin Form F\n  Caption \"x\"\nEnd\n", 3},
      {"VERSION 2.00\nBegin Form F\n  Caption = \"open\nEnd\n", 3},
      {"VERSION 2.00\nBegin Form F\n  Caption =\nEnd\n", 3},
      {"VERSION 2.00\nBegin Form F\n  Begin Label 1abc\n  End\nEnd\n", 3},
      {"VERSION 2.00\nBegin Form F\n  Begin Label\n  End\nEnd\n", 3},
      {"VERSION 2.00\nBegin Form F\n  Begin Label L extra\n  End\nEnd\n", 3},
      {"VERSION 2.00\nBegin Form F\n  Begin Label L\n  End\n  Begin Label L\n  End\nEnd\n", 5},
      {"VERSION 2.00\nBegin Form F\n  Begin Label L\n Index = 1\n End\n  Begin Label L\n"
       " Index = 1\n End\nEnd\n",
       6},
      {"VERSION 2.00\nBegin Form F\n  Begin Label L\n Index = 1\n End\n  Begin TextBox L\n"
       " Index = 2\n End\nEnd\n",
       6},
      {"VERSION 2.00\nBegin Form F\n  Begin Label F\n  End\nEnd\n", 3},
      {"VERSION 2.00\nBegin Form F\n  Index = 1\nEnd\n", 3},
      {"VERSION 2.00\nBegin Form F\n  Begin Label L\n    Index = 40000\n  End\nEnd\n", 4},
      {"VERSION 2.00\nBegin Form F\n  Height = \"tall\"\nEnd\n", 3},
      {"VERSION 2.00\nBegin Form F\n  Enabled = 12abc\nEnd\n", 3},
      {"VERSION 2.00\nBegin Form F\n  hWnd = 5\nEnd\n", 3},
      {"VERSION 2.00\nBegin Form F\n  Begin Label L\n    Begin Label M\n    End\n  End\nEnd\n", 4},
      {"VERSION 2.00\nBegin Form F\n  End Sub\nEnd\n", 3},
      {"VERSION 2.00\nBegin Form F\n  EndProperty\nEnd\n", 3},
      {"VERSION 2.00\nBegin Form F\n  BeginProperty Font\nEnd\n", 4},
      {"VERSION 2.00\nBegin Form F\n  Caption = \"" + std::string(70000, 'c') + "\"\nEnd\n", 3},
      {deep, 66},  // the 64th block open is as deep as a form goes
  };
  for (const auto& c : cases) {
    // Cut short so that the case with 70000 characters does not flood the output.
    SCOPED_TRACE(c.text.substr(0, 120));
    // Neither a line number nor one of the loader's other answers, 0 and -1, so a line left unset
    // shows.
    std::int32_t line = -9;
    EXPECT_EQ(LoadForm(c.text, &line), nullptr);
    EXPECT_EQ(line, c.line) << OrbFormLoadError();
    EXPECT_NE(std::string(OrbFormLoadError()).find("line " + std::to_string(c.line) + ": "),
              std::string::npos)
        << OrbFormLoadError();
    EXPECT_EQ(OrbFormCount(), 0);
  }
}

TEST_F(FormFiles, ReadsRegularFilesByDosOrHostPath) {
  const auto path = WriteFile("FORMS/ORDERS.FRM", test::kOrdersForm);
  std::int32_t line = -9;
  {
    // Drive C: stands for the test's drive root, and the lower-case path finds the upper-case
    // file.
    FormOwner by_dos(OrbFormLoad("C:\\forms\\orders.frm", &line));
    EXPECT_TRUE(by_dos) << OrbFormLoadError();
    EXPECT_EQ(line, 0);
    FormOwner by_host(OrbFormLoad(path.c_str(), &line));
    EXPECT_TRUE(by_host);
    EXPECT_EQ(Take(CGETCTLTEXT(by_host("Entry"))), "hello");
  }
  for (const char* missing : {"C:\\forms\\none.frm", "C:\\forms", "", "Q:\\orders.frm"}) {
    EXPECT_EQ(OrbFormLoad(missing, &line), nullptr) << missing;
    // -1 means that the file itself could not be read, whereas malformed text gives a line from 1
    // up and success gives 0.
    EXPECT_EQ(line, -1);
  }
  EXPECT_EQ(OrbFormLoad(nullptr, &line), nullptr);
  // A FIFO is refused without waiting for a writer.
  const auto fifo = drive_root() / "pipe.frm";
  // Nobody opens this FIFO for writing, so an ordinary blocking open for reading would hang the
  // test instead of failing it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(OrbFormLoad("C:\\pipe.frm", &line), nullptr);
  EXPECT_EQ(line, -1);
}

// Refuses to make windows after a number of them.
class FewWindows : public windows::ForwardingWindowSystem {
 public:
  explicit FewWindows(int allowed)
      : ForwardingWindowSystem(windows::RealWindowSystem()), allowed_(allowed) {}
  windows::Hwnd CreateWindow(const windows::WindowRequest& request) override {
    // The class is compared first, so the application's own window does not use up the allowance.
    // With 4 allowed, the counter lets requests through at 4, 3, 2 and 1 and refuses from 0 on.
    if (request.class_name != "HostApplication" && allowed_-- <= 0) return 0;
    return inner_.CreateWindow(request);
  }

 private:
  int allowed_;
};

TEST_F(FormFiles, AFormThatCannotBeBuiltLeavesNothing) {
  FewWindows few(4);  // the form, Prompt, Entry, Outer; not Inner
  std::int32_t line = 0;
  {
    windows::ScopedWindowSystem installed(few);
    EXPECT_EQ(LoadForm(test::kOrdersForm, &line), nullptr);
  }
  EXPECT_EQ(line, 21);  // Begin Frame Inner
  EXPECT_EQ(OrbFormCount(), 0);
}

TEST_F(FormFiles, EmbeddersBuildFormsAndControls) {
  FormOwner form(OrbFormCreate(nullptr, "Made"));
  ASSERT_TRUE(form);
  EXPECT_EQ(test::Info(HostControlWindow(form.get())).visible, 0);  // hidden until shown
  // With no caption set, the form's name serves as its title.
  EXPECT_EQ(Title(HostControlWindow(form.get())), "Made");
  HostControl frame = OrbControlCreate(form.get(), "Frame", "Box", -1);
  // An index of -1 makes a control outside any array. The label sits in the frame, yet its name is
  // taken for the whole form, as the second Hint below shows.
  HostControl label = OrbControlCreate(frame, "Label", "Hint", -1);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(OrbControlCreate(label, "Label", "Inside", -1), nullptr);     // not a container
  EXPECT_EQ(OrbControlCreate(form.get(), "Label", "Hint", -1), nullptr);  // name taken
  EXPECT_EQ(OrbControlCreate(form.get(), "Label", "Bad name", -1), nullptr);
  EXPECT_EQ(OrbControlCreate(form.get(), "", "Empty", -1), nullptr);
  EXPECT_EQ(OrbControlCreate(nullptr, "Label", "Nowhere", -1), nullptr);
  EXPECT_EQ(OrbControlCreate(form.get(), "Label", "Neg", -2), nullptr);
  EXPECT_EQ(OrbFormCreate(nullptr, std::string(41, 'n').c_str()), nullptr);
  EXPECT_EQ(OrbControlSetText(label, "Caption", "hi"), 0);
  EXPECT_EQ(Take(CGETCTLCAPTION(label)), "hi");
  // Values are not converted between kinds: a number for a text property, or a text for a number,
  // is a bad value, while an unknown name has an error of its own.
  EXPECT_EQ(OrbControlSetNumber(label, "Caption", 1), HOST_ERROR_BAD_VALUE);
  EXPECT_EQ(OrbControlSetText(label, "Left", "1"), HOST_ERROR_BAD_VALUE);
  EXPECT_EQ(OrbControlSetText(label, "Nothing", "1"), HOST_ERROR_NO_PROPERTY);
  EXPECT_EQ(OrbControlSetNumber(label, "Left", 120), 0);
  EXPECT_EQ(Number(label, "Left"), 120);
  EXPECT_EQ(OrbControlGetText(label, "Left", nullptr, 0), -1);
  std::int32_t v = 0;
  EXPECT_EQ(OrbControlGetNumber(label, "Caption", &v), HOST_ERROR_BAD_VALUE);
  EXPECT_EQ(OrbControlGetNumber(label, "Index", &v), HOST_ERROR_NOT_AN_ARRAY);
  EXPECT_EQ(OrbControlSetNumber(label, "Visible", 0), 0);
  EXPECT_EQ(test::Info(HostControlWindow(label)).visible, 0);
  EXPECT_EQ(OrbControlSetNumber(form.get(), "Visible", -1), 0);
  EXPECT_EQ(test::Info(HostControlWindow(form.get())).visible, -1);
  EXPECT_EQ(OrbControlSetNumber(form.get(), "Enabled", 0), 0);
  EXPECT_EQ(CISFORMENABLED(static_cast<int16_t>(HostControlWindow(form.get()))), 0);
  EXPECT_EQ(Number(form.get(), "Enabled"), 0);
  // Setting a text to a null or an over-long text is refused and changes nothing.
  HostPropertyValue value{};
  value.text = nullptr;
  EXPECT_EQ(HostSetControlProperty(label, CGETCTLPROPCAPTION(label), value), HOST_ERROR_BAD_VALUE);
  const std::string long_text(65536, 'x');
  value.text = long_text.c_str();
  EXPECT_EQ(HostSetControlProperty(label, CGETCTLPROPCAPTION(label), value), HOST_ERROR_BAD_VALUE);
  EXPECT_EQ(Take(CGETCTLCAPTION(label)), "hi");
  EXPECT_EQ(HostGetControlProperty(nullptr, 0, &value), HOST_ERROR_NO_CONTROL);
  EXPECT_EQ(HostGetControlProperty(label, 500, &value), HOST_ERROR_NO_PROPERTY);
  // Destroying any control's form takes the whole form and every window with it.
  const std::uint16_t label_window = HostControlWindow(label);
  // The window's number is saved first, because the label no longer leads to it once the form is
  // gone.
  OrbFormDestroy(label);
  // The temporary OrbWindowInfo lives until the end of the whole expression, so the pointer stays
  // valid during the call.
  EXPECT_EQ(OrbWindowGetInfo(label_window, &*std::make_unique<OrbWindowInfo>()), -1);
  EXPECT_EQ(HostWindowControl(label_window), nullptr);
  EXPECT_EQ(HostControlModel(label), nullptr);
  OrbFormDestroy(form.get());  // already gone: nothing happens
}

}  // namespace
}  // namespace orbeline
