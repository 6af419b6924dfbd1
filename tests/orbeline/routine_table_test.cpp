// The routine table follows the public header, and the shared library exports every routine of
// it and nothing beyond the public interface.
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalog.h"
#include "interpreter.h"
#include "routine.h"
#include "support/fixture.h"

#ifndef ORBELINE_PUBLIC_HEADER
#error "ORBELINE_PUBLIC_HEADER must name include/orbeline/orbeline.h"
#endif
#ifndef ORBELINE_SHARED_LIBRARY
#error "ORBELINE_SHARED_LIBRARY must name the built shared library"
#endif

namespace orbeline::cli {
namespace {

std::string HeaderText() {
  std::ifstream in(ORBELINE_PUBLIC_HEADER);
  std::stringstream text;
  text << in.rdbuf();
  std::string s = text.str();
  s = std::regex_replace(s, std::regex(R"(/\*[\s\S]*?\*/)"), " ");
  return std::regex_replace(s, std::regex(R"(//[^\n]*)"), " ");
}

// Routine name -> its declaration, read here independently of the generator.
std::map<std::string, std::string> DeclaredRoutines() {
  std::map<std::string, std::string> names;
  std::string text = HeaderText();
  std::regex declaration(R"(ORB_API\s+[^;{}]*?\b(C[A-Z0-9_]*)\s*\([^;{}]*\)\s*ORB_NOEXCEPT\s*;)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), declaration);
       it != std::sregex_iterator(); ++it) {
    names.emplace((*it)[1].str(), (*it)[0].str());
  }
  return names;
}

TEST(RoutineTable, HoldsEveryRoutineOfThePublicHeaderOnce) {
  auto declared = DeclaredRoutines();
  ASSERT_FALSE(declared.empty()) << "no declaration found in " << ORBELINE_PUBLIC_HEADER;
  std::set<std::string> table;
  for (const Routine& r : LibraryRoutines()) {
    EXPECT_TRUE(table.insert(std::string(r.name)).second) << r.name << " is in the table twice";
    EXPECT_TRUE(declared.count(std::string(r.name))) << r.name << " is not declared in orbeline.h";
  }
  for (const auto& [name, text] : declared)
    EXPECT_TRUE(table.count(name)) << name << " is missing from the table";
}

TEST(RoutineTable, DeducesTheKindsFromTheSignatures) {
  const Routine* items = nullptr;
  const Routine* version = nullptr;
  for (const Routine& r : LibraryRoutines()) {
    if (r.name == "CGETSECTIONITEMS") items = &r;
    if (r.name == "CGETVERSION") version = &r;
  }
  ASSERT_NE(items, nullptr);
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(Interpreter::Describe(*items),
            "CGETSECTIONITEMS(String by value, String by value, Integer by reference) As String");
  EXPECT_EQ(Interpreter::Describe(*version), "CGETVERSION() As Single");

  // Every routine is callable; those declared over a HostControl take the Control kind.
  auto declared = DeclaredRoutines();
  for (const Routine& r : LibraryRoutines()) {
    EXPECT_NE(r.result, Kind::Unsupported) << r.name;
    for (Kind k : r.arguments) EXPECT_NE(k, Kind::Unsupported) << r.name;
    const bool takes_control =
        std::find(r.arguments.begin(), r.arguments.end(), Kind::Control) != r.arguments.end();
    EXPECT_EQ(takes_control, declared[std::string(r.name)].find("HostControl") != std::string::npos)
        << r.name;
  }
}

// Help shows what the header says, so every routine's comment must name its arguments (each
// name as a word of the contract) and each routine must have as many names as kinds.
class RoutineDocsTest : public orbeline::test::LibraryTest {};

TEST_F(RoutineDocsTest, EveryRoutineHasItsArgumentsNamedInItsContract) {
  Catalog catalog(LibraryRoutines(), LibraryDocs(), LibraryFamilyNotes());
  ASSERT_EQ(LibraryDocs().size(), LibraryRoutines().size());
  for (const Routine& r : LibraryRoutines()) {
    const RoutineDoc* doc = catalog.Doc(r);
    ASSERT_NE(doc, nullptr) << r.name;
    EXPECT_FALSE(doc->contract.empty()) << r.name << " has no contract comment";
    EXPECT_FALSE(doc->family.empty()) << r.name << " is under no family heading";
    // Each routine has a comment of its own, or shares the one of the group it follows.
    if (&r != LibraryRoutines().data() && !doc->contract.empty()) {
      const RoutineDoc* before = catalog.Doc(*(&r - 1));
      if (before && before->contract == doc->contract) {
        EXPECT_EQ(before->arguments, doc->arguments)
            << r.name << " shares the contract of a routine with other arguments";
      }
    }
    std::vector<std::string> names = catalog.ArgumentNames(r);
    EXPECT_EQ(names.size(), r.arguments.size()) << r.name << ": " << doc->arguments;
    for (const std::string& name : names) {
      std::regex word("\\b" + name + "\\b");
      EXPECT_TRUE(std::regex_search(std::string(doc->contract), word))
          << r.name << ": the contract does not name its argument " << name << ": "
          << doc->contract;
    }
  }
}

TEST(SharedLibrary, ExportsEveryRoutine) {
  // Kept mapped after dlclose: the copy's own start-up state stays reachable for leak checkers.
  void* library = dlopen(ORBELINE_SHARED_LIBRARY, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
  ASSERT_NE(library, nullptr) << dlerror();
  for (const auto& [name, text] : DeclaredRoutines()) {
    EXPECT_NE(dlsym(library, name.c_str()), nullptr) << name << " is not exported";
  }
  for (const char* host : {"HostStringCreate", "HostStringDestroy", "HostStringDeref",
                           "HostArrayCreate", "OrbEnvironmentLoad"}) {
    EXPECT_NE(dlsym(library, host), nullptr) << host << " is not exported";
  }
  dlclose(library);
}

// Every function that any public header declares is exported, not only the routines.
TEST(SharedLibrary, ExportsEveryFunctionOfEveryPublicHeader) {
  void* library = dlopen(ORBELINE_SHARED_LIBRARY, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
  ASSERT_NE(library, nullptr) << dlerror();
  const std::string folder =
      std::string(ORBELINE_PUBLIC_HEADER).substr(0, std::string(ORBELINE_PUBLIC_HEADER).rfind('/'));
  std::regex declaration(
      R"(ORB_API\s+[^;{}]*?\b([A-Za-z_][A-Za-z0-9_]*)\s*\([^;{}]*\)\s*ORB_NOEXCEPT\s*;)");
  for (const char* header : {"orbeline.h", "host.h", "environment.h"}) {
    int found = 0;
    std::ifstream in(folder + "/" + header);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = std::regex_replace(text.str(), std::regex(R"(/\*[\s\S]*?\*/)"), " ");
    for (auto it = std::sregex_iterator(s.begin(), s.end(), declaration);
         it != std::sregex_iterator(); ++it) {
      const std::string name = (*it)[1].str();
      ++found;
      EXPECT_NE(dlsym(library, name.c_str()), nullptr)
          << name << " of " << header << " is not exported";
    }
    EXPECT_GT(found, 0) << "no declaration read in " << header;
  }
  dlclose(library);
}

TEST(SharedLibrary, ExportsNothingButThePublicInterface) {
  std::string command =
      std::string("nm -D --defined-only '") + ORBELINE_SHARED_LIBRARY + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) GTEST_SKIP() << "nm is not available";
  std::string listing;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) listing += buffer;
  if (pclose(pipe) != 0 || listing.empty())
    GTEST_SKIP() << "nm could not list the library's symbols";

  std::regex allowed(R"(^(C[A-Z0-9_]*|Host[A-Za-z0-9_]*|Orb[A-Za-z0-9_]*)$)");
  std::istringstream lines(listing);
  int symbols = 0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string address, type, name;
    if (!(fields >> address >> type >> name)) continue;
    std::string bare = name.substr(0, name.find('@'));
    if (type == "A") continue;  // version nodes
    ++symbols;
    EXPECT_TRUE(std::regex_match(bare, allowed)) << "the library exports " << name;
  }
  EXPECT_GT(symbols, 0);
}

// The library's hottest per-thread state uses the initial-exec model, so its whole thread-local
// block goes into the loader's static TLS area. A program that loads the library late (dlopen,
// as Python's ctypes does) finds little room left there: 512 bytes by glibc's default, shared
// with every library loaded so. A block that grows past that fails such a load.
TEST(SharedLibrary, ThreadLocalBlockFitsTheRoomKeptForLateLoading) {
  std::ifstream in(ORBELINE_SHARED_LIBRARY, std::ios::binary);
  Elf64_Ehdr header{};
  in.read(reinterpret_cast<char*>(&header), sizeof header);
  ASSERT_TRUE(in);
  ASSERT_EQ(std::string(reinterpret_cast<const char*>(header.e_ident), SELFMAG), ELFMAG);
  ASSERT_EQ(header.e_ident[EI_CLASS], ELFCLASS64);
  std::uint64_t block = 0;
  for (int i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr segment{};
    in.seekg(static_cast<std::streamoff>(header.e_phoff + std::uint64_t{header.e_phentsize} * i));
    in.read(reinterpret_cast<char*>(&segment), sizeof segment);
    ASSERT_TRUE(in);
    if (segment.p_type == PT_TLS) block = segment.p_memsz;
  }
  EXPECT_LE(block, 512u) << "the library's thread-local block takes " << block << " bytes";
}

}  // namespace
}  // namespace orbeline::cli
