/*
 * Carries out one call of a library routine in three stages: fill a slot for each argument,
 * measure the records, then invoke and bring the results back. CallRoutine points a by-reference
 * slot at the variable's own storage where the types agree, and at a temporary in the CallFrame
 * where they do not. Records are measured once the slots are filled, because the measuring reads
 * the slots. After the call the result is converted first, then temporaries are written back to
 * their variables, then the JSON reports are made. The CallFrame owns the temporaries until
 * CallRoutine is left.
 */
#include "calls.h"

#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "checker.h"
#include "json.h"
#include "orbeline/host.h"
#include "rules.h"

namespace orbeline::cli {
namespace {

// Room for up to one item per argument, taken before the first is made so that the addresses
// handed to the routine stay where they are. Routines take a few arguments: the room lies in
// the frame unless there are many.
template <class T>
class Room {
  // No destructor is run on the inline items, so what an item refers to must be released by the
  // owner of the Room, as CallFrame does for its strings and Variants.
  static_assert(std::is_trivially_destructible_v<T>);
  static constexpr std::size_t kInline = 8;

 public:
  explicit Room(std::size_t capacity) {
    // Eight items still fit in the frame; a capacity of nine moves the room to the heap. Member
    // initializers run before this body, so data_ already points at inline_ and is replaced here.
    if (capacity > kInline) {
      heap_ = std::make_unique<T[]>(capacity);
      data_ = heap_.get();
    }
  }
  // data_ may point into the object itself, so a copied Room would go on referring to the items of
  // the old one.
  Room(const Room&) = delete;
  Room& operator=(const Room&) = delete;
  // The capacity is not checked here: the caller must add no more items than it asked for.
  // CallRoutine keeps to this because one argument adds at most one item to each Room.
  T& Add(const T& value) { return *new (data_ + size_++) T(value); }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }

 private:
  union {
    T inline_[kInline];  // left unmade until Add
  };
  std::unique_ptr<T[]> heap_;
  T* data_ = inline_;
  std::size_t size_ = 0;
};

// Everything one call needs beside its slots: temporaries, and what to copy back afterwards.
struct CallFrame {
  // Either variable or element is set and the other is null. kind decides how the temporary is
  // read back; element_type gives the type of a numeric temporary, and the type under which an
  // element is stored.
  struct WriteBack {
    Variable* variable;  // a Variant or typed variable passed through a temporary
    void* element;       // or an array element of element_type
    VarType element_type;
    Kind kind;
    void* temporary;
    int column;
  };

  std::vector<std::string> texts;  // Strings by value (rare): reserved on first use
  Room<Slot> cells;
  Room<HostString> strings;
  Room<HostVariant> variants;
  Room<WriteBack> write_backs;
  std::vector<ByRefArgument> by_ref;  // only when the call is reported as JSON

  explicit CallFrame(std::size_t arguments)
      : cells(arguments),
        strings(arguments),
        variants(arguments),
        write_backs(arguments),
        capacity(arguments) {}
  std::size_t capacity;
  CallFrame(const CallFrame&) = delete;
  CallFrame& operator=(const CallFrame&) = delete;
  // Runs also when a later argument fails halfway through the conversion, and then releases just
  // the temporaries made so far. Cells and write-backs own nothing and need no release.
  ~CallFrame() {
    for (HostString s : strings) HostStringDestroy(s);
    for (const HostVariant& v : variants) HostVariantClear(const_cast<HostVariant*>(&v));
  }
};

}  // namespace

