// The table of every routine of orbeline.h. Its entries are generated from the header at build
// time (routine_table.inc), and each one is checked by the compiler against the routine's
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

}  // namespace orbeline::cli
