/*
 * Keeps the loaded forms in by_name_ under upper-case names and turns the names a program writes
 * into host controls. Load adds a form, Find and Resolve look it up, and Unload and the destructor
 * free it, so the map owns the forms it holds and a control handed out must not be used once its
 * form is unloaded. Apart from Load, which makes its own key, the methods expect form names
 * already in upper case. TreeOf rebuilds the order and nesting of a form's controls from the
 * relations the host reports. Columns are passed along for error messages.
 */
#include "forms.h"

#include <cstdint>
#include <set>
#include <vector>

#include "orbeline/orbeline.h"
#include "value.h"

namespace orbeline::cli {
namespace {

// Changes the ASCII letters a to z and leaves other bytes as they are, whatever the locale.
std::string FormNameUpper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

std::string ControlNameOf(HostControl control) {
  // The name may lie in this local area, so it is copied into a string before returning; a null
  // name becomes "".
  char area[132] = {};
  const char* name = HostControlName(control, area);
  return name ? name : "";
}

// A text property, "" when the control has none; has is set when it does.
std::string ControlTextOf(HostControl control, const char* property, bool& has) {
  // Asks for the length first, with no buffer. A negative length means no such property, while 0
  // is a property that is present and empty, so has is true for it.
  std::int32_t length = OrbControlGetText(control, property, nullptr, 0);
  has = length >= 0;
  if (length <= 0) return "";
  // One byte more than the text, for the closing zero, which the resize drops again: a text of 5
  // is read into 6 bytes and cut back to 5.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  OrbControlGetText(control, property, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// Counts the containers above a control, so one with no container gives 0. The limit also ends a
// chain that never stops, with a depth of 65.
int NestingDepth(HostControl control) {
  int depth = 0;
  for (HostControl c = HostRelatedControl(control, HOST_RELATION_CONTAINER); c;
       c = HostRelatedControl(c, HOST_RELATION_CONTAINER)) {
    if (++depth > 64) break;  // forms nest no deeper
  }
  return depth;
}

}  // namespace

std::int16_t ControlIndex(HostControl control) {
  return CGETCTLINDEX(control);
}

std::string ControlShown(HostControl control) {
  std::string name = ControlNameOf(control);
  std::int16_t index = ControlIndex(control);
  // 0 is a real element, so List1(0) keeps its index and just a negative index is left out.
  return index >= 0 ? name + "(" + std::to_string(index) + ")" : name;
}

Forms::~Forms() {
  for (auto& [name, form] : by_name_) OrbFormDestroy(form);
}

std::string Forms::Load(const std::string& path, int column) {
  // The line is used here just for its sign, and just when the loader gives no message: negative
  // means the file could not be read.
  std::int32_t line = 0;
  HostControl form = OrbFormLoad(path.c_str(), &line);
  if (!form) {
    std::string why = OrbFormLoadError();
    if (why.empty()) why = line < 0 ? "it cannot be read" : "it is not a form file";
    Fail("cannot load the form file " + Quoted(path) + ": " + why, column);
  }
  std::string name = ControlNameOf(form);
  std::string upper = FormNameUpper(name);
  // The name is known once the form is loaded, so a duplicate is found after the fact. The new
  // form is in no map yet and must be destroyed before Fail throws, or nothing would free it.
  if (by_name_.count(upper)) {
    OrbFormDestroy(form);
    Fail("cannot load the form file " + Quoted(path) + ": a form named " + name +
             " is loaded already (Unload " + name + " first)",
         column);
  }
  by_name_[upper] = form;
  return name;
}

void Forms::Unload(std::string_view upper_name, const std::string& shown, int column) {
  auto found = by_name_.find(upper_name);
  if (found == by_name_.end()) Fail("no form named " + shown + " is loaded", column);
  // Destroyed before the erase, which makes found unusable.
  OrbFormDestroy(found->second);
  by_name_.erase(found);
}

HostControl Forms::Find(std::string_view upper_name) const {
  auto found = by_name_.find(upper_name);
  return found == by_name_.end() ? nullptr : found->second;
}

// Tries the name as written first and works out the reason for a failure afterwards. An index of
// -1 means that none was given.
HostControl Forms::Resolve(const ControlRef& ref, std::int16_t index, int column) const {
  HostControl form = Find(ref.form);
  if (!form) {
    Fail("no form named " + ref.form_spelling + " is loaded" +
             (by_name_.empty() ? std::string(" (load one with Load \"file.frm\" or --form FILE)")
                               : ""),
         column);
  }
  // A reference with no control part means the form itself.
  if (ref.control.empty()) return form;
  HostControl control = OrbFormControl(form, ref.control_spelling.c_str(), index);
  // The form itself is not accepted as an answer for one of its controls.
  if (control && control != form) return control;
  const std::string whole = ref.form_spelling + "!" + ref.control_spelling;
  // Say whether the name is there at all, in an array, or outside one.
  HostControl alone = OrbFormControl(form, ref.control_spelling.c_str(), -1);
  if (index >= 0 && alone && alone != form) {
    Fail(whole + " is not a control array: name it without an index", column);
  }
  if (index < 0) {
    // Without an index, an element found under the name shows that it is a control array. The
    // first one found serves as the example, so an array that starts at 3 is suggested with (3).
    for (std::int16_t i = 0; i < 1000; ++i) {
      if (OrbFormControl(form, ref.control_spelling.c_str(), i)) {
        Fail(whole + " is a control array: give the index of an element, as in " + whole + "(" +
                 std::to_string(i) + ")",
             column);
      }
    }
    Fail("form " + ref.form_spelling + " has no control named " + ref.control_spelling, column);
  }
  // With an index, finding another element tells a missing element from a name the form does not
  // have.
  for (std::int16_t i = 0; i < 1000; ++i) {
    if (OrbFormControl(form, ref.control_spelling.c_str(), i)) {
      Fail("control array " + whole + " has no element " + std::to_string(index), column);
    }
  }
  Fail("form " + ref.form_spelling + " has no control named " + ref.control_spelling, column);
}

std::string Forms::TreeOf(HostControl form) const {
  // The form knows its controls in the order made (each one's "next"); the first is the one
  // that follows no other. Every control has a window, so the windows find them all.
  std::vector<HostControl> members;
  // The counter is wider than a window handle on purpose: a 16-bit one would wrap from 0xFFFF to 0
  // and the loop would not end.
  for (std::uint32_t w = 1; w <= 0xFFFF; ++w) {
    HostControl c = HostWindowControl(static_cast<std::uint16_t>(w));
    if (c && c != form && HostRelatedControl(c, HOST_RELATION_FORM) == form) members.push_back(c);
  }
  std::set<HostControl> followers;
  for (HostControl c : members) {
    if (HostControl next = HostRelatedControl(c, HOST_RELATION_NEXT)) followers.insert(next);
  }
  std::vector<HostControl> ordered{form};
  for (HostControl c : members) {
    if (!followers.count(c)) {
      // The size limit stops a chain that loops back. With three members, ordered grows from the
      // form alone to four entries and no further.
      for (HostControl n = c; n && ordered.size() <= members.size();
           n = HostRelatedControl(n, HOST_RELATION_NEXT)) {
        ordered.push_back(n);
      }
      break;
    }
  }
  std::string out;
  for (HostControl c : ordered) {
    const HostModel* model = HostControlModel(c);
    out += std::string(static_cast<std::size_t>(NestingDepth(c)) * 2, ' ');
    out += model && model->class_name ? model->class_name : "?";
    out += " " + ControlShown(c);
    bool has = false;
    std::string text = ControlTextOf(c, "Caption", has);
    // Text is tried when there is no Caption. A property that is present but empty still prints as
    // a pair of quotes.
    if (!has) text = ControlTextOf(c, "Text", has);
    if (has) out += " \"" + EscapeBytes(text) + "\"";
    out += "\n";
  }
  return out;
}

std::string Forms::Tree(std::string_view upper_name, const std::string& shown, int column) const {
  // An empty name asks for all the loaded forms, in the map's name order; with none loaded the
  // answer is "".
  if (!upper_name.empty()) {
    HostControl form = Find(upper_name);
    if (!form) Fail("no form named " + shown + " is loaded", column);
    return TreeOf(form);
  }
  std::string out;
  for (const auto& [name, form] : by_name_) out += TreeOf(form);
  return out;
}

}  // namespace orbeline::cli
