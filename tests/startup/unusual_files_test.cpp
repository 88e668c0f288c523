// Whole runs whose options file or disk picture is something other than a regular file (a
// FIFO nobody writes to, a folder): the run neither hangs nor fails, and counts the file as
// missing, so the defaults hold and the title screen shows its lines without the picture.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "menus/startup.h"
#include "support/case_name.h"
#include "support/scripted_test.h"
#include "support/store_files.h"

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

}  // namespace
