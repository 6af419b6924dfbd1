// The table of host operations: the built-in substitute, and the one installed for every routine.
#include <atomic>
#include <list>
#include <mutex>

#include "frame/host_interface.h"
#include "orbeline/host.h"

namespace {

const HostOperations kDefault = {
    HostStringDeref,      HostStringCreate,   HostStringCopyCreate, HostStringDestroy,
    HostStringAssign,     HostArrayDimensions, HostArrayBounds,     HostArrayElementSize,
    HostArrayFirstElement, HostArrayElement,  HostVariantType,      HostVariantValue,
    HostSetVariant,       HostFormatValue,     HostArrayElementType,
    HostControlWindow,    HostWindowControl,   HostControlModel,    HostGetControlProperty,
    HostSetControlProperty, HostStringHandleLock, HostStringHandleUnlock, HostStringHandleFree,
    HostControlName,      HostRelatedControl,
};

std::atomic<const HostOperations*> g_installed{&kDefault};

// Installed tables stay alive for the life of the process: a routine running on another thread
// may still be using the one replaced.
std::mutex g_install_lock;
std::list<HostOperations> g_tables;

}  // namespace

extern "C" {

const HostOperations* HostDefaultOperations(void) noexcept { return &kDefault; }

void HostInstallOperations(const HostOperations* ops) noexcept {
  if (ops == nullptr || ops == &kDefault) {
    g_installed.store(&kDefault, std::memory_order_release);
    return;
  }
  try {
    std::lock_guard<std::mutex> lock(g_install_lock);
    g_tables.push_back(*ops);
    g_installed.store(&g_tables.back(), std::memory_order_release);
  } catch (...) {
  }
}

}  // extern "C"

namespace orbeline::frame {

const HostOperations& Host() noexcept { return *g_installed.load(std::memory_order_acquire); }

}  // namespace orbeline::frame
