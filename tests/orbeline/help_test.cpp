// Help from the header: signatures with the arguments' names and kinds, the contract and the
// family's notes, routines found by wildcard patterns, and the JSON listing.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "catalog.h"
#include "interpreter.h"
#include "support/fixture.h"

namespace orbeline::cli {
namespace {

// The bodies of these four are never run: the tests ask for help on them and call none. What
// counts is the parameter and result types, from which the expected signatures take their kinds,
// such as HostString* for "String by reference".
std::int16_t Get(HostString*, std::int16_t) noexcept {
  return 0;
}
void Swap(std::int16_t*, std::int16_t*) noexcept {}
float Version() noexcept {
  return 1;
}
std::int16_t Odd(std::int16_t) noexcept {
  return 0;
}

// The signature test picks routines by position, 0 to 3, so a new entry belongs at the end.
const Routine kRoutines[] = {
    {"CGETIT", &Get}, {"CSWAPIT", &Swap}, {"CVERSION", &Version}, {"CODD", &Odd}};
// The third text gives the argument names in order, parted by commas. CODD has one parameter but
// two names on purpose, since the signature test needs a pair that does not fit.
const RoutineDoc kDocs[] = {
    {"CGETIT", "Fields", "text,field", "Field number field of text; empty beyond the last."},
    {"CSWAPIT", "Swaps", "a,b", "The variables a and b exchange their values."},
    {"CVERSION", "Library", "", "The version."},
    {"CODD", "Library", "x,y", "A header that gives two names for one argument."},
};
// Swaps and Library have no note, so the help expected for their routines ends with the family
// line.
const FamilyNote kNotes[] = {{"Fields", "Fields are counted from 1."}};

class HelpTest : public orbeline::test::LibraryTest {
 protected:
  Catalog catalog_{kRoutines, kDocs, kNotes};
};

TEST_F(HelpTest, WildcardsMatchAnyCase) {
  // The pattern has to cover the whole name: "*IN" fits CGETIN, but leaves the R of CGETINR over.
  // A star may stand for nothing, so "**?*" fits the single C, while "?" needs one character and
  // refuses an empty name.
  const struct {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"CGET*", "CGETIN", true},  {"cget*", "CGETIN", true},  {"C?ET*", "CGETIN", true},
      {"*IN", "CGETIN", true},    {"*IN", "CGETINR", false},  {"C*T*N", "CGETIN", true},
      {"CGETIN", "CGETIN", true}, {"CGETI", "CGETIN", false}, {"*", "", true},
      {"?", "", false},           {"**?*", "C", true},        {"C*X", "CGETIN", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
  // Many stars against a long name that does not match stays quick (no backtracking blow-up).
  EXPECT_FALSE(WildcardMatch("*A*A*A*A*A*A*A*A*A*A*B", std::string(5000, 'A')));
}

TEST_F(HelpTest, SignaturesNameTheArgumentsWhereTheHeaderDoes) {
  EXPECT_EQ(catalog_.Signature(kRoutines[0]),
            "CGETIT(text As String by reference, field As Integer) As Integer");
  // A void routine has no "As" part after the parentheses.
  EXPECT_EQ(catalog_.Signature(kRoutines[1]),
            "CSWAPIT(a As Integer by reference, b As Integer by reference)");
  EXPECT_EQ(catalog_.Signature(kRoutines[2]), "CVERSION() As Single");
  // Names that do not fit the kinds are not shown rather than shown wrong.
  EXPECT_EQ(catalog_.Signature(kRoutines[3]), "CODD(Integer) As Integer");
}

TEST_F(HelpTest, HelpTextGivesTheContractTheFamilyAndItsNotes) {
  EXPECT_EQ(catalog_.HelpText("cgetit"),
            "CGETIT(text As String by reference, field As Integer) As Integer\n"
            "  Field number field of text; empty beyond the last.\n"
            "  Family: Fields.\n"
            "    Fields are counted from 1.\n");
  // A pattern gives signatures alone, without contract or family, even when one routine matches;
  // the prefix "CG" below does the same.
  EXPECT_EQ(catalog_.HelpText("CSWAP*"),
            "CSWAPIT(a As Integer by reference, b As Integer by reference)\n");
  EXPECT_EQ(catalog_.HelpText("CG"),
            "CGETIT(text As String by reference, field As Integer) As Integer\n");
  EXPECT_EQ(catalog_.HelpText("Mid$"), "MID: a built-in function of 2 or 3 argument(s)\n");
  EXPECT_EQ(catalog_.HelpText("CGETTI"),
            "no routine is named \"CGETTI\"; nearest routines: CGETIT\n");
}

TEST_F(HelpTest, LongContractsAreWrappedWithinTheWidth) {
  // With the indent, two words and a blank make 2 + 30 + 1 + 30 = 63 columns, within 70. The third
  // would need 94, so it goes to a second line, indented like the first.
  std::string text =
      Wrap(std::string(30, 'a') + " " + std::string(30, 'b') + " " + std::string(30, 'c'), 2, 70);
  EXPECT_EQ(text, "  " + std::string(30, 'a') + " " + std::string(30, 'b') + "\n  " +
                      std::string(30, 'c') + "\n");
  EXPECT_EQ(Wrap("", 2), "");
  // Rows of a table (lines that start with a blank) stand as written; the text after them
  // starts a line of its own.
  EXPECT_EQ(Wrap("Codes:\n  -1  missing\n  -2  refused\nNothing else.", 2),
            "  Codes:\n    -1  missing\n    -2  refused\n  Nothing else.\n");
}

TEST_F(HelpTest, TheJsonListingHoldsNamesKindsAndContracts) {
  std::vector<const Routine*> found = catalog_.Matching("CGET*");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(catalog_.Json(found),
            "[\n "
            "{\"name\":\"CGETIT\",\"family\":\"Fields\",\"arguments\":[{\"name\":\"text\",\"kind\":"
            "\"String by "
            "reference\"},{\"name\":\"field\",\"kind\":\"Integer\"}],\"result\":\"Integer\","
            "\"contract\":\"Field "
            "number field of text; empty beyond the last.\"}\n]\n");
  // An empty list still has to be valid JSON.
  EXPECT_EQ(catalog_.Json({}), "[]\n");
}

TEST_F(HelpTest, TheHelpStatementPrintsHelpAndExitAndQuitEnd) {
  const struct {
    // The Help statement takes a bare name, a text or a variable holding one and prints the full
    // help; the Help function returns the signature alone.
    const char* script;
    const char* printed;
  } cases[] = {
      {"Help \"CSWAPIT\"",
       "CSWAPIT(a As Integer by reference, b As Integer by reference)\n  The variables a and b "
       "exchange their values.\n  Family: Swaps.\n"},
      {"Help CSWAPIT",
       "CSWAPIT(a As Integer by reference, b As Integer by reference)\n  The variables a and b "
       "exchange their values.\n  Family: Swaps.\n"},
      {"n = \"CVERSION\": Help n", "CVERSION() As Single\n  The version.\n  Family: Library.\n"},
      {"? Help(\"CVERSION\")", "CVERSION() As Single\n"},
      {"? 1: Exit: ? 2", " 1 \n"},
      {"? 1\nQuit\n? 2", " 1 \n"},
      {"If 1 Then Exit Else ? 2\n? 3", ""},
      {"quit = 4: ? quit", " 4 \n"},  // not alone: a variable
  };
  // A fresh interpreter for each script keeps n and quit from reaching the next one.
  for (const auto& c : cases) {
    std::ostringstream out;
    Interpreter interpreter(kRoutines, out, {}, kDocs, kNotes);
    std::vector<std::string> lines;
    std::istringstream in(c.script);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Compared with Error rather than Ok because scripts that end by Exit or Quit need not report
    // Ok.
    EXPECT_NE(interpreter.RunScript(lines), Interpreter::Outcome::Error)
        << c.script << ": " << interpreter.LastError();
    EXPECT_EQ(out.str(), c.printed) << c.script;
  }
  std::ostringstream out;
  Interpreter interpreter(kRoutines, out, {}, kDocs, kNotes);
  // The error is placed at the statement's first column, not at the second name.
  EXPECT_EQ(interpreter.RunLine("Help \"a\", \"b\"", 1), Interpreter::Outcome::Error);
  EXPECT_EQ(interpreter.LastError(), "line 1, column 1: Help takes one name, or none");
}

}  // namespace
}  // namespace orbeline::cli
