// A routine of the library as the immediate window sees it: its name, the kinds of its arguments
// and result (deduced from the C++ signature, so they cannot drift from the header) and a way to
// call it with arguments already converted to those kinds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "orbeline/host.h"

namespace orbeline::cli {

enum class Kind : std::uint8_t {
  Void,          // result of a procedure
  Integer,       // int16_t (also Boolean and window handles)
  Long,          // int32_t
  Single,        // float
  Double,        // double
  Currency,      // int64_t, amount x 10,000
  StringRef,     // HostString*: the caller's string variable
  StringVal,     // const char*: zero-terminated text
  StringResult,  // HostString: a new handle the caller releases
  IntegerRef,    // int16_t*
  LongRef,       // int32_t*
  SingleRef,     // float*
  DoubleRef,     // double*
  Variant,       // HostVariant*
  Array,         // HostArray
  Record,        // void*: the bytes of a record
  Control,       // HostControl: a control or form, named as Form1!Command1, Form1!List1(2) or Form1
  Unsupported,   // a kind the immediate window cannot make (it refuses such calls)
};

// "Integer", "String by reference", ... as help and errors show them.
std::string_view KindName(Kind kind) noexcept;
bool IsByReference(Kind kind) noexcept;

// One argument or result, in the C type of its kind.
union Slot {
  std::int16_t integer;
  std::int32_t long_;
  float single;
  double double_;
  std::int64_t currency;
  HostString* string_ref;
  const char* string_val;
  HostString string;
  std::int16_t* integer_ref;
  std::int32_t* long_ref;
  float* single_ref;
  double* double_ref;
  HostVariant* variant;
  HostArray array;
  void* record;
  HostControl control;
};

namespace detail {

template <class T>
constexpr Kind ArgumentKind() {
  if constexpr (std::is_same_v<T, std::int16_t>)
    return Kind::Integer;
  else if constexpr (std::is_same_v<T, std::int32_t>)
    return Kind::Long;
  else if constexpr (std::is_same_v<T, float>)
    return Kind::Single;
  else if constexpr (std::is_same_v<T, double>)
    return Kind::Double;
  else if constexpr (std::is_same_v<T, std::int64_t>)
    return Kind::Currency;
  else if constexpr (std::is_same_v<T, HostString*>)
    return Kind::StringRef;
  else if constexpr (std::is_same_v<T, const char*>)
    return Kind::StringVal;
  else if constexpr (std::is_same_v<T, std::int16_t*>)
    return Kind::IntegerRef;
  else if constexpr (std::is_same_v<T, std::int32_t*>)
    return Kind::LongRef;
  else if constexpr (std::is_same_v<T, float*>)
    return Kind::SingleRef;
  else if constexpr (std::is_same_v<T, double*>)
    return Kind::DoubleRef;
  else if constexpr (std::is_same_v<T, HostVariant*>)
    return Kind::Variant;
  else if constexpr (std::is_same_v<T, HostArray>)
    return Kind::Array;
  else if constexpr (std::is_same_v<T, void*>)
    return Kind::Record;
  else if constexpr (std::is_same_v<T, HostControl>)
    return Kind::Control;
  else
    return Kind::Unsupported;
}

template <class T>
constexpr Kind ResultKind() {
  if constexpr (std::is_void_v<T>)
    return Kind::Void;
  else if constexpr (std::is_same_v<T, HostString>)
    return Kind::StringResult;
  else if constexpr (std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::int32_t> ||
                     std::is_same_v<T, float> || std::is_same_v<T, double> ||
                     std::is_same_v<T, std::int64_t>)
    return ArgumentKind<T>();
  else
    return Kind::Unsupported;
}

template <class T>
T Read(const Slot& slot) {
  constexpr Kind kind = ArgumentKind<T>();
  if constexpr (kind == Kind::Integer)
    return slot.integer;
  else if constexpr (kind == Kind::Long)
    return slot.long_;
  else if constexpr (kind == Kind::Single)
    return slot.single;
  else if constexpr (kind == Kind::Double)
    return slot.double_;
  else if constexpr (kind == Kind::Currency)
    return slot.currency;
  else if constexpr (kind == Kind::StringRef)
    return slot.string_ref;
  else if constexpr (kind == Kind::StringVal)
    return slot.string_val;
  else if constexpr (kind == Kind::IntegerRef)
    return slot.integer_ref;
  else if constexpr (kind == Kind::LongRef)
    return slot.long_ref;
  else if constexpr (kind == Kind::SingleRef)
    return slot.single_ref;
  else if constexpr (kind == Kind::DoubleRef)
    return slot.double_ref;
  else if constexpr (kind == Kind::Variant)
    return slot.variant;
  else if constexpr (kind == Kind::Array)
    return slot.array;
  else if constexpr (kind == Kind::Record)
    return slot.record;
  else if constexpr (kind == Kind::Control)
    return slot.control;
  else
    return T{};  // never called: the interpreter refuses unsupported kinds
}

template <class T>
void Write(Slot& slot, T value) {
  constexpr Kind kind = ResultKind<T>();
  if constexpr (kind == Kind::Integer)
    slot.integer = value;
  else if constexpr (kind == Kind::Long)
    slot.long_ = value;
  else if constexpr (kind == Kind::Single)
    slot.single = value;
  else if constexpr (kind == Kind::Double)
    slot.double_ = value;
  else if constexpr (kind == Kind::Currency)
    slot.currency = value;
  else if constexpr (kind == Kind::StringResult)
    slot.string = value;
  else
    (void)value;
}

template <class R, class... A>
struct Signature {
  static constexpr Kind kArguments[sizeof...(A) + 1] = {ArgumentKind<A>()..., Kind::Void};

