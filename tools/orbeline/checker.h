// Checking a line before any of it runs: every name is a variable, a built-in or a routine,
// used as what it is, and every call has the routine's number of arguments.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "catalog.h"
#include "forms.h"
#include "syntax.h"
#include "variables.h"

namespace orbeline::cli {

class Checker {
 public:
  // forms (when given) are the loaded forms, so that a form's name used as a value is explained.
  Checker(const Catalog& catalog, const Variables& variables, const Forms* forms = nullptr)
      : catalog_(catalog), variables_(variables), forms_(forms) {}

  // Throws LanguageError at the first problem.
  void Check(List<StmtPtr> statements);

 private:
  void CheckStmt(const Stmt& s);
  void CheckExpr(const Expr& e) const;
  void CheckArguments(const Routine& r, const Expr& call) const;
  // The variable a name is, remembered in its node for running; null when none is yet.
  const Variable* Known(const Expr& e) const;
  bool IsScalar(std::string_view name) const;
  bool IsArray(std::string_view name) const;
  bool IsScalar(const Expr& e) const;
  bool IsArray(const Expr& e) const;

  const Catalog& catalog_;
  const Variables& variables_;
  const Forms* forms_;
  // Names that statements earlier on the same line will have made when a later one runs.
  std::set<std::string, std::less<>> scalars_, arrays_;
};

// The message for an array given by name where argument index of routine takes one value;
// "" when the argument's kind takes an array (arrays, and records, whose bytes may be an
// array's storage).
std::string ArrayWhereOneValue(const Routine& routine, std::size_t index, std::string_view shown);

// "Help NAME" and "Help" written as statements: help shown, not the built-in function called.
bool IsHelpStatement(const Stmt& s, const Catalog& catalog);

// Load "file.frm", Unload Form1, DoEvents and Forms [Form1], written as statements where no
// routine has their name.
bool IsFormStatement(const Stmt& s, const Catalog& catalog);

// A bare name given where a routine takes a control: a form's name, found when the call runs.
bool IsFormName(const Routine& r, std::size_t index, const Expr& a);

// "unknown name ..." with the nearest routines.
[[noreturn]] void UnknownName(const Expr& e, const Catalog& catalog);

}  // namespace orbeline::cli
