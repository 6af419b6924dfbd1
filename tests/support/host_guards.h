// Guards that install a wrapped table of host operations for a scope and put back the one that
// was in force, so a test can make any host operation fail or answer wrongly.
#pragma once

#include "frame/host_interface.h"
#include "orbeline/host.h"

namespace orbeline::test {

// A copy of the built-in table, to change before installing.
inline HostOperations DefaultHostTable() {
  return *HostDefaultOperations();
}

class ScopedHostOperations {
 public:
  explicit ScopedHostOperations(const HostOperations& ops) noexcept
      : previous_(frame::Host()), was_default_(&frame::Host() == HostDefaultOperations()) {
    HostInstallOperations(&ops);
  }
  ~ScopedHostOperations() { HostInstallOperations(was_default_ ? nullptr : &previous_); }
  ScopedHostOperations(const ScopedHostOperations&) = delete;
  ScopedHostOperations& operator=(const ScopedHostOperations&) = delete;

 private:
  HostOperations previous_;
  bool was_default_;
};

}  // namespace orbeline::test
