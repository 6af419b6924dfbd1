// A plain model of the record sorts' order, shared by the tests and the fuzz target: records
// compare as zero-terminated texts with letters folded, on past their width up to a zero byte or
// the string's end.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace orbeline::test {

inline int FoldedTextOrder(const std::string& data, std::size_t a, std::size_t b) {
  const auto at = [&data](std::size_t i) -> unsigned {
    if (i >= data.size()) return 0;
    const auto c = static_cast<unsigned char>(data[i]);
    return c >= 'A' && c <= 'Z' ? c + 32u : c;
  };
  for (;; ++a, ++b) {
    const unsigned x = at(a);
    const unsigned y = at(b);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

// The first record of the first run at which sorted does not hold, run by run of records that
// compare equal, what a plain sort of the table as it stood (data) puts there; count when it
// holds throughout. Within a run any order will do.
inline std::size_t FirstRunOutOfOrder(const std::string& data, const std::string& sorted,
                                      std::size_t count, std::size_t width, bool descending) {
  std::vector<std::size_t> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
    const int c = FoldedTextOrder(data, x * width, y * width);
    return descending ? c > 0 : c < 0;
  });
  for (std::size_t run = 0; run < count;) {
    std::size_t end = run + 1;
    while (end < count && FoldedTextOrder(data, order[run] * width, order[end] * width) == 0) ++end;
    std::vector<std::string> want, got;
    for (std::size_t k = run; k < end; ++k) {
      want.push_back(data.substr(order[k] * width, width));
      got.push_back(sorted.substr(k * width, width));
    }
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    if (want != got) return run;
    run = end;
  }
  return count;
}

}  // namespace orbeline::test
