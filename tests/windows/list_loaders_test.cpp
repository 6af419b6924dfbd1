#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "forms.h"
#include "support/environments.h"
#include "windows_support.h"

namespace orbeline {
namespace {

using test::FormOwner;
using test::WindowOwner;

// What the list shows for a file, worked out byte by byte: CR LF is one line end, a lone CR is
// a character, Ctrl-Z ends the text, a line of more than 4,095 characters comes in pieces of
// 4,095, and an item ends at a zero byte.
std::vector<std::string> ExpectedItems(const std::string& raw) {
  std::string text;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\x1A') break;
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    text += raw[i];
  }
  std::vector<std::string> items;
  std::string line;
  auto flush = [&] {
    items.push_back(line.substr(0, line.find('\0')));
    line.clear();
  };
  for (char c : text) {
    if (c == '\n') {
      flush();
      continue;
    }
    if (line.size() == 4095) flush();
    line += c;
  }
  if (!line.empty()) flush();
  return items;
}

std::vector<std::string> Items(std::uint16_t window) {
  std::vector<std::string> items;
  const std::int32_t n = OrbListCount(window);
  for (std::int32_t i = 0; i < n; ++i) items.push_back(test::ListItem(window, i));
  return items;
}

class ListLoaders : public test::WindowsTest {
 protected:
  std::int16_t Load(const WindowOwner& box, const std::string& bytes) {
    WriteFile("LIST.TXT", bytes);
    return CFILETOLISTBOX(box.handle(), "C:\\list.txt");
  }
};

TEST_F(ListLoaders, ThreeLinesBecomeThreeItems) {
  WindowOwner list("ListBox", "");
  WindowOwner combo("ComboBox", "");
  WriteFile("THREE.TXT", "one\r\ntwo\r\nthree\r\n");
  EXPECT_EQ(CFILETOLISTBOX(list.handle(), "C:\\three.txt"), -1);
  EXPECT_EQ(Items(list.get()), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(CFILETOCOMBOBOX(combo.handle(), "three.txt"), -1);
  EXPECT_EQ(Items(combo.get()), (std::vector<std::string>{"one", "two", "three"}));
  // Items are added after those already there.
  EXPECT_EQ(CFILETOLISTBOX(list.handle(), "C:\\THREE.TXT"), -1);
  EXPECT_EQ(OrbListCount(list.get()), 6);
}

TEST_F(ListLoaders, LinesAsATextReadDeliversThem) {
  WindowOwner box("ListBox", "");
  const std::string long_line(4095, 'x');
  struct Case {
    std::string bytes;
  } cases[] = {
      {""},
      {"no line end"},
      {"\r\n\r\nempty lines\n\n"},
      {"bare\nline\nfeeds"},
      {"lone\rcarriage return\r"},
      {"before\r\nCtrl-Z\x1A"
       "after\r\n"},
      {
          "zero\0byte\r\nnext",
      },
      {long_line + "\r\n"},
      {long_line + "y\r\n"},
      {long_line + long_line + "\r\n" + long_line},
  };
  cases[6].bytes = std::string("zero\0byte\r\nnext", 15);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.substr(0, 40));
    OrbSendMessage(box.get(), windows::kLbResetContent, 0, 0);
    EXPECT_EQ(Load(box, c.bytes), -1);
    EXPECT_EQ(Items(box.get()), ExpectedItems(c.bytes));
  }
  // A line of 4,095 characters is one item; one of 4,096 is two.
  OrbSendMessage(box.get(), windows::kLbResetContent, 0, 0);
  EXPECT_EQ(Load(box, long_line + "\r\n" + long_line + "z\r\n"), -1);
  EXPECT_EQ(Items(box.get()), (std::vector<std::string>{long_line, long_line, "z"}));
}

TEST_F(ListLoaders, ReadsInPiecesAsWholeFilesRead) {
  // Random files of short and long lines, CRs and line feeds, across many reads.
  WindowOwner box("ListBox", "");
  std::mt19937 gen(20240601);
  for (int round = 0; round < 6; ++round) {
    std::string bytes;
    std::uniform_int_distribution<int> kind(0, 99);
    while (bytes.size() < 150000) {
      const int k = kind(gen);
      if (k < 4)
        bytes += '\r';
      else if (k < 10)
        bytes += "\r\n";
      else if (k < 14)
        bytes += '\n';
      else if (k < 15)
        bytes += std::string(4000 + static_cast<std::size_t>(kind(gen)) * 3, 'L');
      else
        bytes += static_cast<char>('a' + k % 26);
    }
    OrbSendMessage(box.get(), windows::kLbResetContent, 0, 0);
    ASSERT_EQ(Load(box, bytes), -1);
    EXPECT_EQ(Items(box.get()), ExpectedItems(bytes)) << "round " << round;
  }
}

