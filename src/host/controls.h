// The host's controls inside: classes and their property lists, and the building of forms that
// both the embedder API and the form file loader use.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orbeline/host.h"

namespace orbeline::host {

enum class PropertyKind : std::uint8_t { kText, kNumber, kBoolean, kSingle };

// A value as a form file or an embedder gives it, before it meets a property's kind.
struct GivenValue {
  enum class Form : std::uint8_t { kString, kNumber, kWord } form = Form::kString;
  std::string text;   // kString: the text; kWord: the value as written
  double number = 0;  // kNumber
  bool is_integer = true;
  std::int64_t integer = 0;
};

// The longest control name.
inline constexpr std::size_t kMaxNameLength = 40;
bool ValidName(std::string_view name) noexcept;

// The class a name stands for, as the host's toolbox knows it (a prefix before a dot is ignored:
// "Lib.Label" is a Label); empty when the host does not know it.
std::optional<std::string> KnownClass(std::string_view name);

// Builders; null with a reason in *why when a rule is broken (see OrbFormCreate and
// OrbControlCreate). A new form is hidden.
HostControl NewForm(std::string_view class_name, std::string_view name, std::string* why);
HostControl NewControl(HostControl container, std::string_view class_name, std::string_view name,
                       std::int16_t index, std::string* why);
// Sets a property by name from a given value; a name the control's class does not have is added
// as a property of its own when add_unknown is set. Answers a host status (0 is done).
std::int16_t SetGiven(HostControl control, std::string_view property, const GivenValue& value,
                      bool add_unknown, std::string* why);
void DestroyForm(HostControl control) noexcept;
// Shows a form as a start-up form is shown: visible and active.
void ShowForm(HostControl form) noexcept;

}  // namespace orbeline::host
