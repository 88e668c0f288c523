// database.cfg: what a file of each length sets, and what a save writes.
#include "store/options_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "support/fail_nth_call.h"
#include "support/store_files.h"

namespace {

using store::configure;
using testing_support::FileExists;
using testing_support::FolderEntries;
using testing_support::ReadFileBytes;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

// GoogleTest builds a new fixture object for each test, so every test starts in a temporary folder
// of its own, and the relative names below, "." included, refer to that folder.
class OptionsFileTest : public ::testing::Test {
 protected:
  TempFolder folder_;
};

// Words are signed 16-bit, low byte first, and a word the file holds only in part keeps its
// default: with five bytes 00 00 01 00 01, show_title becomes 0 and show_joke 1, while the lone
// fifth byte leaves debug_mode at 0.
TEST_F(OptionsFileTest, ReadSetsEachWordTheFileHoldsWhole) {
  struct Case {
    // Built with an explicit length, since a plain literal would end at its first NUL byte.
    std::string file;
    configure expected;
  };
  // Starting from the defaults 1, 0, 0 each time.
  const Case cases[] = {
      {"", {1, 0, 0}},
      {std::string("\x00", 1), {1, 0, 0}},
      {std::string("\x00\x00", 2), {0, 0, 0}},
      {std::string("\x00\x00\x01", 3), {0, 0, 0}},
      {std::string("\x00\x00\x01\x00", 4), {0, 1, 0}},
      {std::string("\x00\x00\x01\x00\x01", 5), {0, 1, 0}},
      {std::string("\x00\x00\x01\x00\x01\x00", 6), {0, 1, 1}},
      {std::string("\x02\x01\xFF\xFF\x00\x80", 6), {0x0102, -1, -32768}},  // not checked
      {std::string("\x00\x00\x00\x00\x00\x00\x01\x00", 8), {0, 0, 0}},     // the rest ignored
  };
  for (const Case& c : cases) {
    WriteFileBytes("database.cfg", c.file);
    // A new object each round, so that a word the file leaves unset shows the default and not the
    // last case's value.
    configure cfg;
    store::ReadConfigFile(cfg);
    EXPECT_EQ(cfg.show_title, c.expected.show_title) << c.file.size() << " bytes";
    EXPECT_EQ(cfg.show_joke, c.expected.show_joke) << c.file.size() << " bytes";
    EXPECT_EQ(cfg.debug_mode, c.expected.debug_mode) << c.file.size() << " bytes";
  }
}

TEST_F(OptionsFileTest, AMissingFileChangesNothing) {
  // These differ from the defaults 1, 0, 0, so a read that reset the options would be noticed.
  configure cfg{0, 1, 7};
  store::ReadConfigFile(cfg);
  EXPECT_EQ(cfg.show_title, 0);
  EXPECT_EQ(cfg.show_joke, 1);
  EXPECT_EQ(cfg.debug_mode, 7);
}

TEST_F(OptionsFileTest, WriteStoresExactlySixBytesDebugModeInTheThirdWord) {
  // Longer than six bytes, so any tail that survived the save would show in the comparison.
  WriteFileBytes("database.cfg", "an older and longer file");

  EXPECT_TRUE(store::WriteOptionsFile(configure{0, 1, 1}).ok());
  EXPECT_EQ(ReadFileBytes("database.cfg"), std::string("\x00\x00\x01\x00\x01\x00", 6));

  // Unequal bytes and a negative value show the byte order and the sign: 0x0203 is stored as 03
  // 02, and -2 as FE FF.
  EXPECT_TRUE(store::WriteOptionsFile(configure{1, 0x0203, -2}).ok());
  EXPECT_EQ(ReadFileBytes("database.cfg"), std::string("\x01\x00\x03\x02\xFE\xFF", 6));
  configure read_back{9, 9, 9};
  store::ReadConfigFile(read_back);
  EXPECT_EQ(read_back.show_joke, 0x0203);
  EXPECT_EQ(read_back.debug_mode, -2);
  EXPECT_EQ(FolderEntries("."), std::vector<std::string>{"database.cfg"});
}

TEST_F(OptionsFileTest, AFailedWriteLeavesThePreviousFileWhole) {
  const std::string previous("\x01\x00\x01\x00\x00\x00", 6);
  // Has no bound of its own: each round fails the next call, until fail_at exceeds the number of
  // calls a save makes and nothing fires.
  for (int fail_at = 1;; ++fail_at) {
    WriteFileBytes("database.cfg", previous);
    store::FailNthCall ops(fail_at);
    base::Result<void> failed;
    {
      store::ScopedFileOps installed(ops);
      failed = store::WriteOptionsFile(configure{0, 0, 1});
    }
    if (!ops.Fired()) {
      EXPECT_TRUE(failed.ok());
      EXPECT_EQ(ReadFileBytes("database.cfg"), std::string("\x00\x00\x00\x00\x01\x00", 6));
      break;
    }
    SCOPED_TRACE(std::string("failing call ") + std::to_string(fail_at) + " (" +
                 ops.FailedOperation() + ")");
    ASSERT_FALSE(failed.ok());
    EXPECT_TRUE(failed.step() == base::Step::kOpen || failed.step() == base::Step::kWrite ||
                failed.step() == base::Step::kClose)
        << static_cast<int>(failed.step());
    EXPECT_EQ(failed.error(), EIO);
    // A failed folder sync still fails the save, but the new file may already be in place by then,
    // so the old bytes are not demanded.
    if (std::string(ops.FailedOperation()) != "sync folder") {
      EXPECT_EQ(ReadFileBytes("database.cfg"), previous);
    }
    // Holds for every failing call: no temporary file stays beside the options file.
    EXPECT_EQ(FolderEntries("."), std::vector<std::string>{"database.cfg"});
  }
}

}  // namespace