TEST_F(ListLoaders, FailuresAddNothingMoreAndGiveZero) {
  WindowOwner box("ListBox", "");
  WriteFile("THREE.TXT", "one\r\ntwo\r\nthree\r\n");
  EXPECT_EQ(CFILETOLISTBOX(box.handle(), "C:\\missing.txt"), 0);
  EXPECT_EQ(CFILETOLISTBOX(box.handle(), "C:\\"), 0);
  EXPECT_EQ(CFILETOLISTBOX(box.handle(), ""), 0);
  EXPECT_EQ(CFILETOLISTBOX(box.handle(), nullptr), 0);
  EXPECT_EQ(CFILETOLISTBOX(box.handle(), ("C:\\" + std::string(125, 'n')).c_str()), 0);
  // A FIFO is refused without waiting for a writer.
  ASSERT_EQ(::mkfifo((drive_root() / "PIPE.TXT").c_str(), 0600), 0);
  EXPECT_EQ(CFILETOLISTBOX(box.handle(), "C:\\pipe.txt"), 0);
  // A link that leads out of the drive's folder is not followed.
  const auto outside = WriteFile("../outside-" + drive_root().filename().string(), "secret\r\n");
  ASSERT_EQ(::symlink(outside.c_str(), (drive_root() / "LINK.TXT").c_str()), 0);
  EXPECT_EQ(CFILETOLISTBOX(box.handle(), "C:\\link.txt"), 0);
  std::filesystem::remove(outside);
  EXPECT_EQ(OrbListCount(box.get()), 0);
  // A window that does not exist would answer 0 to every item; that is no success.
  EXPECT_EQ(CFILETOLISTBOX(0, "C:\\three.txt"), 0);
  {
    test::ScratchBudget none(0);
    EXPECT_EQ(CFILETOLISTBOX(box.handle(), "C:\\three.txt"), 0);
  }
  EXPECT_EQ(OrbListCount(box.get()), 0);
  {
    test::FailingReads reads(5);  // "one\r\n", then the read fails
    platform::ScopedEnvironment installed(reads);
    EXPECT_EQ(CFILETOLISTBOX(box.handle(), "C:\\three.txt"), 0);
  }
  EXPECT_EQ(Items(box.get()), (std::vector<std::string>{"one"}));
}

TEST_F(ListLoaders, AFullBoxStopsTheLoad) {
  WindowOwner box("ComboBox", "");
  ASSERT_EQ(OrbListSetLimit(box.get(), 2), 0);
  WriteFile("THREE.TXT", "one\r\ntwo\r\nthree\r\n");
  EXPECT_EQ(CFILETOCOMBOBOX(box.handle(), "C:\\three.txt"), 0);
  EXPECT_EQ(Items(box.get()), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(OrbSendMessage(box.get(), windows::kCbAddString, 0, reinterpret_cast<intptr_t>("more")),
            windows::kListFull);
  // The list message of the other kind of box is not an add message here.
  WindowOwner list("ListBox", "");
  EXPECT_EQ(CFILETOCOMBOBOX(list.handle(), "C:\\three.txt"), -1);
  EXPECT_EQ(OrbListCount(list.get()), 0);
}

TEST_F(ListLoaders, TheListBoxesOfAForm) {
  FormOwner form(test::LoadForm(test::kOrdersForm));
  ASSERT_TRUE(form);
  WriteFile("THREE.TXT", "one\r\ntwo\r\nthree\r\n");
  EXPECT_EQ(CFILETOLISTBOX(CGETHWND(form("Names")), "C:\\three.txt"), -1);
  EXPECT_EQ(CFILETOCOMBOBOX(CGETHWND(form("Picker")), "C:\\three.txt"), -1);
  EXPECT_EQ(test::Number(form("Names"), "ListCount"), 3);
  EXPECT_EQ(test::Number(form("Picker"), "ListCount"), 3);
  EXPECT_EQ(test::ListItem(HostControlWindow(form("Picker")), 2), "three");
}

}  // namespace
}  // namespace orbeline
