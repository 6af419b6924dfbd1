// The variables of the immediate window: what a declared or implicit variable holds (a number,
// a host string, a host variant or a host array made through the substitute host), and how
// values move between the language and the host's memory forms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "orbeline/host.h"
#include "value.h"

namespace orbeline::cli {

// The declared type of a variable or array; Variant holds any value.
enum class VarType { Integer, Long, Single, Double, Currency, String, Variant };

std::string_view VarTypeName(VarType t);
// "an Integer", "a Long", ...
std::string WithArticle(std::string_view type_name);
Type ValueTypeOf(VarType t);
std::int16_t HostTypeOf(VarType t);
// The type a name's suffix gives (% & ! # @ $); false for none.
bool SuffixType(char suffix, VarType& type);

struct Variable {
  std::string shown;  // as written, with its suffix ("a$"), for messages
  VarType type = VarType::Variant;
  bool is_array = false;
  std::int16_t integer = 0;
  std::int32_t long_ = 0;
  float single = 0;
  double double_ = 0;
  std::int64_t currency = 0;
  HostString string = nullptr;
  HostVariant variant{};
  HostArray array = nullptr;

  Variable() = default;
  Variable(const Variable&) = delete;
  Variable& operator=(const Variable&) = delete;
  ~Variable();

  // The address a routine is given for the scalar (never for an array).
  void* Address();
  std::size_t ElementCount() const;
};

// The variables of one session, by name in upper case without suffix.
class Variables {
 public:
  Variable* Find(std::string_view upper_name) const;
  Variable& Add(std::string_view upper_name, std::unique_ptr<Variable> v);
  // Every variable's name as first written (with its suffix), in name order.
  std::vector<std::string> Names() const;

 private:
  // Found by a view of the name, without making a string of it.
  std::unordered_map<std::string, std::unique_ptr<Variable>, NameHash, std::equal_to<>> by_name_;
};

// Host strings.
std::string BytesOf(HostString s);
HostString NewHostString(std::string_view bytes, int column);
void AssignHostString(HostString* variable, const std::string& bytes, int column);

// Variants.
Value FromVariant(const HostVariant* v);
void ToVariant(HostVariant* v, const Value& value, int column);

// A number (or a String handle) of a given type at an address the host gave.
Value LoadNumber(const void* address, VarType type);
void StoreAt(void* address, VarType type, const Value& value, int column);

// A variable's value, and a value stored into it (converted to its type).
Value Read(const Variable& v);
void Store(Variable& v, const Value& value, int column);

}  // namespace orbeline::cli
