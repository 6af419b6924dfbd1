#include "frame/host_interface.h"

#include <atomic>
#include <list>
#include <mutex>

namespace orbeline::frame {
namespace {

// Null until a table is installed: the host's own table is then taken through its public face,
// so the frame needs nothing of the host's insides.
std::atomic<const HostOperations*> g_installed{nullptr};

// Installed tables stay alive for the life of the process: a routine running on another thread
// may still be using the one replaced.
std::mutex g_install_lock;
std::list<HostOperations> g_tables;

}  // namespace

const HostOperations& Host() noexcept {
  const HostOperations* installed = g_installed.load(std::memory_order_acquire);
  return installed != nullptr ? *installed : *HostDefaultOperations();
}

Bytes StringView(HostString* variable) noexcept {
  if (variable == nullptr) return {};
  return StringView(*variable);
}

Bytes StringView(HostString s) noexcept {
  const MutableBytes bytes = InPlaceBytes(s);
  return {bytes.data(), bytes.size()};
}

MutableBytes InPlaceBytes(HostString* variable) noexcept {
  if (variable == nullptr) return {};
  return InPlaceBytes(*variable);
}

MutableBytes InPlaceBytes(HostString s) noexcept {
  std::uint16_t length = 0;
  char* bytes = Host().StringDeref(s, &length);
  if (bytes == nullptr) return {};
  return {reinterpret_cast<std::uint8_t*>(bytes), length};
}

HostString NewString(Bytes bytes) noexcept {
  if (bytes.size() > kMaxHostString) return EmptyString();
  return Host().StringCreate(bytes.empty() ? nullptr : bytes.data(),
                             static_cast<std::uint16_t>(bytes.size()));
}

HostString EmptyString() noexcept {
  return Host().StringCreate(nullptr, 0);
}

}  // namespace orbeline::frame

extern "C" void HostInstallOperations(const HostOperations* ops) noexcept {
  using namespace orbeline::frame;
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
