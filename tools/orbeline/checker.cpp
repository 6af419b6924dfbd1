/*
 * Walks a line's parsed statements before any of them runs, evaluating nothing, and throws at the
 * first name or call that cannot work. Check takes the statements in order, CheckStmt picks the
 * rule for each form, and CheckExpr descends into the expressions. The interpreter makes a new
 * Checker for each line, so scalars_ and arrays_ hold just the names that earlier statements of
 * that line will have made. What gets resolved stays in the nodes, a variable in e.variable and a
 * routine in e.routine, and the interpreter uses these when the line runs. Both sides share
 * IsHelpStatement and IsFormStatement, so they read a statement the same way.
 */
#include "checker.h"

#include <algorithm>

#include "builtins.h"

namespace orbeline::cli {

// Does not return: it ends in Fail, so callers put it last and need no return after it.
void UnknownName(const Expr& e, const Catalog& catalog) {
  std::string near = catalog.Nearest(e.name);
  std::string message = "unknown name " + Quoted(e.Shown());
  if (near.empty()) {
    message += ": not a variable, a built-in function or a routine";
  } else {
    message += "; nearest routines: " + near;
  }
  Fail(message, e.column);
}

// The index counts from 0 and must be below the routine's argument count, which is not tested
// here. The message counts from 1, so index 1 is reported as argument 2.
std::string ArrayWhereOneValue(const Routine& routine, std::size_t index, std::string_view shown) {
  Kind kind = routine.arguments[index];
  if (kind == Kind::Array || kind == Kind::Record) return "";
  return "type mismatch: argument " + std::to_string(index + 1) + " of " +
         std::string(routine.name) + " is " + std::string(KindName(kind)) + "; " +
         std::string(shown) + " is an array, not one value (give one of its elements)";
}

// An array passed whole where one value is wanted would reach the routine as the address of
// nothing (the host would refuse it), so it is refused before anything on the line runs.
void Checker::CheckArguments(const Routine& r, const Expr& call) const {
  for (std::size_t i = 0; i < call.arguments.size() && i < r.arguments.size(); ++i) {
    const Expr& a = *call.arguments[i];
    // Just a bare array name is of interest. An element such as A(2) is an Apply node, one value,
    // and passes.
    if (a.form != Expr::Form::Name || !IsArray(a)) continue;
    std::string problem = ArrayWhereOneValue(r, i, a.Shown());
    if (!problem.empty()) Fail(problem, a.column);
  }
}

// A suffix makes it another name, and a routine called HELP in the catalog takes precedence over
// the statement.
bool IsHelpStatement(const Stmt& s, const Catalog& catalog) {
  return s.form == Stmt::Form::Call && std::string_view(s.call->name) == "HELP" &&
         s.call->suffix == 0 && !catalog.Find("HELP");
}

// Callers must ask this before they look the name up as a routine, since these words are in no
// catalog when it answers true.
bool IsFormStatement(const Stmt& s, const Catalog& catalog) {
  if (s.form != Stmt::Form::Call || s.call->suffix != 0) return false;
  std::string_view n = s.call->name;
  return (n == "LOAD" || n == "UNLOAD" || n == "DOEVENTS" || n == "FORMS") && !catalog.Find(n);
}

// The bound is tested first because arguments are visited before their number is compared, so
// index may lie beyond the routine's last argument.
bool IsFormName(const Routine& r, std::size_t index, const Expr& a) {
  return index < r.arguments.size() && r.arguments[index] == Kind::Control &&
         a.form == Expr::Form::Name;
}

// For names that have no expression node to remember the variable in, such as those of a Dim. A
// name counts when it exists already or when an earlier statement of this line will make it.
bool Checker::IsScalar(std::string_view name) const {
  const Variable* v = variables_.Find(name);
  return (v && !v->is_array) || (!scalars_.empty() && scalars_.find(name) != scalars_.end());
}

bool Checker::IsArray(std::string_view name) const {
  const Variable* v = variables_.Find(name);
  return (v && v->is_array) || (!arrays_.empty() && arrays_.find(name) != arrays_.end());
}

// A miss is not remembered: the node stays null and is looked up again next time, so a variable
// made while the line runs is still found.
const Variable* Checker::Known(const Expr& e) const {
  if (!e.variable) e.variable = variables_.Find(e.name);
  return e.variable;
}

// When a line assigns a new A and then prints it, Known still answers null for the print, and
// scalars_ is what makes A acceptable.
bool Checker::IsScalar(const Expr& e) const {
  const Variable* v = Known(e);
  return (v && !v->is_array) || (!scalars_.empty() && scalars_.find(e.name) != scalars_.end());
}

bool Checker::IsArray(const Expr& e) const {
  const Variable* v = Known(e);
  return (v && v->is_array) || (!arrays_.empty() && arrays_.find(e.name) != arrays_.end());
}

// Order matters, as each statement may add names that the next ones use. The branches of an If
// come through here too and add to the same sets.
void Checker::Check(List<StmtPtr> statements) {
  for (const StmtPtr& s : statements) CheckStmt(*s);
}

namespace {

// The count given is text, so that a routine named without parentheses can be reported as "given
// none".
std::string WrongCount(const Routine& r, const std::string& given) {
  return "wrong number of arguments: " + std::string(r.name) + " takes " +
         std::to_string(r.arguments.size()) + ", given " + given + " (" + Catalog::Describe(r) +
         ")";
}

}  // namespace

// Not const, unlike CheckExpr, because Assign and Dim add names to scalars_ and arrays_.
void Checker::CheckStmt(const Stmt& s) {
  switch (s.form) {
    case Stmt::Form::Print:
      for (const PrintItem& item : s.items) {
        // An item can be a separator with no value.
        if (item.value) CheckExpr(*item.value);
      }
      return;
    case Stmt::Form::Assign: {
      const Expr& t = *s.target;
      // Just the index expressions of a control are checked here. Whether the form is loaded is
      // settled at run time, since an earlier statement of the line may load it.
      if (t.form == Expr::Form::Control) {
        CheckExpr(t);
        CheckExpr(*s.value);
        return;
      }
      // A variable found is no routine (neither Dim nor an assignment makes one of that name).
      if (!Known(t) && (catalog_.Find(t.name) || FindBuiltin(t.name))) {
        Fail(Quoted(t.Shown()) + " is a routine or a built-in function, not a variable", t.column);
      }
      // The value is checked before the target's name is added below, so A = A + 1 with no A yet
      // is refused as an unknown name.
      CheckExpr(*s.value);
      if (t.form == Expr::Form::Apply) {
        if (!IsArray(t)) {
          // A scalar with indexes gets the more exact message; a name known as nothing at all goes
          // to UnknownName.
          if (IsScalar(t)) Fail(Quoted(t.Shown()) + " is not an array", t.column);
          UnknownName(t, catalog_);
        }
        for (const ExprPtr& a : t.arguments) CheckExpr(*a);
      } else {
        if (IsArray(t))
          Fail(Quoted(t.Shown()) + " is an array: give the indexes of an element", t.column);
        if (!Known(t)) scalars_.emplace(t.name);  // a new variable, made when it runs
      }
      return;
    }
    case Stmt::Form::Dim:
      for (const DimDecl& d : s.decls) {
        if (catalog_.Find(d.name) || FindBuiltin(d.name)) {
          Fail(Quoted(d.Shown()) + " is the name of a routine or a built-in function", d.column);
        }
        // Each declaration is added before the next is looked at, so Dim A, A fails at the second
        // A.
        if (IsScalar(d.name) || IsArray(d.name))
          Fail(Quoted(d.Shown()) + " is already declared", d.column);
        static const char* const kTypes[] = {"INTEGER",  "LONG",   "SINGLE", "DOUBLE",
                                             "CURRENCY", "STRING", "VARIANT"};
        // The type name is compared in upper case, and it is empty when the declaration gives
        // none.
        if (!d.type_name.empty() && std::none_of(std::begin(kTypes), std::end(kTypes),
                                                 [&](const char* t) { return d.type_name == t; })) {
          Fail("unknown type " + Quoted(d.type_name) +
                   " (Integer, Long, Single, Double, Currency, String or Variant)",
               d.type_column);
        }
        // The bounds are checked before the array's own name is added, so they cannot refer to it,
        // but they can use a name declared earlier in the same Dim. A missing lower bound is taken
        // as 0 when the Dim runs.
        for (const DimBound& b : d.bounds) {
          if (b.lower) CheckExpr(*b.lower);
          CheckExpr(*b.upper);
        }
        (d.is_array ? arrays_ : scalars_).emplace(d.name);
      }
      return;
    case Stmt::Form::Call: {
      const Expr& c = *s.call;
      if (IsHelpStatement(s, catalog_)) {
        if (c.arguments.size() > 1) Fail("Help takes one name, or none", c.column);
        // A bare name is the name asked about, not a value.
        if (!c.arguments.empty() && !(c.arguments[0]->form == Expr::Form::Name &&
                                      !IsScalar(*c.arguments[0]) && !IsArray(*c.arguments[0]))) {
          CheckExpr(*c.arguments[0]);
        }
        return;
      }
      if (IsFormStatement(s, catalog_)) {
        std::string_view n = c.name;
        // This gives exactly one argument for LOAD and UNLOAD, none for DOEVENTS, and none or one
        // for FORMS. ExecuteFormStatement reads the arguments without counting them again.
        std::size_t most = n == "DOEVENTS" ? 0 : 1, least = (n == "LOAD" || n == "UNLOAD") ? 1 : 0;
        if (c.arguments.size() < least || c.arguments.size() > most) {
          Fail(n == "LOAD"     ? "Load takes the name of a form file, as in Load \"form1.frm\""
               : n == "UNLOAD" ? "Unload takes the name of a loaded form, as in Unload Form1"
               : n == "FORMS"  ? "Forms takes the name of a loaded form, or none"
                               : "DoEvents takes no arguments",
               c.column);
        }
        // Load's argument is an expression giving a path. Unload and Forms take a bare name that
        // is not evaluated, so it must not go through CheckExpr, which would refuse a form's name
        // as a value.
        if (n == "LOAD") {
          CheckExpr(*c.arguments[0]);
        } else if (!c.arguments.empty() && c.arguments[0]->form != Expr::Form::Name) {
          Fail(c.Shown() + " takes the name of a loaded form, as in " + c.Shown() + " Form1",
               c.arguments[0]->column);
        }
        return;
      }
      const Routine* r = catalog_.Find(c.name);
      // Each way through this block throws, so r is not null after it.
      if (!r) {
        if (FindBuiltin(c.name))
          Fail(Quoted(c.Shown()) + " is a built-in function: use it in an expression, as in ? " +
                   c.Shown() + "(...)",
               c.column);
        if (IsScalar(c) || IsArray(c)) {
          Fail(Quoted(c.Shown()) + " is a variable, not a routine (to give it a value write " +
                   c.Shown() + " = ...)",
               c.column);
        }
        UnknownName(c, catalog_);
      }
      // Arguments come before the count, so an unknown name inside the call is reported ahead of a
      // wrong number of arguments.
      for (std::size_t i = 0; i < c.arguments.size(); ++i) {
        if (!IsFormName(*r, i, *c.arguments[i])) CheckExpr(*c.arguments[i]);
      }
      if (c.arguments.size() != r->arguments.size())
        Fail(WrongCount(*r, std::to_string(c.arguments.size())), c.column);
      CheckArguments(*r, c);
      // Set once the whole call has passed; ExecuteStmt then calls it without another lookup.
      c.routine = r;
      return;
    }
    case Stmt::Form::If: {
      CheckExpr(*s.condition);
      // Both branches are checked, whichever one the condition will choose.
      Check(s.then_branch);
      Check(s.else_branch);
      return;
    }
    case Stmt::Form::Error:
      CheckExpr(*s.value);
      return;
    case Stmt::Form::End:
      return;
  }
}

void Checker::CheckExpr(const Expr& e) const {
  switch (e.form) {
    case Expr::Form::Literal:
      return;
    case Expr::Form::Paren:
    case Expr::Form::Unary:
      CheckExpr(*e.left);
      return;
    case Expr::Form::Binary:
      // A chain is held flat: A + B - C has three operands here and two operators in ops.
      for (const ExprPtr& operand : e.arguments) CheckExpr(*operand);
      return;
    case Expr::Form::Name: {
      // A variable comes before a routine, and e.routine then stays null, which sends EvaluateName
      // to the variable.
      if (IsScalar(e) || IsArray(e)) return;
      if (const Routine* r = catalog_.Find(e.name)) {
        // A bare name is a call when the routine takes no arguments.
        if (!r->arguments.empty()) Fail(WrongCount(*r, "none"), e.column);
        e.routine = r;
        return;
      }
      if (const Builtin* b = FindBuiltin(e.name)) {
        Fail(Quoted(e.Shown()) + " needs " + std::to_string(b->min_args) +
                 " argument(s) in parentheses",
             e.column);
      }
      // Reached when a form's name stands where a value is wanted; where a routine takes a
      // control, IsFormName has kept the name from coming here.
      if (forms_ && forms_->Find(e.name)) {
        Fail(Quoted(e.Shown()) +
                 " is a form, not a value: pass it to a routine that takes a control, read a "
                 "property (" +
                 e.Shown() + ".Caption), or list its controls with Forms " + e.Shown(),
             e.column);
      }
      UnknownName(e, catalog_);
    }
    case Expr::Form::Control: {
      if (e.control->index) CheckExpr(*e.control->index);
      if (e.control->property_index) CheckExpr(*e.control->property_index);
      return;
    }
    case Expr::Form::Apply: {
      // A routine's name is never a variable's (neither Dim nor an assignment makes one).
      const Routine* routine = catalog_.Find(e.name);
      for (std::size_t i = 0; i < e.arguments.size(); ++i) {
        if (!routine || !IsFormName(*routine, i, *e.arguments[i])) CheckExpr(*e.arguments[i]);
      }
      if (!routine) {
        // An element of an array needs nothing more: the number of its indexes and their range are
        // tested in ElementAddress when the line runs.
        if (IsArray(e)) return;
        if (IsScalar(e)) Fail(Quoted(e.Shown()) + " is not an array", e.column);
      }
      if (const Routine* r = routine) {
        if (e.arguments.size() != r->arguments.size())
          Fail(WrongCount(*r, std::to_string(e.arguments.size())), e.column);
        CheckArguments(*r, e);
        e.routine = r;
        return;
      }
      if (const Builtin* b = FindBuiltin(e.name)) {
        auto n = static_cast<int>(e.arguments.size());
        // With a minimum of 1 and a maximum of 2, three arguments give "takes 1 or 2, given 3".
        if (n < b->min_args || n > b->max_args) {
          Fail("wrong number of arguments: " + e.Shown() + " takes " + std::to_string(b->min_args) +
                   (b->max_args != b->min_args ? " or " + std::to_string(b->max_args) : "") +
                   ", given " + std::to_string(n),
               e.column);
        }
        return;
      }
      UnknownName(e, catalog_);
    }
  }
}

}  // namespace orbeline::cli
