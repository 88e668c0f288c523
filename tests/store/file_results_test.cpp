// What the store's routines answer when a file cannot be used: the step that failed and the
// errno it failed with, and what the caller is left holding.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "base/result.h"
#include "store/catalogue.h"
#include "store/options_file.h"
#include "store/picture_file.h"
#include "support/fail_nth_call.h"
#include "support/save_steps.h"
#include "support/store_files.h"

namespace {

using base::Step;
using testing_support::MakeRecord;
using testing_support::OwnedCatalogue;
using testing_support::ReadFileBytes;
using testing_support::RecordFileBytes;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

// None of them blocks, whatever kind of file it meets.
TEST(FileResults, ReadingAMissingFileOrOneThatIsNoRegularFileNamesTheStepAndWhy) {
  TempFolder folder;
  ASSERT_EQ(::mkdir("a folder", 0777), 0);
  ASSERT_EQ(::mkfifo("a FIFO", 0666), 0);
  struct Case {
    const char* path;
    base::Step step;
    int error;
  };
  for (const Case& c :
       {Case{"missing", base::Step::kOpen, ENOENT}, Case{"a folder", base::Step::kOpen, EISDIR},
        Case{"a FIFO", base::Step::kOpen, EINVAL}, Case{"/dev/null", base::Step::kOpen, EINVAL}}) {
    SCOPED_TRACE(c.path);
    OwnedCatalogue loaded;
    const base::Result<void> data = store::ReadDataFile(loaded.first(), c.path);
    EXPECT_EQ(data.step(), c.step);
    EXPECT_EQ(data.error(), c.error);
    EXPECT_EQ(loaded.first(), nullptr);

    store::configure cfg{7, 8, 9};
    const base::Result<void> options = store::ReadOptionsFile(cfg, c.path);
    EXPECT_EQ(options.step(), c.step);
    EXPECT_EQ(options.error(), c.error);
    EXPECT_EQ(cfg.show_title, 7);
    EXPECT_EQ(cfg.show_joke, 8);
    EXPECT_EQ(cfg.debug_mode, 9);

    std::vector<std::uint8_t> picture;
    const base::Result<void> image = store::ReadPictureFile(picture, c.path);
    EXPECT_EQ(image.step(), c.step);
    EXPECT_EQ(image.error(), c.error);
  }
}

TEST(FileResults, APictureOf64KOrMoreIsRefusedBeforeItIsRead) {
  TempFolder folder;
  struct Case {
    std::size_t size;
    base::Step step;
    int error;
  };
  for (const Case& c : {Case{0, base::Step::kNone, 0}, Case{65535, base::Step::kNone, 0},
                        Case{65536, base::Step::kRead, EFBIG}}) {
    SCOPED_TRACE(c.size);
    WriteFileBytes("disk.ima", std::string(c.size, '\x5A'));
    std::vector<std::uint8_t> picture;
    const base::Result<void> result = store::ReadPictureFile(picture, "disk.ima");
    EXPECT_EQ(result.step(), c.step);
    EXPECT_EQ(result.error(), c.error);
    EXPECT_EQ(picture.size(), c.step == base::Step::kNone ? c.size : 0u);
  }
}

// Every failing call of a save answers its step with the call's errno, and leaves the
// previous file and the backup as they were; calls whose failure a save survives answer
// success.
TEST(FileResults, AFailingCallOfASaveNamesItsStepAndErrno) {
  TempFolder folder;
  const std::string old_file = RecordFileBytes({MakeRecord("Old")});
  OwnedCatalogue catalogue({MakeRecord("New")});
  std::vector<const char*> operations;
  {
    WriteFileBytes("data/program.dat", old_file);
    store::FailNthCall clean(0);
    store::ScopedFileOps installed(clean);
    ASSERT_TRUE(store::WriteDataFile(catalogue.first()).ok());
    operations = clean.Operations();
  }
  for (std::size_t index = 0; index < operations.size(); ++index) {
    SCOPED_TRACE("call " + std::to_string(index + 1) + " (" + operations[index] + ") fails");
    // What a failed round left (the old file under its second name) would change the calls.
    std::filesystem::remove_all("data");
    WriteFileBytes("data/program.dat", old_file);
    WriteFileBytes("data/program.dat.bak", "older");
    store::FailNthCall ops(static_cast<int>(index) + 1);
    base::Result<void> result;
    {
      store::ScopedFileOps installed(ops);
      result = store::WriteDataFile(catalogue.first());
    }
    const base::Step step = store_testing::ExpectedStep(operations, index);
    EXPECT_EQ(result.step(), step);
    if (step == base::Step::kNone) {
      continue;
    }
    EXPECT_EQ(result.error(), EIO);
    if (!store_testing::NewFileInPlace(operations, index)) {
      EXPECT_EQ(ReadFileBytes("data/program.dat"), old_file);
      // A save that failed has not moved the backup on.
      EXPECT_EQ(ReadFileBytes("data/program.dat.bak"), "older");
    }
  }
}

TEST(FileResults, WithoutABackupPathNoBackupIsKept) {
  TempFolder folder;
  WriteFileBytes("catalogue.dat", RecordFileBytes({MakeRecord("Old")}));
  OwnedCatalogue catalogue({MakeRecord("New")});
  // A null backup path turns the backup off. The folder listing below confirms that the old file
  // was not kept under another name either.
  ASSERT_TRUE(store::WriteDataFile(catalogue.first(), "catalogue.dat", nullptr).ok());
  EXPECT_EQ(ReadFileBytes("catalogue.dat"), RecordFileBytes({MakeRecord("New")}));
  EXPECT_EQ(testing_support::FolderEntries("."), std::vector<std::string>{"catalogue.dat"});
}

}  // namespace
