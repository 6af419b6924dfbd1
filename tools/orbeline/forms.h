// The forms a session has loaded (Load "file.frm", --form FILE), found by name for the
// controls a program names (Form1, Form1!Command1, Form1!List1(2)), and freed when the session
// ends or Unload names them.
#pragma once

#include <map>
#include <string>

#include "orbeline/host.h"
#include "syntax.h"

namespace orbeline::cli {

class Forms {
 public:
  Forms() = default;
  ~Forms();
  Forms(const Forms&) = delete;
  Forms& operator=(const Forms&) = delete;

  // Loads a form file (a host path when it starts with "/", else a DOS path) and answers the
  // form's name; throws LanguageError naming the file and the loader's message (with its line),
  // or when a form of that name is loaded already (the new one is freed).
  std::string Load(const std::string& path, int column);
  // Frees the form named upper_name; throws when none is loaded.
  void Unload(std::string_view upper_name, const std::string& shown, int column);
  // The form named upper_name, or null.
  HostControl Find(std::string_view upper_name) const;
  // The control ref names (index already evaluated: -1 for none); throws with a clear message
  // when its form is not loaded or it has no such control.
  HostControl Resolve(const ControlRef& ref, std::int16_t index, int column) const;
  // Every loaded form's tree (or the one named), one control a line, indented by container:
  // class, name (with its index), and caption or text in quotes.
  std::string Tree(std::string_view upper_name, const std::string& shown, int column) const;

 private:
  std::string TreeOf(HostControl form) const;
  std::map<std::string, HostControl, std::less<>> by_name_;  // upper-case names, in name order
};

// The name of a control with its index in a control array ("List1(2)", "Command1").
std::string ControlShown(HostControl control);
// The control's index in its control array, -1 outside one.
std::int16_t ControlIndex(HostControl control);

}  // namespace orbeline::cli
