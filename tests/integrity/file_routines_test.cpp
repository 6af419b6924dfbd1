// The file routines of the family attacked from outside: sources and destinations that are not
// regular files, read-only destinations, destinations that exist when a call fails.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "integrity/bpe_codec.h"
#include "orbeline/orbeline.h"
#include "support/environments.h"
#include "support/fixture.h"

namespace orbeline {
namespace {

namespace fs = std::filesystem;

// One file-to-file routine with its codes for a source and a destination that cannot be opened.
struct Routine {
  const char* name;
  std::int32_t (*run)(const char* source, const char* destination);
  std::int32_t source_not_opened;
  std::int32_t destination_not_opened;
  std::int32_t write_failed;
};

template <std::int32_t (*kCipher)(const char*, const char*, HostString*, std::int16_t)>
std::int32_t WithKey(const char* source, const char* destination) {
  test::OwnedString key = test::MakeString("key");
  return kCipher(source, destination, key.address(), 4);
}

const Routine kRoutines[] = {
    {"CFILEENCRYPT", WithKey<CFILEENCRYPT>, -32750, -32751, -32740},
    {"CFILEDECRYPT", WithKey<CFILEDECRYPT>, -32750, -32751, -32740},
    {"CFILECOMPRESS", CFILECOMPRESS, -4, -5, -6},
    {"CFILEEXPAND", CFILEEXPAND, -4, -5, -6},
};

class FileRoutines : public test::LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    // A source every routine reads through: a valid compressed stream is also a fine cipher input.
    const std::string stream =
        std::string("ZQK") + "\xFE\x7F\xFE\xFF" + std::string("\x00\x03", 2) + "abc";
    WriteFile("IN.BIN", stream);
    WriteFile("OLD.BIN", "old content");
    fs::create_directories(drive_root() / "FOLDER");
    ASSERT_EQ(::mkfifo((drive_root() / "PIPE").c_str(), 0644), 0) << std::strerror(errno);
    // Devices through a second drive: links out of a drive are not followed.
    ASSERT_EQ(OrbSetDriveFolder('D', "/dev"), 0);
  }
  std::string Old() { return ReadFile(drive_root() / "OLD.BIN"); }
};

// Before: a folder as the source emptied or deleted the destination before the first read
// failed; a FIFO without a writer blocked for ever; /dev/zero was read until the disk filled.
TEST_F(FileRoutines, SourcesThatAreNotRegularFilesTouchNoDestination) {
  for (const auto& r : kRoutines) {
    for (const char* source : {"C:\\FOLDER", "C:\\PIPE", "D:\\ZERO", "D:\\NULL"}) {
      SCOPED_TRACE(std::string(r.name) + " from " + source);
      EXPECT_EQ(r.run(source, "C:\\OLD.BIN"), r.source_not_opened);
      EXPECT_EQ(Old(), "old content");
      EXPECT_EQ(r.run(source, "C:\\NEW.BIN"), r.source_not_opened);
      EXPECT_FALSE(fs::exists(drive_root() / "NEW.BIN"));
    }
  }
  for (const char* source : {"C:\\FOLDER", "C:\\PIPE", "D:\\ZERO", "D:\\NULL"}) {
    EXPECT_EQ(CFILECRC32(source, 0), -1) << source;
    EXPECT_EQ(CFILECRC32(source, 1), -1) << source;
  }
}

// Before: a FIFO without a reader blocked the call; a device was written into; a cipher whose
// write failed deleted the destination by name, removing a device node or a link.
TEST_F(FileRoutines, DestinationsThatAreNotRegularFilesAreRefusedAndKept) {
  fs::create_symlink("OLD.BIN", drive_root() / "LINK.BIN");
  for (const auto& r : kRoutines) {
    for (const char* destination : {"C:\\FOLDER", "C:\\PIPE", "D:\\NULL"}) {
      SCOPED_TRACE(std::string(r.name) + " to " + destination);
      EXPECT_EQ(r.run("C:\\IN.BIN", destination), r.destination_not_opened);
    }
    EXPECT_TRUE(fs::is_directory(drive_root() / "FOLDER"));
    EXPECT_TRUE(fs::is_fifo(drive_root() / "PIPE"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // A link to a file in the drive: the file is replaced and the link stays.
    EXPECT_GE(r.run("C:\\IN.BIN", "C:\\LINK.BIN"), 0) << r.name;
    EXPECT_TRUE(fs::is_symlink(drive_root() / "LINK.BIN"));
    WriteFile("OLD.BIN", "old content");
  }
}

// Before: root wrote through the missing write bit.
TEST_F(FileRoutines, ReadOnlyDestinationsAreRefusedWhoeverRuns) {
  fs::permissions(drive_root() / "OLD.BIN", fs::perms::owner_read);
  for (const auto& r : kRoutines) {
    EXPECT_EQ(r.run("C:\\IN.BIN", "C:\\OLD.BIN"), r.destination_not_opened) << r.name;
    EXPECT_EQ(Old(), "old content");
  }
}

// Before: the cipher deleted the destination, the compressor left it half-written.
TEST_F(FileRoutines, AFailedWriteLeavesAnExistingDestinationAsItWas) {
  for (const auto& r : kRoutines) {
    SCOPED_TRACE(r.name);
    {
      test::FailingWrites writes(test::FailingWrites::Mode::kFail);
      platform::ScopedEnvironment installed(writes);
      EXPECT_EQ(r.run("C:\\IN.BIN", "C:\\OLD.BIN"), r.write_failed);
    }
    EXPECT_EQ(Old(), "old content");
    EXPECT_EQ(std::distance(fs::directory_iterator(drive_root()), fs::directory_iterator()), 5);
  }
}

TEST_F(FileRoutines, WithoutScratchMemoryOnlyTheCipherAndTheCrcFail) {
  test::ScratchBudget none(0);
  EXPECT_EQ(kRoutines[0].run("C:\\IN.BIN", "C:\\OLD.BIN"), -32760);
  EXPECT_EQ(kRoutines[1].run("C:\\IN.BIN", "C:\\OLD.BIN"), -32760);
  EXPECT_EQ(CFILECRC32("C:\\IN.BIN", 0), -1);
  EXPECT_EQ(Old(), "old content");
  EXPECT_EQ(CFILEEXPAND("C:\\IN.BIN", "C:\\OLD.BIN"), 3);
  EXPECT_EQ(Old(), "abc");
}

}  // namespace
}  // namespace orbeline
