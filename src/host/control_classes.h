// The standard properties and the classes of the host's toolbox, each with the property list its
// class has (a label has a caption and no text, a text box a text and no caption, a timer
// neither).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "host/controls.h"

namespace orbeline::host {

struct PropertyInfo {
  std::int16_t id;
  const char* name;
  PropertyKind kind;
  bool read_only;
};

// The standard property with this identifier, or with this name (without regard to case); null
// when there is none.
const PropertyInfo* StandardProperty(std::int16_t id) noexcept;
const PropertyInfo* StandardProperty(std::string_view name) noexcept;

struct ClassInfo {
  const char* name;
  std::span<const std::int16_t> properties;  // in list order, without the terminating 0
  std::int16_t window_text;  // the property shown as the window's text (caption or text), or 0
  bool container;            // may hold other controls
};

// The class of that name (without regard to case), or null.
const ClassInfo* FindClass(std::string_view name) noexcept;
// The properties every control of a class the host does not know starts with.
std::span<const std::int16_t> GenericProperties(bool top_level) noexcept;

}  // namespace orbeline::host
