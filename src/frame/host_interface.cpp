#include "frame/host_interface.h"

namespace orbeline::frame {

MutableBytes StringBytes(HostString* variable) noexcept {
  if (variable == nullptr) return {};
  return StringBytes(*variable);
}

MutableBytes StringBytes(HostString s) noexcept {
  std::uint16_t length = 0;
  char* bytes = Host().StringDeref(s, &length);
  if (bytes == nullptr) return {};
  return {reinterpret_cast<std::uint8_t*>(bytes), length};
}

HostString NewString(Bytes bytes) noexcept {
  if (bytes.size() > 0xFFFF) return EmptyString();
  return Host().StringCreate(bytes.empty() ? nullptr : bytes.data(),
                             static_cast<std::uint16_t>(bytes.size()));
}

HostString EmptyString() noexcept { return Host().StringCreate(nullptr, 0); }

}  // namespace orbeline::frame
