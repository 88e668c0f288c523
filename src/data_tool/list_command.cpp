// list: every record, as a table or in a format for other programs.
#include <numeric>

#include "data_tool/commands.h"

namespace data_tool {

int RunList(const CommandLine& line, Io& io) {
  int status = kExitDone;
  std::optional<Format> format =
      ChosenFormat(line, io, {"table", "csv", "tsv", "json", "jsonl"}, Format::kTable, status);
  if (!format) {
    return status;
  }
  if (line.operands.size() > 1) {
    return ReportUsage(io, "list takes at most one data file", line.command);
  }
  std::optional<std::vector<std::size_t>> fields = ChosenFields(line, io, status);
  if (!fields) {
    return status;
  }
  std::optional<SortChoice> sort = ChosenSort(line, io, status);
  if (!sort) {
    return status;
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
  SortPositions(*sort, loaded->records, positions);
  return ShowRecords(*format, loaded->records, positions, *fields, io);
}

}  // namespace data_tool
