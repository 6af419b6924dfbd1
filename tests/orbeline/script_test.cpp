// Scripts as porting users have them: DOS line ends and a closing Ctrl-Z, a byte-order mark from
// a modern editor, and messages that name the file or the -e a failing line came from.
#include "script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "interpreter.h"
#include "support/fixture.h"

namespace orbeline::cli {
namespace {

class ScriptTest : public orbeline::test::LibraryTest {};

std::vector<std::string> Texts(const std::vector<SourceLine>& lines) {
  std::vector<std::string> texts;
  for (const SourceLine& l : lines) texts.push_back(l.text);
  return texts;
}

TEST_F(ScriptTest, SplitsTheLinesOfFilesFromEitherSystem) {
  using Lines = std::vector<std::string>;
  const struct {
    std::string text;
    Lines lines;
  } cases[] = {
      {"? 1\n? 2\n", Lines{"? 1", "? 2"}},
      {"? 1\r\n? 2", Lines{"? 1", "? 2"}},
      {"\xEF\xBB\xBF? 1\r\n", Lines{"? 1"}},        // byte-order mark
      {"? 1\r\n? 2\r\n\x1A", Lines{"? 1", "? 2"}},  // a DOS file's end
      {"? 1\x1A\r\n\x1A", Lines{"? 1"}},
      {"\xEF\xBB\xBF\x1A", Lines{}},
      {"? \"a\x1A\" & 1\n", Lines{"? \"a\x1A\" & 1"}},  // a Ctrl-Z inside the text stays
      {"? 1\n\n? 2", Lines{"? 1", "", "? 2"}},
      {"", Lines{}},
      {"x\xEF\xBB\xBF", Lines{"x\xEF\xBB\xBF"}},  // only a leading mark is dropped
  };
  for (const auto& c : cases) EXPECT_EQ(Texts(SplitScript(c.text, "s.bas")), c.lines) << c.text;
  auto lines = SplitScript("a\nb\n", "s.bas");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].source, "s.bas");
  EXPECT_EQ(lines[1].number, 2);
}

TEST_F(ScriptTest, ReadsFilesAndRefusesFolders) {
  std::string text, error;
  auto path = WriteFile("S.BAS", "? 1\r\n\x1A");
  EXPECT_TRUE(ReadScriptFile(path.string(), text, error)) << error;
  EXPECT_EQ(text, "? 1\r\n\x1A");

  EXPECT_FALSE(ReadScriptFile(drive_root().string(), text, error));
  EXPECT_NE(error.find("it is a folder, not a script"), std::string::npos) << error;
  EXPECT_FALSE(ReadScriptFile((drive_root() / "MISSING.BAS").string(), text, error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

TEST_F(ScriptTest, AnErrorNamesTheSourceOfItsLine) {
  const struct {
    std::vector<SourceLine> lines;
    const char* error;
  } cases[] = {
      {{{"? 1", "tour.bas", 1}, {"? 1 / 0", "tour.bas", 2}},
       "tour.bas: line 2, column 7: division by zero"},
      {{{"? (", "tour.bas", 1}},
       "tour.bas: line 1, column 4: syntax error: expected a value at the end of the statement"},
      {{{"x = 1", "-e 1", 1}, {"? x", "-e 2", 1}, {"? x / 0", "-e 2", 2}},
       "-e 2: line 2, column 7: division by zero"},
      {{{"? 1 / 0", "", 4}}, "line 4, column 7: division by zero"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    Interpreter interpreter({}, out, {});
    EXPECT_EQ(interpreter.RunScript(c.lines), Interpreter::Outcome::Error);
    EXPECT_EQ(interpreter.LastError(), c.error);
  }
}

}  // namespace
}  // namespace orbeline::cli
