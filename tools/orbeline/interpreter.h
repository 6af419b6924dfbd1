// The immediate window: runs statements of the language over the library's routines.
//
// The interpreter owns its variables (host strings, variants and arrays made through the
// substitute host) and releases them when it ends. Nothing the user writes reaches a routine
// unchecked: every statement is parsed and its names and argument counts checked before it runs,
// every argument is converted to the kind the routine declares, and records and arrays are
// measured against what the routine will touch.
#pragma once

#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "routine.h"
#include "syntax.h"

namespace orbeline::cli {

struct Options {
  bool json = false;  // one JSON object per statement instead of printed text
  bool raw = false;   // strings printed as their bytes, without escapes
};

class Interpreter {
 public:
  enum class Outcome { Ok, Error, Ended };

  Interpreter(std::span<const Routine> routines, std::ostream& out, Options options);
  ~Interpreter();
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  // Parses, checks and runs one line (line_number is used in messages). On Error the message
  // (with line and column) is in LastError(), and the statements after the failing one did not run.
  Outcome RunLine(const std::string& line, int line_number);

  // Runs a whole script: every line is parsed first (a syntax error anywhere runs nothing), then
  // the lines run in order until the first error or End.
  Outcome RunScript(const std::vector<std::string>& lines);

  const std::string& LastError() const { return last_error_; }

  // "CGETINI(String by value, ...) As String"
  static std::string Describe(const Routine& routine);
  // Help on a name or the start of names, as the built-in Help gives it.
  std::string Help(const std::string& name) const;
  const Routine* FindRoutine(const std::string& upper_name) const;

 private:
  struct Variable;
  struct CallFrame;
  struct Pending;

  void Check(const std::vector<StmtPtr>& statements, Pending& pending) const;
  void CheckStmt(const Stmt& s, Pending& pending) const;
  void CheckExpr(const Expr& e, const Pending& pending) const;
  [[noreturn]] void UnknownName(const Expr& e) const;

  bool Execute(const std::vector<StmtPtr>& statements, int line_number);  // false: End
  bool ExecuteStmt(const Stmt& s);
  void ExecutePrint(const Stmt& s);
  void ExecuteAssign(const Stmt& s);
  void ExecuteDim(const Stmt& s);

  Value Evaluate(const Expr& e);
  Value EvaluateName(const Expr& e);
  Value EvaluateApply(const Expr& e);
  Value Binary(const Expr& e);
  Value Unary(const Expr& e);
  Value CallBuiltin(const Expr& e);
  Value CallRoutine(const Routine& routine, const Expr& call);

  Variable* FindVariable(const std::string& upper_name) const;
  Variable& ImplicitVariable(const Expr& target);
  Value Read(const Variable& v) const;
  void Store(Variable& v, const Value& value, int column);
  void* ElementAddress(Variable& v, const Expr& apply);

  void EmitJson(const Stmt& s);
  void ReportError(const LanguageError& e, int line_number, const std::string& statement);

  std::span<const Routine> routines_;
  std::map<std::string, const Routine*> by_name_;
  std::map<std::string, std::unique_ptr<Variable>> variables_;
  std::ostream& out_;
  Options options_;
  std::string last_error_;
  int line_number_ = 0;
  std::size_t print_column_ = 0;  // where Print left the cursor (for "," zones)
  std::vector<std::string> json_results_;
  std::vector<std::string> json_byref_;
};

}  // namespace orbeline::cli
