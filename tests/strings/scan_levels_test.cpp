// The field routines at each scan level, forced by withholding processor features: the wide
// level needs every feature it is compiled for (the leading-zero count among them) and gives
// the scalar level's answers.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "frame/cpu_features.h"
#include "orbeline/orbeline.h"
#include "strings/fields.h"
#include "support/fixture.h"

namespace orbeline {
namespace {

using test::MakeString;
using test::Take;
namespace cpu = frame::cpu;
namespace scan = strings::scan;

TEST(ScanLevels, TheWideLevelNeedsEachOfItsFeatures) {
  // Read before anything is withheld, so it records what this machine offers; where it is false,
  // the loop below passes without proving anything.
  const bool wide = scan::Supported(scan::Level::kAvx2);
  EXPECT_EQ(scan::BestLevel(), wide ? scan::Level::kAvx2 : scan::Level::kScalar);
  for (const std::uint32_t missing : {cpu::kAvx2, cpu::kPopcnt, cpu::kBmi1, cpu::kLzcnt}) {
    // Only one feature is masked per round, so a support check that ignored any of the four would
    // still report the wide level and fail here.
    const frame::ScopedCpuFeatures without(cpu::kAll & ~missing);
    EXPECT_FALSE(scan::Supported(scan::Level::kAvx2)) << missing;
    EXPECT_EQ(scan::BestLevel(), scan::Level::kScalar) << missing;
  }
  // The last override ended with its loop round, so the first answer must be back.
  EXPECT_EQ(scan::Supported(scan::Level::kAvx2), wide);
}

class ScanLevelRoutines : public test::LibraryTest {};

TEST_F(ScanLevelRoutines, FieldRoutinesAnswerAlikeAtEveryLevel) {
  std::mt19937 random(31);
  std::string text(20000, 'x');
  // Roughly one byte in nine is a comma, some 2200 in all, so field 2000 falls near the end of the
  // text while 2500 and 30000 lie past it.
  for (auto& c : text) c = random() % 9 == 0 ? ',' : static_cast<char>('a' + random() % 26);
  auto t = MakeString(text);
  auto comma = MakeString(",");
  const std::int16_t fields[] = {1, 2, 3, 63, 64, 65, 500, 1000, 2000, 2500, 30000};
  struct Answers {
    std::string get, get_right, part, part_right;
    std::int16_t count;
  };
  auto answers = [&](std::int16_t field) {
    return Answers{Take(CGETIN(t.address(), comma.address(), field)),
                   Take(CGETINR(t.address(), comma.address(), field)),
                   Take(CGETINPART(t.address(), comma.address(), field)),
                   Take(CGETINPARTR(t.address(), comma.address(), field)),
                   CCOUNT(t.address(), comma.address())};
  };
  for (const std::int16_t field : fields) {
    Answers scalar;
    {
      const frame::ScopedCpuFeatures none(0);
      // Without this check, a failed override would leave the test comparing one level with
      // itself.
      ASSERT_EQ(scan::BestLevel(), scan::Level::kScalar);
      scalar = answers(field);
    }
    // The override's block has closed, so this call runs at the best level the machine has.
    const Answers best = answers(field);
    EXPECT_EQ(best.get, scalar.get) << field;
    EXPECT_EQ(best.get_right, scalar.get_right) << field;
    EXPECT_EQ(best.part, scalar.part) << field;
    EXPECT_EQ(best.part_right, scalar.part_right) << field;
    EXPECT_EQ(best.count, scalar.count) << field;
  }
}

}  // namespace
}  // namespace orbeline
