/*
 * Holds constant tables that describe the standard properties and the control classes, and answers
 * lookups over them. A class name leads through kClasses to a span of property identifiers, and
 * StandardProperty turns an identifier into its name, value kind and read-only flag. Position
 * matters twice: an identifier is an index into kStandard in disguise, and a place in a class
 * array becomes the property index by which a new control's properties are addressed. The tables
 * never change, so pointers and spans handed out stay valid for the whole run and the lookups take
 * no lock.
 */
#include "host/control_classes.h"

#include <strings.h>

#include <array>

namespace orbeline::host {
namespace {

using K = PropertyKind;

// Identifiers of the standard properties (the ones the routines look up are fixed: caption -13,
// text -28, tag -26, data field -42, index -2, visibility -11).
enum P : std::int16_t {
  // The values run from -1 to -80 without a gap, in the same order as the rows of kStandard. A new
  // identifier goes at the end as -81 together with a new last row there; one put in the middle
  // would shift the meaning of those after it. The negative sign keeps them apart from 0, which
  // ends a model's list, and from the positive identifiers that a control gives to properties of
  // its own.
  Name = -1,
  Index = -2,
  BackColor = -3,
  ForeColor = -4,
  Left = -5,
  Top = -6,
  Width = -7,
  Height = -8,
  Enabled = -9,
  MousePointer = -10,
  Visible = -11,
  BorderStyle = -12,
  Caption = -13,
  FontName = -14,
  FontBold = -15,
  FontItalic = -16,
  FontStrikethru = -17,
  FontUnderline = -18,
  FontSize = -19,
  TabIndex = -20,
  TabStop = -21,
  DragMode = -22,
  DragIcon = -23,
  HelpContextID = -24,
  Alignment = -25,
  Tag = -26,
  Value = -27,
  Text = -28,
  MultiLine = -29,
  ScrollBars = -30,
  MaxLength = -31,
  Picture = -32,
  Sorted = -33,
  Style = -34,
  Default = -35,
  Cancel = -36,
  Interval = -37,
  Min = -38,
  Max = -39,
  AutoSize = -40,
  WordWrap = -41,
  DataField = -42,
  DataSource = -43,
  WindowState = -44,
  ControlBox = -45,
  MaxButton = -46,
  MinButton = -47,
  Icon = -48,
  AutoRedraw = -49,
  ScaleMode = -50,
  LargeChange = -51,
  SmallChange = -52,
  Path = -53,
  Pattern = -54,
  Drive = -55,
  Shape = -56,
  FillStyle = -57,
  BorderWidth = -58,
  X1 = -59,
  Y1 = -60,
  X2 = -61,
  Y2 = -62,
  Stretch = -63,
  HWnd = -64,
  ClipControls = -65,
  LinkTopic = -66,
  ListIndex = -67,
  ListCount = -68,
  Checked = -69,
  BorderColor = -70,
  FillColor = -71,
  BackStyle = -72,
  ClientLeft = -73,
  ClientTop = -74,
  ClientWidth = -75,
  ClientHeight = -76,
  MultiSelect = -77,
  Columns = -78,
  Shortcut = -79,
  DrawMode = -80,
};

// Row n, counted from 0, must describe identifier -(n + 1), because StandardProperty(id) indexes
// this table and does not search it. Caption, for instance, is -13 and so sits in row 12. The last
// field marks the read-only properties (Name, Index, hWnd and ListCount), which WriteProperty
// refuses to change.
constexpr PropertyInfo kStandard[] = {
    {Name, "Name", K::kText, true},
    {Index, "Index", K::kNumber, true},
    {BackColor, "BackColor", K::kNumber, false},
    {ForeColor, "ForeColor", K::kNumber, false},
    {Left, "Left", K::kNumber, false},
    {Top, "Top", K::kNumber, false},
    {Width, "Width", K::kNumber, false},
    {Height, "Height", K::kNumber, false},
    {Enabled, "Enabled", K::kBoolean, false},
    {MousePointer, "MousePointer", K::kNumber, false},
    {Visible, "Visible", K::kBoolean, false},
    {BorderStyle, "BorderStyle", K::kNumber, false},
    {Caption, "Caption", K::kText, false},
    {FontName, "FontName", K::kText, false},
    {FontBold, "FontBold", K::kBoolean, false},
    {FontItalic, "FontItalic", K::kBoolean, false},
    {FontStrikethru, "FontStrikethru", K::kBoolean, false},
    {FontUnderline, "FontUnderline", K::kBoolean, false},
    {FontSize, "FontSize", K::kSingle, false},
    {TabIndex, "TabIndex", K::kNumber, false},
    {TabStop, "TabStop", K::kBoolean, false},
    {DragMode, "DragMode", K::kNumber, false},
    {DragIcon, "DragIcon", K::kText, false},
    {HelpContextID, "HelpContextID", K::kNumber, false},
    {Alignment, "Alignment", K::kNumber, false},
    {Tag, "Tag", K::kText, false},
    {Value, "Value", K::kNumber, false},
    {Text, "Text", K::kText, false},
    {MultiLine, "MultiLine", K::kBoolean, false},
    {ScrollBars, "ScrollBars", K::kNumber, false},
    {MaxLength, "MaxLength", K::kNumber, false},
    {Picture, "Picture", K::kText, false},
    {Sorted, "Sorted", K::kBoolean, false},
    {Style, "Style", K::kNumber, false},
    {Default, "Default", K::kBoolean, false},
    {Cancel, "Cancel", K::kBoolean, false},
    {Interval, "Interval", K::kNumber, false},
    {Min, "Min", K::kNumber, false},
    {Max, "Max", K::kNumber, false},
    {AutoSize, "AutoSize", K::kBoolean, false},
    {WordWrap, "WordWrap", K::kBoolean, false},
    {DataField, "DataField", K::kText, false},
    {DataSource, "DataSource", K::kText, false},
    {WindowState, "WindowState", K::kNumber, false},
    {ControlBox, "ControlBox", K::kBoolean, false},
    {MaxButton, "MaxButton", K::kBoolean, false},
    {MinButton, "MinButton", K::kBoolean, false},
    {Icon, "Icon", K::kText, false},
    {AutoRedraw, "AutoRedraw", K::kBoolean, false},
    {ScaleMode, "ScaleMode", K::kNumber, false},
    {LargeChange, "LargeChange", K::kNumber, false},
    {SmallChange, "SmallChange", K::kNumber, false},
    {Path, "Path", K::kText, false},
    {Pattern, "Pattern", K::kText, false},
    {Drive, "Drive", K::kText, false},
    {Shape, "Shape", K::kNumber, false},
    {FillStyle, "FillStyle", K::kNumber, false},
    {BorderWidth, "BorderWidth", K::kNumber, false},
    {X1, "X1", K::kNumber, false},
    {Y1, "Y1", K::kNumber, false},
    {X2, "X2", K::kNumber, false},
    {Y2, "Y2", K::kNumber, false},
    {Stretch, "Stretch", K::kBoolean, false},
    {HWnd, "hWnd", K::kNumber, true},
    {ClipControls, "ClipControls", K::kBoolean, false},
    {LinkTopic, "LinkTopic", K::kText, false},
    {ListIndex, "ListIndex", K::kNumber, false},
    {ListCount, "ListCount", K::kNumber, true},
    {Checked, "Checked", K::kBoolean, false},
    {BorderColor, "BorderColor", K::kNumber, false},
    {FillColor, "FillColor", K::kNumber, false},
    {BackStyle, "BackStyle", K::kNumber, false},
    {ClientLeft, "ClientLeft", K::kNumber, false},
    {ClientTop, "ClientTop", K::kNumber, false},
    {ClientWidth, "ClientWidth", K::kNumber, false},
    {ClientHeight, "ClientHeight", K::kNumber, false},
    {MultiSelect, "MultiSelect", K::kNumber, false},
    {Columns, "Columns", K::kNumber, false},
    {Shortcut, "Shortcut", K::kNumber, false},
    {DrawMode, "DrawMode", K::kNumber, false},
};
// Checks the number of rows only. Two swapped rows would still compile and then give the wrong
// name and kind for both identifiers, so the order has to be kept by hand.
static_assert(std::size(kStandard) == 80);

// Each macro stands for a run of entries inside the lists below: FONT adds six identifiers and
// DRAG two. They count as single entries when positions are worked out, and they are undefined
// again after the last list.
#define FONT FontBold, FontItalic, FontName, FontSize, FontStrikethru, FontUnderline
#define DRAG DragIcon, DragMode

// The order is what callers see: AddStandard appends the properties in this order and the index
// used to get or set one is its place here. Name is 0 and Enabled 11, so FONT fills 12 to 17 and
// ForeColor is 18. Inserting an entry moves the index of those behind it. A form has no Index
// property, since it is never an element of a control array.
constexpr std::int16_t kForm[] = {Name,          AutoRedraw,   BackColor, BorderStyle, Caption,
                                  ClientHeight,  ClientLeft,   ClientTop, ClientWidth, ClipControls,
                                  ControlBox,    Enabled,      FONT,      ForeColor,   Height,
                                  HelpContextID, Icon,         Left,      LinkTopic,   MaxButton,
                                  MinButton,     MousePointer, Picture,   ScaleMode,   Tag,
                                  Top,           Visible,      Width,     WindowState, HWnd};
// Without HWnd in the list the window cannot be read as a property, though a label still gets one
// and HostControlWindow returns it.
constexpr std::int16_t kLabel[] = {
    Name,         Index,      Alignment, AutoSize, BackColor, BackStyle, BorderStyle, Caption,
    DataField,    DataSource, DRAG,      Enabled,  FONT,      ForeColor, Height,      Left,
    MousePointer, TabIndex,   Tag,       Top,      Visible,   Width,     WordWrap};
// Has Text where the label has Caption; kClasses names Text as the property that the window itself
// shows, so reads of it go to the window.
constexpr std::int16_t kTextBox[] = {
    Name,      Index,        Alignment, BackColor,  BorderStyle, DataField,     DataSource,
    DRAG,      Enabled,      FONT,      ForeColor,  Height,      HelpContextID, Left,
    MaxLength, MousePointer, MultiLine, ScrollBars, TabIndex,    TabStop,       Tag,
    Text,      Top,          Visible,   Width,      HWnd};
constexpr std::int16_t kCommandButton[] = {
    Name,          Index, BackColor,    Cancel,   Caption, Default, DRAG, Enabled, FONT,  Height,
    HelpContextID, Left,  MousePointer, TabIndex, TabStop, Tag,     Top,  Visible, Width, HWnd};
constexpr std::int16_t kCheckBox[] = {
    Name,    Index, Alignment, BackColor, Caption,       DataField, DataSource,   DRAG,
    Enabled, FONT,  ForeColor, Height,    HelpContextID, Left,      MousePointer, TabIndex,
    TabStop, Tag,   Top,       Value,     Visible,       Width,     HWnd};
// Unlike the check box, this list has no DataField or DataSource. Looking either up on an option
// button by name therefore finds nothing, unless SetGiven has added a property of that name.
constexpr std::int16_t kOptionButton[] = {
    Name,    Index,     Alignment, BackColor,     Caption, DRAG,         Enabled,
    FONT,    ForeColor, Height,    HelpContextID, Left,    MousePointer, TabIndex,
    TabStop, Tag,       Top,       Value,         Visible, Width,        HWnd};
constexpr std::int16_t kFrame[] = {Name,     Index, BackColor, Caption, ClipControls, DRAG,
                                   Enabled,  FONT,  ForeColor, Height,  Left,         MousePointer,
                                   TabIndex, Tag,   Top,       Visible, Width,        HWnd};
// Text is listed, but kClasses gives the list box no window text. Its Text is therefore the stored
// string and not the title of the window, in contrast to the combo box.
constexpr std::int16_t kListBox[] = {
    Name,     Index,         BackColor, Columns,   DRAG,      Enabled,      FONT,        ForeColor,
    Height,   HelpContextID, Left,      ListCount, ListIndex, MousePointer, MultiSelect, Sorted,
    TabIndex, TabStop,       Tag,       Text,      Top,       Visible,      Width,       HWnd};
constexpr std::int16_t kComboBox[] = {
    Name,          Index, BackColor, DRAG,      Enabled,      FONT,   ForeColor, Height,
    HelpContextID, Left,  ListCount, ListIndex, MousePointer, Sorted, Style,     TabIndex,
    TabStop,       Tag,   Text,      Top,       Visible,      Width,  HWnd};
constexpr std::int16_t kPictureBox[] = {
    Name,      Index,      AutoRedraw,   AutoSize, BackColor, BorderStyle, ClipControls,
    DataField, DataSource, DRAG,         Enabled,  FONT,      ForeColor,   Height,
    Left,      LinkTopic,  MousePointer, Picture,  ScaleMode, TabIndex,    TabStop,
    Tag,       Top,        Visible,      Width,    HWnd};
constexpr std::int16_t kImage[] = {Name,    Index,  BorderStyle, DataField,    DataSource, DRAG,
                                   Enabled, Height, Left,        MousePointer, Picture,    Stretch,
                                   Tag,     Top,    Visible,     Width};
// There is no Visible entry, so code that looks it up must accept a null result, as Publish does.
// Enabled and Interval are the two that UpdateTimer reads.
constexpr std::int16_t kTimer[] = {Name, Index, Enabled, Interval, Left, Tag, Top};
// Serves both HScrollBar and VScrollBar, so a change here reaches the two classes.
constexpr std::int16_t kScrollBar[] = {Name,          Index,       DRAG,     Enabled, Height,
                                       HelpContextID, LargeChange, Left,     Max,     Min,
                                       MousePointer,  SmallChange, TabIndex, TabStop, Tag,
                                       Top,           Value,       Visible,  Width,   HWnd};
constexpr std::int16_t kShape[] = {
    Name,      Index,  BackColor, BackStyle, BorderColor, BorderStyle, BorderWidth, FillColor,
    FillStyle, Height, Left,      Shape,     Tag,         Top,         Visible,     Width};
// A line is placed by its end points and has no Left, Top, Width or Height.
constexpr std::int16_t kLine[] = {Name,    Index, BorderColor, BorderStyle, BorderWidth, Tag,
                                  Visible, X1,    X2,          Y1,          Y2};
constexpr std::int16_t kDriveListBox[] = {
    Name, Index,        BackColor, DRAG,    Drive, Enabled, FONT,    ForeColor, Height,
    Left, MousePointer, TabIndex,  TabStop, Tag,   Top,     Visible, Width,     HWnd};
constexpr std::int16_t kDirListBox[] = {
    Name,         Index, BackColor, DRAG,    Enabled, FONT, ForeColor, Height, Left,
    MousePointer, Path,  TabIndex,  TabStop, Tag,     Top,  Visible,   Width,  HWnd};
constexpr std::int16_t kFileListBox[] = {
    Name, Index,   BackColor, DRAG,    Enabled, FONT, ForeColor, Height, Left, MousePointer,
    Path, Pattern, TabIndex,  TabStop, Tag,     Top,  Visible,   Width,  HWnd};
constexpr std::int16_t kMenu[] = {Name,          Index,    Caption, Checked, Enabled,
                                  HelpContextID, Shortcut, Tag,     Visible};
// Used for a top-level control of an unknown class. It differs from kGeneric only in lacking
// Index, which makes the positions after Name differ by one: Enabled is 1 here and 2 there.
constexpr std::int16_t kGenericTopLevel[] = {Name, Enabled, Height, Left, Tag,
                                             Top,  Visible, Width,  HWnd};
// Neither Caption nor Text is assumed for an unknown class. When SetGiven adds one of them later,
// the first to arrive becomes the window's text.
constexpr std::int16_t kGeneric[] = {Name, Index, Enabled, Height, Left,
                                     Tag,  Top,   Visible, Width,  HWnd};

#undef FONT
#undef DRAG

// The name is the spelling that a control stores whatever case the caller used, so later code may
// compare class names exactly. The third field must be a property in the class's own list, or 0
// when the window shows none; the fourth decides whether NewControl accepts the class as a
// container.
const ClassInfo kClasses[] = {
    {"Form", kForm, Caption, true},
    {"Label", kLabel, Caption, false},
    {"TextBox", kTextBox, Text, false},
    {"CommandButton", kCommandButton, Caption, false},
    {"CheckBox", kCheckBox, Caption, false},
    {"OptionButton", kOptionButton, Caption, false},
    {"Frame", kFrame, Caption, true},
    {"ListBox", kListBox, 0, false},
    {"ComboBox", kComboBox, Text, false},
    {"PictureBox", kPictureBox, 0, true},
    {"Image", kImage, 0, false},
    {"Timer", kTimer, 0, false},
    {"HScrollBar", kScrollBar, 0, false},
    {"VScrollBar", kScrollBar, 0, false},
    {"Shape", kShape, 0, false},
    {"Line", kLine, 0, false},
    {"DriveListBox", kDriveListBox, 0, false},
    {"DirListBox", kDirListBox, 0, false},
    {"FileListBox", kFileListBox, 0, false},
    {"Menu", kMenu, Caption, true},  // menus hold their items
};

// The lengths are compared first because a string_view need not end with a zero byte and
// strncasecmp must not run past it. It also rules out prefixes: "Text" has 4 characters and
// "TextBox" 7, so they differ before a character is looked at.
bool Same(std::string_view a, const char* b) {
  const std::size_t n = std::char_traits<char>::length(b);
  return a.size() == n && ::strncasecmp(a.data(), b, n) == 0;
}

}  // namespace

// Maps an identifier straight to its row: -13 gives kStandard[12], and -80 gives the last row, 79.
// Zero, positive identifiers and anything below -80 give null. The negation is done in int, so
// even -32768 becomes 32768 without overflow and is rejected by the range test.
const PropertyInfo* StandardProperty(std::int16_t id) noexcept {
  if (id >= 0 || -id > static_cast<int>(std::size(kStandard))) return nullptr;
  return &kStandard[-id - 1];
}

// A linear search over the 80 rows, so a caller that already has an identifier should use the
// other overload. An empty name matches nothing.
const PropertyInfo* StandardProperty(std::string_view name) noexcept {
  for (const auto& p : kStandard) {
    if (Same(name, p.name)) return &p;
  }
  return nullptr;
}

// Expects the bare class name: a prefix ending in a dot is not removed here but by KnownClass. The
// entry returned carries the stored spelling, which callers copy in place of the name they were
// given.
const ClassInfo* FindClass(std::string_view name) noexcept {
  for (const auto& c : kClasses) {
    if (Same(name, c.name)) return &c;
  }
  return nullptr;
}

// Returns a view of a constant array, so nothing has to be freed. These identifiers go through
// AddStandard, which requires that they exist in kStandard.
std::span<const std::int16_t> GenericProperties(bool top_level) noexcept {
  if (top_level) return kGenericTopLevel;
  return kGeneric;
}

}  // namespace orbeline::host
