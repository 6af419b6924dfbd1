// Every string routine, and every routine that takes a Variant, called on 12-byte inputs: one
// table of calls, so that none is missed, each run beside two peers through the same indirect
// call: an empty call (the loop's own cost) and making and releasing one 12-byte host string
// (the floor of any routine that answers a String).
//
// A row's call releases the String it gets back, as a caller does. In-place routines change
// their text at every call (CCHANGECHARS swaps two letters, CFILL fills what it filled), which
// keeps the work the same from one call to the next.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "orbeline/host.h"
#include "orbeline/orbeline.h"
#include "support/strings.h"
#include "support/variants.h"

namespace {

using Var = orbeline::test::OwnedString;
using Variant = orbeline::test::OwnedVariant;

Variant& StringVariant(Variant& v, const char* text) {
  Var s(text);
  HostSetVariant(v.get(), HOST_TYPE_STRING, s.address());
  return v;
}

Variant& LongVariant(Variant& v, std::int32_t value) {
  HostSetVariant(v.get(), HOST_TYPE_LONG, &value);
  return v;
}

// The arguments of every row, made once per benchmark run. Texts are 12 bytes; the second
// arguments (lists, separators, patterns) are what such a call usually carries.
struct Inputs {
  Var text{"short text!!"};
  Var fields{"ab,cd,ef,ghi"};
  Var comma{","};
  Var separators{",; "};
  Var digits{"123456789012"};
  Var letters{"shorttextabc"};
  Var lower{"shorttextabc"};
  Var upper{"SHORTTEXTABC"};
  Var hex{"0123456789ab"};
  Var symbol{"short_text_1"};
  Var punct{"!?.,;:-_()[]"};
  Var blanks{"  \t \t  \t  \t"};
  Var isbn{"0-306-406152"};
  Var tabbed{"short\ttext!!"};
  Var spaced{"short   text"};
  Var palindrome{"abcdeffedcba"};
  Var insert{"XY"};
  Var pattern{"ab"};
  Var target{"short text!!"};
  Var from{"st"};
  Var to{"ts"};
  Var stop{"!"};
  Var list{"t!"};
  Var check{"hot"};
  Var prefix{"sho"};
  Var blocked{"sh(or)t (te)"};
  Var parens{"()"};
  Var mask{"(###) ###-##"};
  Var mask_char{"#"};
  Var mask_data{"123456789"};
  Var template_text{"a~b~c~d~e~f~"};
  Var block_list{"1~2~3~4~5~6"};
  Var tilde{"~"};
  Var hour{"    12:34   "};
  Var numeral{"mmmdccclxxxv"};
  Var empty_text{""};
  const char* plain = "short text!!";
  const char* tokens = "xy|ext|zz";
  const char* bar = "|";
  const char* names = "von/de/la";

  Variant s1, s2, s3, out;  // Variants holding a 12-byte String
  Variant n1, n2, n3;       // Variants holding Longs, for comparison

