// Form descriptions from anywhere: a load either builds a whole form whose every control and
// property reads back through the routines, or builds nothing and names a line of the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "orbeline/host.h"
#include "orbeline/orbeline.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

std::int32_t Lines(const std::uint8_t* data, std::size_t size) {
  std::int32_t lines = 1;
  for (std::size_t i = 0; i < size; ++i) lines += data[i] == '\n' ? 1 : 0;
  return lines;
}

void Release(HostString s) {
  HostStringDestroy(s);
}

// Reads every property of a control through the routines and the host.
void Walk(HostControl c) {
  Release(CGETCTLCAPTION(c));
  Release(CGETCTLTEXT(c));
  Release(CGETCTLTAG(c));
  Release(CGETCTLDATAFIELD(c));
  Release(CGETCTLNAMEINDEX(c));
  Release(CGETCTLCONTAINER(c));
  Release(CGETCTLFORM(c));
  Release(CGETCTLCLASS(c));
  Check(CGETCTLINDEX(c) >= -1);
  const HostModel* model = HostControlModel(c);
  Check(model != nullptr && model->class_name != nullptr);
  for (std::int16_t i = 0; model->properties[i] != 0; ++i) {
    char name[64];
    const std::int16_t kind = OrbControlPropertyInfo(c, i, name, sizeof name);
    Check(kind >= HOST_KIND_TEXT && kind <= HOST_KIND_SINGLE);
    Check(OrbControlPropertyIndex(c, name) == i || std::string(name).size() >= 63);
    HostPropertyValue v{};
    if (HostGetControlProperty(c, i, &v) != 0) continue;
    if (kind == HOST_KIND_TEXT) {
      Check(HostStringHandleLock(v.string) != nullptr);
      HostStringHandleFree(v.string);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::int32_t line = -5;
  HostControl form = OrbFormLoadText(reinterpret_cast<const char*>(data), size, &line);
  if (form == nullptr) {
    Check(line >= 1 && line <= Lines(data, size) + 1);
    Check(OrbFormCount() == 0);
    return 0;
  }
  Check(line == 0);
  Walk(form);
  std::int32_t controls = 0;
  for (HostControl c = HostRelatedControl(form, HOST_RELATION_NEXT); c != nullptr;
       c = HostRelatedControl(c, HOST_RELATION_NEXT)) {
    Walk(c);
    Check(HostWindowControl(HostControlWindow(c)) == c);
    Check(HostRelatedControl(c, HOST_RELATION_FORM) == form);
    Check(++controls <= 1000);
  }
  CCLOSEALLEDITFORM();
  OrbFormDestroy(form);
  Check(OrbFormCount() == 0);
  return 0;
}
