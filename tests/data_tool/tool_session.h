// Running the data tool in a test: in-process through RunDataTool with the standard streams
// captured, or as the real executable through a shell; catalogues made from records, and the
// fixture of a test whose folder holds one. A test file takes all of it, with the support
// helpers it builds on, through one `using namespace data_tool_testing;`.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data_tool/tool.h"
#include "store/program_info.h"
#include "support/store_files.h"

namespace data_tool_testing {

using testing_support::FileExists;
using testing_support::FolderEntries;
using testing_support::MakeRecord;
using testing_support::ReadFileBytes;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

// The executable, for the tests that run it through a shell.
inline const std::string kTool = ZANDREL_DATA_TOOL;

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

inline ToolRun RunTool(const std::vector<std::string>& args, const std::string& input = "",
                       std::optional<std::size_t> width = std::nullopt) {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  data_tool::Io io{in, out, err, width};
  int status = data_tool::RunDataTool(args, io);
  return {status, out.str(), err.str()};
}

// Runs `command` in a shell; answers its exit status and what it wrote to standard output.
inline ToolRun RunShell(const std::string& command) {
  ToolRun run{-1, "", ""};
  std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) {
    return run;
  }
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    run.out.append(buffer, n);
  }
  int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Whether a program can be started from the shell.
inline bool HaveProgram(const std::string& name) {
  return RunShell("command -v " + name + " >/dev/null").status == 0;
}

inline std::string CatalogueBytes(const std::vector<store::program_info>& records) {
  std::string bytes;
  for (const store::program_info& record : records) {
    store::RecordBytes encoded = store::EncodeRecord(record);
    bytes.append(encoded.data(), encoded.size());
  }
  return bytes;
}

inline const char* kDataFile = "data/program.dat";
inline const char* kBackupFile = "data/program.dat.bak";

// Makes the data file of the current folder hold `records`.
inline void WriteCatalogue(const std::vector<store::program_info>& records) {
  WriteFileBytes(kDataFile, CatalogueBytes(records));
}

// A test in a folder of its own, whose data file holds `shelf` from the start.
class ShelfTest : public ::testing::Test {
 protected:
  explicit ShelfTest(const std::vector<store::program_info>& shelf) { WriteCatalogue(shelf); }

 private:
  TempFolder folder_;
};

}  // namespace data_tool_testing
