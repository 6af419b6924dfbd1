// The routine table compiles whatever system headers come first: <termios.h> defines CMIN (and
// others) as macros, which would turn the table's entry for the routine CMIN into nonsense.
#include "orbeline/orbeline.h"
// After the public header, as a program that uses both includes them.
#include <gtest/gtest.h>
#include <termios.h>

#include <string_view>

#include "routine.h"
#include "support/fixture.h"

namespace orbeline::cli {
namespace {

const Routine kTable[] = {
#include "routine_table.inc"
};

class RoutineTableMacrosTest : public orbeline::test::LibraryTest {};

TEST_F(RoutineTableMacrosTest, TheTableNamesTheRoutinesEvenWhereASystemHeaderDefinedAMacro) {
  bool found = false;
  for (const Routine& r : kTable) {
    if (r.name == "CMIN") {
      found = true;
      EXPECT_EQ(r.arguments.size(), 3u);
      EXPECT_EQ(r.result, Kind::Integer);
    }
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace orbeline::cli
