// The box a failed file operation shows, and the end of the run that follows it. Each case
// runs in a child process (the run really ends); the child reports what was on screen
// while the box waited for OK, and the parent checks it against the box drawn here.
#include "screens/file_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "base/result.h"
#include "box_probe.h"
#include "input/event.h"
#include "screens/catalogue_file.h"
#include "store/program_info.h"
#include "support/scripted_test.h"
#include "support/store_files.h"

namespace {

using store_testing::BoxProbe;
using store_testing::DifferingPixels;
using store_testing::ExpectedBox;
using store_testing::ReadSeenBox;
using store_testing::SeenBox;

class FileErrorTest : public ScriptedTest {
 protected:
  std::string SeenFolder() const { return folder_.path() + "/seen"; }

  // Checks that the child waited in the box captioned `caption`, showing exactly what that
  // box shows over the screen the child started from, and left graphics mode afterwards.
  void ExpectBoxWasShown(const std::string& caption) {
    SeenBox seen = ReadSeenBox(SeenFolder());
    ASSERT_TRUE(seen.waited) << "the child never waited for the user";
    EXPECT_EQ(seen.caption, caption);
    const Frame before = Snapshot();
    const Frame expected = ExpectedBox(caption.c_str());
    ASSERT_GT(DifferingPixels(expected, before), 0);
    EXPECT_EQ(DifferingPixels(seen.frame, expected), 0) << "the box looked different";
    EXPECT_TRUE(seen.left_graphics);
  }

  testing_support::TempFolder folder_;
};

TEST_F(FileErrorTest, TheCaptionNamesTheActionAndTheFile) {
  struct Case {
    char action;
    const char* caption;
  };
  const Case cases[] = {
      {'W', "Error writing data/program.dat file."}, {'R', "Error reading data/program.dat file."},
      {'O', "Error opening data/program.dat file."}, {'C', "Error closing data/program.dat file."},
      {'X', "Error data/program.dat file."},         {'o', "Error data/program.dat file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("action ") + c.action);
    EXPECT_EXIT(
        {
          BoxProbe probe(script(), SeenFolder());
          script().Key(input::kEnterKey);
          screens::FileError(c.action, "data/program.dat");
        },
        ::testing::ExitedWithCode(3), "^Abnormal program termination\n$");
    ExpectBoxWasShown(c.caption);
  }
}

// A store routine's result is shown by the verb of the step that failed; its errno is not.
TEST_F(FileErrorTest, AResultIsShownByTheVerbOfItsFailedStep) {
  struct Case {
    base::Step step;
    const char* caption;
  };
  const Case cases[] = {
      {base::Step::kWrite, "Error writing database.cfg file."},
      {base::Step::kRead, "Error reading database.cfg file."},
      {base::Step::kOpen, "Error opening database.cfg file."},
      {base::Step::kClose, "Error closing database.cfg file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EXIT(
        {
          BoxProbe probe(script(), SeenFolder());
          script().Key(input::kEnterKey);
          screens::FileError(base::FileFailure(c.step, ENOSPC), "database.cfg");
        },
        ::testing::ExitedWithCode(3), "^Abnormal program termination\n$");
    ExpectBoxWasShown(c.caption);
  }
}

TEST_F(FileErrorTest, LoadingWithoutADataFileReportsItUnderItsShortName) {
  EXPECT_EXIT(
      {
        BoxProbe probe(script(), SeenFolder());
        script().Key(input::kEnterKey);
        store::program_info* first = nullptr;
        screens::LoadAll(first);
      },
      ::testing::ExitedWithCode(3), "Abnormal program termination");
  ExpectBoxWasShown("Error opening program.dat file.");
}

}  // namespace
