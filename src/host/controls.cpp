// The host's controls: forms and the controls on them, their property values, their windows in
// the substitute window system, and the host operations the routines reach them through.
//
// One reader-writer lock guards every control. The window system is called with it held (it
// never calls back while it holds its own lock); windows are destroyed only without it, since
// their destruction comes back here.
#include "host/controls.h"

#include <strings.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <unordered_set>

#include "host/control_classes.h"
#include "windows/window_system.h"

using orbeline::host::ClassInfo;
using orbeline::host::GivenValue;
using orbeline::host::PropertyInfo;
using orbeline::host::PropertyKind;
using orbeline::windows::Hwnd;

// A text value handed to a caller, made as one block with the characters behind the length. bytes
// is declared with one element but is allocated longer, so sizeof does not give the size of a real
// block; see NewPropertyString.
struct OrbHostPropertyString {
  std::size_t length;
  char bytes[1];
};

namespace {

// One value of a control. The sign of id tells where the name comes from: a negative id has its
// name in the standard table and leaves name empty, a positive one uses name. Depending on kind,
// number holds an integer, a boolean as -1 or 0, or the bits of a float.
struct Property {
  std::int16_t id;
  PropertyKind kind;
  bool read_only;
  std::string name;  // properties of the control's own (positive identifiers)
  std::string text;
  std::int32_t number = 0;
};

}  // namespace

// Callers hold these objects as raw pointers, so an object must keep its address for as long as it
// lives. That is why forms and members are held through unique_ptr and why the vector of members
// may grow freely.
struct OrbHostControl {
  std::string class_name;
  std::string name;
  // -1 means that the control is not an element of a control array; 0 and above are element
  // numbers.
  std::int16_t index = -1;
  OrbHostControl* container = nullptr;
  // The form the control belongs to; a form points to itself, which is how WriteProperty tells a
  // form from other controls.
  OrbHostControl* form = nullptr;
  bool container_class = false;
  bool known_class = false;
  Hwnd window = 0;
  std::int16_t window_text = 0;  // identifier of the property the window shows, or 0
  std::vector<Property> properties;
  // Backs model.properties, so a change to properties must be followed by RebuildModel or the two
  // lists disagree.
  std::vector<std::int16_t> ids;  // the model's list, ending with 0
  HostModel model{};
  // Forms only: the controls in the order made (the "next" relation), owned here.
  std::vector<std::unique_ptr<OrbHostControl>> members;
};

