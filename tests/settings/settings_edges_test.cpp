// The settings adapters at their edges: separators read afresh at every call, section lists that
// end exactly at the answer's limit, and entry-name lists that fill their area exactly.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "support/fixture.h"

namespace orbeline {
namespace {

using test::Take;

class SettingsEdges : public test::LibraryTest {
 protected:
  // A section [m] of entries kNNN=value whose joined answer (name=value and a carriage return
  // each) is exactly total bytes: full entries of 137 bytes (values cut to 131) and a last one
  // to make up the rest.
  struct Section {
    std::string ini;
    std::vector<std::string> entries;  // as joined, each with its carriage return
  };
  static Section SectionOf(std::size_t total) {
    Section s{"[m]\r\n", {}};
    std::size_t left = total;
    for (int i = 0; left > 0; ++i) {
      const std::string name = "k" + std::to_string(1000 + i).substr(1);
      const std::size_t value = std::min<std::size_t>(131, left - 6);  // 4 + '=' + CR
      s.ini += name + "=" + std::string(value, 'v') + "\r\n";
      s.entries.push_back(name + "=" + std::string(value, 'v') + "\r");
      left -= 6 + value;
    }
    return s;
  }
};

TEST_F(SettingsEdges, EachSeparatorGetterSeesAWinIniChangeAtItsNextCall) {
  struct Case {
    const char* key;
    HostString (*getter)();
    const char* before;
    const char* after;
  } cases[] = {
      {"sTime", CGETTIMESEPARATOR, ":", "."},
      {"sDate", CGETDATESEPARATOR, "/", "-"},
      {"sList", CGETLISTSEPARATOR, ";", ","},
  };
  for (const Case& c : cases) {
    WriteWinIni("");
    EXPECT_EQ(Take(c.getter()), c.before) << c.key;
    // Written behind the library's back: nothing refreshes the settings but the getter itself.
    WriteFile("WINDOWS/WIN.INI", std::string("[intl]\r\n") + c.key + "=" + c.after + "\r\n");
    EXPECT_EQ(Take(c.getter()), c.after) << c.key;
    WriteFile("WINDOWS/WIN.INI", "");
    EXPECT_EQ(Take(c.getter()), c.before) << c.key;
  }
}

TEST_F(SettingsEdges, SectionListsEndingAtTheLimitOfTheAnswer) {
  struct Case {
    std::size_t joined;  // bytes of every entry joined
    std::size_t kept;    // entries the answer holds
  } cases[] = {
      {4094, 0},  // all fit
      {4095, 0},  // exactly the usable bytes: all fit
      {4096, 1},  // one byte too many: the last entry is left out whole
      {4100, 1},
  };
  for (const auto& c : cases) {
    const Section s = SectionOf(c.joined);
    WriteFile("m.ini", s.ini);
    std::string expected;
    for (std::size_t i = 0; i + c.kept < s.entries.size(); ++i) expected += s.entries[i];
    std::int16_t count = -1;
    const std::string joined = Take(CGETSECTIONITEMS("m", "C:\\m.ini", &count));
    EXPECT_EQ(joined.size(), expected.size()) << c.joined;
    EXPECT_EQ(joined, expected) << c.joined;
    EXPECT_EQ(count, static_cast<std::int16_t>(s.entries.size() - c.kept)) << c.joined;
    // WIN.INI's sections go the same way.
    WriteWinIni(s.ini);
    EXPECT_EQ(Take(CGETWINSECTION("m")), expected) << c.joined;
  }
}

TEST_F(SettingsEdges, ANamesListThatFillsItsAreaExactly) {
  // Names whose list (each with its zero byte, then one more) is exactly the 4,096-byte area the
  // section routines read names into, and the same with one byte more.
  struct Case {
    std::size_t last_name;  // length of the last name
    int answer;             // the count GetPrivateProfileString answers
    bool whole;             // the last name is in the list whole
  } cases[] = {
      {61, 4094, true},   // one byte to spare
      {62, 4095, true},   // fits exactly, nothing after it
      {63, 4094, false},  // one byte too long: cut, the list still ends with two zero bytes
  };
  for (const auto& c : cases) {
    std::string ini = "[n]\r\n";
    std::string list;
    for (int i = 0; i < 63; ++i) {  // 63 names of 63 bytes and their zeros: 4,032 bytes
      const std::string name = std::to_string(100 + i).substr(1) + std::string(61, 'n');
      ini += name + "=1\r\n";
      list += name + '\0';
    }
    const std::string last(c.last_name, 'z');
    ini += last + "=2\r\n";
    WriteFile("n.ini", ini);
    std::vector<char> area(4096, '\x7f');
    const int n =
        platform::GetPrivateProfileString("n", nullptr, "", area.data(), 4096, "C:\\n.ini");
    EXPECT_EQ(n, c.answer) << c.last_name;
    EXPECT_EQ(area[4094], 0) << c.last_name;
    EXPECT_EQ(area[static_cast<std::size_t>(n)], 0) << c.last_name;
    const std::string got(area.data(), static_cast<std::size_t>(n));
    EXPECT_EQ(got.substr(0, list.size()), list) << c.last_name;
    EXPECT_EQ(got.substr(list.size()) == last + std::string(1, '\0'), c.whole) << c.last_name;
    // The section routine reads names into that area and their values after.
    std::int16_t count = 0;
    const std::string joined = Take(CGETSECTIONITEMS("n", "C:\\n.ini", &count));
    EXPECT_EQ(count, 62) << c.last_name;  // 62 entries of 66 bytes fit the 4,095 of the answer
    EXPECT_EQ(joined.size(), 62u * 66u) << c.last_name;
  }
}

}  // namespace
}  // namespace orbeline
