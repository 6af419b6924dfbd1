// The immediate window's language: printing, arithmetic, errors, and above all the calls of
// routines (kinds converted, variables passed by reference, records and arrays measured before
// the call). Most tests run against a few stand-in routines with the signatures of the library's
// kinds, so they do not depend on which families are merged.
#include "interpreter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "routine.h"
#include "support/fixture.h"

namespace orbeline::cli {
namespace {

// ---- Stand-in routines ----

// Fills the string in place with the pattern repeated (its length never changes).
void Fill(HostString* s, const char* pattern) noexcept {
  std::uint16_t n = 0;
  // The pointer leads to the string's own bytes, so the loop below changes the caller's string and
  // needs no new one.
  char* p = HostStringDeref(*s, &n);
  std::size_t k = std::strlen(pattern);
  // An empty pattern would make i % k divide by zero; the string is left as it was.
  if (k == 0) return;
  // The pattern starts again when it runs out: "ab" over 5 bytes takes indexes 0, 1, 0, 1, 0 and
  // gives "ababa". A length of 65535 still ends the loop, since i reaches n before it could wrap.
  for (std::uint16_t i = 0; i < n; ++i) p[i] = pattern[i % k];
}
// The handles change places, not the bytes, so strings of different lengths can be exchanged:
// "abc" and "" become "" and "abc".
void SwapStrings(HostString* a, HostString* b) noexcept {
  std::swap(*a, *b);
}
void Increment(std::int16_t* v) noexcept {
  *v = static_cast<std::int16_t>(*v + 1);
}
void SwapIntegers(std::int16_t* a, std::int16_t* b) noexcept {
  std::swap(*a, *b);
}
void SwapLongs(std::int32_t* a, std::int32_t* b) noexcept {
  std::swap(*a, *b);
}
void SwapSingles(float* a, float* b) noexcept {
  std::swap(*a, *b);
}
void SwapDoubles(double* a, double* b) noexcept {
  std::swap(*a, *b);
}
// Builds the result in a new string and leaves the argument alone. The caller has to release the
// result, or the fixture's count of live strings would not return to zero.
HostString Reverse(HostString* s) noexcept {
  std::uint16_t n = 0;
  const char* p = HostStringDeref(*s, &n);
  std::string r(p, n);
  std::reverse(r.begin(), r.end());
  return HostStringCreate(r.data(), n);
}
// Takes Integer and Long values in either place; a Variant of another kind counts as 0. Both
// inputs are read before the result is set, so one variable may serve as input and result, as in
// CMAX "b", w, w. The returned code is what the scripts print first, before r.
std::int16_t Larger(HostVariant* a, HostVariant* b, HostVariant* result) noexcept {
  std::int32_t x = 0, y = 0;
  if (HostVariantType(a) == HOST_TYPE_INTEGER) {
    // An Integer Variant holds 16 bits, so its value is read into a variable of that width and
    // then widened with its sign.
    std::int16_t v;
    HostVariantValue(a, &v);
    x = v;
  }
  if (HostVariantType(a) == HOST_TYPE_LONG) HostVariantValue(a, &x);
  if (HostVariantType(b) == HOST_TYPE_INTEGER) {
    std::int16_t v;
    HostVariantValue(b, &v);
    y = v;
  }
  if (HostVariantType(b) == HOST_TYPE_LONG) HostVariantValue(b, &y);
  std::int32_t m = x > y ? x : y;
  // The result is a Long even when both inputs are Integers. A caller with an Integer variable
  // therefore needs a conversion back, which fails for 70000.
  return HostSetVariant(result, HOST_TYPE_LONG, &m);
}
// Copies length bytes from the record, counting start from 1: start 2 and length 3 of "ABCDEF"
// give "BCD". It is not told how long the record is, so the interpreter has to compare start - 1 +
// length with the record's size before the call.
HostString TypeMid(void* record, std::int16_t start, std::int16_t length) noexcept {
  // Both numbers are taken as unsigned, so -1 means 65535.
  auto s = static_cast<std::uint16_t>(start), n = static_cast<std::uint16_t>(length);
  // Start 0 would point one byte before the record. Returning early also means that such a call
  // reads nothing, whatever its length.
  if (s == 0 || n == 0) return HostStringCreate(nullptr, 0);
  return HostStringCreate(static_cast<char*>(record) + s - 1, n);
}
// The count is unsigned here too: -1 asks for 65535 bytes, and the interpreter's size check has to
// count it the same way.
void TypeClear(void* record, std::int16_t count) noexcept {
  std::memset(record, 0, static_cast<std::uint16_t>(count));
}
void SplitPath(const char* path, void* record) noexcept {
  // The record is taken as four HostStrings in a row, and the loop assigns to fields 0 to 3. Raw
  // bytes or a shorter array would not do, which is why the interpreter insists on a String array
  // of at least 4 elements.
  auto* fields = static_cast<HostString*>(record);
  // The path goes unchanged into the third part and the others are fixed, so "NAME" comes back as
  // "C:", "\DIR\", "NAME" and ".EXT". A wrong order of the elements would show in the printed
  // text.
  const char* parts[4] = {"C:", "\\DIR\\", path, ".EXT"};
  for (int i = 0; i < 4; ++i)
    HostStringAssign(&fields[i], parts[i], static_cast<std::uint16_t>(std::strlen(parts[i])));
}
double SumIntegers(HostArray a) noexcept {
  // One 32-bit value carries both bounds of dimension 1, the upper in the high half and the lower
  // in the low half. For (1 To 3) that is 0x00030001, and 3 - 1 + 1 gives 3 elements. The casts to
  // 16 bits keep the sign of a negative bound.
  std::int32_t bounds = HostArrayBounds(a, 1);
  int n = static_cast<std::int16_t>(bounds >> 16) - static_cast<std::int16_t>(bounds & 0xFFFF) + 1;
  // The storage is read as consecutive 16-bit values whatever the array holds, so the interpreter
  // must make sure of the element type beforehand.
  auto* p = static_cast<std::int16_t*>(HostArrayFirstElement(a));
  double sum = 0;
  for (int i = 0; i < n; ++i) sum += p[i];
  return sum;
}
// A bare pointer with no length beside it: nothing tells the interpreter how far the call would
// reach, and the test expects it to refuse. The body does not run.
void Mystery(void*) noexcept {}
// A Currency travels as a whole number of ten-thousandths: 1.25 arrives as 12500 and leaves as
// 25000, which is 2.5. Doubling needs no rescaling.
std::int64_t Twice(std::int64_t c) noexcept {
  return c * 2;
}
float Half(float f) noexcept {
  return f / 2;
}
// Counts up to the first zero byte, so "ab", a zero byte and "cd" give 2.
std::int32_t Length(const char* text) noexcept {
  return static_cast<std::int32_t>(std::strlen(text));
}
std::int16_t Identity(std::int16_t v) noexcept {
  return v;
}
// Two different numeric kinds in one call show that each argument is converted to its own
// parameter's kind: 2.5 becomes the Long 2, 3 becomes a Double.
double Scale(std::int32_t a, double b) noexcept {
  return a * b;
}
HostString Repeat(const char* text, std::int16_t times) noexcept {
  std::string s;
  // A count of 0 or less adds nothing and gives an empty string.
  for (int i = 0; i < times; ++i) s += text;
  return HostStringCreate(s.data(), static_cast<std::uint16_t>(s.size()));
}

// The table is built on first use and lives to the end of the program, so the interpreters can
// share it by reference. Its order shows in the output: Help("CT") lists CTYPEMID, CTYPECLEAR,
// CTWICE as they stand here, not by the alphabet. CGETVERSION is the library's own routine; the
// others are defined above.
const std::vector<Routine>& StandIns() {
  static const std::vector<Routine> routines = {
      {"CFILL", &Fill},           {"CSWAPSTR", &SwapStrings},
      {"CINCRI", &Increment},     {"CMAX", &Larger},
      {"CTYPEMID", &TypeMid},     {"CTYPECLEAR", &TypeClear},
      {"CSPLITPATH", &SplitPath}, {"CSUMI", &SumIntegers},
      {"CMYSTERY", &Mystery},     {"CTWICE", &Twice},
      {"CHALF", &Half},           {"CLENGTH", &Length},
      {"CIDENTITY", &Identity},   {"CSCALE", &Scale},
      {"CREPEAT", &Repeat},       {"CGETVERSION", &CGETVERSION},
      {"CSWAPI", &SwapIntegers},  {"CSWAPL", &SwapLongs},
      {"CSWAPS", &SwapSingles},   {"CSWAPD", &SwapDoubles},
      {"CREVERSE", &Reverse},
  };
  return routines;
}

// What is left of a finished session: the texts are copies, so they can be compared after the
// interpreter and its stream are gone.
struct Outcome {
  std::string out;
  std::string error;
  Interpreter::Outcome outcome;
};

Outcome RunScript(const std::string& script, Options options = {}) {
  std::ostringstream out;
  std::vector<std::string> lines;
  std::istringstream in(script);
  // Only the line feed parts lines here; a zero byte stays in its line, which the zero-byte test
  // relies on.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  Interpreter interpreter(StandIns(), out, options);
  Interpreter::Outcome outcome = interpreter.RunScript(lines);
  // The error is read after the run and before the interpreter goes out of scope.
  return {out.str(), interpreter.LastError(), outcome};
}

class InterpreterTest : public orbeline::test::LibraryTest {};

struct OutputCase {
  const char* script;
  const char* printed;
};

TEST_F(InterpreterTest, PrintsValuesAsTheHostDoes) {
  // Several cases pin down rules that are easy to get wrong. A power binds tighter than a minus
  // sign, so -2 ^ 2 is -4. Mod takes the sign of the left side, so -7 Mod 3 is -1. &HFFFF is the
  // Integer -1, but with the suffix & it is the Long 65535. One third shows 15 digits as a Double
  // and 7 as a Single.
  const OutputCase cases[] = {
      {"? 123", " 123 \n"},
      {"? 32767 + 0; \" \"; 32768", " 32767   32768 \n"},  // 32768 does not fit an Integer: a Long
      {"? CGETVERSION", " 3.52 \n"},
      // The longest string a variable holds is assigned whole (its length is also the host's
      // marker for "the data is a handle").
      {"Dim s As String: s = String$(65535, \"a\"): ? Len(s); Right$(s, 2)", " 65535 aa\n"},
      {"? 1 / 3", " .333333333333333 \n"},
      {"? 1! / 3!", " .3333333 \n"},
      {"? 1.5E3; \" \"; 1E+20; \" \"; 1E-05; \" \"; 1E15; \" \"; 12345678!",
       " 1500   1E+20   1E-05   1E+15   1.234568E+07 \n"},
      {"? -0.5; \" \"; 2.50@; \" \"; -1.0001@; \" \"; 3@ / 2", "-.5   2.5  -1.0001   1.5 \n"},
      // Currency keeps all 19 digits and rounds its fifth decimal half to even.
      {"? 922337203685477.5807@; \" \"; CCur(922337203685477); \" \"; 0.00015@; \" \"; 0.00025@",
       " 922337203685477.5807   922337203685477   .0002   .0002 \n"},
      {"? &H1F; \" \"; &O17; \" \"; &HFFFF; \" \"; &HFFFF&; \" \"; &H10000",
       " 31   15  -1   65535   65536 \n"},
      {"? 7 \\ 2; \" \"; -7 Mod 3; \" \"; 2 ^ 10; \" \"; -2 ^ 2", " 3  -1   1024  -4 \n"},
      {"? 1 < 2; \" \"; \"a\" < \"b\"; \" \"; Not 0; \" \"; 6 And 3; \" \"; 6 Or 3; \" \"; 6 Xor 3",
       "-1  -1  -1   2   7   5 \n"},
      {"? \"a\" & 1 & \"b\"; \"a\" + \"b\"", "a1bab\n"},
      {"? \"say \"\"hi\"\"\"", "say \"hi\"\n"},
      {"? \"a\\b\" & Chr$(0) & Chr$(13) & Chr$(255)", "a\\\\b\\x00\\x0D\\xFF\n"},
      {"? 1, 2", " 1             2 \n"},
      {"? 1;: ? 2", " 1  2 \n"},
      {"? Len(\"abc\"); Asc(\"A\"); Left$(\"abc\", 2); Right$(\"abc\", 5); Mid$(\"abcdef\", 2, 3); "
       "Mid$(\"abc\", 9)",
       " 3  65 ababcbcd\n"},
      {"? String$(3, \"xy\"); String$(2, 65); \"[\"; Space$(2); \"]\"; UCase$(\"aB1\"); "
       "LCase$(\"aB1\")",
       "xxxAA[  ]AB1ab1\n"},
      {"? Hex$(255); \" \"; Hex$(-1); \" \"; Hex$(-1&); Str$(5); Str$(-5); \" \"; Val(\" 1 2.5\"); "
       "\" \"; Val(\"&H10\")",
       "FF FFFF FFFFFFFF 5-5  12.5   16 \n"},
      {"? CInt(2.5); CInt(3.5); CInt(-2.5); \" \"; CLng(1E9); \" \"; CSng(1 / 3); \" \"; CDbl(1!)",
       " 2  4 -2   1000000000   .3333333   1 \n"},
      {"? Int(-1.5); \" \"; Fix(-1.5); \" \"; Abs(-3); Sgn(-2); \" \"; Sqr(16); \" \"; "
       "InStr(\"abcabc\", \"c\"); InStr(4, \"abcabc\", \"c\")",
       "-2  -1   3 -1   4   3  6 \n"},
      {"x = 5: x = x + 1: ? x", " 6 \n"},
      {"Dim a(1 To 3, 0 To 1) As Long: a(3, 1) = 70000: ? a(3, 1); LBound(a); UBound(a); LBound(a, "
       "2)",
       " 70000  1  3  0 \n"},
      {"Dim s As String: s = \"ab\": s = s & s: ? s", "abab\n"},
      {"If 1 > 2 Then ? \"yes\" Else ? \"no\": ? \"still no\"", "no\nstill no\n"},
      {"? 1: Rem ? 2\n' whole line\n? 3 ' trailing", " 1 \n 3 \n"},
      {"? 1\nEnd\n? 2", " 1 \n"},
      {"? Help(\"CTYPEMID\")", "CTYPEMID(Record, Integer, Integer) As String\n"},
      {"? Help(\"CFILL\")", "CFILL(String by reference, String by value)\n"},
      {"? Help(\"CT\")", "CTYPEMID, CTYPECLEAR, CTWICE\n"},
  };
  for (const OutputCase& c : cases) {
    Outcome r = RunScript(c.script);
    // Any outcome but Error passes, because the case with End stops its script early and need not
    // report Ok.
    EXPECT_NE(r.outcome, Interpreter::Outcome::Error) << c.script << ": " << r.error;
    EXPECT_EQ(r.out, c.printed) << c.script;
  }
}

TEST_F(InterpreterTest, PrintsNumbersOfEveryKindWithTheSignsPlaceAndABlankAfter) {
  // What the host's Print shows: a blank (or the minus sign) before a number, a blank after it;
  // strings as they are, Empty as nothing.
  const OutputCase cases[] = {
      {"? -1; 2; -3", "-1  2 -3 \n"},
      {"? 0; 32767; -32767 - 1", " 0  32767 -32768 \n"},                  // Integer
      {"? 70000; -2147483647 - 1; CLng(0)", " 70000 -2147483648  0 \n"},  // Long
      {"? 1.5!; -.25!; 1! / 3; 12345678!; -1E-10!",
       " 1.5 -.25  .3333333  1.234568E+07 -1E-10 \n"},                                    // Single
      {"? 1 / 3; -2.5; 1E+20; 1E-05; 0#", " .333333333333333 -2.5  1E+20  1E-05  0 \n"},  // Double
      {"? 2.5@; -1.0001@; 922337203685477.5807@; 0@",
       " 2.5 -1.0001  922337203685477.5807  0 \n"},  // Currency
      {"? 1 < 2; 1 > 2; Not 0", "-1  0 -1 \n"},      // Boolean
      {"? \"a\"; \"b\"; 1; \"c\"", "ab 1 c\n"},
      {"? \"x\" & -1 & 2; Str$(2); Str$(-2)", "x-12 2-2\n"},
      {"Dim v As Variant: ? \"[\"; v; \"]\"", "[]\n"},
      {"? 1, -2; 3", " 1            -2  3 \n"},  // zones of 14 columns
  };
  for (const OutputCase& c : cases) {
    Outcome r = RunScript(c.script);
    EXPECT_EQ(r.outcome, Interpreter::Outcome::Ok) << c.script << ": " << r.error;
    EXPECT_EQ(r.out, c.printed) << c.script;
  }
}

TEST_F(InterpreterTest, RawPrintsTheBytesUnchanged) {
  Options raw;
  raw.raw = true;
  // Without this option the same text would print as "a", two backslashes and "x01", since the
  // normal output doubles a backslash and spells out control bytes.
  EXPECT_EQ(RunScript("? \"a\\\" & Chr$(1)", raw).out, std::string("a\\\x01\n"));
}

struct ErrorCase {
  const char* script;
  const char* message;  // the whole message, line and column included
};

TEST_F(InterpreterTest, ReportsErrorsWithLineAndColumnAndStops) {
  // The column tells which part is at fault. An overflow of a result points at the operator, as
  // column 9 in "? 32767 + 1"; a division by zero points at the divisor, column 7 in "? 1 / 0"; a
  // type mismatch points at the unsuitable operand.
  const ErrorCase cases[] = {
      {"? (1", "line 1, column 5: syntax error: expected \")\" at the end of the statement"},
      {"? \"abc", "line 1, column 3: syntax error: the string has no closing quote"},
      {"? 1 $", "line 1, column 5: syntax error: unexpected character \"$\""},
      {"? 1\n? CFIL", "line 2, column 3: unknown name \"CFIL\"; nearest routines: CFILL"},
      {"? nothing",
       "line 1, column 3: unknown name \"nothing\": not a variable, a built-in function or a "
       "routine"},
      {"? CTWICE",
       "line 1, column 3: wrong number of arguments: CTWICE takes 1, given none (CTWICE(Currency) "
       "As Currency)"},
      {"CTYPEMID 1, 2",
       "line 1, column 1: wrong number of arguments: CTYPEMID takes 3, given 2 (CTYPEMID(Record, "
       "Integer, Integer) As String)"},
      {"? Left$(\"a\")", "line 1, column 3: wrong number of arguments: Left$ takes 2, given 1"},
      {"? 1 / 0", "line 1, column 7: division by zero"},
      {"? 5 Mod 0", "line 1, column 9: division by zero"},
      {"? 32767 + 1", "line 1, column 9: overflow: the result does not fit in an Integer"},
      {"? CIDENTITY(40000)", "line 1, column 13: overflow: the value does not fit in an Integer"},
      {"? \"a\" * 2", "line 1, column 3: type mismatch: a String where a number is needed"},
      {"? CLENGTH(5)", "line 1, column 11: type mismatch: an Integer where a String is needed"},
      {"? CIDENTITY(\"5\")", "line 1, column 13: type mismatch: a String where a number is needed"},
      {"x% = 1.5E10", "line 1, column 6: overflow: the value does not fit in an Integer"},
      {"Dim a(3) As Integer: ? a(4)", "line 1, column 24: subscript out of range"},
      {"Dim a(3) As Integer: ? a(1, 1)",
       "line 1, column 24: \"a\" has 1 dimension(s), given 2 index(es)"},
      {"Dim x As Integer: Dim x As Long", "line 1, column 23: \"x\" is already declared"},
      {"Dim x As Blob",
       "line 1, column 10: unknown type \"BLOB\" (Integer, Long, Single, Double, Currency, String "
       "or Variant)"},
      {"CGETVERSION = 1",
       "line 1, column 1: \"CGETVERSION\" is a routine or a built-in function, not a variable"},
      {"s = String$(40000, \"a\") & String$(30000, \"b\")",
       "line 1, column 25: string too long: 70000 bytes, a host string holds at most 65,535"},
      {"? Space$(65536)",
       "line 1, column 10: string too long: 65536 bytes, a host string holds at most 65,535"},
      {"? Chr$(256)", "line 1, column 8: invalid argument: Chr$ takes a code from 0 to 255"},
      {"? (-8) ^ (1 / 3)",
       "line 1, column 8: invalid argument: a negative number to a fractional power"},
      {"? Val(\"1E999\")", "line 1, column 7: overflow: the number does not fit in a Double"},
      {"? 922337203685477.5808@",
       "line 1, column 3: overflow: the value does not fit in a Currency"},
  };
  for (const ErrorCase& c : cases) {
    Outcome r = RunScript(c.script);
    EXPECT_EQ(r.outcome, Interpreter::Outcome::Error) << c.script;
    // The full text is compared, so a change to the wording of a message has to be made here as
    // well.
    EXPECT_EQ(r.error, c.message) << c.script;
  }
}

std::string Repeated(const std::string& piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

TEST_F(InterpreterTest, LongChainsOfOperatorsRunWithoutExhaustingTheStack) {
  // Chains of one precedence are built, checked, evaluated and freed without recursion.
  const struct {
    // The values are chosen so that a lost or doubled step shows. 30000 additions give 30000,
    // still within an Integer. Powers group from the left, so 2 ^ -1 ^ -1 swings between .5 and 2,
    // and the odd count 30001 ends at .5. With <>, each step compares -1 or 1 with 2 and stays
    // true.
    std::string script;
    const char* printed;
  } cases[] = {
      {"? 0" + Repeated(" + 1", 30000), " 30000 \n"},
      {"? 1" + Repeated(" ^ 1", 30000), " 1 \n"},
      {"? 2" + Repeated(" ^ -1", 30001), " .5 \n"},
      {"? 1" + Repeated(" <> 2", 30000), "-1 \n"},
      {"x = \"\"" + Repeated(" & \"a\"", 30000) + ": ? Len(x)", " 30000 \n"},
      {"? 1" + Repeated(" - 1 + 1", 15000) + Repeated(" * 1", 15000), " 1 \n"},
  };
  for (const auto& c : cases) {
    Outcome r = RunScript(c.script);
    // The scripts run to many thousands of characters, so a failure shows the first 40.
    EXPECT_EQ(r.outcome, Interpreter::Outcome::Ok) << c.script.substr(0, 40) << ": " << r.error;
    EXPECT_EQ(r.out, c.printed) << c.script.substr(0, 40);
  }
  // The column of an error within a chain is its operator's.
  EXPECT_EQ(RunScript("? 1 + 2 + \"a\" + 3").error,
            "line 1, column 11: type mismatch: a String where a number is needed");
  // The product binds tighter than &, so "b" * 2 is worked out first and the error falls on "b" in
  // column 9, not on "a".
  EXPECT_EQ(RunScript("? \"a\" & \"b\" * 2").error,
            "line 1, column 9: type mismatch: a String where a number is needed");
  // The first sum still fits, 32767 + 0; the second + in column 13 goes over the limit.
  EXPECT_EQ(RunScript("? 32767 + 0 + 1").error,
            "line 1, column 13: overflow: the result does not fit in an Integer");
}

TEST_F(InterpreterTest, NestingBeyondTheLimitIsRefusedInEveryRule) {
  const struct {
    // Each script enters the nesting by another rule of the grammar: parentheses, minus, Not, the
    // right side of a power, the arguments of a call, Then and Else. A rule that recursed without
    // counting would overflow the stack at 30000 levels instead of giving a message.
    std::string script;
    const char* message;
  } cases[] = {
      {"? " + Repeated("(", 30000) + "1" + Repeated(")", 30000),
       "the expression is nested too deeply"},
      {"? " + Repeated("-", 30000) + "1", "the expression is nested too deeply"},
      {"? " + Repeated("Not ", 30000) + "1", "the expression is nested too deeply"},
      {"? 2 ^ " + Repeated("-(", 30000) + "1" + Repeated(")", 30000),
       "the expression is nested too deeply"},
      {"? CHALF(" + Repeated("CHALF(", 30000) + "1" + Repeated(")", 30001),
       "the expression is nested too deeply"},
      {Repeated("If 1 Then ", 30000) + "? 1", "the If statements are nested too deeply"},
      {"If 0 Then ? 1" + Repeated(" Else If 0 Then ? 1", 30000),
       "the If statements are nested too deeply"},
  };
  for (const auto& c : cases) {
    Outcome r = RunScript(c.script);
    EXPECT_EQ(r.outcome, Interpreter::Outcome::Error) << c.script.substr(0, 40);
    // The message is searched for and not compared whole, since the column depends on the rule
    // that hit the limit.
    EXPECT_NE(r.error.find(c.message), std::string::npos)
        << c.script.substr(0, 40) << ": " << r.error;
  }
  // Nesting within the limit runs.
  Outcome nested = RunScript("? " + Repeated("(", 150) + "1" + Repeated(")", 150) + ": " +
                             Repeated("If 1 Then ", 150) + "? 2");
  // 150 parentheses and 150 Ifs on one line pass, so the limit leaves room for nesting of a
  // sensible depth.
  EXPECT_EQ(nested.out, " 1 \n 2 \n") << nested.error;
}

// A name or literal alone as an operand is made without climbing the precedence levels; it still
// counts as one level of nesting, so the limit falls where it falls for any other operand.
TEST_F(InterpreterTest, TheNestingLimitCountsALoneNameOrLiteralAsOneLevel) {
  struct Case {
    std::string leaf;  // innermost operand, set on line 1 when it is a variable
    int parens;
    bool refused;
  };
  // With one pair of parentheses fewer than the limit, the operand itself takes the last level and
  // the script runs; one more pair is refused. The pairs of cases hold for a number, a variable
  // and a text alike.
  const Case cases[] = {
      {"1", kMaxNesting - 1, false},     {"1", kMaxNesting, true},
      {"x", kMaxNesting - 1, false},     {"x", kMaxNesting, true},
      {"\"a\"", kMaxNesting - 1, false}, {"\"a\"", kMaxNesting, true},
  };
  for (const Case& c : cases) {
    std::string print = "? " + Repeated("(", c.parens) + c.leaf + Repeated(")", c.parens);
    Outcome r = RunScript("x = 1\n" + print);
    if (c.refused) {
      EXPECT_EQ(r.out, "") << c.leaf << " " << c.parens;  // nothing ran, not even line 1
      // The operand is what breaks the limit: "? " fills columns 1 and 2, the parentheses start at
      // 3, so the operand stands at 3 plus their number.
      EXPECT_EQ(r.error, "line 2, column " + std::to_string(3 + c.parens) +
                             ": syntax error: the expression is nested too deeply");
    } else {
      EXPECT_EQ(r.outcome, Interpreter::Outcome::Ok)
          << c.leaf << " " << c.parens << ": " << r.error;
    }
  }
}

// A script is parsed whole before it runs and parsed again line by line as it runs: the trees of
// each line (with the texts of form references, held apart) are freed, and errors are the same.
TEST_F(InterpreterTest, EveryLineOfAScriptIsParsedFirstAndRunsAsWritten) {
  std::string many = "n = 0\n";
  for (int i = 0; i < 3000; ++i) many += "n = n + 1: s$ = \"a \"\"quoted\"\" text\"\n";
  Outcome r = RunScript(many + "? n; s$");
  // The count of 3000 shows that each line ran once and that parsing it twice did not carry it out
  // twice.
  EXPECT_EQ(r.out, " 3000 a \"quoted\" text\n") << r.error;

  Outcome late = RunScript(many + "? n\n? (");
  // The error is in the very last line, yet the earlier "? n" printed nothing: the parse of the
  // whole script comes before the first statement.
  EXPECT_EQ(late.out, "");
  // Column 4 is one past the end of "? (", the place where the missing value was expected.
  EXPECT_EQ(late.error,
            "line 3003, column 4: syntax error: expected a value at the end of the "
            "statement");

  const std::string control = "? AFormWithALongerName!ACommandWithALongName(1).SomeLongProperty";
  Outcome form = RunScript("? 1\n" + control);
  EXPECT_EQ(form.out, " 1 \n");
  EXPECT_NE(form.error.find("line 2, column 3: no form named AFormWithALongerName is loaded"),
            std::string::npos)
      << form.error;
}

// The lexer's scans stop at the end of the line by a zero byte it puts after it: a zero byte of
// the line itself ends a name like any other byte, and a string keeps it.
TEST_F(InterpreterTest, AZeroByteInALineIsAByteLikeAnyOther) {
  using namespace std::string_literals;
  // The s suffix keeps the full length; as a plain C string the script would end at the zero byte
  // and "cd" would be lost. The name ab fills columns 3 and 4, so the zero byte is reported at 5.
  Outcome name = RunScript("ab = 1\n? ab\0cd"s);
  EXPECT_EQ(name.error, "line 2, column 5: syntax error: unexpected character byte 0");
  // Between quotes the zero byte belongs to the text and is printed as \x00, and the statement
  // goes on after it.
  Outcome text = RunScript("? \"a\0b\"; 2"s);
  EXPECT_EQ(text.out, "a\\x00b 2 \n") << text.error;
}

TEST_F(InterpreterTest, ASyntaxErrorAnywhereRunsNothingAndAFailedStatementStopsTheScript) {
  Outcome syntax = RunScript("? 1\n? (");
  EXPECT_EQ(syntax.out, "");
  Outcome runtime = RunScript("? 1\n? 1 / 0: ? 2\n? 3");
  EXPECT_EQ(runtime.out, " 1 \n");
  EXPECT_EQ(runtime.outcome, Interpreter::Outcome::Error);
}

TEST_F(InterpreterTest, AnUnknownNameIsFoundBeforeAnyStatementOfItsLineRuns) {
  Outcome r = RunScript("Dim s As String: s = \"abc\": CFILL s, \"x\": ? CFIL");
  EXPECT_EQ(r.outcome, Interpreter::Outcome::Error);
  EXPECT_EQ(r.out, "");
}

TEST_F(InterpreterTest, TheInteractiveSessionGoesOnAfterAnError) {
  std::ostringstream out;
  // One interpreter serves all three lines, so x set by the first must outlive the error of the
  // second.
  Interpreter interpreter(StandIns(), out, {});
  EXPECT_EQ(interpreter.RunLine("x = 1", 1), Interpreter::Outcome::Ok);
  EXPECT_EQ(interpreter.RunLine("? 1 / 0", 2), Interpreter::Outcome::Error);
  EXPECT_EQ(interpreter.RunLine("? x", 3), Interpreter::Outcome::Ok);
  // The failed line adds nothing to the output, not even a line end.
  EXPECT_EQ(out.str(), " 1 \n");
}

TEST_F(InterpreterTest, ArgumentsAreConvertedToTheDeclaredKinds) {
  // Fractions go to the nearest whole number and a tie goes to the even one: 3.5 becomes 4, -1.5
  // becomes -2 and 2.5 becomes 2. Conversions work in both directions of the type scale, from
  // Integer up to Single and from Double down to Integer.
  const OutputCase cases[] = {
      {"? CTWICE(1.25)", " 2.5 \n"},  // Double to Currency
      {"? CHALF(3)", " 1.5 \n"},      // Integer to Single
      {"? CSCALE(2.5, 3)", " 6 \n"},  // 2.5 rounds to the even 2 as a Long
      {"? CIDENTITY(3.5); CIDENTITY(-1.5)", " 4 -2 \n"},
      {"? CLENGTH(\"ab\" & Chr$(0) & \"cd\")", " 2 \n"},  // a text by value ends at its zero byte
      {"? CREPEAT(\"ab\", 3)", "ababab\n"},
      {"x = 2: ? CREPEAT(\"-\", x)", "--\n"},
  };
  for (const OutputCase& c : cases) {
    Outcome r = RunScript(c.script);
    EXPECT_EQ(r.outcome, Interpreter::Outcome::Ok) << c.script << ": " << r.error;
    EXPECT_EQ(r.out, c.printed) << c.script;
  }
}

TEST_F(InterpreterTest, AVariableArgumentIsPassedByReferenceAndAnExpressionAsACopy) {
  // A variable or an element named alone lets the routine write to it. Parentheses or an operator
  // turn it into an expression, and the routine then changes a copy that is dropped. Items of a
  // Print run from left to right, so in "CMAX(3, 70000, r); r" the second item shows what the call
  // has just stored.
  const OutputCase cases[] = {
      {"s = \"abcde\": CFILL s, \"ab\": ? s", "ababa\n"},  // an implicit Variant
      {"Dim s As String: s = \"abcde\": Call CFILL(s, \"xy\"): ? s", "xyxyx\n"},
      {"Dim s As String: s = \"abcde\": CFILL (s), \"xy\": ? s",
       "abcde\n"},  // in parentheses: a copy
      {"Dim s As String: s = \"abc\": CFILL s & \"\", \"x\": ? s", "abc\n"},
      {"Dim s(1) As String: s(1) = \"abc\": CFILL s(1), \"z\": ? s(0); \"|\"; s(1)", "|zzz\n"},
      {"a$ = \"abc\": b$ = \"\": CSWAPSTR a$, b$: ? \"[\"; a$; \"][\"; b$; \"]\"", "[][abc]\n"},
      {"Dim i As Integer: i = 41: CINCRI i: ? i", " 42 \n"},
      {"i = 41: CINCRI i: ? i", " 42 \n"},  // Variant through a temporary
      {"Dim i As Integer: i = 41: CINCRI (i): ? i", " 41 \n"},
      {"Dim a(2) As Integer: a(2) = 9: CINCRI a(2): ? a(2)", " 10 \n"},
      {"Dim r As Long: ? CMAX(3, 70000, r); r", " 0  70000 \n"},  // a typed variable for a Variant
      {"r = 0: ? CMAX(5, 2, r); r", " 0  5 \n"},
  };
  for (const OutputCase& c : cases) {
    Outcome r = RunScript(c.script);
    EXPECT_EQ(r.outcome, Interpreter::Outcome::Ok) << c.script << ": " << r.error;
    EXPECT_EQ(r.out, c.printed) << c.script;
  }
}

TEST_F(InterpreterTest, RefusesABadArgumentBeforeTheCall) {
  // The reach of a record call is start - 1 + length: start 5 and length 3 touch 4 + 3 = 7 bytes.
  // Dim a(1) declares elements 0 and 1, so two Integers make 4 bytes, and Dim p(2) has 3 elements,
  // one too few. In the CMAX case the value comes out of the call itself and fails when it is put
  // back into the Integer r.
  const ErrorCase cases[] = {
      {"Dim n As Long: CINCRI n",
       "line 1, column 23: type mismatch: argument 1 of CINCRI is Integer by reference; n is a "
       "Long (write (n) to pass a copy)"},
      {"Dim n As Integer: CFILL n, \"x\"",
       "line 1, column 25: type mismatch: argument 1 of CFILL is a String variable; n is an "
       "Integer (write (n) to pass a copy)"},
      {"Dim r As Integer: ? CMAX(1, 70000, r)",
       "line 1, column 36: overflow: the value does not fit in an Integer"},
      // Records: the call may not reach past the record's bytes.
      {"Dim s As String: s = \"ABCDEF\": ? CTYPEMID(s, 5, 3)",
       "line 1, column 43: argument 1 of CTYPEMID: the call reaches 7 bytes into a record of 6 "
       "bytes"},
      {"Dim s As String: ? CTYPEMID(s, 1, 1)",
       "line 1, column 29: argument 1 of CTYPEMID: the call reaches 1 bytes into a record of 0 "
       "bytes"},
      {"Dim s As String: s = \"ABC\": CTYPECLEAR s, -1",
       "line 1, column 40: argument 1 of CTYPECLEAR: the call reaches 65535 bytes into a record of "
       "3 bytes"},
      {"Dim a(1) As Integer: CTYPECLEAR a, 5",
       "line 1, column 33: argument 1 of CTYPECLEAR: the call reaches 5 bytes into a record of 4 "
       "bytes"},
      {"Dim a(3) As String: CTYPECLEAR a, 1",
       "line 1, column 32: argument 1 of CTYPECLEAR: an array of Strings holds handles, not bytes; "
       "use a String variable or a numeric array"},
      {"? CTYPEMID(\"ABC\", 1, 1)",
       "line 1, column 12: argument 1 of CTYPEMID is a record: give a String variable (its bytes "
       "are the record) or an array (its storage)"},
      {"Dim s As String: s = String$(64, 0): CSPLITPATH \"x\", s",
       "line 1, column 54: argument 2 of CSPLITPATH must be a String array of at least 4 elements"},
      {"Dim p(2) As String: CSPLITPATH \"x\", p",
       "line 1, column 37: argument 2 of CSPLITPATH must be a String array of at least 4 elements"},
      {"Dim s As String: s = \"ABCD\": CMYSTERY s",
       "line 1, column 39: CMYSTERY takes a record whose size orbeline does not know, so it "
       "refuses the call"},
      // Arrays: the element type the routine covers the storage with.
      {"Dim a(3) As Long: ? CSUMI(a)",
       "line 1, column 27: argument 1 of CSUMI: it needs an array of Integer; a is an array of "
       "Long"},
      {"x = 1: ? CSUMI(x)",
       "line 1, column 16: argument 1 of CSUMI must be the name of an array variable"},
      {"Dim a(3) As Integer: ? CSUMI(a(1))",
       "line 1, column 30: argument 1 of CSUMI must be the name of an array variable"},
  };
  for (const ErrorCase& c : cases) {
    Outcome r = RunScript(c.script);
    // The column is part of the check: it points at the argument at fault, or at the length or
    // count that reaches too far.
    EXPECT_EQ(r.outcome, Interpreter::Outcome::Error) << c.script;
    EXPECT_EQ(r.error, c.message) << c.script;
  }
}

TEST_F(InterpreterTest, AnArrayGivenWhereOneValueIsTakenIsRefusedBeforeAnythingRuns) {
  // Before, the routine was given the array variable's unused scalar: CSWAPI a, x% set x% to 0,
  // and CREVERSE(b) of a String array gave nothing.
  const struct {
    const char* call;      // "~" stands for an array of the type the argument takes
    const char* type;      // of the array
    const char* argument;  // "argument N of R is KIND"
  } cases[] = {
      {"CSWAPI ~, x%", "Integer", "argument 1 of CSWAPI is Integer by reference"},
      {"CSWAPI x%, ~", "Integer", "argument 2 of CSWAPI is Integer by reference"},
      {"CSWAPL ~, y&", "Long", "argument 1 of CSWAPL is Long by reference"},
      {"CSWAPS ~, z!", "Single", "argument 1 of CSWAPS is Single by reference"},
      {"CSWAPD ~, w#", "Double", "argument 1 of CSWAPD is Double by reference"},
      {"? CREVERSE(~)", "String", "argument 1 of CREVERSE is String by reference"},
      {"CFILL s$, ~", "String", "argument 2 of CFILL is String by value"},
      {"? CIDENTITY(~)", "Integer", "argument 1 of CIDENTITY is Integer"},
      {"? CSCALE(~, 1)", "Long", "argument 1 of CSCALE is Long"},
      {"? CHALF(~)", "Single", "argument 1 of CHALF is Single"},
      {"? CSCALE(1, ~)", "Double", "argument 2 of CSCALE is Double"},
      {"? CTWICE(~)", "Currency", "argument 1 of CTWICE is Currency"},
      {"? CMAX(~, 1, v)", "Long", "argument 1 of CMAX is Variant"},
      {"Call CMAX(1, 2, ~)", "Integer", "argument 3 of CMAX is Variant"},
  };
  for (const auto& c : cases) {
    // The second name carries a type suffix, which the message has to repeat as the script wrote
    // it.
    for (const char* name : {"a", "Date$"}) {
      std::string call = c.call;
      // The table holds one placeholder per call, and it is replaced in a copy so that the same
      // entry serves both names.
      call.replace(call.find('~'), 1, name);
      // The array is declared on the same line, and a statement before the call would print.
      std::string script =
          std::string("x% = 7: y& = 7: z! = 7: w# = 7: s$ = \"abc\": v = 0: Dim ") + name +
          "(2) As " + c.type + ": ? \"ran\": " + call;
      Outcome r = RunScript(script);
      EXPECT_EQ(r.outcome, Interpreter::Outcome::Error) << script;
      // The script prints "ran" just before the call. Empty output therefore shows that the check
      // covers the whole line before its first statement runs, although the array is declared on
      // that same line. The scalars are set beforehand to fitting kinds, so the array is the one
      // thing wrong.
      EXPECT_EQ(r.out, "") << script;
      std::string message = "type mismatch: " + std::string(c.argument) + "; " + name +
                            " is an array, not one value (give one of its elements)";
      EXPECT_NE(r.error.find(message), std::string::npos) << script << "\n" << r.error;
    }
  }
  // Elements pass, and arrays still pass where an array or a record is taken.
  Outcome ok = RunScript(
      "Dim a(2) As Integer: a(1) = 5: x% = 7: CSWAPI a(1), x%: ? a(1); x%; CSUMI(a); "
      "Len(CTYPEMID(a, 1, 6))");
  // The swap gives a(1) the 7 and x% the 5. The sum over 0, 7 and 0 is 7, and three Integers make
  // a record of 6 bytes, so a length of 6 is just allowed.
  EXPECT_EQ(ok.out, " 7  5  7  6 \n") << ok.error;
}

TEST_F(InterpreterTest, MessagesNameVariablesWithTheirSuffix) {
  // A suffix is enough to set the type, so Dim n& declares a Long without an As part. The two
  // array cases are opposites: an index on a plain variable, and an array used without one.
  const ErrorCase cases[] = {
      {"Dim n& : CINCRI n&",
       "line 1, column 17: type mismatch: argument 1 of CINCRI is Integer by reference; n& is a "
       "Long (write (n&) to pass a copy)"},
      {"? Date$",
       "line 1, column 3: unknown name \"Date$\": not a variable, a built-in function or a "
       "routine"},
      {"x$ = \"a\": ? x$(1)", "line 1, column 13: \"x$\" is not an array"},
      {"Dim d$(2): d$ = \"a\"",
       "line 1, column 12: \"d$\" is an array: give the indexes of an element"},
      {"Dim t% : Dim t%", "line 1, column 14: \"t%\" is already declared"},
  };
  for (const ErrorCase& c : cases) {
    Outcome r = RunScript(c.script);
    EXPECT_EQ(r.outcome, Interpreter::Outcome::Error) << c.script;
    EXPECT_EQ(r.error, c.message) << c.script;
  }
}

TEST_F(InterpreterTest, RecordsAndArraysWithinTheirSizePassTheirBytes) {
  // CTYPEMID(s, 4, 3) ends exactly at byte 6 of 6, the furthest a call may reach. Start 0 with
  // length 99 passes the check too, because the routine then reads nothing. A numeric array gives
  // its storage in memory order, lowest byte first, so the Long 65 shows as "A" and three zero
  // bytes.
  const OutputCase cases[] = {
      {"Dim s As String: s = \"ABCDEF\": ? CTYPEMID(s, 2, 3); CTYPEMID(s, 4, 3); \"|\"; "
       "CTYPEMID(s, 0, 99)",
       "BCDDEF|\n"},
      {"Dim s As String: s = \"ABCD\": CTYPECLEAR s, 3: ? s", "\\x00\\x00\\x00D\n"},
      {"Dim a(1 To 2) As Long: a(1) = 65: a(2) = 66: ? CTYPEMID(a, 1, 8)",
       "A\\x00\\x00\\x00B\\x00\\x00\\x00\n"},
      {"Dim p(1 To 4) As String: CSPLITPATH \"NAME\", p: ? p(1); p(2); p(3); p(4)",
       "C:\\\\DIR\\\\NAME.EXT\n"},
      {"Dim a(1 To 3) As Integer: a(1) = 3: a(2) = -1: a(3) = 2: ? CSUMI(a)", " 4 \n"},
  };
  for (const OutputCase& c : cases) {
    Outcome r = RunScript(c.script);
    EXPECT_EQ(r.outcome, Interpreter::Outcome::Ok) << c.script << ": " << r.error;
    EXPECT_EQ(r.out, c.printed) << c.script;
  }
}

TEST_F(InterpreterTest, JsonGivesKindsValuesAndByReferenceArgumentsAfterTheCall) {
  Options json;
  json.json = true;
  // One statement of each sort: a declaration, an assignment, a call that changes its argument, a
  // list of printed values and a failure.
  Outcome r = RunScript(
      "Dim s As String: s = \"abcde\"\nCFILL s, \"ab\"\n? CGETVERSION; 1.5; 2@\n? 1 / 0", json);
  // Each statement gives one object on a line of its own. Texts are written as hex digits with
  // their length, so bytes of any value fit into JSON: "abcde" is 6162636465. Singles and Doubles
  // add their bit pattern, since a decimal may be rounded; Currency is exact and has none. After a
  // failure the column is that of the error, 7, and not the start of the statement.
  EXPECT_EQ(
      r.out,
      "{\"line\":1,\"column\":1,\"statement\":\"Dim s As String\",\"results\":[],\"byref\":[]}\n"
      "{\"line\":1,\"column\":18,\"statement\":\"s = "
      "\\\"abcde\\\"\",\"results\":[{\"kind\":\"String\",\"value\":\"6162636465\",\"length\":5}],"
      "\"byref\":[]}\n"
      "{\"line\":2,\"column\":1,\"statement\":\"CFILL s, "
      "\\\"ab\\\"\",\"results\":[],\"byref\":[{\"routine\":\"CFILL\",\"argument\":1,\"name\":\"s\","
      "\"kind\":\"String\",\"value\":\"6162616261\",\"length\":5}]}\n"
      "{\"line\":3,\"column\":1,\"statement\":\"? CGETVERSION; 1.5; "
      "2@\",\"results\":[{\"kind\":\"Single\",\"value\":3.51999998,\"bits\":\"406147AE\"},{"
      "\"kind\":\"Double\",\"value\":1.5,\"bits\":\"3FF8000000000000\"},{\"kind\":\"Currency\","
      "\"value\":2}],\"byref\":[]}\n"
      "{\"line\":4,\"column\":7,\"statement\":\"? 1 / 0\",\"error\":\"division by zero\"}\n");
}

TEST_F(InterpreterTest, JsonShowsArraysRecordsAndVariantsAfterTheCall) {
  Options json;
  json.json = true;
  Outcome r =
      RunScript("Dim a(1) As Integer: Dim v As Variant\nCTYPECLEAR a, 2: x = CMAX(1, 2, v)", json);
  // Two Integers occupy 4 bytes, and all of them are shown, although the call was asked to clear
  // 2. The value describes the whole variable after the call.
  EXPECT_NE(r.out.find("{\"routine\":\"CTYPECLEAR\",\"argument\":1,\"name\":\"a\",\"kind\":"
                       "\"Record\",\"value\":\"00000000\",\"length\":4}"),
            std::string::npos)
      << r.out;
  // The variable starts out Empty, so the kind Long inside the nested object can only come from
  // the call.
  EXPECT_NE(r.out.find("{\"routine\":\"CMAX\",\"argument\":3,\"name\":\"v\",\"variant\":{\"kind\":"
                       "\"Long\",\"value\":2}}"),
            std::string::npos)
      << r.out;
}

TEST_F(InterpreterTest, NothingIsLeftBehindAfterCallsAndErrors) {
  // The fixture checks after each test that no host string is alive; this walks the paths that
  // make temporaries: copies for expressions, Variants, arrays of strings, refused calls.
  RunScript(
      "Dim s(3) As String: s(1) = \"x\": v = \"abc\": CFILL v, \"q\": CFILL v & \"z\", \"r\"\n"
      "Dim t As String: t = \"ab\": ? CTYPEMID(t, 2, 9)");
  // Here w holds a string when the call puts a number in its place, so the old string has to be
  // released. The string that CREPEAT returns stays in y until the session ends.
  RunScript("w = \"a\": CMAX \"b\", w, w: y = CREPEAT(\"ab\", 2)");
}

// ---- Forms and controls ----

// A form with a control outside any array, a control array and a list box, as a form file.
constexpr char kForm[] =
    "VERSION 2.00\nBegin Form Main\n   Caption = \"Main\"\n"
    "   Begin CommandButton Go\n      Caption = \"OK\"\n   End\n"
    "   Begin Frame Box\n      Caption = \"Box\"\n"
    "      Begin Label Tick\n         Caption = \"zero\"\n         Index = 0\n      End\n"
    "      Begin Label Tick\n         Caption = \"two\"\n         Index = 2\n      End\n   End\n"
    "   Begin ListBox Names\n   End\nEnd\n";

class FormsTest : public InterpreterTest {
 protected:
  // Runs the script with the form file loaded first, over the library's own routines.
  Outcome Run(const std::string& script, Options options = {}) {
    const std::string path = WriteFile("MAIN.FRM", kForm).string();
    std::ostringstream out;
    std::vector<std::string> lines = {"Load \"" + path + "\""};
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The interpreter is local and is destroyed when Run returns, before the callers count the
    // forms that are left.
    Interpreter interpreter(LibraryRoutines(), out, options);
    Interpreter::Outcome outcome = interpreter.RunScript(lines);
    return {out.str(), interpreter.LastError(), outcome};
  }
};

TEST_F(FormsTest, ControlsAreNamedByFormAndNameWithTheIndexOfAnArrayElement) {
  // The control array has the elements 0 and 2 and a gap between them, so an index has to be
  // matched with the Index property and not with a position. It may be an expression, as 1 + 1.
  // Inside a Print the = compares, so equal handles show -1. A Left of 2.5 is stored as 2, the
  // even neighbour.
  const OutputCase cases[] = {
      {"? CGETCTLCAPTION(Main!Go)", "OK\n"},
      {"? CGETCTLCAPTION(main!GO)", "OK\n"},  // names are found without regard to case
      {"? CGETCTLNAME(Main); CGETCTLCLASS(Main)", "MainForm\n"},
      {"? CGETCTLNAMEINDEX(Main!Tick(2)); \" \"; CGETCTLCAPTION(Main!Tick(1 + 1))",
       "Tick(2) two\n"},
      {"? CGETCTLCONTAINER(Main!Tick(0)); \" \"; CGETCTLFORM(Main!Tick(0))", "Box Main\n"},
      // The window handle, both ways, works with the routines that take a window.
      {"? Main!Go.hWnd = CGETHWND(Main!Go); CGETCAPTION(Main!Go.hWnd); \" \"; CGETNAME(Main.hWnd)",
       "-1 OK Main\n"},
      {"? CSETCTLCAPTION(Main!Go, \"Run\"); Main!Go.Caption", " 0 Run\n"},
      {"? Main!Tick(2).Index; Main!Go.Visible; Main.Caption", " 2 -1 Main\n"},
      {"? Main!Go; \" \"; Main!Tick(2); \" \"; Main!Box", "Main!Go Main!Tick(2) Main!Box\n"},
      {"? Main!Names.ListCount", " 0 \n"},
      // The form routines over controls: the wait label shown with its form disabled, then undone.
      {"? CDISABLEFI(Main!Go); CISFORMENABLED(Main.hWnd); CENABLEFI(Main!Go); "
       "CISFORMENABLED(Main.hWnd); Main!Go.Visible",
       " 0  0  1 -1  0 \n"},
      {"? CDISABLECTLREDRAW(Main!Names); CENABLECTLREDRAW(Main!Names)", " 0  0 \n"},
      // Properties are set by name, a number given to a text becoming its text.
      {"Main!Go.Caption = \"Stop\": Main.Caption = 12: Main!Go.Visible = 0: Main!Go.Left = 2.5\n"
       "? CGETCTLCAPTION(Main!Go); Main.Caption; Main!Go.Visible; Main!Go.Left",
       "Stop12 0  2 \n"},
      {"Forms",
       "Form Main \"Main\"\n  CommandButton Go \"OK\"\n  Frame Box \"Box\"\n    Label Tick(0) "
       "\"zero\"\n"
       "    Label Tick(2) \"two\"\n  ListBox Names \"\"\n"},
  };
  for (const OutputCase& c : cases) {
    Outcome r = Run(c.script);
    EXPECT_EQ(r.outcome, Interpreter::Outcome::Ok) << c.script << ": " << r.error;
    EXPECT_EQ(r.out, c.printed) << c.script;
  }
  EXPECT_EQ(OrbFormCount(), 0);  // each session frees its forms
}

TEST_F(FormsTest, AMissingFormControlOrElementIsAClearError) {
  struct Case {
    const char* script;
    // Part of the message, or empty when the script must succeed. The first entry alone includes
    // the line and the column.
    const char* error;
  } cases[] = {
      {"? CGETCTLNAME(Main!Stop)", "line 2, column 15: form Main has no control named Stop"},
      {"? CGETCTLNAME(Main!Tick)",
       "Main!Tick is a control array: give the index of an element, as in Main!Tick(0)"},
      {"? CGETCTLNAME(Main!Tick(1))", "control array Main!Tick has no element 1"},
      {"? CGETCTLNAME(Main!Go(0))", "Main!Go is not a control array: name it without an index"},
      {"? CGETCTLNAME(Other!Go)", "no form named Other is loaded"},
      {"? CGETCTLNAME(Other)", "no form named Other is loaded"},
      {"? CGETCTLNAME(\"Main\")",
       "argument 1 of CGETCTLNAME is a control: name one as Form1!Command1"},
      {"? Main!Go", ""},
      {"x = Main!Go", "Main!Go is a control, not a value"},
      {"? Main", "\"Main\" is a form, not a value: pass it to a routine that takes a control"},
      {"? Main!Go.Nothing", "Main!Go has no property Nothing"},
      {"? Main!Go.List(0)", "Main!Go is not a list box or a combo box"},
      {"? Main!Names.List(0)", "Main!Names has no item 0 (it holds 0, from 0)"},
      {"Unload Main: ? CGETCTLNAME(Main!Go)", "no form named Main is loaded"},
      {"Unload Other", "no form named Other is loaded"},
      {"Load \"C:\\MAIN.FRM\"", "a form named Main is loaded already"},
      {"Load \"C:\\NONE.FRM\"", "cannot load the form file \"C:\\NONE.FRM\": "},
      {"Unload", "Unload takes the name of a loaded form"},
      {"Main!Go.Name = \"Other\"", "Main!Go.Name cannot be set: it is read-only"},
      {"Main!Go.hWnd = 1", "Main!Go.hWnd cannot be set: it is read-only"},
      {"Main!Go.Left = \"far\"", "type mismatch: a String where a number is needed"},
      {"Main!Go = 1", "give the property to set, as in Main!Go.Caption = ..."},
  };
  for (const Case& c : cases) {
    Outcome r = Run(c.script);
    // The entry "? Main!Go" is here for contrast: printing a control is allowed, while assigning
    // it to a variable is an error.
    if (c.error[0] == '\0') {
      EXPECT_EQ(r.outcome, Interpreter::Outcome::Ok) << c.script << ": " << r.error;
      continue;
    }
    EXPECT_EQ(r.outcome, Interpreter::Outcome::Error) << c.script;
    // A search leaves room for the position in front and, for the form file that does not exist,
    // for the reason after the colon.
    EXPECT_NE(r.error.find(c.error), std::string::npos) << c.script << ": " << r.error;
  }
  // The forms are freed after failed scripts as well, including those that stopped between loading
  // and unloading.
  EXPECT_EQ(OrbFormCount(), 0);
}

TEST_F(FormsTest, AMalformedFormFileNamesTheFileAndTheLine) {
  // The third line of the file has no equals sign between the property and its value.
  const std::string path =
      WriteFile("BAD.FRM", "VERSION 2.00\nBegin Form F\n  Caption \"x\"\nEnd\n").string();
  // This goes through the plain RunScript, because loading is the step under test and no other
  // form should be present.
  Outcome r = RunScript("Load \"" + path + "\"");
  EXPECT_EQ(r.outcome, Interpreter::Outcome::Error);
  // The number after the path counts lines of the form file; the script itself has just one line.
  EXPECT_NE(r.error.find("cannot load the form file \"" + path + "\": line 3: "), std::string::npos)
      << r.error;
  // The form had been opened by its Begin line when the error was met, and must not stay behind
  // half built.
  EXPECT_EQ(OrbFormCount(), 0);
}

TEST_F(FormsTest, ListBoxesFilledFromAFileReadBackTheirItems) {
  WriteFile("ITEMS.TXT", "one\r\ntwo\r\nthree\r\n");
  // The routine takes a window, so the script passes the hWnd property and not the control itself.
  // The items are read back through the control to show that both lead to the same list box.
  Outcome r =
      Run("? CFILETOLISTBOX(Main!Names.hWnd, \"C:\\ITEMS.TXT\"); Main!Names.ListCount; "
          "Main!Names.List(2)");
  EXPECT_EQ(r.outcome, Interpreter::Outcome::Ok) << r.error;
  // The call gives -1. The file's last line end adds no fourth item, and the carriage returns are
  // not part of the items. List counts from 0, so List(2) is the third, "three".
  EXPECT_EQ(r.out, "-1  3 three\n");
}

TEST_F(FormsTest, JsonShowsAControlAsItsNameAndIndex) {
  Options json;
  json.json = true;
  Outcome r = Run("? Main!Tick(2)", json);
  // A control has no plain value, so the output gives its full name as the script would write it,
  // and the bare name and index apart from it.
  EXPECT_NE(
      r.out.find("{\"kind\":\"Control\",\"value\":\"Main!Tick(2)\",\"name\":\"Tick\",\"index\":2}"),
      std::string::npos)
      << r.out;
}

}  // namespace
}  // namespace orbeline::cli
