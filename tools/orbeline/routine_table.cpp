// The table of every routine of orbeline.h, and what the header says of each. The entries are
// generated from the header at build time (routine_table.inc, routine_docs.inc,
// family_notes.inc), and each routine entry is checked by the compiler against the routine's
// signature, from which its argument and result kinds are deduced.
#include "orbeline/orbeline.h"
#include "routine.h"

namespace orbeline::cli {

std::span<const Routine> LibraryRoutines() {
  static const Routine kRoutines[] = {
#include "routine_table.inc"
  };
  return kRoutines;
}

std::span<const RoutineDoc> LibraryDocs() {
  static constexpr RoutineDoc kDocs[] = {
#include "routine_docs.inc"
  };
  return kDocs;
}

std::span<const FamilyNote> LibraryFamilyNotes() {
  static constexpr FamilyNote kNotes[] = {
#include "family_notes.inc"
  };
  return kNotes;
}

}  // namespace orbeline::cli
