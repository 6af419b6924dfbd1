// The public headers compile whatever system headers come first, and leave the caller's macros as
// they were: <termios.h> defines CMIN, one of the routines' names.
#include <sys/ioctl.h>
#include <termios.h>

#include "orbeline/environment.h"
#include "orbeline/host.h"
#include "orbeline/orbeline.h"

#ifndef CMIN
#error "the public header removed the caller's CMIN macro"
#endif

static_assert(CMIN == 1, "the caller's CMIN keeps its value");

#undef CMIN
#include "support/fixture.h"

namespace orbeline {
namespace {

class SystemHeadersFirst : public test::LibraryTest {};

TEST_F(SystemHeadersFirst, TheRoutineIsCallableOnceTheMacroIsGone) {
  HostVariant a{}, b{}, result{};
  const int32_t seven = 7, minus_three = -3;
  HostSetVariant(&a, HOST_TYPE_LONG, &seven);
  HostSetVariant(&b, HOST_TYPE_LONG, &minus_three);
  EXPECT_EQ(CMIN(&a, &b, &result), 0);
  EXPECT_EQ(result.type, HOST_TYPE_LONG);
  EXPECT_EQ(result.value.long_, -3);
}

}  // namespace
}  // namespace orbeline