  static void Call(void (*erased)(), const Slot* arguments, Slot* result) {
    auto function = reinterpret_cast<R (*)(A...)>(erased);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      if constexpr (std::is_void_v<R>) {
        function(Read<A>(arguments[I])...);
      } else {
        Write<R>(*result, function(Read<A>(arguments[I])...));
      }
    }
    (std::index_sequence_for<A...>{});
  }
};

}  // namespace detail

struct Routine {
  std::string_view name;
  Kind result = Kind::Void;
  std::span<const Kind> arguments;
  void (*function)() = nullptr;
  void (*call)(void (*)(), const Slot*, Slot*) = nullptr;

  Routine() = default;
  template <class R, class... A>
  Routine(std::string_view routine_name, R (*f)(A...) noexcept)
      : name(routine_name),
        result(detail::ResultKind<R>()),
        arguments(detail::Signature<R, A...>::kArguments, sizeof...(A)),
        function(reinterpret_cast<void (*)()>(f)),
        call(&detail::Signature<R, A...>::Call) {}
  template <class R, class... A>
  Routine(std::string_view routine_name, R (*f)(A...))
      : name(routine_name),
        result(detail::ResultKind<R>()),
        arguments(detail::Signature<R, A...>::kArguments, sizeof...(A)),
        function(reinterpret_cast<void (*)()>(f)),
        call(&detail::Signature<R, A...>::Call) {}

  // Calls the routine; arguments holds one slot per argument, already of the right kinds.
  void Invoke(const Slot* argument_slots, Slot* result_slot) const {
    call(function, argument_slots, result_slot);
  }
};

// What the header says of a routine: its family, the names of its arguments (separated by
// commas) and its contract comment.
struct RoutineDoc {
  std::string_view name, family, arguments, contract;
};
// The notes that open a family in the header.
struct FamilyNote {
  std::string_view family, note;
};

// Every routine that orbeline.h declares, in its order, and what the header says of them
// (generated at build time).
std::span<const Routine> LibraryRoutines();
std::span<const RoutineDoc> LibraryDocs();
std::span<const FamilyNote> LibraryFamilyNotes();

}  // namespace orbeline::cli
