// Whole runs whose options file or disk picture is something other than a regular file (a
// FIFO nobody writes to, a folder): the run neither hangs nor fails, and counts the file as
// missing, so the defaults hold and the title screen shows its lines without the picture.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "input/event.h"
#include "menus/startup.h"
#include "platform/backend.h"
#include "support/case_name.h"
#include "support/scripted_test.h"
#include "support/store_files.h"
#include "support/wait_watcher.h"

namespace {

struct Unusual {
  const char* name;
  const char* path;
  bool fifo;  // else a folder
};

class UnusualFile : public ScriptedTest, public ::testing::WithParamInterface<Unusual> {
 protected:
  testing_support::TempFolder folder_;
};

TEST_P(UnusualFile, CountsAsMissing) {
  std::filesystem::create_directories("grafx");
  if (GetParam().fifo) {
    ASSERT_EQ(::mkfifo(GetParam().path, 0666), 0);
  } else {
    ASSERT_TRUE(std::filesystem::create_directory(GetParam().path));
  }
  script().Ctrl('Q').Ctrl('N');
  std::string program = "zandrel";
  std::vector<char*> argv = {program.data()};
  ::alarm(20);  // a run that blocks on the file fails instead of hanging
  const int status = menus::ZandrelMain(1, argv.data());
  ::alarm(0);
  EXPECT_EQ(status, 0);
  // The defaults: the title screen (3 s) and the farewell window (2 s), no face.
  EXPECT_EQ(script().NowMs(), 5000u);
}

INSTANTIATE_TEST_SUITE_P(StartUp, UnusualFile,
                         ::testing::Values(Unusual{"OptionsFifo", "database.cfg", true},
                                           Unusual{"OptionsFolder", "database.cfg", false},
                                           Unusual{"PictureFifo", "grafx/disk.ima", true},
                                           Unusual{"PictureFolder", "grafx/disk.ima", false}),
                         testing_support::CaseName{});

// A data file that cannot be read, found by the reading begun as the window opened: it is
// told at the start on a clear screen (the main menu drawn meanwhile is gone), the error box
// being the first thing the user waits in.
class StartWithAnUnreadableDataFile : public ScriptedTest {
 protected:
  // The whole start with `notitle`, saying at each wait for the user where it waits and what
  // colour a point of the main menu's caption bar has.
  static void StartSayingWhereItWaits() {
    ::alarm(20);
    testing_support::WaitWatcher watcher([] {
      std::fprintf(stderr, "waiting in \"%s\" with colour %d where the menu was\n",
                   platform::CurrentScreen(), Pixel(200, 60));
    });
    std::string program = "zandrel";
    std::string notitle = "notitle";
    std::vector<char*> argv = {program.data(), notitle.data()};
    menus::ZandrelMain(2, argv.data());
  }

  testing_support::TempFolder folder_;
};

TEST_F(StartWithAnUnreadableDataFile, IsToldOnAClearScreenBeforeAnythingCanBeTyped) {
  ASSERT_TRUE(std::filesystem::create_directories("data/program.dat"));
  script().Key(input::kEnterKey);  // OK in the error box
  EXPECT_EXIT(StartSayingWhereItWaits(), ::testing::ExitedWithCode(3),
              "^waiting in \"Error opening program.dat file.\" with colour 0 where the menu "
              "was\n");
}

}  // namespace
