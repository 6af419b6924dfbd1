#include "frame/host_interface.h"

#include <atomic>
#include <list>
#include <mutex>

namespace orbeline::frame {
namespace host_detail {

// The host's own table is taken through its public face while this is null, so the frame needs
// nothing of the host's insides.
constinit std::atomic<const HostOperations*> g_installed{nullptr};

}  // namespace host_detail

namespace {

// Installed tables stay alive for the life of the process: a routine running on another thread
// may still be using the one replaced.
std::mutex g_install_lock;
std::list<HostOperations> g_tables;

}  // namespace

HostString EmptyString() noexcept {
  return Host().StringCreate(nullptr, 0);
}

}  // namespace orbeline::frame

extern "C" void HostInstallOperations(const HostOperations* ops) noexcept {
  using namespace orbeline::frame;
  using host_detail::g_installed;
  if (ops == nullptr || ops == HostDefaultOperations()) {
    g_installed.store(nullptr, std::memory_order_release);
    return;
  }
  try {
    std::lock_guard<std::mutex> lock(g_install_lock);
    g_tables.push_back(*ops);
    g_installed.store(&g_tables.back(), std::memory_order_release);
  } catch (...) {
  }
}
