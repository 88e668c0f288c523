// The writer of a data file typed record by record.
#include "store/data_file_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "support/fail_nth_call.h"
#include "support/save_steps.h"
#include "support/store_files.h"

namespace {

using testing_support::FileExists;
using testing_support::FolderEntries;
using testing_support::MakeRecord;
using testing_support::ReadFileBytes;
using testing_support::RecordFileBytes;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

// The writer for a file typed record by record: the old file stays until Close, a writer
// given up on leaves it as it was, and a failing step is answered with its step and errno.
TEST(DataFileWriter, TheOldFileStaysUntilTheNewOneIsClosed) {
  // TempFolder also gives the test its own folder to work in, so the relative data paths below
  // name files that no other test shares.
  TempFolder folder;
  const std::string old_file = RecordFileBytes({MakeRecord("Old")});
  WriteFileBytes("data/program.dat", old_file);
  {
    // This writer is destroyed at the end of the block without Close. Its record must be
    // discarded, its working file removed and no backup made, so program.dat stays the only entry.
    store::DataFileWriter abandoned;
    ASSERT_TRUE(abandoned.Open().ok());
    ASSERT_TRUE(abandoned.Write(MakeRecord("Lost")).ok());
  }
  EXPECT_EQ(ReadFileBytes("data/program.dat"), old_file);
  EXPECT_EQ(FolderEntries("data"), std::vector<std::string>{"program.dat"});

  store::DataFileWriter writer;
  ASSERT_TRUE(writer.Open().ok());
  for (const char* title : {"A", "B", "C"}) {
    ASSERT_TRUE(writer.Write(MakeRecord(title)).ok());
    // Checked after each Write, not just at the end, because a writer that touched the real file
    // early would already have lost the old catalogue.
    EXPECT_EQ(ReadFileBytes("data/program.dat"), old_file);
  }
  ASSERT_TRUE(writer.Close().ok());

  EXPECT_EQ(ReadFileBytes("data/program.dat"),
            RecordFileBytes({MakeRecord("A"), MakeRecord("B"), MakeRecord("C")}));
  // Three records of 115 bytes each: 107 bytes of text and 8 of link area, so 3 * 115 = 345.
  EXPECT_EQ(ReadFileBytes("data/program.dat").size(), 345u);
  EXPECT_EQ(ReadFileBytes("data/program.dat.bak"), old_file);
}

TEST(DataFileWriter, ClosingWithNoRecordsLeavesAnEmptyFile) {
  TempFolder folder;
  store::DataFileWriter writer;
  ASSERT_TRUE(writer.Open().ok());
  ASSERT_TRUE(writer.Close().ok());
  ASSERT_TRUE(FileExists("data/program.dat"));
  EXPECT_EQ(ReadFileBytes("data/program.dat"), "");
}

TEST(DataFileWriter, EachFailingStepAnswersItsStepAndErrno) {
  TempFolder folder;
  for (int fail_at = 1;; ++fail_at) {
    store::FailNthCall ops(fail_at);
    base::Result<void> failed;
    {
      store::ScopedFileOps installed(ops);
      store::DataFileWriter writer;
      failed = writer.Open();
      for (const char* title : {"A", "B"}) {
        if (failed.ok()) {
          failed = writer.Write(MakeRecord(title));
        }
      }
      if (failed.ok()) {
        failed = writer.Close();
      }
    }
    if (!ops.Fired()) {
      EXPECT_TRUE(failed.ok());
      break;
    }
    SCOPED_TRACE(std::string("call ") + std::to_string(fail_at) + " (" + ops.FailedOperation() +
                 ") fails");
    EXPECT_EQ(failed.step(),
              store_testing::ExpectedStep(ops.Operations(), static_cast<std::size_t>(fail_at - 1)));
    EXPECT_EQ(failed.error(), failed.ok() ? 0 : EIO);
    // A backup that could not be moved into place leaves the old file under its second name,
    // which is cleared before the next round so that its calls stay the same.
    const bool backup_not_moved =
        store_testing::NewFileInPlace(ops.Operations(), static_cast<std::size_t>(fail_at - 1)) &&
        std::string(ops.FailedOperation()) == "rename";
    for (const std::string& entry : FolderEntries("data")) {
      const bool second_name = entry.starts_with(".program.dat.bak.tmp-");
      EXPECT_TRUE(entry == "program.dat" || entry == "program.dat.bak" ||
                  (backup_not_moved && second_name))
          << "left: " << entry;
      if (second_name) {
        std::filesystem::remove("data/" + entry);
      }
    }
  }
}

}  // namespace
