// Record tables and numeric runs from arbitrary bytes: the sorts must stay inside the data, keep
// every record and element, and leave them in order.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "arrays/sorting.h"
#include "arrays/sorting_vector.h"
#include "frame/cpu_features.h"
#include "orbeline/environment.h"
#include "orbeline/orbeline.h"
#include "support/record_order_model.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// The comparison written out plainly: letters folded, a zero byte or the end of data ends a text.
// With working memory the records are ranked or indexed as the table stood: run by run of records
// that compare equal, the sorted table holds what a plain sort of the table as it stood puts there.
void CheckAsItStood(const std::string& before, const std::string& after, std::size_t n,
                    std::size_t w, bool descending) {
  Check(orbeline::test::FirstRunOutOfOrder(before, after, n, w, descending) == n);
}

void FuzzTable(const std::uint8_t* data, std::size_t size, std::uint8_t mode) {
  const auto count = static_cast<std::int16_t>(data[0] | (data[1] << 8));
  const auto width = static_cast<std::int16_t>(data[2] | (data[3] << 8));
  const std::string before(reinterpret_cast<const char*>(data + 4), size - 4);
  if (mode & 2) OrbSetScratchBudget(0);
  HostString s = HostStringCreate(before.data(), static_cast<std::uint16_t>(before.size()));
  const bool descending = (mode & 1) != 0;
  const std::int16_t result =
      descending ? CREVERSESORTSTR(&s, count, width) : CSORTSTR(&s, count, width);
  OrbSetScratchBudget(-1);
  std::uint16_t length = 0;
  const char* bytes = HostStringDeref(s, &length);
  const std::string after(bytes, length);
  HostStringDestroy(s);
  Check(after.size() == before.size());
  const auto n = static_cast<std::uint16_t>(count);
  const auto w = static_cast<std::uint16_t>(width);
  if (result == 0) {
    Check(after == before);
    return;
  }
  Check(result == -1 && n >= 2 && w >= 1 && std::size_t{n} * w <= before.size());
  const std::size_t table = std::size_t{n} * w;
  Check(after.substr(table) == before.substr(table));
  std::vector<std::string> x, y;
  for (std::size_t i = 0; i < n; ++i) {
    x.push_back(before.substr(i * w, w));
    y.push_back(after.substr(i * w, w));
  }
  // Each record on its own, ended by a zero, is in order: the first difference within the
  // widths decides whatever follows the records.
  for (std::size_t i = 1; i < n; ++i) {
    const std::string both = y[i - 1] + '\0' + y[i] + '\0';
    const std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(both.data()),
                                             both.size());
    const int c = orbeline::arrays::CompareRecordTexts(span, 0, w + 1);
    Check(descending ? c >= 0 : c <= 0);
  }
  // Tables that one block can rank or index (up to 32,767 records) follow the table as it stood.
  if ((mode & 2) == 0 && n <= 32767) CheckAsItStood(before, after, n, w, descending);
  std::sort(x.begin(), x.end());
  std::sort(y.begin(), y.end());
  Check(x == y);
}

template <class T>
void FuzzNumbers(const std::uint8_t* data, std::size_t size, std::uint8_t mode) {
  std::vector<T> v(size / sizeof(T));
  if (v.empty()) return;
  std::memcpy(v.data(), data, v.size() * sizeof(T));
  std::vector<T> sorted = v;
  static std::uint64_t room[65535 / 8];
  const std::span<std::uint8_t> work =
      (mode & 2) ? std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(room), sizeof room)
                 : std::span<std::uint8_t>();
  if (mode & 1) {
    orbeline::arrays::SortDescending(std::span<T>(sorted), work);
  } else {
    orbeline::arrays::SortAscending(std::span<T>(sorted), work);
  }
  std::vector<T> kept, expected;
  for (T x : sorted) {
    if constexpr (std::is_floating_point_v<T>) {
      if (std::isnan(x)) continue;
    }
    kept.push_back(x);
  }
  for (T x : v) {
    if constexpr (std::is_floating_point_v<T>) {
      if (std::isnan(x)) continue;
    }
    expected.push_back(x);
  }
  std::sort(expected.begin(), expected.end());
  if (mode & 1) std::reverse(expected.begin(), expected.end());
  Check(kept == expected);
  // The vector sort at each level the processor has, with its partitions cut short or not, gives
  // the same bits as the radix sort without room: both follow the one order of the keys.
  if constexpr (!std::is_same_v<T, std::int16_t>) {
    namespace cpu = orbeline::frame::cpu;
    const orbeline::frame::ScopedCpuFeatures level((mode & 0x40) ? cpu::kAll & ~cpu::kAvx512
                                                                 : cpu::kAll);
    if (orbeline::arrays::VectorSortAvailable()) {
      std::vector<T> plain = v;
      if (mode & 1) {
        orbeline::arrays::SortDescending(std::span<T>(plain));
      } else {
        orbeline::arrays::SortAscending(std::span<T>(plain));
      }
      constexpr auto kind = std::is_same_v<T, std::int32_t> ? orbeline::arrays::VectorKind::kLong
                            : std::is_same_v<T, float>      ? orbeline::arrays::VectorKind::kSingle
                                                            : orbeline::arrays::VectorKind::kDouble;
      std::vector<T> vec = v;
      std::vector<T> spare(v.size());
      orbeline::arrays::VectorSort(kind, vec.data(), spare.data(), vec.size(), (mode & 1) != 0,
                                   (mode & 0x80) ? 1 : -1);
      Check(std::memcmp(vec.data(), plain.data(), v.size() * sizeof(T)) == 0);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5 || size > 65535 + 5) return 0;
  const std::uint8_t mode = data[0];
  data += 1;
  size -= 1;
  switch ((mode >> 2) % 5) {
    case 0:
      FuzzTable(data, size, mode);
      break;
    case 1:
      FuzzNumbers<std::int16_t>(data, size, mode);
      break;
    case 2:
      FuzzNumbers<std::int32_t>(data, size, mode);
      break;
    case 3:
      FuzzNumbers<float>(data, size, mode);
      break;
    default:
      FuzzNumbers<double>(data, size, mode);
      break;
  }
  return 0;
}
