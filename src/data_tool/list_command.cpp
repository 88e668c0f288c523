// list: every record, as a table or in a format for other programs.
#include <numeric>

#include "data_tool/commands.h"

namespace data_tool {

int RunList(const CommandLine& line, Io& io) {
  int status = kExitDone;
  std::optional<Format> format =
      ChosenFormat(line, io, {"table", "csv", "json", "tsv"}, Format::kTable, status);
  if (!format) {
    return status;
  }
  if (line.operands.size() > 1) {
    return ReportUsage(io, "list takes at most one data file", line.command);
  }
  // A data file named on the command line is read instead of the folder's, so that list
  // can show any version of it (a copy, git's textconv).
  std::optional<LoadedCatalogue> loaded =
      line.operands.empty() ? LoadForReading(line, io) : LoadDataFileAt(line.operands.front(), io);
  if (!loaded) {
    return kExitUnsound;
  }
  std::vector<std::size_t> positions(loaded->records.size());
  std::iota(positions.begin(), positions.end(), std::size_t{0});
  return ShowRecords(*format, loaded->records, positions, io);
}

}  // namespace data_tool
