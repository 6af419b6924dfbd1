#include "rules.h"

#include <array>

namespace orbeline::cli {
namespace {

// Families over numeric arrays: the last letter of the name is the element type (I Integer,
// L Long, S Single, D Double), and the routine covers the storage at that width.
constexpr std::string_view kNumericFamilies[] = {
    "CSUM",  "CMEAN", "CDEVIATION", "CSET",  "CADD",         "CFILLINCR",
    "CFILL", "CMAX",  "CMIN",       "CSORT", "CREVERSESORT",
};

int SuffixElementType(std::string_view name) {
  for (std::string_view family : kNumericFamilies) {
    if (name.size() == family.size() + 1 && name.substr(0, family.size()) == family) {
      switch (name.back()) {
        case 'I':
          return HOST_TYPE_INTEGER;
        case 'L':
          return HOST_TYPE_LONG;
        case 'S':
          return HOST_TYPE_SINGLE;
        case 'D':
          return HOST_TYPE_DOUBLE;
        default:
          return -1;
      }
    }
  }
  return -1;
}

const char* NeedOf(int type) {
  switch (type) {
    case HOST_TYPE_INTEGER:
      return "it needs an array of Integer";
    case HOST_TYPE_LONG:
      return "it needs an array of Long";
    case HOST_TYPE_SINGLE:
      return "it needs an array of Single";
    case HOST_TYPE_DOUBLE:
      return "it needs an array of Double";
    default:
      return "it needs an array of String";
  }
}

// Record routines: which argument is the record, and which Integer arguments say how far the
// call reaches (a count from the start, or a 1-based start and a length). -1: none.
struct RecordRule {
  std::string_view routine;
  int record_a, record_b;
  int count, start, length;
  std::size_t fixed;   // bytes the routine always touches
  std::size_t fields;  // String fields, when the record is made of them
};

constexpr RecordRule kRecordRules[] = {
    {"CTYPESCOMPARE", 0, 1, 2, -1, -1, 0, 0},
    {"CTYPESCOPY", 0, 1, 2, -1, -1, 0, 0},
    {"CTYPECLEAR", 0, -1, 1, -1, -1, 0, 0},
    {"CTYPETRANSFERT", 0, -1, 1, -1, -1, 0, 0},
    {"CTYPEMID", 0, -1, -1, 1, 2, 0, 0},
    {"CARRAYPRM", 1, -1, -1, -1, -1, 14, 0},       // seven Integers
    {"CFILEGETATTRIB", 1, -1, -1, -1, -1, 16, 0},  // eight Integers
    {"CFILESETATTRIB", 1, -1, -1, -1, -1, 16, 0},
    {"CSPLITPATH", 1, -1, -1, -1, -1, 0, 4},  // drive, directory, name, extension
};

bool IntegerAt(const Routine& r, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < r.arguments.size() &&
         r.arguments[static_cast<std::size_t>(index)] == Kind::Integer;
}

}  // namespace

const char* ArrayProblem(std::string_view routine, std::size_t, std::int16_t element_type) {
  int wanted = SuffixElementType(routine);
  if (wanted >= 0) return element_type == wanted ? nullptr : NeedOf(wanted);
  if (routine == "CARRAYPRM") return nullptr;  // reads the shape only
  if (routine == "CARRAYONDISK") {
    // The raw storage is copied; a String array's storage holds handles, not text.
    return element_type == HOST_TYPE_STRING
               ? "it needs an array of numbers (use CARRAYSTRINGONDISK for Strings)"
               : nullptr;
  }
  if (routine == "CARRAYSTRINGONDISK")
    return element_type == HOST_TYPE_STRING ? nullptr : NeedOf(HOST_TYPE_STRING);
  return "orbeline does not know which arrays this routine takes, so it refuses the call";
}

RecordNeed RecordRequirement(const Routine& routine, std::size_t index, const Slot* arguments) {
  RecordNeed need;
  for (const RecordRule& rule : kRecordRules) {
    if (rule.routine != routine.name) continue;
    auto i = static_cast<int>(index);
    if (i != rule.record_a && i != rule.record_b) return need;
    if (rule.count >= 0 && !IntegerAt(routine, rule.count)) return need;
    if (rule.start >= 0 && (!IntegerAt(routine, rule.start) || !IntegerAt(routine, rule.length)))
      return need;
    need.known = true;
    need.bytes = rule.fixed;
    if (rule.fields) {
      need.string_fields = true;
      need.bytes = rule.fields * sizeof(HostString);
    }
    // Counts, starts and lengths are read as unsigned 16-bit numbers.
    if (rule.count >= 0) need.bytes = static_cast<std::uint16_t>(arguments[rule.count].integer);
    if (rule.start >= 0) {
      std::size_t start = static_cast<std::uint16_t>(arguments[rule.start].integer);
      std::size_t length = static_cast<std::uint16_t>(arguments[rule.length].integer);
      need.bytes = (start == 0 || length == 0) ? 0 : start - 1 + length;
    }
    return need;
  }
  return need;
}

}  // namespace orbeline::cli
