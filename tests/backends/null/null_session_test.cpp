// Whole runs of zandrel-null, each a child process in a fresh folder fed its lines on
// standard input: what the catalogue file holds afterwards, and how a run whose input ends
// or that is sent a signal comes to its end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "e2e/catalogue_file.h"
#include "e2e/child_process.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

const e2e::Record kAlpha{"Alpha", "Acme", "Game", "C64", "1.0", "5.25 DD", "1985", "9.99"};
const e2e::Record kPaint{"Paint", "Tarvik", "Graphics", "PC", "2.0", "3.5 DD", "1991", "49.95"};

// E.R.A., Add, the prompts for kPaint (Ctrl+B choosing "3.5 DD"), back to the E.R.A. menu.
constexpr char kAddPaint[] =
    "ctrl-e\nctrl-a\n"
    "text Paint\nenter\ntext Tarvik\nenter\ntext PC\nenter\n"
    "ctrl-b\n"
    "text Graphics\nenter\ntext 2.0\nenter\ntext 1991\nenter\ntext 49.95\nenter\n";

std::string ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

class NullSessionTest : public ::testing::Test {
 protected:
  NullSessionTest() {
    std::string pattern = (fs::temp_directory_path() / "null-session-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
  }
  ~NullSessionTest() override { fs::remove_all(folder_); }

  // Starts the program in the folder with `input` (a file or a pipe) as its standard input.
  e2e::ChildProcess Start(const fs::path& input, std::vector<std::string> arguments = {}) {
    arguments.insert(arguments.begin(), ZANDREL_NULL_PROGRAM);
    e2e::ChildSetup setup;
    setup.argv = std::move(arguments);
    setup.working_directory = folder_;
    setup.log = folder_ / "log";
    setup.environment = {"XDG_STATE_HOME=" + state()};
    setup.input = input;
    return e2e::ChildProcess(setup);
  }

  // Runs the program to its end on these lines; the exit status, or -1 when it did not exit
  // by itself within the time.
  int Run(const std::string& lines, std::vector<std::string> arguments = {}) {
    WriteBytes(folder_ / "keys", lines);
    e2e::ChildProcess program = Start(folder_ / "keys", std::move(arguments));
    return ExitStatus(program);
  }

  static int ExitStatus(e2e::ChildProcess& program) {
    const std::optional<int> status = program.WaitForExit(milliseconds(20'000));
    return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
  }

  // The copies of unsaved changes kept in the data folder, without their notes.
  std::vector<std::string> KeptCopies() const {
    std::vector<std::string> copies;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_ / "data")) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("program.dat.unsaved-") && !name.ends_with(".base")) {
        copies.push_back(ReadBytes(entry.path()));
      }
    }
    return copies;
  }

  std::string state() const { return (folder_ / "state").string(); }
  std::string Log() const { return ReadBytes(folder_ / "log"); }
  fs::path folder_;
};

TEST_F(NullSessionTest, ARecordAddedAndSavedOnQuitJoinsTheCatalogue) {
  WriteBytes(folder_ / "data/program.dat", e2e::CatalogueBytes({kAlpha}));
  // Through the title screen, then Quit from the main menu and Yes to saving.
  EXPECT_EQ(Run(std::string(kAddPaint) + "ctrl-m\nctrl-q\nctrl-y\n"), 0) << Log();
  EXPECT_EQ(ReadBytes(folder_ / "data/program.dat"), e2e::CatalogueBytes({kAlpha, kPaint}));
}

TEST_F(NullSessionTest, InputThatEndsAsksToCloseThenEndsTheRunKeepingTheChanges) {
  // At the main menu the close request brings the Quit question, which nobody answers.
  EXPECT_EQ(Run("", {"notitle"}), 128 + SIGHUP);
  EXPECT_NE(Log().find("The input ended while the program waited in \"Quit\"."), std::string::npos)
      << Log();

  // Elsewhere the run ends at the next wait, and the record typed is kept, not lost.
  EXPECT_EQ(Run(kAddPaint, {"notitle"}), 128 + SIGHUP);
  EXPECT_EQ(KeptCopies(), std::vector{e2e::CatalogueBytes({kPaint})});
  EXPECT_FALSE(fs::exists(folder_ / "data/program.dat"));
}

TEST_F(NullSessionTest, ALineThatIsNoItemEndsTheRunNamingIt) {
  EXPECT_EQ(Run("ctrl-e\n\n# a comment\nctrl-5\n", {"notitle"}), 2);
  EXPECT_NE(Log().find("Input line 4 is no key, move, click or close: \"ctrl-5\""),
            std::string::npos)
      << Log();
}

// A text line is UTF-8: its letters beyond ASCII are typed as their code page 437 bytes,
// and a line with a character the code page lacks is no item.
TEST_F(NullSessionTest, TextLinesTypeTheCodePagesLettersAndRefuseOthers) {
  std::string lines = kAddPaint;
  lines.replace(lines.find("text Paint"), 10, "text Café ½");
  EXPECT_EQ(Run(lines + "ctrl-m\nctrl-q\nctrl-y\n", {"notitle"}), 0) << Log();
  e2e::Record accented = kPaint;
  accented.title = "Caf\x82 \xAB";
  EXPECT_EQ(ReadBytes(folder_ / "data/program.dat"), e2e::CatalogueBytes({accented}));

  EXPECT_EQ(Run("ctrl-e\nctrl-a\ntext Caf€\n", {"notitle"}), 2);
  EXPECT_NE(Log().find("Input line 3 is no key"), std::string::npos) << Log();
}

// A run waiting on a pipe that is still open sleeps there; a termination signal must still
// end it at that wait, with its last work done (the record kept), not by the watcher's
// fallback, which keeps nothing.
TEST_F(NullSessionTest, ASignalEndsARunThatWaitsOnAnOpenPipe) {
  const fs::path pipe = folder_ / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const int writer = ::open(pipe.c_str(), O_RDWR | O_CLOEXEC);  // never the end of input
  ASSERT_GE(writer, 0);
  e2e::ChildProcess program = Start(pipe, {"notitle"});
  ASSERT_EQ(::write(writer, kAddPaint, sizeof kAddPaint - 1),
            static_cast<ssize_t>(sizeof kAddPaint - 1));
  // Once the lines are read and the program sleeps, the record has been added.
  int unread = 1;
  std::string state_line;
  const auto give_up = std::chrono::steady_clock::now() + milliseconds(10'000);
  while ((unread != 0 || state_line.find(") S ") == std::string::npos) &&
         std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(milliseconds(50));
    ::ioctl(writer, FIONREAD, &unread);
    state_line = ReadBytes("/proc/" + std::to_string(program.pid()) + "/stat");
  }
  program.Signal(SIGTERM);
  EXPECT_EQ(ExitStatus(program), 128 + SIGTERM);
  ::close(writer);
  EXPECT_EQ(KeptCopies(), std::vector{e2e::CatalogueBytes({kPaint})});
}

}  // namespace