namespace {

namespace windows = orbeline::windows;
namespace host = orbeline::host;

std::shared_mutex g_lock;
// The controls that may be used. A handle from a caller may be stale, so it is looked up here, by
// address alone, before it is dereferenced.
std::unordered_set<const OrbHostControl*> g_live;
// Finds the control from its window. Entries are made in Publish and leave in WindowGone or
// DestroyForm, whichever comes first.
std::unordered_map<Hwnd, OrbHostControl*> g_by_window;
// Owns the forms, and through their members the controls on them, so taking a form out of this map
// decides the lifetime of the whole group.
std::unordered_map<const OrbHostControl*, std::unique_ptr<OrbHostControl>> g_forms;
Hwnd g_application = 0;

// The most controls one form holds.
constexpr std::size_t kMaxControls = 1000;
constexpr std::size_t kMaxText = 0xFFFF;

// Call it with g_lock held and keep the lock while the control is used; once it is released
// another thread may destroy the form and the answer no longer counts.
bool Live(const OrbHostControl* c) {
  return c != nullptr && g_live.count(c) != 0;
}

bool Same(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

void SetWhy(std::string* why, std::string text) {
  if (why != nullptr) *why = std::move(text);
}

// Fills ids completely before taking its address, since growing the vector can move it. A control
// with three properties gets four entries, the last being the 0 that ends the list.
void RebuildModel(OrbHostControl& c) {
  c.ids.clear();
  c.ids.reserve(c.properties.size() + 1);
  for (const auto& p : c.properties) c.ids.push_back(p.id);
  c.ids.push_back(0);
  c.model.class_name = c.class_name.c_str();
  c.model.properties = c.ids.data();
}

// The id must exist in the standard table, as the result of the lookup is used without a test.
// Visible and Enabled start as true (-1), other numbers as 0 and texts empty; Publish then sets
// Visible to match the window it makes.
void AddStandard(OrbHostControl& c, std::int16_t id) {
  const PropertyInfo* info = host::StandardProperty(id);
  Property p{id, info->kind, info->read_only, {}, {}, 0};
  if (id == HOST_PROP_VISIBLE || id == HOST_PROP_ENABLED) p.number = -1;
  c.properties.push_back(std::move(p));
}

Property* FindProperty(OrbHostControl& c, std::int16_t id) {
  for (auto& p : c.properties) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

// Returns the position in properties, which is also the property index of the host calls, and not
// the identifier. The sign of the id is tested first because a property of the control's own has
// no row in the standard table.
int FindByName(const OrbHostControl& c, std::string_view name) {
  for (std::size_t i = 0; i < c.properties.size(); ++i) {
    const Property& p = c.properties[i];
    if (p.id > 0 ? Same(p.name, name) : Same(host::StandardProperty(p.id)->name, name)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// The program's application window: the owner of every form, whose title is the task name.
Hwnd ApplicationWindow() {
  windows::WindowSystem& ws = windows::Windows();
  // The window is made on first use and made again if it has been destroyed since. g_application
  // is changed here, so the caller must hold the lock exclusively.
  if (g_application != 0 && ws.IsWindow(g_application)) return g_application;
  char name[260] = {};
  ws.GetModuleFileName(1, name, sizeof name);
  std::string title = name;
  // Keeps what follows the last slash of either kind: "/opt/demo/app" becomes "app". A name
  // without a slash is left whole.
  if (const auto slash = title.find_last_of("/\\"); slash != std::string::npos) {
    title.erase(0, slash + 1);
  }
  windows::WindowRequest request;
  request.class_name = "HostApplication";
  request.title = title;
  g_application = ws.CreateWindow(request);
  return g_application;
}

// A control's window was destroyed (by its form, or by a routine such as CCLOSEALLEDITFORM): the
// control stays, without a window.
void WindowGone(void* context, Hwnd window) {
  std::unique_lock lock(g_lock);
  auto* c = static_cast<OrbHostControl*>(context);
  // Live comes first because DestroyForm takes its controls out of g_live before it destroys the
  // window, and for those nothing is left to do. The comparison of windows ensures that only the
  // current window is cleared.
  if (Live(c) && c->window == window) {
    c->window = 0;
    g_by_window.erase(window);
  }
}

// Builds a control with its properties but without a name, window or place in the shared tables,
// so it needs no lock. Known classes take the table's spelling and flags, others keep the name
// given and start with the generic list.
std::unique_ptr<OrbHostControl> MakeControl(std::string_view class_name, bool top_level) {
  auto c = std::make_unique<OrbHostControl>();
  if (const ClassInfo* info = host::FindClass(class_name)) {
    c->class_name = info->name;
    c->known_class = true;
    c->container_class = info->container;
    c->window_text = info->window_text;
    for (std::int16_t id : info->properties) AddStandard(*c, id);
  } else {
    c->class_name = std::string(class_name);
    c->container_class = true;  // nothing is known of it, so nothing is refused
    for (std::int16_t id : host::GenericProperties(top_level)) AddStandard(*c, id);
  }
  return c;
}

// Gives the control its window and publishes it; the lock is held.
bool Publish(OrbHostControl& c, Hwnd parent, Hwnd owner, bool visible) {
  windows::WindowRequest request;
  request.class_name = c.class_name;
  request.parent = parent;
  request.owner = owner;
  request.visible = visible;
  request.on_destroy = WindowGone;
  request.destroy_context = &c;
  if (c.window_text != 0) request.title = c.name;
  // With a window_text of 0 this finds nothing, because no property has identifier 0. Otherwise
  // the stored text starts as the control's name, in step with the title requested above.
  if (Property* p = FindProperty(c, c.window_text)) p->text = c.name;
  if (Property* p = FindProperty(c, HOST_PROP_NAME)) p->text = c.name;
  if (Property* p = FindProperty(c, HOST_PROP_VISIBLE)) p->number = visible ? -1 : 0;
  c.window = windows::Windows().CreateWindow(request);
  // A failure leaves before the control enters g_by_window or g_live, so the caller can simply
  // drop it.
  if (c.window == 0) return false;
  g_by_window[c.window] = &c;
  g_live.insert(&c);
  RebuildModel(c);
  return true;
}

// Reads a property (window-backed ones from the window); the lock is held.
std::int16_t ReadProperty(OrbHostControl& c, const Property& p, std::int32_t& number,
                          std::string& text) {
  windows::WindowSystem& ws = windows::Windows();
  switch (p.id) {
    case HOST_PROP_INDEX:
      if (c.index < 0) return HOST_ERROR_NOT_AN_ARRAY;
      number = c.index;
      return 0;
    case HOST_PROP_HWND:
      number = c.window;
      return 0;
    case HOST_PROP_NAME:
      text = c.name;
      return 0;
    case HOST_PROP_VISIBLE:
      // While a window exists it has the last word, since it can be shown or hidden without going
      // through the property; the stored number serves only after the window has gone. Enabled
      // below works the same way.
      number = c.window != 0 ? (ws.IsWindowVisible(c.window) ? -1 : 0) : p.number;
      return 0;
    case HOST_PROP_ENABLED:
      number = c.window != 0 ? (ws.IsWindowEnabled(c.window) ? -1 : 0) : p.number;
      return 0;
    default:
      break;
  }
  if (p.id == -68 && c.window != 0) {  // ListCount
    // A negative count from the window system is reported as 0.
    number = std::max<std::int32_t>(ws.ListCount(c.window), 0);
    return 0;
  }
  if (p.kind != PropertyKind::kText) {
    number = p.number;
    return 0;
  }
  if (p.id == c.window_text && c.window != 0) {
    // The stored text stands in when the title cannot be read.
    if (!ws.GetWindowTitle(c.window, text)) text = p.text;
    return 0;
  }
  text = p.text;
  return 0;
}

// A timer control ticks (kWmTimer to its window, on the thread that made it) while it is
// enabled and its interval is above 0.
constexpr std::int16_t kInterval = -37;
// Works from the stored numbers, so a new value must be stored before the call. As Enabled starts
// at -1, setting Interval to 500 is enough to start the timer; setting it back to 0, or Enabled to
// false, stops it. The exact comparison of the class name relies on the spelling that MakeControl
// stores.
void UpdateTimer(OrbHostControl& c) {
  if (c.window == 0 || c.class_name != "Timer") return;
  const Property* enabled = FindProperty(c, HOST_PROP_ENABLED);
  const Property* interval = FindProperty(c, kInterval);
  windows::WindowSystem& ws = windows::Windows();
  if (enabled != nullptr && enabled->number != 0 && interval != nullptr && interval->number > 0) {
    ws.SetTimer(c.window, 1, static_cast<std::uint32_t>(interval->number));
  } else {
    ws.KillTimer(c.window, 1);
  }
}

// The common end of the ways to set a property; the caller holds the lock exclusively. The value
// must already fit the property's kind, as no conversion takes place beyond bringing booleans to
// -1 or 0.
std::int16_t WriteProperty(OrbHostControl& c, Property& p, HostPropertyValue value) {
  if (p.read_only) return HOST_ERROR_READ_ONLY;
  windows::WindowSystem& ws = windows::Windows();
  if (p.kind == PropertyKind::kText) {
    if (value.text == nullptr) return HOST_ERROR_BAD_VALUE;
    // Looks at no more than 65536 bytes, one above the limit, so an overlong text is noticed
    // without reading to its end: 65535 characters pass and 65536 are refused.
    const std::size_t n = ::strnlen(value.text, kMaxText + 1);
    if (n > kMaxText) return HOST_ERROR_BAD_VALUE;
    try {
      std::string text(value.text, n);
      // The copy is made and the window changed before the stored text. If either fails, the
      // property keeps its old text; the swap at the end cannot fail.
      if (p.id == c.window_text && c.window != 0 && !ws.SetWindowText(c.window, text.c_str())) {
        return HOST_ERROR_NO_MEMORY;
      }
      p.text.swap(text);
      return 0;
    } catch (...) {
      return HOST_ERROR_NO_MEMORY;
    }
  }
  std::int32_t number = value.number;
  // A boolean has one form for true, so 5 or 1 is stored as -1.
  if (p.kind == PropertyKind::kBoolean) number = number != 0 ? -1 : 0;
  if (c.window != 0 && p.id == HOST_PROP_VISIBLE) {
    const bool form = c.form == &c;
    ws.ShowWindow(c.window,
                  number != 0 ? (form ? windows::kSwShow : windows::kSwShowNa) : windows::kSwHide);
  } else if (c.window != 0 && p.id == HOST_PROP_ENABLED) {
    ws.EnableWindow(c.window, number != 0);
  }
  p.number = number;
  if (p.id == HOST_PROP_ENABLED || p.id == kInterval) UpdateTimer(c);
  return 0;
}

// Allocates the header, the characters and a closing zero in one block; "abc" takes four bytes
// after the header. The length is kept as well, so a zero byte inside the text does not shorten
// it. Release it with free, as HostStringHandleFree does.
HostPropertyString NewPropertyString(const std::string& text) {
  auto* s = static_cast<OrbHostPropertyString*>(
      std::malloc(offsetof(OrbHostPropertyString, bytes) + text.size() + 1));
  if (s == nullptr) return nullptr;
  s->length = text.size();
  std::memcpy(s->bytes, text.data(), text.size());
  s->bytes[text.size()] = 0;
  return s;
}

// Sets a property by name once its kind is the one given (a text, or a number).
std::int16_t SetByName(HostControl control, const char* property, bool text,
                       HostPropertyValue value) {
  std::int16_t index = -1;
  {
    // This lock must end with the block, because HostSetControlProperty takes the same lock
    // exclusively and would otherwise wait for ever. The position found stays right in between,
    // since properties are only ever appended, and the second call tests again whether the control
    // is alive.
    std::shared_lock lock(g_lock);
    if (!Live(control)) return HOST_ERROR_NO_CONTROL;
    const int at = property == nullptr ? -1 : FindByName(*control, property);
    if (at < 0) return HOST_ERROR_NO_PROPERTY;
    const bool is_text =
        control->properties[static_cast<std::size_t>(at)].kind == PropertyKind::kText;
    if (is_text != text) return HOST_ERROR_BAD_VALUE;
    index = static_cast<std::int16_t>(at);
  }
  return HostSetControlProperty(control, index, value);
}

bool ParseWord(std::string_view word, std::int32_t& out) {
  if (Same(word, "True")) {
    out = -1;
    return true;
  }
  if (Same(word, "False")) {
    out = 0;
    return true;
  }
  return false;
}

// The value converted to the property's kind; false when it cannot be.
bool Convert(const GivenValue& v, PropertyKind kind, std::int32_t& number, std::string& text) {
  switch (kind) {
    case PropertyKind::kText:
      // A text property accepts the value in whatever form it was written, taking its text
      // unchanged.
      text = v.text;
      return true;
    case PropertyKind::kSingle:
      if (v.form != GivenValue::Form::kNumber) return false;
      {
        const auto f = static_cast<float>(v.number);
        // The float's bits travel in the integer: 8.25 becomes 0x41040000. A reader has to copy
        // them back in the same way and not convert the integer.
        std::memcpy(&number, &f, sizeof number);
      }
      return true;
    case PropertyKind::kBoolean:
      if (v.form == GivenValue::Form::kWord) return ParseWord(v.text, number);
      if (v.form != GivenValue::Form::kNumber) return false;
      number = v.number != 0 ? -1 : 0;
      return true;
    case PropertyKind::kNumber:
      if (v.form == GivenValue::Form::kWord) return ParseWord(v.text, number);
      if (v.form != GivenValue::Form::kNumber) return false;
      if (v.is_integer) {
        // Hexadecimal values of up to 32 bits keep their bits (colours such as &H80000005&).
        if (v.integer < std::numeric_limits<std::int32_t>::min() || v.integer > 0xFFFFFFFFLL) {
          return false;
        }
        // Going through the unsigned type keeps the low 32 bits: &H80000005 arrives as 2147483653
        // and becomes -2147483643, while -5 stays -5.
        number = static_cast<std::int32_t>(static_cast<std::uint32_t>(v.integer));
        return true;
      }
      // Written as a negated comparison so that a NaN is refused too. What passes fits in 32 bits,
      // and the conversion drops the fraction: 2.9 gives 2 and -2.9 gives -2.
      if (!(std::fabs(v.number) < 2147483648.0)) return false;
      number = static_cast<std::int32_t>(v.number);
      return true;
  }
  return false;
}

// Picks the kind of a new property from its first value, and later values must convert to it. A
// property first given 5 is a number and accepts 7.5 only as 7; one first given 2.5 is a single.
PropertyKind KindOf(const GivenValue& v) {
  if (v.form == GivenValue::Form::kNumber) {
    return v.is_integer ? PropertyKind::kNumber : PropertyKind::kSingle;
  }
  std::int32_t ignored;
  if (v.form == GivenValue::Form::kWord && ParseWord(v.text, ignored))
    return PropertyKind::kBoolean;
  return PropertyKind::kText;
}

}  // namespace

namespace orbeline::host {

// Accepts an ASCII letter followed by letters, digits and underscores, whatever the locale:
// "Pic_1" passes, "1Pic" and "_Pic" do not. The length limit also bounds what HostControlName
// copies.
bool ValidName(std::string_view name) noexcept {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (!letter(name[0])) return false;
  for (char c : name) {
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
  }
  return true;
}

std::optional<std::string> KnownClass(std::string_view name) {
  // Only the part after the last dot is looked up, so "Lib.textbox" yields "TextBox". For an
  // unknown class the callers go on with the full name, prefix included.
  if (const auto dot = name.rfind('.'); dot != std::string_view::npos) name.remove_prefix(dot + 1);
  if (const ClassInfo* info = FindClass(name)) return std::string(info->name);
  return std::nullopt;
}

HostControl NewForm(std::string_view class_name, std::string_view name, std::string* why) {
  if (class_name.empty()) class_name = "Form";
  if (!ValidName(name)) {
    SetWhy(why, "the name \"" + std::string(name) + "\" is not valid");
    return nullptr;
  }
  auto known = KnownClass(class_name);
  auto form = MakeControl(known ? std::string_view(*known) : class_name, true);
  form->name = std::string(name);
  // Set before Publish, so that the form counts as its own form from the moment it can be found.
  // container_class is forced as well, since a form may be made from a class that cannot otherwise
  // hold controls.
  form->form = form.get();
  form->container_class = true;
  // A form shows its caption as its title, whatever else its class is.
  if (FindProperty(*form, HOST_PROP_CAPTION) != nullptr) form->window_text = HOST_PROP_CAPTION;
  std::unique_lock lock(g_lock);
  const Hwnd owner = ApplicationWindow();
  // A form starts hidden and is owned by the application window; ShowForm or the Visible property
  // brings it up.
  if (!Publish(*form, 0, owner, false)) {
    SetWhy(why, "no window can be made");
    return nullptr;
  }
  OrbHostControl* raw = form.get();
  g_forms.emplace(raw, std::move(form));
  return raw;
}

HostControl NewControl(HostControl container, std::string_view class_name, std::string_view name,
                       std::int16_t index, std::string* why) {
  if (class_name.empty()) {
    SetWhy(why, "the class name is empty");
    return nullptr;
  }
  if (!ValidName(name)) {
    SetWhy(why, "the name \"" + std::string(name) + "\" is not valid");
    return nullptr;
  }
  if (index < -1) {
    SetWhy(why, "the index is not valid");
    return nullptr;
  }
  auto known = KnownClass(class_name);
  auto c = MakeControl(known ? std::string_view(*known) : class_name, false);
  c->name = std::string(name);
  c->index = index;
  std::unique_lock lock(g_lock);
  if (!Live(container)) {
    SetWhy(why, "the container is not a control");
    return nullptr;
  }
  if (!container->container_class) {
    SetWhy(why, container->name + " cannot hold controls");
    return nullptr;
  }
  // The container may be the form or a control on it. Either way the new control joins the form's
  // single flat list, and only its container field records the nesting.
  OrbHostControl* form = container->form;
  if (Same(form->name, name)) {
    SetWhy(why, "the name " + std::string(name) + " is the form's");
    return nullptr;
  }
  for (const auto& m : form->members) {
    if (!Same(m->name, name)) continue;
    // The same name is allowed only within a control array, where each element has an index. With
    // Opt(0) present, Opt(1) is accepted, while a plain Opt or a second Opt(0) is refused, as is
    // an Opt(1) of another class.
    if (m->index < 0 || index < 0) {
      SetWhy(why, "the name " + std::string(name) + " is already used");
      return nullptr;
    }
    if (m->class_name != c->class_name) {
      SetWhy(why, "the control array " + std::string(name) + " mixes classes");
      return nullptr;
    }
    if (m->index == index) {
      SetWhy(why,
             "the element " + std::string(name) + "(" + std::to_string(index) + ") already exists");
      return nullptr;
    }
  }
  if (form->members.size() >= kMaxControls) {
    SetWhy(why, "a form holds at most 1000 controls");
    return nullptr;
  }
  // A control outlives its window, so a live container may have none left to serve as parent.
  if (container->window == 0) {
    SetWhy(why, "the container has no window");
    return nullptr;
  }
  c->container = container;
  c->form = form;
  if (!Publish(*c, container->window, 0, true)) {
    SetWhy(why, "no window can be made");
    return nullptr;
  }
  form->members.push_back(std::move(c));
  return form->members.back().get();
}

std::int16_t SetGiven(HostControl control, std::string_view property, const GivenValue& value,
                      bool add_unknown, std::string* why) {
  std::unique_lock lock(g_lock);
  if (!Live(control)) return HOST_ERROR_NO_CONTROL;
  int at = FindByName(*control, property);
  if (at < 0) {
    if (!add_unknown) {
      SetWhy(why, "no property " + std::string(property));
      return HOST_ERROR_NO_PROPERTY;
    }
    // A control of a known class never gains a standard property that its list lacks. A Timer
    // given a Caption receives a property of its own with a positive identifier, whereas on an
    // unknown class Caption is added under its standard identifier.
    const PropertyInfo* standard = control->known_class ? nullptr : StandardProperty(property);
    if (standard != nullptr && !standard->read_only) {
      AddStandard(*control, standard->id);
      if (control->window_text == 0 &&
          (standard->id == HOST_PROP_CAPTION || standard->id == HOST_PROP_TEXT)) {
        control->window_text = standard->id;
      }
    } else {
      // Takes one more than the highest identifier in use. Standard ones are negative and so never
      // raise it above 1: the first property of the control's own gets 1, the next 2.
      std::int16_t id = 1;
      for (const auto& p : control->properties)
        id = std::max<std::int16_t>(id, static_cast<std::int16_t>(p.id + 1));
      if (id >= 0x7FFF) return HOST_ERROR_NO_MEMORY;
      control->properties.push_back({id, KindOf(value), false, std::string(property), {}, 0});
    }
    RebuildModel(*control);
    at = static_cast<int>(control->properties.size() - 1);
  }
  // The reference is taken only now because adding a property may move the vector's elements.
  Property& p = control->properties[static_cast<std::size_t>(at)];
  std::int32_t number = 0;
  std::string text;
  if (!Convert(value, p.kind, number, text)) {
    SetWhy(why, "the value of " + std::string(property) + " is not valid");
    return HOST_ERROR_BAD_VALUE;
  }
  HostPropertyValue v{};
  if (p.kind == PropertyKind::kText)
    v.text = text.c_str();
  else
    v.number = number;
  // The text is never null here, so a bad value at this point can only mean one that is too long,
  // which the message below relies on.
  const std::int16_t status = WriteProperty(*control, p, v);
  if (status == HOST_ERROR_READ_ONLY)
    SetWhy(why, "the property " + std::string(property) + " is read-only");
  if (status == HOST_ERROR_BAD_VALUE)
    SetWhy(why, "the value of " + std::string(property) + " is too long");
  return status;
}

void DestroyForm(HostControl control) noexcept {
  // Declared outside the locked block so that the controls outlive DestroyWindow: WindowGone
  // receives their addresses, and it needs the lock, which has been released by then. They are
  // freed when the function returns.
  std::unique_ptr<OrbHostControl> form;
  Hwnd window = 0;
  {
    std::unique_lock lock(g_lock);
    if (!Live(control)) return;
    // Any control on the form may be passed, and the whole form goes.
    auto it = g_forms.find(control->form);
    if (it == g_forms.end()) return;
    form = std::move(it->second);
    g_forms.erase(it);
    for (const auto& m : form->members) {
      g_live.erase(m.get());
      if (m->window != 0) g_by_window.erase(m->window);
    }
    g_live.erase(form.get());
    if (form->window != 0) g_by_window.erase(form->window);
    window = form->window;
  }
  // The controls' windows are the form window's descendants and go with it.
  if (window != 0) windows::Windows().DestroyWindow(window);
}

void ShowForm(HostControl form) noexcept {
  std::unique_lock lock(g_lock);
  if (!Live(form) || form->window == 0) return;
  if (Property* p = FindProperty(*form, HOST_PROP_VISIBLE)) p->number = -1;
  windows::Windows().ShowWindow(form->window, windows::kSwShowNormal);
}

}  // namespace orbeline::host

extern "C" {

uint16_t HostControlWindow(HostControl control) noexcept {
  std::shared_lock lock(g_lock);
  return Live(control) ? control->window : 0;
}

HostControl HostWindowControl(uint16_t window) noexcept {
  if (window == 0) return nullptr;
  std::shared_lock lock(g_lock);
  auto it = g_by_window.find(window);
  return it == g_by_window.end() ? nullptr : it->second;
}

// The pointer leads into the control and ends with its form. The property list inside it is
// replaced when SetGiven adds a property, so it should be read afresh after that.
const HostModel* HostControlModel(HostControl control) noexcept {
  std::shared_lock lock(g_lock);
  return Live(control) ? &control->model : nullptr;
}

// The index is a place in the model's list and not an identifier. A text comes back as a new block
// that the caller must free with HostStringHandleFree. On an error value is left untouched; asking
// for Index on a control outside an array is such an error.
int16_t HostGetControlProperty(HostControl control, int16_t index,
                               HostPropertyValue* value) noexcept {
  try {
    std::shared_lock lock(g_lock);
    if (!Live(control)) return HOST_ERROR_NO_CONTROL;
    if (index < 0 || static_cast<std::size_t>(index) >= control->properties.size()) {
      return HOST_ERROR_NO_PROPERTY;
    }
    if (value == nullptr) return HOST_ERROR_BAD_VALUE;
    const Property& p = control->properties[static_cast<std::size_t>(index)];
    std::int32_t number = 0;
    std::string text;
    if (const std::int16_t status = ReadProperty(*control, p, number, text); status != 0) {
      return status;
    }
    if (p.kind == PropertyKind::kText) {
      HostPropertyString s = NewPropertyString(text);
      if (s == nullptr) return HOST_ERROR_NO_MEMORY;
      value->string = s;
    } else {
      value->number = number;
    }
    return 0;
  } catch (...) {
    return HOST_ERROR_NO_MEMORY;
  }
}

int16_t HostSetControlProperty(HostControl control, int16_t index,
                               HostPropertyValue value) noexcept {
  std::unique_lock lock(g_lock);
  if (!Live(control)) return HOST_ERROR_NO_CONTROL;
  if (index < 0 || static_cast<std::size_t>(index) >= control->properties.size()) {
    return HOST_ERROR_NO_PROPERTY;
  }
  return WriteProperty(*control, control->properties[static_cast<std::size_t>(index)], value);
}

char* HostStringHandleLock(HostPropertyString s) noexcept {
  return s == nullptr ? nullptr : s->bytes;
}

// Nothing to undo, as the block never moves and locking it merely returns its address.
void HostStringHandleUnlock(HostPropertyString) noexcept {}

void HostStringHandleFree(HostPropertyString s) noexcept {
  std::free(s);
}

char* HostControlName(HostControl control, char* area) noexcept {
  if (area == nullptr) return nullptr;
  std::shared_lock lock(g_lock);
  if (!Live(control)) return nullptr;
  // No size is passed, so the area must have room for kMaxNameLength characters and the closing
  // zero.
  std::memcpy(area, control->name.c_str(), control->name.size() + 1);
  return area;
}

HostControl HostRelatedControl(HostControl control, int16_t relation) noexcept {
  std::shared_lock lock(g_lock);
  if (!Live(control)) return nullptr;
  switch (relation) {
    case HOST_RELATION_CONTAINER:
      return control->container;
    case HOST_RELATION_FORM:
      return control->form;
    case HOST_RELATION_NEXT: {
      const auto& members = control->form->members;
      // Comparing i + 1 avoids subtracting from an empty list's size. The last control has no
      // successor, and neither has a form, which is not among its own members.
      for (std::size_t i = 0; i + 1 < members.size(); ++i) {
        if (members[i].get() == control) return members[i + 1].get();
      }
      return nullptr;
    }
    default:
      return nullptr;
  }
}

HostControl OrbFormCreate(const char* class_name, const char* name) noexcept {
  try {
    // A null string is treated as empty: an empty class means "Form", while an empty name is
    // refused. Exceptions are caught because one leaving a noexcept function would end the
    // program.
    return orbeline::host::NewForm(class_name == nullptr ? "" : class_name,
                                   name == nullptr ? "" : name, nullptr);
  } catch (...) {
    return nullptr;
  }
}

HostControl OrbControlCreate(HostControl container, const char* class_name, const char* name,
                             int16_t index) noexcept {
  try {
    return orbeline::host::NewControl(container, class_name == nullptr ? "" : class_name,
                                      name == nullptr ? "" : name, index, nullptr);
  } catch (...) {
    return nullptr;
  }
}

void OrbFormDestroy(HostControl control) noexcept {
  orbeline::host::DestroyForm(control);
}

int32_t OrbFormCount(void) noexcept {
  std::shared_lock lock(g_lock);
  return static_cast<int32_t>(g_forms.size());
}

// Starts from any control of the form. An index of -1 asks for the form itself or a control
// outside an array; an element is found only by its own index.
HostControl OrbFormControl(HostControl control, const char* name, int16_t index) noexcept {
  if (name == nullptr) return nullptr;
  std::shared_lock lock(g_lock);
  if (!Live(control)) return nullptr;
  OrbHostControl* form = control->form;
  if (index == -1 && Same(form->name, name)) return form;
  for (const auto& m : form->members) {
    if (m->index == index && Same(m->name, name)) return m.get();
  }
  return nullptr;
}

int16_t OrbControlPropertyIndex(HostControl control, const char* property) noexcept {
  if (property == nullptr) return -1;
  std::shared_lock lock(g_lock);
  if (!Live(control)) return -1;
  return static_cast<int16_t>(FindByName(*control, property));
}

int16_t OrbControlPropertyInfo(HostControl control, int16_t index, char* name,
                               int32_t size) noexcept {
  std::shared_lock lock(g_lock);
  if (!Live(control) || index < 0 ||
      static_cast<std::size_t>(index) >= control->properties.size()) {
    return -1;
  }
  const Property& p = control->properties[static_cast<std::size_t>(index)];
  const char* text = p.id > 0 ? p.name.c_str() : orbeline::host::StandardProperty(p.id)->name;
  if (name != nullptr && size > 0) {
    // Leaves room for the closing zero: with a size of 4, "Caption" is cut to "Cap". The kind is
    // returned even when no name is asked for.
    const std::size_t n = std::min(std::strlen(text), static_cast<std::size_t>(size - 1));
    std::memcpy(name, text, n);
    name[n] = 0;
  }
  switch (p.kind) {
    case PropertyKind::kText:
      return HOST_KIND_TEXT;
    case PropertyKind::kNumber:
      return HOST_KIND_NUMBER;
    case PropertyKind::kBoolean:
      return HOST_KIND_BOOLEAN;
    case PropertyKind::kSingle:
      return HOST_KIND_SINGLE;
  }
  return -1;
}

int16_t OrbControlSetText(HostControl control, const char* property, const char* text) noexcept {
  HostPropertyValue v{};
  v.text = text;
  return SetByName(control, property, true, v);
}

// The number is stored as it is, so a property of kind single needs the bits of a float here:
// passing 8 does not set 8.0.
int16_t OrbControlSetNumber(HostControl control, const char* property, int32_t value) noexcept {
  HostPropertyValue v{};
  v.number = value;
  return SetByName(control, property, false, v);
}

int32_t OrbControlGetText(HostControl control, const char* property, char* out,
                          int32_t size) noexcept {
  try {
    if (property == nullptr) return -1;
    std::shared_lock lock(g_lock);
    if (!Live(control)) return -1;
    const int at = FindByName(*control, property);
    if (at < 0) return -1;
    const Property& p = control->properties[static_cast<std::size_t>(at)];
    if (p.kind != PropertyKind::kText) return -1;
    std::int32_t number = 0;
    std::string text;
    ReadProperty(*control, p, number, text);
    if (out != nullptr && size > 0) {
      const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
      std::memcpy(out, text.data(), n);
      out[n] = 0;
    }
    // Returns the full length even if the copy was cut, so the caller can tell: "Hello" with a
    // size of 3 writes "He" and returns 5. A null out simply asks for the length.
    return static_cast<int32_t>(text.size());
  } catch (...) {
    return -1;
  }
}

int16_t OrbControlGetNumber(HostControl control, const char* property, int32_t* value) noexcept {
  try {
    if (property == nullptr || value == nullptr) return HOST_ERROR_BAD_VALUE;
    std::shared_lock lock(g_lock);
    if (!Live(control)) return HOST_ERROR_NO_CONTROL;
    const int at = FindByName(*control, property);
    if (at < 0) return HOST_ERROR_NO_PROPERTY;
    const Property& p = control->properties[static_cast<std::size_t>(at)];
    if (p.kind == PropertyKind::kText) return HOST_ERROR_BAD_VALUE;
    std::string text;
    return ReadProperty(*control, p, *value, text);
  } catch (...) {
    return HOST_ERROR_NO_MEMORY;
  }
}

}  // extern "C"
