// The built-in substitute host's table of operations. Installing a table is the frame's: it is
// the binding every routine reaches the host through.
#include "orbeline/host.h"

namespace {

const HostOperations kDefault = {
    HostStringDeref,       HostStringCreate,       HostStringCopyCreate,   HostStringDestroy,
    HostStringAssign,      HostArrayDimensions,    HostArrayBounds,        HostArrayElementSize,
    HostArrayFirstElement, HostArrayElement,       HostVariantType,        HostVariantValue,
    HostSetVariant,        HostFormatValue,        HostArrayElementType,   HostControlWindow,
    HostWindowControl,     HostControlModel,       HostGetControlProperty, HostSetControlProperty,
    HostStringHandleLock,  HostStringHandleUnlock, HostStringHandleFree,   HostControlName,
    HostRelatedControl,
};

}  // namespace

extern "C" const HostOperations* HostDefaultOperations(void) noexcept {
  return &kDefault;
}
