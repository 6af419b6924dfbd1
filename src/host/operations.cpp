// The built-in substitute host's table of operations. Installing a table is the frame's: it is
// the binding every routine reaches the host through.
#include "frame/host_interface.h"
#include "orbeline/host.h"

namespace orbeline::frame::host_detail {

constinit const HostOperations kDefaultOperations = {
    HostStringDeref,       HostStringCreate,       HostStringCopyCreate,   HostStringDestroy,
    HostStringAssign,      HostArrayDimensions,    HostArrayBounds,        HostArrayElementSize,
    HostArrayFirstElement, HostArrayElement,       HostVariantType,        HostVariantValue,
    HostSetVariant,        HostFormatValue,        HostArrayElementType,   HostControlWindow,
    HostWindowControl,     HostControlModel,       HostGetControlProperty, HostSetControlProperty,
    HostStringHandleLock,  HostStringHandleUnlock, HostStringHandleFree,   HostControlName,
    HostRelatedControl,
};

}  // namespace orbeline::frame::host_detail

extern "C" const HostOperations* HostDefaultOperations(void) noexcept {
  return &orbeline::frame::host_detail::kDefaultOperations;
}
