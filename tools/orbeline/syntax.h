// The statement language of the immediate window: tokens, the syntax tree and the parser.
//
// One line holds statements separated by ":"; a statement is "? expr" / "Print ...", an
// assignment, "Dim", "Call R(args)" or "R args", "If cond Then ... Else ...", "End" (or "Exit",
// "Quit"), "Error text" (stops a script with that message), the form statements (Load, Unload,
// DoEvents, Forms: calls of names no routine has), or a
// comment ("'" or "Rem"). The parser only builds the tree; names are resolved when a statement
// is checked before it runs.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "value.h"

namespace orbeline::cli {

struct Expr;
struct Routine;
struct Variable;
using ExprPtr = Expr*;  // a node of an Arena

// Memory for syntax trees: nodes are taken from large blocks one after another (a pointer is
// bumped) and are all freed together when the arena goes or is reset. The interpreter makes a
// line's trees in one arena and resets it for the next line, so that they lie in a few warm
// kilobytes, in the order they are checked and run.
class Arena {
 public:
  Arena() = default;
  ~Arena();
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;

  void* Allocate(std::size_t size, std::size_t alignment) {
    auto at = reinterpret_cast<std::uintptr_t>(next_);
    std::uintptr_t aligned = (at + alignment - 1) & ~(std::uintptr_t{alignment} - 1);
    if (next_ && aligned + size <= reinterpret_cast<std::uintptr_t>(end_)) {
      next_ = reinterpret_cast<char*>(aligned + size);
      return reinterpret_cast<void*>(aligned);
    }
    return Grow(size, alignment);
  }
  // A T made in the arena; one with a destructor is destroyed with the arena.
  template <class T, class... A>
  T* New(A&&... arguments) {
    T* object = new (Allocate(sizeof(T), alignof(T))) T(std::forward<A>(arguments)...);
    if constexpr (!std::is_trivially_destructible_v<T>) {
      auto* c = new (Allocate(sizeof(Cleanup), alignof(Cleanup)))
          Cleanup{[](void* p) { static_cast<T*>(p)->~T(); }, object, cleanups_};
      cleanups_ = c;
    }
    return object;
  }
  // A copy of the bytes, held by the arena.
  std::string_view Copy(std::string_view bytes);
  // Frees every node; the first block is kept for the next line.
  void Reset();

 private:
  struct Block {
    Block* next;
    std::size_t size;
  };
  struct Cleanup {
    void (*destroy)(void*);
    void* object;
    Cleanup* next;
  };
  void* Grow(std::size_t size, std::size_t alignment);  // a new block, then the request
  void RunCleanups();
  Block* blocks_ = nullptr;
  char* next_ = nullptr;
  char* end_ = nullptr;
  Cleanup* cleanups_ = nullptr;
};

// A list of nodes or items held in an arena: read like a vector, made once, never grown.
template <class T>
class List {
  static_assert(std::is_trivially_destructible_v<T>);

 public:
  // Trivial, so that a list may share a node's room with other fields; a list member is written
  // with {} where it is declared, so that it starts empty.
  List() = default;
  List(Arena& arena, std::span<const T> items) : data_(nullptr), size_(0) {
    if (items.empty()) return;
    auto* p = static_cast<T*>(arena.Allocate(items.size() * sizeof(T), alignof(T)));
    std::uninitialized_copy(items.begin(), items.end(), p);
    data_ = p;
    size_ = static_cast<std::uint32_t>(items.size());
  }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  const T& front() const { return data_[0]; }
  const T& back() const { return data_[size_ - 1]; }

 private:
  T* data_;
  std::uint32_t size_;
};

// The value of a literal as the tree holds it (a String's bytes in the arena). A plain record,
// so that nodes holding one are made with a few stores.
struct Literal {
  Type type;
  std::uint32_t length;  // String
  union {
    std::int16_t integer;
    std::int32_t long_;
    float single;
    double double_;
    std::int64_t currency;
    const char* bytes;  // String
  };

  static Literal Of(const Value& v);  // a number
  static Literal OfText(std::string_view text);
  std::string_view Text() const { return {bytes, length}; }
  Value ToValue() const;
  bool IsNumber() const { return type != Type::String; }
};

// A control or form as a program names it: Form1, Form1!Command1, Form1!List1(2), with an
// optional property after a dot (Form1!Command1.hWnd, Form1!List1.List(0)).
struct ControlRef {
  std::string form, form_spelling;          // the form's name in upper case, and as written
  std::string control, control_spelling;    // "" for the form itself
  ExprPtr index = nullptr;                  // the element of a control array, or null
  std::string property, property_spelling;  // "" when no property is read
  ExprPtr property_index = nullptr;         // List(i), or null
  int property_column = 0;