  Inputs() {
    StringVariant(s1, "short text!!");
    StringVariant(s2, "short text!!");
    StringVariant(s3, "short text!!");
    LongVariant(n1, 754);
    LongVariant(n2, 1);
    LongVariant(n3, 3885);
    CSETDEFAULTSEPARATOR(comma.address());  // CGET reads it
  }
};

void Drop(HostString s) {
  benchmark::DoNotOptimize(s);
  HostStringDestroy(s);
}
template <typename T>
void Keep(T value) {
  benchmark::DoNotOptimize(value);
}

struct Row {
  const char* name;
  void (*call)(Inputs&);
};

// The peers first, then the families in the order of the header.
const Row kRows[] = {
    {"peer/empty call", [](Inputs&) {}},
    {"peer/make and release a 12-byte string",
     [](Inputs& in) { Drop(HostStringCreate(in.plain, 12)); }},

    // Character positions and simple transforms
    {"CREVERSE", [](Inputs& in) { Drop(CREVERSE(in.text.address())); }},
    {"CISPALINDROME", [](Inputs& in) { Keep(CISPALINDROME(in.palindrome.address())); }},
    {"CONECHARFROMLEFT", [](Inputs& in) { Drop(CONECHARFROMLEFT(in.text.address(), 3)); }},
    {"CONECHARFROMRIGHT", [](Inputs& in) { Drop(CONECHARFROMRIGHT(in.text.address(), 3)); }},
    {"CBLOCKCHARFROMLEFT", [](Inputs& in) { Drop(CBLOCKCHARFROMLEFT(in.text.address(), 3)); }},
    {"CBLOCKCHARFROMRIGHT", [](Inputs& in) { Drop(CBLOCKCHARFROMRIGHT(in.text.address(), 3)); }},
    {"CSCROLLL", [](Inputs& in) { Drop(CSCROLLL(in.text.address())); }},
    {"CSCROLLR", [](Inputs& in) { Drop(CSCROLLR(in.text.address())); }},
    {"CGETBLOCK", [](Inputs& in) { Drop(CGETBLOCK(in.text.address(), 2, 4)); }},
    {"CCREATEANDFILL", [](Inputs& in) { Drop(CCREATEANDFILL(12, in.pattern.address())); }},
    {"CFILL", [](Inputs& in) { Keep(CFILL(in.target.address(), in.pattern.address())); }},
    {"CRESIZESTRING", [](Inputs& in) { Drop(CRESIZESTRING(in.text.address(), 16)); }},
    {"CRESIZESTRINGANDFILL",
     [](Inputs& in) { Drop(CRESIZESTRINGANDFILL(in.text.address(), 16, in.stop.address())); }},
    {"CREMOVEONECHAR", [](Inputs& in) { Drop(CREMOVEONECHAR(in.text.address(), 5)); }},
    {"CREMOVEBLOCKCHAR", [](Inputs& in) { Drop(CREMOVEBLOCKCHAR(in.text.address(), 3, 4)); }},
    {"CINSERTCHARS",
     [](Inputs& in) { Drop(CINSERTCHARS(in.text.address(), 5, in.insert.address())); }},
    {"CMIXCHARS", [](Inputs& in) { Drop(CMIXCHARS(in.text.address())); }},

    // Fields, separators and tokens
    {"CGET", [](Inputs& in) { Drop(CGET(in.fields.address(), 2)); }},
    {"CGETIN", [](Inputs& in) { Drop(CGETIN(in.fields.address(), in.comma.address(), 3)); }},
    {"CGETINR", [](Inputs& in) { Drop(CGETINR(in.fields.address(), in.comma.address(), 2)); }},
    {"CTOKENIN", [](Inputs& in) { Drop(CTOKENIN(in.text.address(), in.separators.address(), 2)); }},
    {"CGETINPART",
     [](Inputs& in) { Drop(CGETINPART(in.fields.address(), in.comma.address(), -1)); }},
    {"CGETINPARTR",
     [](Inputs& in) { Drop(CGETINPARTR(in.fields.address(), in.comma.address(), -1)); }},
    {"CCOUNT", [](Inputs& in) { Keep(CCOUNT(in.fields.address(), in.comma.address())); }},
    {"CSETDEFAULTSEPARATOR", [](Inputs& in) { CSETDEFAULTSEPARATOR(in.comma.address()); }},
    {"CORTOKEN", [](Inputs& in) { Keep(CORTOKEN(in.plain, in.tokens)); }},
    {"CORTOKENIN", [](Inputs& in) { Keep(CORTOKENIN(in.plain, in.tokens, in.bar)); }},
    {"CANDTOKEN", [](Inputs& in) { Keep(CANDTOKEN(in.plain, in.tokens)); }},
    {"CANDTOKENIN", [](Inputs& in) { Keep(CANDTOKENIN(in.plain, in.tokens, in.bar)); }},
    {"CALIGN", [](Inputs& in) { Drop(CALIGN(in.text.address(), 0, 16)); }},

    // Character sets
    {"CCHANGECHARS",
     [](Inputs& in) {
       Keep(CCHANGECHARS(in.target.address(), in.from.address(), in.to.address()));
     }},
    {"CCHANGECHARSUNTIL",
     [](Inputs& in) {
       Keep(CCHANGECHARSUNTIL(in.target.address(), in.from.address(), in.to.address(),
                              in.stop.address()));
     }},
    {"CCHECKCHARS", [](Inputs& in) { Keep(CCHECKCHARS(in.text.address(), in.check.address())); }},
    {"CFILTERCHARS", [](Inputs& in) { Drop(CFILTERCHARS(in.text.address(), in.list.address())); }},
    {"CFILTERNOTCHARS",
     [](Inputs& in) { Drop(CFILTERNOTCHARS(in.text.address(), in.list.address())); }},
    {"CFILTERFIRSTCHARS",
     [](Inputs& in) { Drop(CFILTERFIRSTCHARS(in.text.address(), in.prefix.address())); }},
    {"CFILTERBLOCKS",
     [](Inputs& in) { Drop(CFILTERBLOCKS(in.blocked.address(), in.parens.address())); }},
    {"CINSERTBYMASK",
     [](Inputs& in) {
       Drop(CINSERTBYMASK(in.mask.address(), in.mask_char.address(), in.mask_data.address()));
     }},
    {"CINSERTBLOCKS",
     [](Inputs& in) { Drop(CINSERTBLOCKS(in.template_text.address(), in.block_list.address())); }},
    {"CINSERTBLOCKSBY",
     [](Inputs& in) {
       Drop(CINSERTBLOCKSBY(in.template_text.address(), in.block_list.address(),
                            in.tilde.address()));
     }},

    // Character classes, digits and check digits (texts of the class: the whole text is read)
    {"CISDIGIT", [](Inputs& in) { Keep(CISDIGIT(in.digits.address())); }},
    {"CISALPHA", [](Inputs& in) { Keep(CISALPHA(in.letters.address())); }},
    {"CISLOWER", [](Inputs& in) { Keep(CISLOWER(in.lower.address())); }},
    {"CISUPPER", [](Inputs& in) { Keep(CISUPPER(in.upper.address())); }},
    {"CISXDIGIT", [](Inputs& in) { Keep(CISXDIGIT(in.hex.address())); }},
    {"CISALNUM", [](Inputs& in) { Keep(CISALNUM(in.hex.address())); }},
    {"CISCSYM", [](Inputs& in) { Keep(CISCSYM(in.symbol.address())); }},
    {"CISCSYMF", [](Inputs& in) { Keep(CISCSYMF(in.letters.address())); }},
    {"CISPUNCT", [](Inputs& in) { Keep(CISPUNCT(in.punct.address())); }},
    {"CISSPACE", [](Inputs& in) { Keep(CISSPACE(in.blanks.address())); }},
    {"CISASCII", [](Inputs& in) { Keep(CISASCII(in.text.address())); }},
    {"CISISBN", [](Inputs& in) { Keep(CISISBN(in.isbn.address())); }},
    {"CCHECKNUMERICITY", [](Inputs& in) { Keep(CCHECKNUMERICITY(in.digits.address())); }},
    {"CADDDIGIT", [](Inputs& in) { Keep(CADDDIGIT(in.digits.address())); }},
    {"CNUMDIGIT", [](Inputs& in) { Keep(CNUMDIGIT(in.digits.address())); }},
    {"CCPLDIGIT", [](Inputs& in) { Drop(CCPLDIGIT(in.digits.address())); }},
    {"CCPLALPHA", [](Inputs& in) { Drop(CCPLALPHA(in.text.address())); }},

    // Proper names
    {"CPROPERNAME", [](Inputs& in) { Drop(CPROPERNAME(in.text.address())); }},
    {"CPROPERNAME2", [](Inputs& in) { Drop(CPROPERNAME2(in.text.address(), in.names, 1)); }},

    // Tabs and blanks
    {"CCOMPRESS", [](Inputs& in) { Drop(CCOMPRESS(in.text.address())); }},
    {"CEXPANDTAB", [](Inputs& in) { Drop(CEXPANDTAB(in.tabbed.address(), 4)); }},
    {"CCOMPRESSTAB", [](Inputs& in) { Drop(CCOMPRESSTAB(in.spaced.address(), 4)); }},

    // Routines taking Variants, each Variant holding the 12-byte String (which reads as 0)
    {"variant string/CARABICTOROMAN", [](Inputs& in) { Drop(CARABICTOROMAN(in.s1.get())); }},
    {"variant string/CROMANTOARABIC",
     [](Inputs& in) { Keep(CROMANTOARABIC(in.numeral.address(), in.out.get())); }},
    {"variant string/CMAX", [](Inputs& in) { Keep(CMAX(in.s1.get(), in.s2.get(), in.out.get())); }},
    {"variant string/CMIN", [](Inputs& in) { Keep(CMIN(in.s1.get(), in.s2.get(), in.out.get())); }},
    {"variant string/CBETWEEN",
     [](Inputs& in) { Keep(CBETWEEN(in.s1.get(), in.s2.get(), in.s3.get())); }},
    {"variant string/CTRUEBETWEEN",
     [](Inputs& in) { Keep(CTRUEBETWEEN(in.s1.get(), in.s2.get(), in.s3.get())); }},
    {"variant string/CINTOFIXHOUR", [](Inputs& in) { Drop(CINTOFIXHOUR(in.s1.get(), 8, 0, 0)); }},
    {"variant string/CINTOHOUR", [](Inputs& in) { Drop(CINTOHOUR(in.s1.get())); }},
    {"variant string/CINTOBALANCE", [](Inputs& in) { Drop(CINTOBALANCE(in.s1.get())); }},
    {"variant string/CINTOBALANCEFILL", [](Inputs& in) { Drop(CINTOBALANCEFILL(in.s1.get())); }},
    {"variant string/CINTOVARHOUR", [](Inputs& in) { Drop(CINTOVARHOUR(in.s1.get())); }},
    {"variant string/CHOURTO", [](Inputs& in) { Keep(CHOURTO(in.hour.address(), in.out.get())); }},

    // The same routines with Variants holding Longs (754 minutes, 1, 3885), for comparison
    {"variant long/CARABICTOROMAN", [](Inputs& in) { Drop(CARABICTOROMAN(in.n3.get())); }},
    {"variant long/CMAX", [](Inputs& in) { Keep(CMAX(in.n1.get(), in.n2.get(), in.out.get())); }},
    {"variant long/CMIN", [](Inputs& in) { Keep(CMIN(in.n1.get(), in.n2.get(), in.out.get())); }},
    {"variant long/CBETWEEN",
     [](Inputs& in) { Keep(CBETWEEN(in.n1.get(), in.n2.get(), in.n3.get())); }},
    {"variant long/CTRUEBETWEEN",
     [](Inputs& in) { Keep(CTRUEBETWEEN(in.n1.get(), in.n2.get(), in.n3.get())); }},
    {"variant long/CINTOFIXHOUR", [](Inputs& in) { Drop(CINTOFIXHOUR(in.n1.get(), 8, 0, 0)); }},
    {"variant long/CINTOHOUR", [](Inputs& in) { Drop(CINTOHOUR(in.n1.get())); }},
    {"variant long/CINTOBALANCE", [](Inputs& in) { Drop(CINTOBALANCE(in.n1.get())); }},
    {"variant long/CINTOBALANCEFILL", [](Inputs& in) { Drop(CINTOBALANCEFILL(in.n1.get())); }},
    {"variant long/CINTOVARHOUR", [](Inputs& in) { Drop(CINTOVARHOUR(in.n1.get())); }},
};

void RunRow(benchmark::State& state, const Row* row) {
  Inputs in;
  const std::int64_t live = HostStringLiveCount();
  for (auto _ : state) row->call(in);
  // A row that leaks a string is a fault of the row or of the routine, not a figure.
  if (HostStringLiveCount() != live) state.SkipWithError("host strings leaked");
}

const bool kRegistered = [] {
  for (const Row& row : kRows) benchmark::RegisterBenchmark(row.name, RunRow, &row);
  return true;
}();

}  // namespace
