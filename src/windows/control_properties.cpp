// Reading and setting the properties of the host's controls, in pairs: the CTL routine takes the
// control, the plain one its window, which the host turns into the control first.
#include "windows/control_properties.h"

#include <cstring>

#include "frame/call_conventions.h"
#include "frame/host_interface.h"
#include "orbeline/orbeline.h"

namespace {

using orbeline::frame::EmptyString;
using orbeline::frame::Host;
using orbeline::frame::kMaxHostString;
using orbeline::frame::MakeResultString;
using orbeline::windows::FindStdProperty;

// Name areas: the name is fetched into 132 bytes (128 where the index follows), and the index
// text, in parentheses, into an area of its own.
constexpr std::size_t kNameArea = 132;
constexpr std::size_t kNameIndexArea = 128;
// Room for "(32767)" and the terminator, so a large index is given whole.
constexpr std::uint16_t kIndexArea = 8;

// Window handles cross the interface as signed 16-bit numbers, so one above 32,767 arrives
// negative; the cast restores it, for example -25,536 to 40,000.
HostControl ControlOf(std::int16_t window) noexcept {
  return Host().WindowControl(static_cast<std::uint16_t>(window));
}

// Accepts null, so callers can pass a host answer straight on. A text longer than a host string
// can hold gives an empty result, not a shortened one.
HostString TextResult(const char* text) noexcept {
  if (text == nullptr) return EmptyString();
  const std::size_t n = std::strlen(text);
  return MakeResultString(text, static_cast<std::uint16_t>(n > kMaxHostString ? 0 : n));
}

// Reads a text property through the host, handing the property string back on every path. The
// text's length is given to keep, or -1 when nothing was read.
template <typename Keep>
HostString ReadText(HostControl control, std::int16_t identifier, Keep keep) noexcept {
  // Up to the successful GetControlProperty call no string handle has been received, so these
  // early exits have nothing to release.
  if (control == nullptr) return EmptyString();
  const std::int16_t index = FindStdProperty(control, identifier);
  if (index < 0) return EmptyString();
  const HostOperations& host = Host();
  HostPropertyValue value{};
  if (host.GetControlProperty(control, index, &value) != 0) return EmptyString();
  const char* text = host.StringHandleLock(value.string);
  // A lock that yields no pointer counts as length 0, and keep is still asked about it.
  const std::size_t length = text == nullptr ? 0 : std::strlen(text);
  // The bytes are copied into the result while the handle is locked, because text points into the
  // property string; unlocking or freeing first would leave the copy reading released memory. A
  // text over the host's limit comes back empty even if keep accepts it.
  HostString result = keep(length) && length <= kMaxHostString
                          ? MakeResultString(text, static_cast<std::uint16_t>(length))
                          : EmptyString();
  host.StringHandleUnlock(value.string);
  host.StringHandleFree(value.string);
  return result;
}

HostString ReadText(HostControl control, std::int16_t identifier) noexcept {
  return ReadText(control, identifier, [](std::size_t) { return true; });
}

// Takes the text from the pointer ControlName answers, not from area itself, so a null answer ends
// as an empty string in TextResult.
HostString NameOf(HostControl control) noexcept {
  if (control == nullptr) return EmptyString();
  char area[kNameArea] = {};
  return TextResult(Host().ControlName(control, area));
}

// Answers -1 for a missing control, a missing index property and a failed read alike. Callers
// can't tell these cases apart.
std::int16_t IndexOf(HostControl control) noexcept {
  if (control == nullptr) return -1;
  const std::int16_t index = FindStdProperty(control, HOST_PROP_INDEX);
  if (index < 0) return -1;
  HostPropertyValue value{};
  if (Host().GetControlProperty(control, index, &value) != 0) return -1;
  // Only the low 16 bits count, read as signed: 3 stays 3, while 65,535 becomes -1 and so looks
  // the same as having no index.
  return static_cast<std::int16_t>(value.number & 0xFFFF);
}

// Joins name and index, so a control "List" with index 12 gives "List(12)"; without an index the
// plain name is returned. Unlike NameOf, it works on the area itself, since the suffix has to be
// appended there.
HostString NameIndexOf(HostControl control) noexcept {
  if (control == nullptr) return EmptyString();
  char name[kNameIndexArea + kIndexArea] = {};
  if (Host().ControlName(control, name) == nullptr) return EmptyString();
  const std::int16_t index = IndexOf(control);
  if (index == -1) return TextResult(name);
  char suffix[kIndexArea] = {};
  // A "#" place shows no digit for zero, so index 0 needs a picture of its own to keep its digit
  // between the parentheses.
  const char* picture = index == 0 ? "(0)" : "(###)";
  if (Host().FormatValue(HOST_TYPE_INTEGER, &index, picture, suffix, kIndexArea) != 0) {
    return EmptyString();
  }
  // Holds the name to 127 characters. With a suffix of at most 7 and the terminator that makes 135
  // bytes, which fits the 136 of name; strcat itself checks nothing.
  name[kNameIndexArea - 1] = 0;
  std::strcat(name, suffix);
  return TextResult(name);
}

HostString RelatedName(HostControl control, std::int16_t relation) noexcept {
  if (control == nullptr) return EmptyString();
  // The related control may be null, for instance when there is no such relation; NameOf tests for
  // that.
  return NameOf(Host().RelatedControl(control, relation));
}

// Looks up the position of the property in this control's own list, then sets it. No control or no
// such property gives 0; otherwise the host's answer is passed on unchanged.
std::int16_t SetText(HostControl control, std::int16_t identifier, const char* text) noexcept {
  if (control == nullptr) return 0;
  const std::int16_t index = FindStdProperty(control, identifier);
  if (index < 0) return 0;
  HostPropertyValue value{};
  value.text = text;
  return Host().SetControlProperty(control, index, value);
}

// The comparison is strict: with size 10, a tag of 10 bytes gives an empty string and one of 11 is
// returned whole.
HostString TagSized(HostControl control, std::int16_t size) noexcept {
  // The tag's true length is compared, so a tag above 32,767 bytes is never taken for a short one.
  return ReadText(control, HOST_PROP_TAG,
                  [size](std::size_t length) { return static_cast<long>(length) > size; });
}

}  // namespace