Value CallRoutine(const Routine& routine, const Expr& call, Evaluator& ev,
                  std::vector<std::string>* json_byref) {
  // The routine's name as messages and reports show it (made only when one is).
  auto rname = [&] { return std::string(routine.name); };
  // This refusal and the next come before an argument is evaluated, so a call that cannot be made
  // leaves no side effects of its arguments behind.
  if (call.arguments.size() != routine.arguments.size()) {
    Fail("wrong number of arguments: " + rname() + " takes " +
             std::to_string(routine.arguments.size()) + ", given " +
             std::to_string(call.arguments.size()),
         call.column);
  }
  if (routine.result == Kind::Unsupported)
    Fail(rname() + " gives a result of a kind orbeline cannot show", call.column);

  CallFrame frame(routine.arguments.size());
  struct RecordArg {
    void* address = nullptr;
    std::size_t size = 0;
    bool string_array = false;
  };
  // Routines take a few arguments: their slots live here unless there are many.
  constexpr std::size_t kInline = 8;
  Slot inline_slots[kInline] = {};
  RecordArg inline_records[kInline];
  std::vector<Slot> more_slots;
  std::vector<RecordArg> more_records;
  Slot* slots = inline_slots;
  RecordArg* records = inline_records;
  // Seven arguments give 7 + 1 = 8 slots and stay in the frame; eight give 9 and go to the
  // vectors. The Rooms of the CallFrame change over later, at nine arguments. From here on the
  // code goes through slots and records and need not know which storage is in use.
  if (routine.arguments.size() + 1 > kInline) {
    more_slots.resize(routine.arguments.size() + 1);
    more_records.resize(routine.arguments.size());
    slots = more_slots.data();
    records = more_records.data();
  }

  for (std::size_t i = 0; i < routine.arguments.size(); ++i) {
    const Expr& a = *call.arguments[i];
    Kind kind = routine.arguments[i];
    Slot& slot = slots[i];
    auto where = [&] { return "argument " + std::to_string(i + 1) + " of " + rname(); };
    // An argument written as a bare variable (or an array element) passes that variable.
    Variable* var =
        (a.form == Expr::Form::Name || a.form == Expr::Form::Apply) ? ev.FindVariable(a) : nullptr;
    // For an array variable v, v(2) is an element and a bare v is the whole array. The cases below
    // tell the two apart by this flag together with a.form.
    bool element = var && var->is_array && a.form == Expr::Form::Apply;
    if (var && !element && a.form == Expr::Form::Apply)
      var = nullptr;  // evaluated normally (and fails)
    ByRefArgument report;
    report.argument = i + 1;
    report.kind = kind;
    if (var && json_byref) report.name = a.Spelling();
    // A bare array name is stopped here when the routine wants one value in this place; an empty
    // problem lets it go on to the switch. Coming first, this check spares the scalar cases below
    // from meeting a whole array unprepared.
    if (var && var->is_array && a.form == Expr::Form::Name) {
      std::string problem = ArrayWhereOneValue(routine, i, a.Shown());
      if (!problem.empty()) Fail(problem, a.column);
    }

    switch (kind) {
      case Kind::Integer:
        // An Integer literal is the slot's value as it stands, without a Value between.
        slot.integer = a.form == Expr::Form::Literal && a.literal.type == Type::Integer
                           ? a.literal.integer
                           : ToInteger(ev.Evaluate(a), a.column);
        break;
      case Kind::Long:
        slot.long_ = a.form == Expr::Form::Literal && a.literal.type == Type::Integer
                         ? a.literal.integer
                         : ToLong(ev.Evaluate(a), a.column);
        break;
      case Kind::Single:
        slot.single = ToSingle(ev.Evaluate(a), a.column);
        break;
      case Kind::Double:
        slot.double_ = ToDouble(ev.Evaluate(a), a.column);
        break;
      case Kind::Currency:
        slot.currency = ToCurrency(ev.Evaluate(a), a.column);
        break;
      case Kind::StringVal: {
        Value v = ev.Evaluate(a);
        // The routine reads up to the first zero byte.
        if (frame.texts.capacity() == 0) frame.texts.reserve(frame.capacity);
        // With room reserved for one string per argument the vector does not reallocate, so the
        // c_str pointers in earlier slots stay good. If it did, a short text kept inside its
        // std::string object would move and leave its slot dangling.
        frame.texts.emplace_back(ToText(v, a.column));
        slot.string_val = frame.texts.back().c_str();
        break;
      }
      case Kind::StringRef: {
        // A String variable or an element of a String array is passed by its own address. What the
        // routine assigns lands there directly, so no write-back is recorded.
        if (var && element && var->type == VarType::String) {
          slot.string_ref = static_cast<HostString*>(ev.ElementAddress(*var, a));
        } else if (var && !element && var->type == VarType::String) {
          slot.string_ref = &var->string;
        } else if (var && var->type == VarType::Variant && !element &&
                   HostVariantType(&var->variant) == HOST_TYPE_STRING) {
          // A Variant holding a String passes the string it owns, as a String variable would.
          slot.string_ref = &var->variant.value.string;
        } else if (var && (var->type == VarType::Variant) && !element) {
          // A Variant holding something else, such as a number, has no string to lend. It is
          // converted to text in a temporary, and after the call the Variant receives whatever
          // string the routine left there, so it may come back as a String.
          Value v = Read(*var);
          slot.string_ref = &frame.strings.Add(NewHostString(ToText(v, a.column), a.column));
          frame.write_backs.Add(
              CallFrame::WriteBack{var, nullptr, VarType::String, kind, slot.string_ref, a.column});
        } else if (var) {
          Fail("type mismatch: " + where() + " is a String variable; " + a.Shown() + " is " +
                   std::string(element ? "an element of " : "") +
                   (VarTypeName(var->type).front() == 'I' ? "an " : "a ") +
                   std::string(VarTypeName(var->type)) + " (write (" + a.Shown() +
                   ") to pass a copy)",
               a.column);
        } else if (a.form == Expr::Form::Literal && a.literal.type == Type::String) {
          // A String literal goes to its temporary straight from the tree.
          slot.string_ref = &frame.strings.Add(NewHostString(a.literal.Text(), a.column));
        } else {
          // The value of an expression has no variable behind it, so the routine's change to this
          // temporary is dropped. This is also how (x) passes a copy, as the message above
          // advises.
          Value v = ev.Evaluate(a);
          slot.string_ref = &frame.strings.Add(NewHostString(ToText(v, a.column), a.column));
        }
        report.address = slot.string_ref;
        break;
      }
      case Kind::IntegerRef:
      case Kind::LongRef:
      case Kind::SingleRef:
      case Kind::DoubleRef: {
        VarType wanted = kind == Kind::IntegerRef  ? VarType::Integer
                         : kind == Kind::LongRef   ? VarType::Long
                         : kind == Kind::SingleRef ? VarType::Single
                                                   : VarType::Double;
        void* address = nullptr;
        // A variable of exactly the wanted type is passed in place. A Variant goes through a cell
        // of that type and is written back; a variable of another numeric type is refused rather
        // than converted, so an Integer variable does not fit a Long by reference.
        if (var && var->type == wanted) {
          address = element ? ev.ElementAddress(*var, a) : var->Address();
        } else if (var && var->type == VarType::Variant && !element) {
          address = &frame.cells.Add(Slot{});
          StoreAt(address, wanted, Read(*var), a.column);
          frame.write_backs.Add(
              CallFrame::WriteBack{var, nullptr, wanted, kind, address, a.column});
        } else if (var) {
          Fail("type mismatch: " + where() + " is " + std::string(KindName(kind)) + "; " +
                   a.Shown() + " is " + std::string(element ? "an element of a " : "a ") +
                   std::string(VarTypeName(var->type)) + " (write (" + a.Shown() +
                   ") to pass a copy)",
               a.column);
        } else {
          // The cell lives in the CallFrame, so its address holds until the call and the reports
          // are done. With no write-back, what the routine stores in it shows up in the JSON
          // report at most.
          address = &frame.cells.Add(Slot{});
          StoreAt(address, wanted, ev.Evaluate(a), a.column);
        }
        // The same address is given to each of the four pointer members, so the routine finds it
        // under whichever one its kind uses.
        slot.integer_ref = static_cast<std::int16_t*>(address);
        slot.long_ref = static_cast<std::int32_t*>(address);
        slot.single_ref = static_cast<float*>(address);
        slot.double_ref = static_cast<double*>(address);
        report.address = address;
        report.array_type = wanted;
        break;
      }
      case Kind::Variant: {
        if (var && !element && var->type == VarType::Variant) {
          slot.variant = &var->variant;
        } else {
          // A typed variable or element is copied into a temporary Variant. With an Integer
          // variable holding 7, the routine sees a Variant made from 7, and what it leaves there
          // is stored back under the variable's own type.
          void* element_address = element ? ev.ElementAddress(*var, a) : nullptr;
          Value initial = var ? (element ? LoadNumber(element_address, var->type) : Read(*var))
                              : ev.Evaluate(a);
          // The temporary joins the frame while still empty and is filled afterwards. If the
          // conversion fails, the destructor of the frame then clears a valid Variant.
          HostVariant* temp = &frame.variants.Add(HostVariant{});
          *temp = HostVariant{};
          ToVariant(temp, initial, a.column);
          slot.variant = temp;
          if (var) {
            // The element address is kept for the way back, so the index expression is not
            // evaluated a second time after the call.
            frame.write_backs.Add(CallFrame::WriteBack{element ? nullptr : var, element_address,
                                                       var->type, kind, temp, a.column});
          }
        }
        report.address = slot.variant;
        break;
      }
      case Kind::Array: {
        // This test must come before the next lines, which use var without checking it for null.
        if (!var || element || !var->is_array || a.form != Expr::Form::Name) {
          Fail(where() + " must be the name of an array variable", a.column);
        }
        const char* problem = ArrayProblem(routine.name, i, HostTypeOf(var->type));
        if (problem)
          Fail(where() + ": " + problem + "; " + a.Shown() + " is an array of " +
                   std::string(VarTypeName(var->type)),
               a.column);
        slot.array = var->array;
        report.array = var->array;
        report.array_type = var->type;
        break;
      }
      case Kind::Record: {
        // The record is the array's storage from its first element on, so its size is count times
        // element size: ten elements of 2 bytes make a record of 20 bytes.
        if (var && !element && var->is_array && a.form == Expr::Form::Name) {
          records[i].address = HostArrayFirstElement(var->array);
          records[i].size = var->ElementCount() * HostArrayElementSize(var->array);
          records[i].string_array = var->type == VarType::String;
        } else if (var && !element && !var->is_array && var->type == VarType::String) {
          // The bytes of the String variable itself are handed over, not a copy. The routine
          // therefore writes into the variable, and the string's present length is the size of the
          // record.
          std::uint16_t length = 0;
          records[i].address = HostStringDeref(var->string, &length);
          records[i].size = length;
        } else {
          Fail(where() +
                   " is a record: give a String variable (its bytes are the record) or an array "
                   "(its storage)",
               a.column);
        }
        slot.record = records[i].address;
        report.address = records[i].address;
        report.size = records[i].size;
        break;
      }
      case Kind::Control:
        slot.control = ev.ResolveControl(a, where());
        break;
      case Kind::Unsupported:
      case Kind::Void:
      case Kind::StringResult:
        Fail(where() + " is of a kind orbeline cannot make", a.column);
    }
    // The report holds addresses and not values, so that JsonByRef sees what the routine left
    // there. Arguments passed by value are not reported.
    if (json_byref && IsByReference(kind)) frame.by_ref.push_back(std::move(report));
  }

  // Records: the routine cannot know their size, so measure them against what it will touch.
  for (std::size_t i = 0; i < routine.arguments.size(); ++i) {
    if (routine.arguments[i] != Kind::Record) continue;
    // This needs a loop of its own: RecordRequirement is given the slots, and during the first
    // loop those of later arguments were still unset. It must also come before Invoke, since
    // afterwards the routine would already have touched the memory.
    RecordNeed need = RecordRequirement(routine, i, slots);
    auto where = [&] { return "argument " + std::to_string(i + 1) + " of " + rname(); };
    const Expr& a = *call.arguments[i];
    if (!need.known)
      Fail(rname() + " takes a record whose size orbeline does not know, so it refuses the call",
           a.column);
    // A record with string fields must be made of string handles, so a String array is required
    // and the need is told in elements. The other branch refuses such an array, because bytes
    // written over handles would destroy them.
    if (need.string_fields) {
      if (!records[i].string_array || records[i].size < need.bytes) {
        Fail(where() + " must be a String array of at least " +
                 std::to_string(need.bytes / sizeof(HostString)) + " elements",
             a.column);
      }
    } else {
      if (records[i].string_array)
        Fail(where() +
                 ": an array of Strings holds handles, not bytes; use a String variable or a "
                 "numeric array",
             a.column);
      // A need equal to the size passes: 20 bytes into a record of 20 is accepted, into one of 16
      // it is refused.
      if (need.bytes > records[i].size) {
        Fail(where() + ": the call reaches " + std::to_string(need.bytes) +
                 " bytes into a record of " + std::to_string(records[i].size) + " bytes",
             a.column);
      }
    }
  }

  Slot result{};
  routine.Invoke(slots, &result);

  Value value;
  switch (routine.result) {
    case Kind::Integer:
      value = Value::OfInteger(result.integer);
      break;
    case Kind::Long:
      value = Value::OfLong(result.long_);
      break;
    case Kind::Single:
      value = Value::OfSingle(result.single);
      break;
    case Kind::Double:
      value = Value::OfDouble(result.double_);
      break;
    case Kind::Currency:
      value = Value::OfCurrency(result.currency);
      break;
    case Kind::StringResult:
      value.type = Type::String;
      // The string returned belongs to the caller. Its bytes are taken before the handle is
      // destroyed, and both happen before the write-backs, so a write-back that fails does not
      // leak it.
      value.text = BytesOf(result.string);
      HostStringDestroy(result.string);
      break;
    default:
      break;
  }

  // Temporaries standing for Variants and typed variables go back to their variables.
  for (const CallFrame::WriteBack& w : frame.write_backs) {
    // Write-backs run in argument order. If one Variant was passed twice through temporaries, each
    // argument had its own, and the later one decides the final value.
    Value v;
    if (w.kind == Kind::Variant)
      v = FromVariant(static_cast<HostVariant*>(w.temporary));
    else if (w.kind == Kind::StringRef)
      v = LoadNumber(w.temporary, VarType::String);
    else
      v = LoadNumber(w.temporary, w.element_type);
    if (w.variable)
      Store(*w.variable, v, w.column);
    else if (w.element)
      StoreAt(w.element, w.element_type, v, w.column);
  }

  // The temporaries are still alive here, so the addresses in the reports can be read. Objects are
  // appended; what json_byref already held stays.
  if (json_byref) {
    for (const ByRefArgument& b : frame.by_ref) json_byref->push_back(JsonByRef(rname(), b));
  }
  return value;
}

}  // namespace orbeline::cli
