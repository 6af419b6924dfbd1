/*
 * Runs program lines: RunOne parses a line into an arena, RunParsed has Checker go over the whole
 * of it, and ExecuteStmt then carries out its statements one by one, getting values from Evaluate.
 * CallRoutine and CallBuiltin receive the interpreter itself, as the Evaluator they work through.
 * Variables and forms outlast a line, its trees do not. Errors travel as LanguageError up to
 * RunOne, RunLines or RunParsed, where ReportError turns them into last_error_. In JSON mode,
 * results gather in json_results_ and json_byref_, and EmitJson writes them after each top-level
 * statement.
 */
#include "interpreter.h"

#include <cstring>

#include "builtins.h"
#include "calls.h"
#include "checker.h"
#include "json.h"
#include "operators.h"
#include "orbeline/host.h"

namespace orbeline::cli {

Interpreter::Interpreter(std::span<const Routine> routines, std::ostream& out, Options options,
                         std::span<const RoutineDoc> docs, std::span<const FamilyNote> notes)
    : catalog_(routines, docs, notes), out_(out), options_(options) {}

Interpreter::~Interpreter() = default;

// ---- Running ----

Interpreter::Outcome Interpreter::RunLine(const std::string& line, int line_number) {
  // With no source name, an error message begins at "line".
  return RunOne({line, "", line_number});
}

Interpreter::Outcome Interpreter::RunLine(const SourceLine& line) {
  return RunOne({line.text, line.source, line.number});
}

// Must come before ReportError, which takes the source and line number from these members. The
// source is copied just when it differs, which spares a copy for each line of the same file.
void Interpreter::SetLine(const LineRef& line) {
  line_number_ = line.number;
  if (source_ != line.source) source_.assign(line.source);
}

Interpreter::Outcome Interpreter::RunOne(const LineRef& line) {
  // A line's trees live until it has run; the arena is used again by the next line (a line
  // run from within another gets one of its own).
  Arena own;
  Arena& arena = line_arena_busy_ ? own : line_arena_;
  // Puts things back on each way out, exceptions included. A nested line finds was true, so it
  // leaves the flag set and does not reset the shared arena, where the outer line's trees still
  // live.
  struct Busy {
    Interpreter& in;
    Arena& arena;
    bool was;
    ~Busy() {
      in.line_arena_busy_ = was;
      if (&arena == &in.line_arena_) arena.Reset();
    }
  } busy{*this, arena, line_arena_busy_};
  // Set after busy has taken the old value; the other way round, the flag would stay true for
  // good.
  line_arena_busy_ = true;
  List<StmtPtr> statements{};
  try {
    statements = parser_.Parse(line.text, arena);
  } catch (const LanguageError& e) {
    // RunParsed, which sets the line otherwise, is not reached after a syntax error.
    SetLine(line);
    ReportError(e, line.text);
    return Outcome::Error;
  }
  return RunParsed(statements, line);
}

// A problem the checker finds runs nothing of the line. An error while running stops the line
// there, and what its earlier statements did remains.
Interpreter::Outcome Interpreter::RunParsed(List<StmtPtr> statements, const LineRef& line) {
  SetLine(line);
  try {
    // Made anew for each line, so the names it expects to be made start out empty.
    Checker(catalog_, variables_, &forms_).Check(statements);
  } catch (const LanguageError& e) {
    ReportError(e, line.text);
    return Outcome::Error;
  }
  for (const StmtPtr& s : statements) {
    // Cleared for each top-level statement but not for those inside an If, whose results all go
    // into the one object of that If.
    json_results_.clear();
    json_byref_.clear();
    try {
      bool go_on = ExecuteStmt(*s);
      // Comes before the test of go_on, so End gets its object too. A statement that throws skips
      // this and gets the error object of ReportError instead.
      if (options_.json) EmitJson(*s, line.text);
      if (!go_on) return Outcome::Ended;
    } catch (const LanguageError& e) {
      ReportError(e, s->Text(line.text));
      return Outcome::Error;
    }
  }
  return Outcome::Ok;
}

Interpreter::Outcome Interpreter::RunLines(std::span<const LineRef> lines) {
  // Every line is parsed before any runs, so that a syntax error anywhere runs nothing; then
  // each is parsed again as it runs. Keeping every tree from the first pass instead would take
  // the script's size many times over in fresh memory, and meeting that memory (the system
  // handing out its pages, then the caches missing it) costs more than parsing a line again,
  // which happens in the same few warm kilobytes each time.
  Arena own;
  // The busy flag is left as it is here, so that RunOne below can still take the shared arena.
  Arena& arena = line_arena_busy_ ? own : line_arena_;
  for (const LineRef& line : lines) {
    try {
      (void)parser_.Parse(line.text, arena);
      // Emptied after each line, so the first pass needs no more memory than the longest line
      // does.
      arena.Reset();
    } catch (const LanguageError& e) {
      arena.Reset();
      SetLine(line);
      ReportError(e, line.text);
      return Outcome::Error;
    }
  }
  for (const LineRef& line : lines) {
    Outcome o = RunOne(line);
    // Both an error and End stop the script, and the caller learns which.
    if (o != Outcome::Ok) return o;
  }
  return Outcome::Ok;
}

Interpreter::Outcome Interpreter::RunScript(const std::vector<SourceLine>& lines) {
  std::vector<LineRef> refs;
  refs.reserve(lines.size());
  for (const SourceLine& line : lines) refs.push_back({line.text, line.source, line.number});
  return RunLines(refs);
}

Interpreter::Outcome Interpreter::RunScript(const std::vector<std::string>& lines) {
  std::vector<LineRef> refs;
  refs.reserve(lines.size());
  // The size is read before the new entry is added, so the first line gets number 1.
  for (const std::string& line : lines)
    refs.push_back({line, "", static_cast<int>(refs.size() + 1)});
  return RunLines(refs);
}

void Interpreter::ReportError(const LanguageError& e, std::string_view statement) {
  last_error_ = source_.empty() ? "" : source_ + ": ";
  last_error_ += "line " + std::to_string(line_number_);
  if (e.column > 0) last_error_ += ", column " + std::to_string(e.column);
  last_error_ += ": ";
  last_error_ += e.what();
  if (options_.json) {
    out_ << "{\"line\":" << line_number_ << ",\"column\":" << e.column
         << ",\"statement\":" << JsonString(statement) << ",\"error\":" << JsonString(e.what())
         << "}\n";
  }
}

void Interpreter::EmitJson(const Stmt& s, std::string_view line) {
  out_ << "{\"line\":" << line_number_ << ",\"column\":" << s.column
       << ",\"statement\":" << JsonString(s.Text(line)) << ",\"results\":[";
  // The entries are finished JSON already and are joined with commas, none before the first.
  for (std::size_t i = 0; i < json_results_.size(); ++i) out_ << (i ? "," : "") << json_results_[i];
  out_ << "],\"byref\":[";
  for (std::size_t i = 0; i < json_byref_.size(); ++i) out_ << (i ? "," : "") << json_byref_[i];
  out_ << "]}\n";
}

// False means that End was met. It passes up through ExecuteStmt, out of nested Ifs too, until
// RunParsed answers Ended.
bool Interpreter::Execute(List<StmtPtr> statements) {
  for (const StmtPtr& s : statements) {
    if (!ExecuteStmt(*s)) return false;
  }
  return true;
}

bool Interpreter::ExecuteStmt(const Stmt& s) {
  switch (s.form) {
    case Stmt::Form::Print:
      ExecutePrint(s);
      return true;
    case Stmt::Form::Assign:
      ExecuteAssign(s);
      return true;
    case Stmt::Form::Dim:
      ExecuteDim(s);
      return true;
    case Stmt::Form::Call: {
      if (IsHelpStatement(s, catalog_)) {
        ExecuteHelp(s);
        return true;
      }
      if (IsFormStatement(s, catalog_)) {
        ExecuteFormStatement(s);
        return true;
      }
      // The checker has normally left the routine in the node; the lookup serves a node without
      // one.
      const Routine* r = s.call->routine ? s.call->routine : catalog_.Find(s.call->name);
      if (!r) UnknownName(*s.call, catalog_);
      Value result = CallRoutine(*r, *s.call, *this, options_.json ? &json_byref_ : nullptr);
      // A routine with no result adds nothing, so results can be empty while byref is not.
      if (options_.json && r->result != Kind::Void)
        json_results_.push_back("{" + JsonValueFields(result) + "}");
      return true;
    }
    case Stmt::Form::If: {
      Value c = Evaluate(*s.condition);
      // Any number but zero is true, so 1 and -1 both choose the then branch.
      bool truth = ToDouble(c, s.condition->column) != 0.0;
      return Execute(truth ? s.then_branch : s.else_branch);
    }
    case Stmt::Form::Error: {
      Value v = Evaluate(*s.value);
      // A string becomes the error's message as it is, while a number is shown after the word
      // "error". Fail throws, so control does not run on into the End case.
      Fail(v.type == Type::String ? v.text : "error " + FormatNumber(v), s.column);
    }
    case Stmt::Form::End:
      return false;
  }
  return true;
}

// The whole line is built before anything is written, so an item that fails leaves none of the
// statement's text in the output.
void Interpreter::ExecutePrint(const Stmt& s) {
  std::string line;
  // Stays true when there are no items, so a bare Print ends the line.
  bool newline = true;
  for (const PrintItem& item : s.items) {
    // Handled apart from other values because EvaluateControl refuses a control that has no
    // property.
    if (item.value && item.value->form == Expr::Form::Control &&
        item.value->control->property.empty()) {
      // A control prints as its name: Form1!List1(2), or the form's name alone.
      HostControl c = ControlOf(*item.value);
      HostControl form = HostRelatedControl(c, HOST_RELATION_FORM);
      std::string text = c == form ? ControlShown(c) : ControlShown(form) + "!" + ControlShown(c);
      if (options_.json) {
        char area[132] = {};
        const char* name = HostControlName(c, area);
        json_results_.push_back("{\"kind\":\"Control\",\"value\":" + JsonString(text) +
                                ",\"name\":" + JsonString(name ? name : "") +
                                ",\"index\":" + std::to_string(ControlIndex(c)) + "}");
      }
      line += text;
      print_column_ += text.size();
    } else if (item.value) {
      Value v = Evaluate(*item.value);
      if (options_.json) json_results_.push_back("{" + JsonValueFields(v) + "}");
      std::string text = PrintText(v, options_.raw);
      line += text;
      print_column_ += text.size();
    }
    // The last item decides: with a separator after it the line stays open, and print_column_
    // carries on into the next Print.
    newline = item.separator == 0;
    if (item.separator == ',') {
      // Moves to the next zone of 14 columns. From column 5 it adds 9 spaces; from column 14,
      // already at the start of a zone, it adds a full 14.
      std::size_t pad = 14 - print_column_ % 14;
      line.append(pad, ' ');
      print_column_ += pad;
    }
  }
  if (newline) {
    line += '\n';
    print_column_ = 0;
  }
  if (!options_.json) {
    out_ << line;
    // Flushed at once, so the text is out before the next statement starts.
    out_.flush();
  }
}

void Interpreter::ExecuteHelp(const Stmt& s) {
  std::string text;
  if (s.call->arguments.empty()) {
    text =
        "Help \"NAME\" shows a routine's arguments and contract, Help \"CGET*\" the routines whose "
        "names match;\n"
        "End, Exit or Quit leaves (Ctrl-D at the prompt).\n";
  } else {
    const Expr& a = *s.call->arguments[0];
    // Help CGETIN names the routine itself, unless CGETIN is a variable holding a name.
    bool bare = a.form == Expr::Form::Name && !FindVariable(a);
    text = catalog_.HelpText(bare ? a.Shown() : ToText(Evaluate(a), a.column));
  }
  if (options_.json) {
    json_results_.push_back("{" + JsonValueFields(Value::OfString(text)) + "}");
  } else {
    out_ << text;
    out_.flush();
  }
}

// In JSON mode the text becomes a result of the statement, because plain text would break the
// stream of objects.
void Interpreter::Show(const std::string& text) {
  if (options_.json) {
    json_results_.push_back("{" + JsonValueFields(Value::OfString(text)) + "}");
  } else {
    out_ << text;
    out_.flush();
  }
}

// For a form loaded outside any line of the program: column 0 says there is no place to point at,
// and the exception becomes a message and false, as no RunParsed is there to catch it.
bool Interpreter::LoadForm(const std::string& path, std::string& error) {
  try {
    forms_.Load(path, 0);
    return true;
  } catch (const LanguageError& e) {
    error = e.what();
    return false;
  }
}

// Relies on the checker for the number of arguments: Load and Unload read the first one without
// testing that it exists.
void Interpreter::ExecuteFormStatement(const Stmt& s) {
  const Expr& c = *s.call;
  if (c.name == "LOAD") {
    const Expr& a = *c.arguments[0];
    std::string name = forms_.Load(ToText(Evaluate(a), a.column), a.column);
    if (options_.json) json_results_.push_back("{" + JsonValueFields(Value::OfString(name)) + "}");
  } else if (c.name == "UNLOAD") {
    const Expr& a = *c.arguments[0];
    // The name is used as written and not evaluated, so a variable of the same name makes no
    // difference.
    forms_.Unload(a.name, a.Shown(), a.column);
  } else if (c.name == "DOEVENTS") {
    std::int32_t dispatched = OrbDoEvents();
    if (options_.json)
      json_results_.push_back("{" + JsonValueFields(Value::OfLong(dispatched)) + "}");
  } else {
    // An empty name makes Tree show all the loaded forms.
    Show(forms_.Tree(c.arguments.empty() ? "" : c.arguments[0]->name,
                     c.arguments.empty() ? "" : c.arguments[0]->Shown(), c.column));
  }
}

HostControl Interpreter::ControlOf(const Expr& e) {
  const ControlRef& ref = *e.control;
  std::int16_t index = -1;
  if (ref.index) {
    index = ToInteger(Evaluate(*ref.index), ref.index->column);
    // Resolve takes -1 to mean that no index was given, so a negative index from the program must
    // be refused here, or Form1!List1(-1) would be read as Form1!List1.
    if (index < 0) Fail("the index of a control array's element is 0 or more", ref.index->column);
  }
  return forms_.Resolve(ref, index, e.column);
}

HostControl Interpreter::ResolveControl(const Expr& e, const std::string& where) {
  if (e.form == Expr::Form::Control && e.control->property.empty()) return ControlOf(e);
  // A variable hides a form of the same name: it falls through to the type mismatch below.
  if (e.form == Expr::Form::Name && !FindVariable(e)) {
    if (HostControl form = forms_.Find(e.name)) return form;
    Fail("no form named " + e.Shown() + " is loaded", e.column);
  }
  // A control with a property also ends here, since Form1!Command1.Caption is a value and not a
  // control.
  Fail("type mismatch: " + where +
           " is a control: name one as Form1!Command1, Form1!List1(2) or Form1",
       e.column);
}

namespace {

// 32767 becomes an Integer and 32768 a Long.
Value ShortestWholeNumber(std::int32_t n) {
  return n >= -32768 && n <= 32767 ? Value::OfInteger(static_cast<std::int16_t>(n))
                                   : Value::OfLong(n);
}

}  // namespace

// Answers hWnd, ListCount and List itself and asks the host for any other property by name.
Value Interpreter::EvaluateControl(const Expr& e) {
  const ControlRef& ref = *e.control;
  if (ref.property.empty()) {
    Fail(ref.Shown() +
             " is a control, not a value: pass it to a routine, or read a property such as " +
             ref.Shown() + ".hWnd",
         e.column);
  }
  HostControl c = ControlOf(e);
  const std::uint16_t window = HostControlWindow(c);
  const std::string& p = ref.property;
  const std::string shown = ref.Shown() + "." + ref.property_spelling;
  const int column = ref.property_column;
  // Tested before the control is resolved, so a wrong index is reported even when the form is not
  // loaded.
  if (p != "LIST" && ref.property_index)
    Fail(shown + " takes no index", ref.property_index->column);
  // The window handle is an Integer, as the plain routines take it.
  if (p == "HWND") return Value::OfInteger(static_cast<std::int16_t>(window));
  if (p == "LISTCOUNT" || p == "LIST") {
    std::int32_t count = OrbListCount(window);
    // A negative count is how a control without a list shows itself. This is asked for List as
    // well, so the wrong kind of control is reported before a missing index.
    if (count < 0)
      Fail(ref.Shown() + " is not a list box or a combo box: it has no " + ref.property_spelling,
           column);
    if (p == "LISTCOUNT") return ShortestWholeNumber(count);
    if (!ref.property_index)
      Fail("List takes the index of an item, as in " + ref.Shown() + ".List(0)", column);
    std::int32_t i = ToLong(Evaluate(*ref.property_index), ref.property_index->column);
    char probe[1];
    // The one-byte probe is there to learn the item's length, negative when there is no such item.
    // The second call then reads the text into a buffer that also has room for the closing zero.
    std::int32_t length = OrbListItem(window, i, probe, 1);
    if (length < 0) {
      Fail(ref.Shown() + " has no item " + std::to_string(i) + " (it holds " +
               std::to_string(count) + ", from 0)",
           ref.property_index->column);
    }
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    OrbListItem(window, i, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return Value::OfString(std::move(text));
  }
  const char* name = ref.property_spelling.c_str();
  std::int16_t at = OrbControlPropertyIndex(c, name);
  if (at < 0) Fail(ref.Shown() + " has no property " + ref.property_spelling, column);
  std::int16_t kind = OrbControlPropertyInfo(c, at, nullptr, 0);
  if (kind == HOST_KIND_TEXT) {
    std::int32_t length = OrbControlGetText(c, name, nullptr, 0);
    // A length of 0 or less gives an empty string, and the second read is skipped.
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    if (length > 0) OrbControlGetText(c, name, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return Value::OfString(std::move(text));
  }
  std::int32_t number = 0;
  if (std::int16_t status = OrbControlGetNumber(c, name, &number); status != 0) {
    Fail("the host cannot read " + shown + " (error " + std::to_string(status) + ")", column);
  }
  if (kind == HOST_KIND_SINGLE) {
    // The host hands a Single over as its 32 bits in an integer, so the bytes are copied and not
    // converted: 1.5 arrives as 1069547520.
    float f;
    std::memcpy(&f, &number, sizeof f);
    return Value::OfSingle(f);
  }
  if (kind == HOST_KIND_BOOLEAN) return Value::OfTruth(number != 0);
  return ShortestWholeNumber(number);
}

// The value has been evaluated by the caller. It is converted according to the kind of the
// property, not according to the type it came with.
void Interpreter::SetProperty(const Expr& target, const Value& value, int value_column) {
  const ControlRef& ref = *target.control;
  const std::string shown = ref.Shown() + "." + ref.property_spelling;
  const std::string& p = ref.property;
  if (ref.property_index) Fail(shown + " takes no index", ref.property_index->column);
  // EvaluateControl works these three out itself, so they are refused here by name before the host
  // is asked about them.
  if (p == "HWND" || p == "LISTCOUNT" || p == "LIST")
    Fail(shown + " cannot be set: it is read-only", ref.property_column);
  HostControl c = ControlOf(target);
  const char* name = ref.property_spelling.c_str();
  std::int16_t at = OrbControlPropertyIndex(c, name);
  if (at < 0) Fail(ref.Shown() + " has no property " + ref.property_spelling, ref.property_column);
  std::int16_t kind = OrbControlPropertyInfo(c, at, nullptr, 0);
  std::int16_t status = 0;
  if (kind == HOST_KIND_TEXT) {
    // A number given to a text property becomes its text, as the host converts it.
    const std::string text = value.type == Type::String ? value.text : FormatNumber(value);
    status = OrbControlSetText(c, name, text.c_str());
  } else if (kind == HOST_KIND_SINGLE) {
    float f = ToSingle(value, value_column);
    // The reverse of the reading side: the bits of the Single travel in the integer.
    std::int32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    status = OrbControlSetNumber(c, name, bits);
  } else if (kind == HOST_KIND_BOOLEAN) {
    // True is stored as -1, whatever number other than zero was given.
    status = OrbControlSetNumber(c, name, ToDouble(value, value_column) != 0.0 ? -1 : 0);
  } else {
    status = OrbControlSetNumber(c, name, ToLong(value, value_column));
  }
  if (status == HOST_ERROR_READ_ONLY)
    Fail(shown + " cannot be set: it is read-only", ref.property_column);
  // The host judges the value itself, so this error points at the value, while the others point at
  // the property.
  if (status == HOST_ERROR_BAD_VALUE) Fail(shown + " does not take that value", value_column);
  if (status != 0)
    Fail("the host cannot set " + shown + " (error " + std::to_string(status) + ")",
         ref.property_column);
  // Read back from the control, so the result shows what the property holds now and not what was
  // assigned.
  if (options_.json) json_results_.push_back("{" + JsonValueFields(EvaluateControl(target)) + "}");
}

// Finds the variable an assignment names, or makes it. Callers must convert the value first, as
// the variable exists from here on even if the store then fails.
Variable& Interpreter::ImplicitVariable(const Expr& target) {
  if (Variable* v = FindVariable(target)) return *v;
  auto v = std::make_unique<Variable>();
  v->shown = target.Shown();
  VarType t;
  // The suffix decides the type for good; without one the variable is a Variant.
  v->type = SuffixType(target.suffix, t) ? t : VarType::Variant;
  Variable& made = variables_.Add(target.name, std::move(v));
  // Remembered in the node, so the next lookup through it needs no search.
  target.variable = &made;
  return made;
}

void Interpreter::ExecuteAssign(const Stmt& s) {
  Value value = Evaluate(*s.value);
  const Expr& t = *s.target;
  if (t.form == Expr::Form::Control) {
    SetProperty(t, value, s.value->column);
    return;
  }
  if (t.form == Expr::Form::Apply) {
    Variable* v = FindVariable(t);
    if (!v || !v->is_array) Fail(Quoted(t.Shown()) + " is not an array", t.column);
    void* address = ElementAddress(*v, t);
    StoreAt(address, v->type, value, s.value->column);
    // Loaded again from the element, so the result shows the value after its conversion to the
    // array's type.
    if (options_.json)
      json_results_.push_back("{" + JsonValueFields(LoadNumber(address, v->type)) + "}");
    return;
  }
  Variable* existing = FindVariable(t);
  if (existing && existing->is_array)
    Fail(Quoted(t.Shown()) + " is an array: give the indexes of an element", t.column);
  // Convert before creating, so a failed conversion leaves no half-made variable behind.
  VarType suffix_type;
  // The converted value is thrown away; this is a trial that throws when it cannot be done, and
  // Store converts again. A name without a suffix becomes a Variant and needs no trial.
  if (!existing && SuffixType(t.suffix, suffix_type))
    (void)ConvertTo(value, ValueTypeOf(suffix_type), s.value->column);
  Variable& v = ImplicitVariable(t);
  Store(v, value, s.value->column);
  if (options_.json) json_results_.push_back("{" + JsonValueFields(Read(v)) + "}");
}

// Declarations take effect one at a time, so the bounds of a later one can use a variable made by
// an earlier one.
void Interpreter::ExecuteDim(const Stmt& s) {
  for (const DimDecl& d : s.decls) {
    if (variables_.Find(d.name)) Fail(Quoted(d.Shown()) + " is already declared", d.column);
    auto v = std::make_unique<Variable>();
    v->shown = d.Shown();
    VarType t = VarType::Variant;
    // The suffix gives the type first, and a type named with As then replaces it. With neither,
    // the variable is a Variant.
    if (!SuffixType(d.suffix, t)) t = VarType::Variant;
    if (d.type_name == "INTEGER")
      t = VarType::Integer;
    else if (d.type_name == "LONG")
      t = VarType::Long;
    else if (d.type_name == "SINGLE")
      t = VarType::Single;
    else if (d.type_name == "DOUBLE")
      t = VarType::Double;
    else if (d.type_name == "CURRENCY")
      t = VarType::Currency;
    else if (d.type_name == "STRING")
      t = VarType::String;
    else if (d.type_name == "VARIANT")
      t = VarType::Variant;
    v->type = t;
    if (d.is_array) {
      // This also refuses Dim A(5) with neither a suffix nor As, because its type is then Variant.
      if (t == VarType::Variant)
        Fail("arrays of Variants are not supported: give the element type with As", d.column);
      if (d.bounds.size() > 60) Fail("an array has at most 60 dimensions", d.column);
      std::vector<std::int16_t> lower, upper;
      std::size_t elements = 1;
      for (const DimBound& b : d.bounds) {
        // Without a lower bound the indexes start at 0, so A(5) has six elements, 0 to 5.
        std::int16_t lo = b.lower ? ToInteger(Evaluate(*b.lower), b.lower->column) : 0;
        std::int16_t hi = ToInteger(Evaluate(*b.upper), b.upper->column);
        if (hi < lo) Fail("the upper bound is below the lower bound", b.upper->column);
        // The subtraction is done in int, so the widest range, -32768 to 32767, gives 65536
        // without overflow.
        elements *= static_cast<std::size_t>(hi - lo + 1);
        // Tested after each dimension, so the product is stopped before it can grow far. 2048 by
        // 2048 is exactly 4,194,304 and passes; 2049 by 2048 does not.
        if (elements > (1u << 22))
          Fail("the array is too large (4,194,304 elements at most)", d.column);
        lower.push_back(lo);
        upper.push_back(hi);
      }
      v->array = HostArrayCreate(HostTypeOf(t), 0, static_cast<std::int16_t>(lower.size()),
                                 lower.data(), upper.data());
      if (!v->array)
        Fail("the host could not make the array (shape not valid or out of memory)", d.column);
      v->is_array = true;
    }
    // Added last, so a declaration that fails leaves no variable of its name; those before it in
    // the same Dim remain.
    variables_.Add(d.name, std::move(v));
  }
}

// Gives a pointer into the array's own storage, for LoadNumber and StoreAt to use at once. It
// holds no copy and is good while the array lives.
void* Interpreter::ElementAddress(Variable& v, const Expr& apply) {
  std::int16_t dims = HostArrayDimensions(v.array);
  // Compared before the call below, because the host is told to read dims indexes and the vector
  // must hold that many.
  if (static_cast<std::size_t>(dims) != apply.arguments.size()) {
    Fail(Quoted(v.shown) + " has " + std::to_string(dims) + " dimension(s), given " +
             std::to_string(apply.arguments.size()) + " index(es)",
         apply.column);
  }
  std::vector<std::int16_t> indexes;
  for (const ExprPtr& a : apply.arguments) indexes.push_back(ToInteger(Evaluate(*a), a->column));
  void* address = HostArrayElement(v.array, dims, indexes.data());
  // The host answers null for an index outside its bounds, so this is where the range is enforced.
  if (!address) Fail("subscript out of range", apply.column);
  return address;
}

// ---- Expressions ----

Value Interpreter::Evaluate(const Expr& e) {
  switch (e.form) {
    case Expr::Form::Literal:
      return e.literal.ToValue();
    case Expr::Form::Paren:
      return Evaluate(*e.left);
    case Expr::Form::Name:
      return EvaluateName(e);
    case Expr::Form::Apply:
      return EvaluateApply(e);
    case Expr::Form::Control:
      return EvaluateControl(e);
    case Expr::Form::Unary:
      return ApplyUnary(OperatorText(e.op), Evaluate(*e.left), {e.column, e.left->column, 0});
    case Expr::Form::Binary: {
      // An error in the result so far is shown at the operator that made it.
      Value a = Evaluate(*e.arguments[0]);
      int left_column = e.arguments[0]->column;
      // Works from left to right: 10 - 4 - 3 gives 6 and then 3. Each right operand is evaluated
      // whatever the result so far, so calls within it do take place.
      for (std::size_t k = 0; k < e.ops.size(); ++k) {
        Value b = Evaluate(*e.arguments[k + 1]);
        a = ApplyBinary(OperatorText(e.ops[k].op), a, b,
                        {e.ops[k].column, left_column, e.arguments[k + 1]->column});
        left_column = e.ops[k].column;
      }
      return a;
    }
  }
  // Each form above returns, so this just gives the function a value at its end.
  return Value();
}

// The routine left by the checker comes first, then a variable. The catalog is searched again just
// for a name that the node holds neither for.
Value Interpreter::EvaluateName(const Expr& e) {
  if (e.routine) return CallRoutine(*e.routine, e, *this, options_.json ? &json_byref_ : nullptr);
  if (Variable* v = FindVariable(e)) {
    if (v->is_array)
      Fail(Quoted(e.Shown()) + " is an array: give the indexes of an element", e.column);
    return Read(*v);
  }
  if (const Routine* r = catalog_.Find(e.name)) {
    // CallRoutine takes its arguments from a call node, so a bare name is given one with an empty
    // list. The column and spelling are copied so that messages still point at the name.
    Expr call;
    call.form = Expr::Form::Apply;
    call.column = e.column;
    call.name = e.name;
    call.spelled = e.spelled;
    return CallRoutine(*r, call, *this, options_.json ? &json_byref_ : nullptr);
  }
  UnknownName(e, catalog_);
}

Value Interpreter::EvaluateApply(const Expr& e) {
  if (e.routine) return CallRoutine(*e.routine, e, *this, options_.json ? &json_byref_ : nullptr);
  if (Variable* v = FindVariable(e)) {
    // Tested before ElementAddress, which uses the variable's array without asking whether it has
    // one.
    if (!v->is_array) Fail(Quoted(e.Shown()) + " is not an array", e.column);
    return LoadNumber(ElementAddress(*v, e), v->type);
  }
  if (const Routine* r = catalog_.Find(e.name))
    return CallRoutine(*r, e, *this, options_.json ? &json_byref_ : nullptr);
  // Built-ins come last, after variables and routines. The checker leaves no mark in the node for
  // them, so they are found by name each time.
  if (FindBuiltin(e.name)) return CallBuiltin(e, *this);
  UnknownName(e, catalog_);
}

}  // namespace orbeline::cli
