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

// A result is shown by the verb of the step that failed, and the file by the name given; its
// errno and its message are not shown, and a step with no verb of its own names only the file.
TEST_F(FileErrorTest, TheCaptionNamesTheFailedStepAndTheFile) {
  struct Case {
    base::Failure failure;
    const char* name;
    const char* caption;
  };
  const Case cases[] = {
      {base::FileFailure(base::Step::kWrite, ENOSPC), "data/program.dat",
       "Error writing data/program.dat file."},
      {base::FileFailure(base::Step::kRead, EIO), "data/program.dat",
       "Error reading data/program.dat file."},
      {base::FileFailure(base::Step::kOpen, ENOENT), "data/program.dat",
       "Error opening data/program.dat file."},
      {base::FileFailure(base::Step::kClose, EIO), "data/program.dat",
       "Error closing data/program.dat file."},
      {base::Fail("not a catalogue"), "data/program.dat", "Error data/program.dat file."},
      {base::FileFailure(base::Step::kOther, EACCES), "data/program.dat",
       "Error data/program.dat file."},
      {base::FileFailure(base::Step::kWrite, ENOSPC), "database.cfg",
       "Error writing database.cfg file."},
      {base::FileFailure(base::Step::kRead, ENOSPC), "database.cfg",
       "Error reading database.cfg file."},
      {base::FileFailure(base::Step::kOpen, ENOSPC), "database.cfg",
       "Error opening database.cfg file."},
      {base::FileFailure(base::Step::kClose, ENOSPC), "database.cfg",
       "Error closing database.cfg file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EXIT(
        {
          BoxProbe probe(script(), SeenFolder());
          script().Key(input::kEnterKey);
          screens::FileError(c.failure, c.name);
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
