// Writers of one catalogue at the same time, each a real process: the program saving at
// Quit and the data tool importing. None loses another's records, and no save fails.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "input/event.h"
#include "store/catalogue.h"
#include "support/menu_session.h"
#include "support/store_files.h"

namespace {

using menu_session::Options;
using menu_session::RunMainMenu;
using testing_support::ReadFileBytes;

const char* const kDataFile = "data/program.dat";
const std::string kTool = std::string(ZANDREL_BINARY_DIR) + "/zandrel-data";

// The titles of the records in the data file, in order.
std::vector<std::string> Titles() {
  std::vector<std::string> titles;
  const std::string bytes = ReadFileBytes(kDataFile);
  for (std::size_t at = 0; at + store::kRecordSize <= bytes.size(); at += store::kRecordSize) {
    titles.emplace_back(bytes.c_str() + at);
  }
  return titles;
}

void WriteCsv(const std::string& path, const std::string& title) {
  std::ofstream(path) << "title,media\n" << title << ",Hard Drive\n";
}

// Starts `zandrel-data import` of `csv` in the current folder (with `option`, if any);
// answers its process.
pid_t StartImport(const std::string& csv, const char* option = nullptr) {
  const pid_t child = ::fork();
  if (child == 0) {
    // Its report of what it added is of no interest here; its exit status is.
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, STDOUT_FILENO);
    if (option != nullptr) {
      ::execl(kTool.c_str(), kTool.c_str(), "import", "--quiet", option, csv.c_str(),
              static_cast<char*>(nullptr));
    } else {
      ::execl(kTool.c_str(), kTool.c_str(), "import", "--quiet", csv.c_str(),
              static_cast<char*>(nullptr));
    }
    ::_exit(127);
  }
  return child;
}

// The FIFO opened for writing once the import that reads it waits on it, which it does only
// after it has read the catalogue.
int OpenOnceItsReaderWaits(const char* fifo) {
  for (;;) {
    const int fd = ::open(fifo, O_WRONLY | O_NONBLOCK);
    if (fd >= 0 || errno != ENXIO) {
      return fd;
    }
    ::usleep(1000);
  }
}

// Gives the waiting import its input: one record titled `title`.
void Feed(int fifo, const std::string& title) {
  const std::string csv = "title,media\n" + title + ",Hard Drive\n";
  EXPECT_EQ(::write(fifo, csv.data(), csv.size()), static_cast<ssize_t>(csv.size()));
  ::close(fifo);
}

int ExitStatusOf(pid_t child) {
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The first import waits for its input on a FIFO while the second one finishes: both
// records are there afterwards.
TEST_F(MenuTest, TwoImportsOfWhichOneWaitsForItsInputKeepBothRecords) {
  ASSERT_EQ(::mkfifo("q.csv", 0600), 0);
  WriteCsv("b.csv", "Second");
  const pid_t waiting = StartImport("q.csv");
  const int fifo = OpenOnceItsReaderWaits("q.csv");
  ASSERT_GE(fifo, 0);
  EXPECT_EQ(ExitStatusOf(StartImport("b.csv")), 0);
  Feed(fifo, "First");
  EXPECT_EQ(ExitStatusOf(waiting), 0);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Second", "First"}));
}

// A --replace whose data file another writer changed while it read its input writes nothing:
// it would throw the other writer's records away.
TEST_F(MenuTest, AReplaceRefusesWhenAnotherWriterSavedWhileItRead) {
  ASSERT_EQ(::mkfifo("q.csv", 0600), 0);
  WriteCsv("b.csv", "Other");
  const pid_t replacing = StartImport("q.csv", "--replace");
  const int fifo = OpenOnceItsReaderWaits("q.csv");
  ASSERT_GE(fifo, 0);
  EXPECT_EQ(ExitStatusOf(StartImport("b.csv")), 0);
  Feed(fifo, "Replacement");
  EXPECT_EQ(ExitStatusOf(replacing), 1);
  EXPECT_EQ(Titles(), std::vector<std::string>{"Other"});
}

// Each round the program adds a record and quits with Yes (merging when asked) while two
// imports add theirs, all three started together.
TEST_F(MenuTest, RoundsOfAProgramSaveAndTwoImportsLoseNothing) {
  const int rounds = std::getenv("ZANDREL_WRITER_ROUNDS") != nullptr
                         ? std::atoi(std::getenv("ZANDREL_WRITER_ROUNDS"))
                         : 200;
  std::vector<std::string> expected;
  for (int round = 0; round < rounds; ++round) {
    const std::string n = std::to_string(round);
    WriteCsv("one.csv", "One " + n);
    WriteCsv("two.csv", "Two " + n);
    const pid_t program = ::fork();
    if (program == 0) {
      // E.R.A., Add, the title and the other prompts, the first media button; then Quit,
      // Yes, and when another writer saved meanwhile Yes to the merge and OK to its box.
      script().Ctrl('E').Ctrl('A').Text("Program " + n).Key(input::kEnterKey);
      for (int prompt = 0; prompt < 2; ++prompt) {
        script().Text("x").Key(input::kEnterKey);
      }
      script().Ctrl('A');
      for (int prompt = 0; prompt < 4; ++prompt) {
        script().Text("x").Key(input::kEnterKey);
      }
      script().Ctrl('M').Ctrl('Q').Ctrl('Y').Ctrl('Y').Key(input::kEnterKey);
      store::configure cfg = Options(false);
      RunMainMenu(cfg);
      ::_exit(0);
    }
    const pid_t one = StartImport("one.csv");
    const pid_t two = StartImport("two.csv");
    ASSERT_EQ(ExitStatusOf(program), 0) << "round " << round << ": the program's save failed";
    ASSERT_EQ(ExitStatusOf(one), 0) << "round " << round << ": an import failed";
    ASSERT_EQ(ExitStatusOf(two), 0) << "round " << round << ": an import failed";
    expected.insert(expected.end(), {"Program " + n, "One " + n, "Two " + n});
    std::vector<std::string> titles = Titles();
    std::vector<std::string> sorted_expected = expected;
    std::sort(titles.begin(), titles.end());
    std::sort(sorted_expected.begin(), sorted_expected.end());
    ASSERT_EQ(titles, sorted_expected) << "round " << round;
  }
}

}  // namespace
