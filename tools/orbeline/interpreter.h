// The immediate window: runs statements of the language over the library's routines.
//
// The interpreter owns its variables (host strings, variants and arrays made through the
// substitute host) and releases them when it ends. Nothing the user writes reaches a routine
// unchecked: every statement is parsed (syntax) and its names and argument counts checked
// (checker) before it runs, and every call converts its arguments to the kinds the routine
// declares and measures records and arrays against what the routine will touch (calls).
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "catalog.h"
#include "evaluator.h"
#include "forms.h"
#include "routine.h"
#include "script.h"
#include "syntax.h"
#include "variables.h"

namespace orbeline::cli {

struct Options {
  bool json = false;  // one JSON object per statement instead of printed text
  bool raw = false;   // strings printed as their bytes, without escapes
};

class Interpreter final : private Evaluator {
 public:
  enum class Outcome { Ok, Error, Ended };

  // docs and notes: what the header says of the routines, for Help (none: kinds only).
  Interpreter(std::span<const Routine> routines, std::ostream& out, Options options,
              std::span<const RoutineDoc> docs = {}, std::span<const FamilyNote> notes = {});
  ~Interpreter();
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  // Parses, checks and runs one line (line_number is used in messages). On Error the message
  // (with line and column) is in LastError(), and the statements after the failing one did not run.
  Outcome RunLine(const std::string& line, int line_number);

  // As RunLine, messages naming the line's source ("tour.bas: line 3, column 5: ...").
  Outcome RunLine(const SourceLine& line);

  // Runs a whole script: every line is parsed first (a syntax error anywhere runs nothing), then
  // the lines run in order until the first error or End.
  Outcome RunScript(const std::vector<SourceLine>& lines);
  Outcome RunScript(const std::vector<std::string>& lines);

  const std::string& LastError() const { return last_error_; }

  // Loads a form file as Load does (for --form): false with the message in error.
  bool LoadForm(const std::string& path, std::string& error);

  // "CGETINI(String by value, ...) As String"
  static std::string Describe(const Routine& routine) { return Catalog::Describe(routine); }
  // Help on a name or the start of names, as the built-in Help gives it.
  std::string Help(const std::string& name) const override { return catalog_.Help(name); }
  const Routine* FindRoutine(const std::string& upper_name) const {
    return catalog_.Find(upper_name);
  }
  const Catalog& Routines() const { return catalog_; }
  std::vector<std::string> VariableNames() const { return variables_.Names(); }

 private:
  // A line as running needs it: its text, and its source and number for messages.
  struct LineRef {
    std::string_view text, source;
    int number = 0;
  };
  Outcome RunOne(const LineRef& line);
  Outcome RunLines(std::span<const LineRef> lines);
  Outcome RunParsed(List<StmtPtr> statements, const LineRef& line);
  void SetLine(const LineRef& line);
  bool Execute(List<StmtPtr> statements);  // false: End
  bool ExecuteStmt(const Stmt& s);
  void ExecutePrint(const Stmt& s);
  void ExecuteAssign(const Stmt& s);
  void ExecuteDim(const Stmt& s);
  void ExecuteHelp(const Stmt& s);
  void ExecuteFormStatement(const Stmt& s);
  void Show(const std::string& text);

  Value Evaluate(const Expr& e) override;
  Variable* FindVariable(const Expr& e) const override {
    if (!e.variable) e.variable = variables_.Find(e.name);
    return e.variable;
  }
  void* ElementAddress(Variable& v, const Expr& apply) override;
  HostControl ResolveControl(const Expr& e, const std::string& where) override;
  HostControl ControlOf(const Expr& e);
  Value EvaluateControl(const Expr& e);
  void SetProperty(const Expr& target, const Value& value, int value_column);
  Value EvaluateName(const Expr& e);
  Value EvaluateApply(const Expr& e);
  Variable& ImplicitVariable(const Expr& target);

  void EmitJson(const Stmt& s, std::string_view line);
  void ReportError(const LanguageError& e, std::string_view statement);

  Catalog catalog_;
  Variables variables_;
  Forms forms_;
  std::ostream& out_;
  Options options_;
  std::string last_error_;
  int line_number_ = 0;
  std::string source_;  // of the line running, for messages
  LineParser parser_;   // its working memory kept from line to line
  Arena line_arena_;    // the trees of the line being parsed or run
  bool line_arena_busy_ = false;
  std::size_t print_column_ = 0;  // where Print left the cursor (for "," zones)
  std::vector<std::string> json_results_;
  std::vector<std::string> json_byref_;
};

}  // namespace orbeline::cli
