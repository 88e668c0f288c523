// The launcher that scripts/run and the installed `zandrel` command share: it makes the
// user's Zandrel folder by the XDG rule, with data/ and the shipped picture, keeps a picture
// already there, and hands its arguments and the program's exit status through. The program
// is given a bad argument, so it ends at once in text mode without needing a display.
// -h, --help and --version are the launcher's own: answered with nothing made and no key waited
// for.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/shell_run.h"
#include "support/store_files.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

using testing_support::RunResult;

// Runs the build folder's launcher with only `environment` (and a PATH) set.
RunResult RunLauncher(const std::string& environment, const std::string& arguments) {
  return testing_support::RunShell("env -i PATH=/usr/bin:/bin " + environment +
                                   " timeout 20 " ZANDREL_BINARY_DIR "/launcher/zandrel " +
                                   arguments + " </dev/null 2>&1");
}

const std::string kShippedPicture = ReadFileBytes(ZANDREL_BINARY_DIR "/grafx/disk.ima");

TEST(Launcher, MakesTheUsersFolderByTheXdgRuleAndPassesTheArgumentsOn) {
  struct Case {
    const char* what;
    std::string environment;  // relative paths are under the test's folder
    std::string folder;
  };
  const Case cases[] = {
      {"XDG_DATA_HOME set", "HOME=$PWD/home XDG_DATA_HOME=$PWD/xdg", "xdg/zandrel"},
      {"only HOME", "HOME=$PWD/home", "home/.local/share/zandrel"},
      {"XDG_DATA_HOME empty", "HOME=$PWD/home XDG_DATA_HOME=", "home/.local/share/zandrel"},
      {"XDG_DATA_HOME relative, so ignored", "HOME=$PWD/home XDG_DATA_HOME=xdg",
       "home/.local/share/zandrel"},
  };
  ASSERT_FALSE(kShippedPicture.empty());
  for (const Case& c : cases) {
    TempFolder folder;
    const RunResult run = RunLauncher(c.environment, "notitle NOTITLE");
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_EQ(run.output.rfind("Invalid parameter.", 0), 0u) << c.what << ": " << run.output;
    EXPECT_TRUE(fs::is_directory(c.folder + "/data")) << c.what;
    EXPECT_EQ(ReadFileBytes(c.folder + "/grafx/disk.ima"), kShippedPicture) << c.what;
  }
}

TEST(Launcher, KeepsAPictureTheUserPutInTheFolder) {
  TempFolder folder;
  WriteFileBytes("home/.local/share/zandrel/grafx/disk.ima", "mine");
  EXPECT_EQ(RunLauncher("HOME=$PWD/home", "NOTITLE").status, 1);
  EXPECT_EQ(ReadFileBytes("home/.local/share/zandrel/grafx/disk.ima"), "mine");
}

TEST(Launcher, WithoutAnyHomeSaysSoAndStartsNothing) {
  TempFolder folder;
  const RunResult run = RunLauncher("", "NOTITLE");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("neither XDG_DATA_HOME nor HOME is set"), std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("Invalid parameter."), std::string::npos) << run.output;
}

TEST(Launcher, AnswersHelpAndVersionItselfWithoutMakingTheFolder) {
  struct Case {
    const char* arguments;
    const char* first_line;
  };
  const Case cases[] = {
      {"--version", "Zandrel " ZANDREL_VERSION "\n"},
      {"notitle --version", "Zandrel " ZANDREL_VERSION "\n"},
      {"--help", "Usage: zandrel [notitle] [nojoke] [debug]\n"},
      {"-h", "Usage: zandrel [notitle] [nojoke] [debug]\n"},
      {"nojoke --help", "Usage: zandrel [notitle] [nojoke] [debug]\n"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const RunResult run = RunLauncher("HOME=$PWD/home", c.arguments);
    EXPECT_EQ(run.status, 0) << c.arguments;
    EXPECT_EQ(run.output.substr(0, std::string(c.first_line).size()), c.first_line)
        << c.arguments << ": " << run.output;
    EXPECT_FALSE(fs::exists("home")) << c.arguments;
  }
}

}  // namespace
