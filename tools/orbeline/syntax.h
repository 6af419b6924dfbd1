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
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "value.h"

namespace orbeline::cli {

struct Expr;
struct Routine;
using ExprPtr = std::unique_ptr<Expr>;

// A control or form as a program names it: Form1, Form1!Command1, Form1!List1(2), with an
// optional property after a dot (Form1!Command1.hWnd, Form1!List1.List(0)).
struct ControlRef {
  std::string form, form_spelling;          // the form's name in upper case, and as written
  std::string control, control_spelling;    // "" for the form itself
  ExprPtr index;                            // the element of a control array, or null
  std::string property, property_spelling;  // "" when no property is read
  ExprPtr property_index;                   // List(i), or null
  int property_column = 0;

  // "Form1!List1(2)" with the index as written when it is a literal, else "(...)".
  std::string Shown() const;
};

struct Expr {
  enum class Form { Literal, Name, Apply, Paren, Unary, Binary, Control };
  Form form = Form::Literal;
  int column = 0;
  Value literal;                   // Literal
  std::string name;                // Name, Apply: the name in upper case, without a type suffix
  std::string spelling;            // Name, Apply: as written
  char suffix = 0;                 // Name, Apply: %, &, !, #, @, $ or 0
  std::vector<ExprPtr> arguments;  // Apply; Binary: the operands, left to right
  std::string_view op;             // Unary: "-", "+" or "NOT" (static text)
  ExprPtr left;                    // Unary, Paren: the operand
  // Binary: a chain of operators of one precedence, applied from the left; operator k joins
  // arguments[k] (the result so far) and arguments[k + 1]. Kept flat so that a chain of any
  // length is built, checked, evaluated and freed without recursion.
  struct Operator {
    std::string_view op;  // "+", "MOD", "<=", "^", ... (static text)
    int column = 0;
  };
  std::vector<Operator> ops;
  // Name, Apply: the routine the name was found to be when the line was checked (a routine's
  // name is never a variable's), so that running does not look it up again.
  mutable const Routine* routine = nullptr;
  std::unique_ptr<ControlRef> control;  // Control

  // The name as messages show it: as written, with its suffix ("a$", "Date$").
  std::string Shown() const { return suffix ? spelling + suffix : spelling; }
};

struct DimBound {
  ExprPtr lower;  // null: from 0
  ExprPtr upper;
};

struct DimDecl {
  std::string name, spelling;
  char suffix = 0;
  int column = 0;
  bool is_array = false;
  std::vector<DimBound> bounds;
  std::string type_name;  // upper case, "" when no "As"
  int type_column = 0;

  std::string Shown() const { return suffix ? spelling + suffix : spelling; }
};

struct PrintItem {
  ExprPtr value;
  char separator = 0;  // ';', ',' or 0 after the item
};

struct Stmt;
using StmtPtr = std::unique_ptr<Stmt>;

struct Stmt {
  enum class Form { Print, Assign, Dim, Call, If, End, Error };
  Form form = Form::Print;
  int column = 0;
  // The statement as written: where it lies in its line (no copy of it is kept).
  std::size_t text_begin = 0, text_length = 0;
  std::string_view Text(std::string_view line) const {
    return line.substr(std::min(text_begin, line.size()), text_length);
  }
  std::vector<PrintItem> items;  // Print
  bool print_separator_first = false;
  ExprPtr target,
      value;  // Assign (target is a Name, an Apply or a Control's property); Error: the message
  std::vector<DimDecl> decls;  // Dim
  ExprPtr call;                // Call: an Apply (arguments as given)
  ExprPtr condition;           // If
  std::vector<StmtPtr> then_branch, else_branch;
};

// How deeply parentheses, unary operators and If statements may nest in one line.
inline constexpr int kMaxNesting = 200;

// Parses one line of statements; throws LanguageError (with the column) on a syntax error.
std::vector<StmtPtr> ParseLine(const std::string& line);

}  // namespace orbeline::cli
