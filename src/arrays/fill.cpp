/*
 * Each exported routine passes its array to a template helper, which views the covered storage as
 * elements of one number type and runs the matching bulk loop from fill.h over it. The parameter
 * types, or an explicit template argument, fix that element type; the array's own type is not
 * compared with it.
 */
#include "arrays/fill.h"

#include "arrays/elements.h"
#include "frame/call_conventions.h"
#include "orbeline/orbeline.h"

namespace arrays = orbeline::arrays;
using orbeline::frame::kTrue;

namespace {

// T comes from value, so it also sets the element width. An empty span changes nothing and still
// gives True.
template <class T>
int16_t Set(HostArray array, T value) noexcept {
  arrays::SetElements<T>(arrays::CoveredElements<T>(array), value);
  return kTrue;
}

template <class T>
int16_t Add(HostArray array, T value) noexcept {
  // T selects the overload: wrapping addition for integers, long double for floating point.
  arrays::AddToElements<T>(arrays::CoveredElements<T>(array), value);
  return kTrue;
}

template <class T>
int16_t Fill(HostArray array, T start, T step) noexcept {
  arrays::FillSequence<T>(arrays::CoveredElements<T>(array), start, step);
  return kTrue;
}

}  // namespace

extern "C" {

int16_t CSETI(HostArray array, int16_t value) noexcept {
  return Set(array, value);
}
int16_t CSETL(HostArray array, int32_t value) noexcept {
  return Set(array, value);
}
int16_t CSETS(HostArray array, float value) noexcept {
  return Set(array, value);
}
int16_t CSETD(HostArray array, double value) noexcept {
  return Set(array, value);
}

// 32,767 plus 1 is stored as -32,768.
int16_t CADDI(HostArray array, int16_t value) noexcept {
  return Add(array, value);
}
int16_t CADDL(HostArray array, int32_t value) noexcept {
  return Add(array, value);
}
int16_t CADDS(HostArray array, float value) noexcept {
  return Add(array, value);
}
int16_t CADDD(HostArray array, double value) noexcept {
  return Add(array, value);
}

int16_t CFILLI(HostArray array, int16_t start) noexcept {
  // T must be named: start and the int literal 1 would deduce different types.
  return Fill<int16_t>(array, start, 1);
}
int16_t CFILLL(HostArray array, int32_t start) noexcept {
  return Fill<int32_t>(array, start, 1);
}
int16_t CFILLS(HostArray array, float start) noexcept {
  return Fill<float>(array, start, 1.0f);
}
int16_t CFILLD(HostArray array, double start) noexcept {
  return Fill<double>(array, start, 1.0);
}

// Start 10 with step -3 gives 10, 7, 4; step 0 repeats start.
int16_t CFILLINCRI(HostArray array, int16_t start, int16_t step) noexcept {
  return Fill(array, start, step);
}
int16_t CFILLINCRL(HostArray array, int32_t start, int32_t step) noexcept {
  return Fill(array, start, step);
}
int16_t CFILLINCRS(HostArray array, float start, float step) noexcept {
  return Fill(array, start, step);
}
int16_t CFILLINCRD(HostArray array, double start, double step) noexcept {
  return Fill(array, start, step);
}

}  // extern "C"