  // "Form1!List1(2)" with the index as written when it is a literal, else "(...)".
  std::string Shown() const;
};

// The operators, as codes; OperatorText gives each one's spelling.
enum class Op : std::uint8_t {
  None,
  Negate,  // unary -
  Plus,    // unary +
  Not,
  Imp,
  Eqv,
  Xor,
  Or,
  And,
  Equal,
  NotEqual,
  Less,
  Greater,
  LessEqual,
  GreaterEqual,
  Concat,
  Add,
  Subtract,
  Mod,
  IntDivide,
  Multiply,
  Divide,
  Power,
};
// "-", "+", "NOT", "IMP", ..., "=", "<>", "&", "MOD", "\\", "^".
std::string_view OperatorText(Op op) noexcept;

// A node of an expression. Fields that no form uses together share their room, so that a node
// takes 96 bytes.
struct Expr {
  enum class Form : std::uint8_t { Literal, Name, Apply, Paren, Unary, Binary, Control };
  // Binary: a chain of operators of one precedence, applied from the left; operator k joins
  // arguments[k] (the result so far) and arguments[k + 1]. Kept flat so that a chain of any
  // length is built, checked, evaluated and freed without recursion.
  struct Operator {
    Op op = Op::None;
    int column = 0;
  };

  Form form = Form::Literal;
  char suffix = 0;   // Name, Apply: %, &, !, #, @, $ or 0
  Op op = Op::None;  // Unary
  int column = 0;
  std::string_view name;          // Name, Apply, Control: in upper case, without a suffix
  const char* spelled = nullptr;  // the same name as written (of the same length)
  List<ExprPtr> arguments{};      // Apply; Binary: the operands, left to right
  union {
    ExprPtr left = nullptr;  // Unary, Paren: the operand
    ControlRef* control;     // Control
  };
  // Name, Apply: the routine the name was found to be when the line was checked (a routine's
  // name is never a variable's), so that running does not look it up again; and the variable
  // it was found to be (variables live as long as the session, so once found it stays found).
  mutable const Routine* routine = nullptr;
  mutable Variable* variable = nullptr;
  union {
    Literal literal = {};  // Literal
    List<Operator> ops;    // Binary
  };

  std::string_view Spelling() const { return {spelled, name.size()}; }
  // The name as messages show it: as written, with its suffix ("a$", "Date$").
  std::string Shown() const {
    std::string s(Spelling());
    if (suffix) s += suffix;
    return s;
  }
};

struct DimBound {
  ExprPtr lower = nullptr;  // null: from 0
  ExprPtr upper = nullptr;
};

struct DimDecl {
  std::string_view name, spelling;
  char suffix = 0;
  int column = 0;
  bool is_array = false;
  List<DimBound> bounds{};
  std::string_view type_name;  // upper case, "" when no "As"
  int type_column = 0;

  std::string Shown() const {
    std::string s(spelling);
    if (suffix) s += suffix;
    return s;
  }
};

struct PrintItem {
  ExprPtr value = nullptr;
  char separator = 0;  // ';', ',' or 0 after the item
};

struct Stmt;
using StmtPtr = Stmt*;  // a node of an Arena

struct Stmt {
  enum class Form : std::uint8_t { Print, Assign, Dim, Call, If, End, Error };
  Form form = Form::Print;
  bool print_separator_first = false;
  int column = 0;
  // The statement as written: where it lies in its line (no copy of it is kept).
  std::uint32_t text_begin = 0, text_length = 0;
  std::string_view Text(std::string_view line) const {
    return line.substr(std::min<std::size_t>(text_begin, line.size()), text_length);
  }
  List<PrintItem> items{};  // Print
  ExprPtr target = nullptr,
          value = nullptr;  // Assign (target is a Name, an Apply or a Control's property); Error
  List<DimDecl> decls{};    // Dim
  ExprPtr call = nullptr;   // Call: an Apply (arguments as given)
  ExprPtr condition = nullptr;  // If
  List<StmtPtr> then_branch{}, else_branch{};
};

// How deeply parentheses, unary operators and If statements may nest in one line.
inline constexpr int kMaxNesting = 200;

// Parses lines one after another into an arena, keeping its working memory from one line to
// the next. Names and texts of the trees are held by the arena (the line need not outlive it).
class LineParser {
 public:
  LineParser();
  ~LineParser();
  LineParser(const LineParser&) = delete;
  LineParser& operator=(const LineParser&) = delete;

  // The statements of one line; throws LanguageError (with the column) on a syntax error.
  List<StmtPtr> Parse(std::string_view line, Arena& arena);

  struct Scratch;

 private:
  std::unique_ptr<Scratch> scratch_;
};

// One line parsed on its own.
List<StmtPtr> ParseLine(std::string_view line, Arena& arena);

}  // namespace orbeline::cli
