// The writer of a data file typed record by record.
#include "store/data_file_writer.h"

#include <gtest/gtest.h>

#include <optional>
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
// given up on leaves it as it was, and a failing step is answered with its letter.
TEST(DataFileWriter, TheOldFileStaysUntilTheNewOneIsClosed) {
  TempFolder folder;
  const std::string old_file = RecordFileBytes({MakeRecord("Old")});
  WriteFileBytes("data/program.dat", old_file);
  {
    store::DataFileWriter abandoned;
    ASSERT_FALSE(abandoned.Open());
    ASSERT_FALSE(abandoned.Write(MakeRecord("Lost")));
  }
  EXPECT_EQ(ReadFileBytes("data/program.dat"), old_file);
  EXPECT_EQ(FolderEntries("data"), std::vector<std::string>{"program.dat"});

  store::DataFileWriter writer;
  ASSERT_FALSE(writer.Open());
  for (const char* title : {"A", "B", "C"}) {
    ASSERT_FALSE(writer.Write(MakeRecord(title)));
    EXPECT_EQ(ReadFileBytes("data/program.dat"), old_file);
  }
  ASSERT_FALSE(writer.Close());

  EXPECT_EQ(ReadFileBytes("data/program.dat"),
            RecordFileBytes({MakeRecord("A"), MakeRecord("B"), MakeRecord("C")}));
  EXPECT_EQ(ReadFileBytes("data/program.dat").size(), 345u);
  EXPECT_EQ(ReadFileBytes("data/program.dat.bak"), old_file);
}

TEST(DataFileWriter, ClosingWithNoRecordsLeavesAnEmptyFile) {
  TempFolder folder;
  store::DataFileWriter writer;
  ASSERT_FALSE(writer.Open());
  ASSERT_FALSE(writer.Close());
  ASSERT_TRUE(FileExists("data/program.dat"));
  EXPECT_EQ(ReadFileBytes("data/program.dat"), "");
}

TEST(DataFileWriter, EachFailingStepAnswersItsLetter) {
  TempFolder folder;
  for (int fail_at = 1;; ++fail_at) {
    store::FailNthCall ops(fail_at);
    std::optional<char> failed;
    {
      store::ScopedFileOps installed(ops);
      store::DataFileWriter writer;
      failed = writer.Open();
      for (const char* title : {"A", "B"}) {
        if (!failed) {
          failed = writer.Write(MakeRecord(title));
        }
      }
      if (!failed) {
        failed = writer.Close();
      }
    }
    if (!ops.Fired()) {
      EXPECT_FALSE(failed);
      break;
    }
    SCOPED_TRACE(std::string("call ") + std::to_string(fail_at) + " (" + ops.FailedOperation() +
                 ") fails");
    EXPECT_EQ(failed, store_testing::ExpectedLetter(ops.Operations(),
                                                    static_cast<std::size_t>(fail_at - 1)));
    for (const std::string& entry : FolderEntries("data")) {
      EXPECT_TRUE(entry == "program.dat" || entry == "program.dat.bak") << "left: " << entry;
    }
  }
}

}  // namespace
