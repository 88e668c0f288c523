// An import writes its new data file while it reads the input: whatever happens part way,
// the data file is the old one or the whole new one, and the new file is made again when
// the records it streamed are not the ones to keep (positions out of order, duplicates left
// out, another writer's change meanwhile).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tool_session.h"

namespace {

using namespace data_tool_testing;

const std::vector<store::program_info> kShelf = {MakeRecord("Doom", "id", "Game"),
                                                 MakeRecord("Program 5")};

// Many more records than the new file takes in one piece, so some are written before the
// input ends.
constexpr int kManyRecords = 30000;

std::string ManyRows() {
  std::string csv = "title,publisher\n";
  for (int i = 0; i < kManyRecords; ++i) {
    csv += "Program " + std::to_string(i) + ",Publisher\n";
  }
  return csv;
}

TEST(StreamedImport, AnInputRefusedPartWayLeavesTheDataFileAndNoNewFile) {
  struct Case {
    const char* name;
    bool catalogue;  // a data file to start from
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"append", true, {"import", "in.csv"}},
      {"replace", true, {"import", "--replace", "in.csv"}},
      {"a folder without a catalogue", false, {"import", "in.csv"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    if (c.catalogue) {
      WriteCatalogue(kShelf);
    }
    WriteFileBytes("in.csv", ManyRows() + "Euro \xE2\x82\xAC,Publisher\n");
    const std::vector<std::string> before = FolderEntries(".");
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("line " + std::to_string(kManyRecords + 2)), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("the data file is unchanged"), std::string::npos) << run.err;
    if (c.catalogue) {
      EXPECT_EQ(FolderEntries("."), before);
      EXPECT_TRUE(ReadFileBytes(kDataFile) == CatalogueBytes(kShelf));
      EXPECT_EQ(FolderEntries("data"), std::vector<std::string>{"program.dat"});
    } else {
      // The data folder the import made stays, empty: another writer may be using it.
      std::vector<std::string> with_data = before;
      with_data.push_back("data");
      std::sort(with_data.begin(), with_data.end());
      EXPECT_EQ(FolderEntries("."), with_data);
      EXPECT_TRUE(FolderEntries("data").empty());
    }
  }
}

// Records given in falling position order, one of them in the catalogue already and left
// out: the data file holds the catalogue, then the others in rising position order.
TEST(StreamedImport, RecordsOutOfPositionOrderAndDuplicatesLeftOutAreWrittenAsIfReadWhole) {
  TempFolder folder;
  WriteCatalogue(kShelf);
  std::string csv = "position,title\n";
  for (int i = 0; i < kManyRecords; ++i) {
    csv += std::to_string(kManyRecords - i) + ",Program " + std::to_string(i) + "\n";
  }
  WriteFileBytes("in.csv", csv);
  std::vector<store::program_info> expected = kShelf;
  for (int i = kManyRecords - 1; i >= 0; --i) {
    if (i != 5) {
      expected.push_back(MakeRecord(("Program " + std::to_string(i)).c_str()));
    }
  }
  const ToolRun run = RunTool({"import", "--skip-duplicates", "in.csv"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Added 29999 records to data/program.dat; it holds 30001 records now. The "
            "previous file is kept as data/program.dat.bak.\n");
  EXPECT_TRUE(ReadFileBytes(kDataFile) == CatalogueBytes(expected));
  EXPECT_EQ(FolderEntries("data"),
            (std::vector<std::string>{"program.dat", "program.dat.bak", "program.dat.lock"}));
}

// The tool run as a process importing its standard input, which the test feeds.
class ImportFromPipe {
 public:
  explicit ImportFromPipe(const std::vector<std::string>& options) {
    int input[2];
    EXPECT_EQ(::pipe(input), 0);
    read_end_ = input[0];
    write_end_ = input[1];
    child_ = ::fork();
    if (child_ == 0) {
      ::dup2(input[0], STDIN_FILENO);
      ::close(input[1]);
      ::dup2(::open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
      ::dup2(::open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
      std::vector<char*> argv = {const_cast<char*>(kTool.c_str())};
      for (const std::string& option : options) {
        argv.push_back(const_cast<char*>(option.c_str()));
      }
      argv.push_back(nullptr);
      ::execv(kTool.c_str(), argv.data());
      ::_exit(127);
    }
  }

  // Gives the import `text` and waits until it has taken all of it in: by then it has read
  // the catalogue it started from.
  void Feed(const std::string& text) {
    EXPECT_EQ(::write(write_end_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int waiting = 1;
    while (::ioctl(read_end_, FIONREAD, &waiting) == 0 && waiting > 0 &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(waiting, 0);
  }

  // Ends the input; answers the exit status.
  int Finish() {
    ::close(write_end_);
    ::close(read_end_);
    int status = 0;
    ::waitpid(child_, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  int read_end_ = -1;
  int write_end_ = -1;
  pid_t child_ = -1;
};

// Another writer adds a record while the import reads: an append keeps it before the
// records it adds, and a replacement refuses to throw it away.
TEST(StreamedImport, ACatalogueChangedWhileTheInputIsReadKeepsTheOtherWritersRecord) {
  for (const bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "replace" : "append");
    TempFolder folder;
    WriteCatalogue(kShelf);
    WriteFileBytes("other.csv", "title\nOther\n");
    std::vector<std::string> options = {"import", "--format", "csv", "-"};
    if (replace) {
      options.insert(options.begin() + 1, "--replace");
    }
    ImportFromPipe import(options);
    import.Feed("title\nOurs\n");
    ASSERT_EQ(RunTool({"import", "other.csv"}).status, 0);
    const int status = import.Finish();
    std::vector<store::program_info> expected = kShelf;
    expected.push_back(MakeRecord("Other"));
    if (replace) {
      EXPECT_EQ(status, 1);
      EXPECT_NE(ReadFileBytes("err.txt").find("another program changed it while the import read "
                                              "standard input; --replace would throw that away"),
                std::string::npos)
          << ReadFileBytes("err.txt");
    } else {
      EXPECT_EQ(status, 0) << ReadFileBytes("err.txt");
      EXPECT_NE(ReadFileBytes("out.txt").find("it holds 4 records now"), std::string::npos)
          << ReadFileBytes("out.txt");
      expected.push_back(MakeRecord("Ours"));
    }
    EXPECT_TRUE(ReadFileBytes(kDataFile) == CatalogueBytes(expected));
    EXPECT_EQ(FolderEntries("data"),
              (std::vector<std::string>{"program.dat", "program.dat.bak", "program.dat.lock"}));
  }
}

}  // namespace
