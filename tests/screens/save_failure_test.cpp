// A save that fails at any step of writing the data file: the user sees the FileError box
// naming the step, the run ends with status 3, and the file on disk is still the old one,
// byte for byte, with no new file left beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "box_probe.h"
#include "input/event.h"
#include "screens/catalogue_file.h"
#include "support/fail_nth_call.h"
#include "support/save_steps.h"
#include "support/scripted_test.h"
#include "support/store_files.h"

namespace {

using store_testing::BoxProbe;
using store_testing::DifferingPixels;
using store_testing::ExpectedBox;
using store_testing::ReadSeenBox;
using store_testing::SeenBox;
using testing_support::FileExists;
using testing_support::FolderEntries;
using testing_support::MakeRecord;
using testing_support::OwnedCatalogue;
using testing_support::ReadFileBytes;
using testing_support::RecordFileBytes;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

using base::Step;

// The verb the box's caption gives a failed step of a save.
const char* Verb(base::Step step) {
  switch (step) {
    case base::Step::kOpen:
      return "opening ";
    case base::Step::kWrite:
      return "writing ";
    default:
      return "closing ";
  }
}

class SaveFailureTest : public ScriptedTest {
 protected:
  SaveFailureTest()
      : old_file_(RecordFileBytes({MakeRecord("Old One"), MakeRecord("Old Two")})),
        catalogue_({MakeRecord("New One", "Maker", "Game", "IBM", "1.0", "CD-ROM", "1994", "5"),
                    MakeRecord("New Two"), MakeRecord("New Three")}),
        new_file_(RecordFileBytes(
            {MakeRecord("New One", "Maker", "Game", "IBM", "1.0", "CD-ROM", "1994", "5"),
             MakeRecord("New Two"), MakeRecord("New Three")})) {}

  void PutOldFile(bool with_folder) {
    std::error_code error;
    std::filesystem::remove_all("data", error);
    if (with_folder) {
      WriteFileBytes("data/program.dat", old_file_);
    }
  }

  // Only the data file and its backup (and, when the backup could not be moved into place,
  // the old file under its second name), and the data file `expected` (none when empty).
  void ExpectOnDisk(const std::string& expected, bool backup_not_moved = false) {
    for (const std::string& entry : FolderEntries("data")) {
      if (backup_not_moved && entry.starts_with(".program.dat.bak.tmp-")) {
        EXPECT_EQ(ReadFileBytes("data/" + entry), old_file_);
        continue;
      }
      EXPECT_TRUE(entry == "program.dat" || entry == "program.dat.bak") << "left: " << entry;
    }
    if (expected.empty()) {
      EXPECT_FALSE(FileExists("data/program.dat"));
    } else {
      EXPECT_EQ(ReadFileBytes("data/program.dat"), expected);
    }
  }

  // Walks a save through a failure of each of its file operations in turn.
  void WalkEveryFailure(bool with_folder) {
    PutOldFile(with_folder);
    store::FailNthCall clean(0);
    {
      store::ScopedFileOps installed(clean);
      screens::SaveAll(catalogue_.first());
    }
    const std::vector<const char*> operations = clean.Operations();
    for (std::size_t index = 0; index < operations.size(); ++index) {
      SCOPED_TRACE("call " + std::to_string(index + 1) + " (" + operations[index] + ") fails");
      PutOldFile(with_folder);
      const base::Step step = store_testing::ExpectedStep(operations, index);
      const int fail_at = static_cast<int>(index) + 1;
      if (step == base::Step::kNone) {
        store::FailNthCall ops(fail_at);
        store::ScopedFileOps installed(ops);
        screens::SaveAll(catalogue_.first());
        ExpectOnDisk(new_file_);
        continue;
      }
      EXPECT_EXIT(
          {
            BoxProbe probe(script(), folder_.path() + "/seen");
            script().Key(input::kEnterKey);
            store::FailNthCall ops(fail_at);
            store::ScopedFileOps installed(ops);
            screens::SaveAll(catalogue_.first());
          },
          ::testing::ExitedWithCode(3), "Abnormal program termination");
      ExpectBoxWasShown(std::string("Error ") + Verb(step) + "data/program.dat file.");
      const bool placed = store_testing::NewFileInPlace(operations, index);
      ExpectOnDisk(placed        ? new_file_
                   : with_folder ? old_file_
                                 : "",
                   placed && std::string(operations[index]) == "rename");
    }
  }

  void ExpectBoxWasShown(const std::string& caption) {
    SeenBox seen = ReadSeenBox(folder_.path() + "/seen");
    ASSERT_TRUE(seen.waited) << "the child never waited for the user";
    EXPECT_EQ(seen.caption, caption);
    EXPECT_EQ(DifferingPixels(seen.frame, ExpectedBox(caption.c_str())), 0);
    EXPECT_TRUE(seen.left_graphics);
  }

  TempFolder folder_;
  const std::string old_file_;
  OwnedCatalogue catalogue_;
  const std::string new_file_;
};

TEST_F(SaveFailureTest, EveryFailingStepOverAnOldFileKeepsIt) {
  WalkEveryFailure(true);
}

TEST_F(SaveFailureTest, EveryFailingStepWithoutTheDataFolderLeavesNoFile) {
  WalkEveryFailure(false);
}

}  // namespace