namespace orbeline::windows {

std::int16_t FindStdProperty(HostControl control, std::int16_t identifier) noexcept {
  if (control == nullptr) return -1;
  const HostModel* model = Host().ControlModel(control);
  if (model == nullptr || model->properties == nullptr) return -1;
  // The list ends at a zero entry, so an identifier of 0 is never found. The bound keeps i from
  // overflowing its 16 bits in a list without an early end.
  for (std::int16_t i = 0; model->properties[i] != 0 && i < 0x7FFF; ++i) {
    if (model->properties[i] == identifier) return i;
  }
  return -1;
}

}  // namespace orbeline::windows

extern "C" {

int16_t CGETHWND(HostControl control) noexcept {
  if (control == nullptr) return 0;
  // The handle is narrowed to a signed 16-bit number, the form that ControlOf turns back.
  return static_cast<int16_t>(Host().ControlWindow(control));
}

HostString CGETCTLCAPTION(HostControl control) noexcept {
  return ReadText(control, HOST_PROP_CAPTION);
}
HostString CGETCAPTION(int16_t window) noexcept {
  // A null control needs no test here, because ReadText answers it with an empty string.
  return CGETCTLCAPTION(ControlOf(window));
}
HostString CGETCTLTEXT(HostControl control) noexcept {
  return ReadText(control, HOST_PROP_TEXT);
}
HostString CGETTEXT(int16_t window) noexcept {
  return CGETCTLTEXT(ControlOf(window));
}
HostString CGETCTLTAG(HostControl control) noexcept {
  return ReadText(control, HOST_PROP_TAG);
}
HostString CGETTAG(int16_t window) noexcept {
  return CGETCTLTAG(ControlOf(window));
}
HostString CGETCTLTAGSIZED(HostControl control, int16_t size) noexcept {
  return TagSized(control, size);
}
HostString CGETTAGSIZED(int16_t window, int16_t size) noexcept {
  return TagSized(ControlOf(window), size);
}
HostString CGETCTLDATAFIELD(HostControl control) noexcept {
  return ReadText(control, HOST_PROP_DATAFIELD);
}
HostString CGETDATAFIELD(int16_t window) noexcept {
  return CGETCTLDATAFIELD(ControlOf(window));
}

HostString CGETCTLNAME(HostControl control) noexcept {
  return NameOf(control);
}
HostString CGETNAME(int16_t window) noexcept {
  return NameOf(ControlOf(window));
}

HostString CGETCTLCLASS(HostControl control) noexcept {
  if (control == nullptr) return EmptyString();
  const HostModel* model = Host().ControlModel(control);
  // No model and a model without a class name both reach TextResult as null and give an empty
  // string.
  return TextResult(model == nullptr ? nullptr : model->class_name);
}
HostString CGETCLASS(int16_t window) noexcept {
  return CGETCTLCLASS(ControlOf(window));
}

HostString CGETCTLCONTAINER(HostControl control) noexcept {
  return RelatedName(control, HOST_RELATION_CONTAINER);
}
HostString CGETCONTAINER(int16_t window) noexcept {
  return CGETCTLCONTAINER(ControlOf(window));
}
HostString CGETCTLFORM(HostControl control) noexcept {
  return RelatedName(control, HOST_RELATION_FORM);
}
HostString CGETFORM(int16_t window) noexcept {
  return CGETCTLFORM(ControlOf(window));
}

int16_t CGETCTLINDEX(HostControl control) noexcept {
  return IndexOf(control);
}
int16_t CGETINDEX(int16_t window) noexcept {
  return IndexOf(ControlOf(window));
}
HostString CGETCTLNAMEINDEX(HostControl control) noexcept {
  return NameIndexOf(control);
}
HostString CGETNAMEINDEX(int16_t window) noexcept {
  return NameIndexOf(ControlOf(window));
}

int16_t CSETCTLCAPTION(HostControl control, const char* text) noexcept {
  return SetText(control, HOST_PROP_CAPTION, text);
}
int16_t CSETCAPTION(int16_t window, const char* text) noexcept {
  return CSETCTLCAPTION(ControlOf(window), text);
}
int16_t CSETCTLTEXT(HostControl control, const char* text) noexcept {
  return SetText(control, HOST_PROP_TEXT, text);
}
int16_t CSETTEXT(int16_t window, const char* text) noexcept {
  return CSETCTLTEXT(ControlOf(window), text);
}
int16_t CSETCTLTAG(HostControl control, const char* text) noexcept {
  return SetText(control, HOST_PROP_TAG, text);
}
int16_t CSETTAG(int16_t window, const char* text) noexcept {
  return CSETCTLTAG(ControlOf(window), text);
}
int16_t CSETCTLDATAFIELD(HostControl control, const char* text) noexcept {
  return SetText(control, HOST_PROP_DATAFIELD, text);
}
int16_t CSETDATAFIELD(int16_t window, const char* text) noexcept {
  return CSETCTLDATAFIELD(ControlOf(window), text);
}

// The answer is a position in the list of the control's model, so it holds only for controls with
// the same list. Position 0 is valid; only a negative answer means the property is absent.
int16_t CGETCTLPROPCAPTION(HostControl control) noexcept {
  return FindStdProperty(control, HOST_PROP_CAPTION);
}
int16_t CGETCTLPROPTEXT(HostControl control) noexcept {
  return FindStdProperty(control, HOST_PROP_TEXT);
}
int16_t CGETCTLPROPDATAFIELD(HostControl control) noexcept {
  return FindStdProperty(control, HOST_PROP_DATAFIELD);
}

// Sets by position, without the look-up that SetText makes: index is what CGETCTLPROPCAPTION and
// its siblings answer, not a HOST_PROP_ identifier. The caller must rule out -1 first.
int16_t CSETCTLPROPSTRING(HostControl control, int16_t index, const char* text) noexcept {
  if (control == nullptr) return 0;
  HostPropertyValue value{};
  value.text = text;
  return Host().SetControlProperty(control, index, value);
}

}  // extern "C"
