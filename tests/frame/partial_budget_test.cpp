// Routines that hold more than one scratch block at once, under budgets that let the first
// blocks through and refuse the next: each gives its failure result (or, where it has one, its
// answer without the working memory), and frees every block it took.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frame/scratch_heap.h"
#include "orbeline/orbeline.h"
#include "support/bpe_oracle.h"
#include "support/fixture.h"
#include "support/strings.h"

namespace orbeline {
namespace {

using test::MakeString;
using test::Take;

class PartialBudgets : public test::LibraryTest {};

TEST_F(PartialBudgets, EachBlockRefusedInTurn) {
  WriteFile("sec.ini", "[s]\r\na=1\r\nbb=22\r\n");
  const std::string name_text = "jean de la fontaine and mcdonald";
  const std::size_t n = name_text.size();
  const std::string incompressible = test::RandomBytes(10000, 256, 5);
  const auto oracle = test::oracle::BpeOracle::CompressString(test::AsBytes(incompressible));
  const std::string compressed(oracle.begin(), oracle.end());
  ASSERT_GT(compressed.size(), incompressible.size() + 64);  // its first area must grow
  const std::string records =
      "dd"
      "bb"
      "aa"
      "cc";

  struct Case {
    const char* routine;
    std::function<std::string()> call;
    std::vector<std::int64_t> refusing;  // budgets that pass some blocks and refuse the next
    std::int64_t enough;
    std::string expected;  // the answer with enough
    std::string refused;   // the answer when a block is refused
  };
  const Case cases[] = {
      {"CPROPERNAME2 (work, marks, entry area)",
       [&] {
         auto s = MakeString(name_text);
         return Take(CPROPERNAME2(s.address(), "de/la/Mc", 15));
       },
       {static_cast<std::int64_t>(n), static_cast<std::int64_t>(2 * n),
        static_cast<std::int64_t>(2 * n + 255)},
       static_cast<std::int64_t>(2 * n + 256),
       "Jean de la Fontaine And McDonald",
       ""},
      {"CGETSECTIONITEMS (names, answer, value)",
       [] {
         std::int16_t count = 0;
         std::string joined = Take(CGETSECTIONITEMS("s", "C:\\sec.ini", &count));
         return joined + "#" + std::to_string(count);
       },
       {4096, 8192, 8192 + 131},
       8192 + 132,
       "a=1\rbb=22\r#2",
       "#0"},  // the count is left as it was
      {"CSTRINGCOMPRESS (result area, then a larger one)",
       [&] {
         auto s = MakeString(incompressible);
         return Take(CSTRINGCOMPRESS(s.address()));
       },
       {10000 + 64, 10000 + 64 + 2 * (10000 + 64) - 1},
       10000 + 64 + 2 * (10000 + 64),
       compressed,
       ""},
      {"CSORTSTR (ranking block, then a record's hold)",
       [&] {
         auto s = MakeString(records);
         const std::int16_t answer = CSORTSTR(s.address(), 4, 2);
         return s.bytes() + "#" + std::to_string(answer);
       },
       {4 * 8, 4 * 8 + 1},
       4 * 8 + 2,
       "aabbccdd#-1",
       "aabbccdd#-1"},  // without working memory the records are sorted where they lie
  };
  for (const Case& c : cases) {
    for (const std::int64_t budget : c.refusing) {
      {
        const test::ScratchBudget limited(budget);
        EXPECT_EQ(c.call(), c.refused) << c.routine << " " << budget;
      }
      EXPECT_EQ(frame::ScratchBlocksInUse(), 0) << c.routine << " " << budget;
    }
    const test::ScratchBudget limited(c.enough);
    EXPECT_EQ(c.call(), c.expected) << c.routine << " " << c.enough;
  }
}

}  // namespace
}  // namespace orbeline
