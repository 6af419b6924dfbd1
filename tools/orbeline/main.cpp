// The orbeline program: for now it shows the version and the international settings in force.
#include <cstdint>
#include <cstdio>

#include "orbeline/orbeline.h"

namespace {

void Show(const char* label, HostString s) {
  std::uint16_t n = 0;
  const char* p = HostStringDeref(s, &n);
  std::printf("%-18s %.*s\n", label, static_cast<int>(n), p);
  HostStringDestroy(s);
}

}  // namespace

int main() {
  std::printf("ORBELINE %.2f\n", static_cast<double>(CGETVERSION()));
  Show("date format", CGETDATEFORMAT());
  Show("time format", CGETHOURFORMAT());
  Show("date separator", CGETDATESEPARATOR());
  Show("time separator", CGETTIMESEPARATOR());
  Show("list separator", CGETLISTSEPARATOR());
  return 0;
}
