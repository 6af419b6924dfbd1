#include "frame/cpu_features.h"

#include <atomic>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#define ORB_CPU_X86 1
#endif

namespace orbeline::frame {
namespace {

std::uint32_t Detect() noexcept {
  std::uint32_t found = 0;
#ifdef ORB_CPU_X86
  __builtin_cpu_init();
  if (__builtin_cpu_supports("sse2")) found |= cpu::kSse2;
  if (__builtin_cpu_supports("sse4.1")) found |= cpu::kSse41;
  if (__builtin_cpu_supports("popcnt")) found |= cpu::kPopcnt;
  if (__builtin_cpu_supports("pclmul")) found |= cpu::kPclmul;
  // The run-time library also checks that the system saves the wide registers.
  if (__builtin_cpu_supports("avx2")) found |= cpu::kAvx2;
  if (__builtin_cpu_supports("bmi")) found |= cpu::kBmi1;
  if (__builtin_cpu_supports("vpclmulqdq")) found |= cpu::kVpclmulqdq;
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
      __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512bw")) {
    found |= cpu::kAvx512;
  }
  if (__builtin_cpu_supports("bmi2")) found |= cpu::kBmi2;
  if (__builtin_cpu_supports("avx512vbmi2")) found |= cpu::kAvx512Vbmi2;
  if (__builtin_cpu_supports("avx512vbmi")) found |= cpu::kAvx512Vbmi;
  // Not every compiler's run-time library names it: the extended leaf, bit 5 of ECX. Without
  // it the instruction runs as the older bit scan and gives another answer.
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(0x80000001u, &eax, &ebx, &ecx, &edx) && (ecx & (1u << 5)) != 0) {
    found |= cpu::kLzcnt;
  }
  // Leaf 7, bit 8 of ECX; the vector width it runs at is asked apart (kAvx512, kAvx2), and the
  // system's saving of those registers with it.
  if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) && (ecx & (1u << 8)) != 0) {
    found |= cpu::kGfni;
  }
#endif
  return found;
}

std::atomic<std::uint32_t> g_allowed{cpu::kAll};

}  // namespace

std::uint32_t CpuDetected() noexcept {
  static const std::uint32_t detected = Detect();
  return detected;
}

bool CpuHas(std::uint32_t features) noexcept {
  const std::uint32_t usable = CpuDetected() & g_allowed.load(std::memory_order_relaxed);
  return (usable & features) == features;
}

ScopedCpuFeatures::ScopedCpuFeatures(std::uint32_t allowed) noexcept
    : previous_(g_allowed.exchange(allowed, std::memory_order_relaxed)) {}

ScopedCpuFeatures::~ScopedCpuFeatures() {
  g_allowed.store(previous_, std::memory_order_relaxed);
}

}  // namespace orbeline::frame
