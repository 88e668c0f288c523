// list: every record, as a table or in a format for other programs.
#include <numeric>

#include "data_tool/commands.h"

namespace data_tool {

namespace {

base::Result<void> List(const CommandLine& line, Io& io) {
  const Format format =
      TRY(ChosenFormat(line, io, {"table", "csv", "tsv", "json", "jsonl"}, Format::kTable));
  if (line.operands.size() > 1) {
    return ReportedUsage(io, "list takes at most one data file", line.command);
  }
  const std::vector<std::size_t> fields = TRY(ChosenFields(line, io));
  const SortChoice sort = TRY(ChosenSort(line, io));
  // A data file named on the command line is read instead of the folder's, so that list
  // can show any version of it (a copy, git's textconv).
  const LoadedCatalogue loaded = TRY(
      line.operands.empty() ? LoadForReading(line, io) : LoadDataFileAt(line.operands.front(), io));
  std::vector<std::size_t> positions(loaded.records.size());
  std::iota(positions.begin(), positions.end(), std::size_t{0});
  SortPositions(sort, loaded.records, positions);
  return ShowRecords(format, loaded.records, positions, fields, io);
}

}  // namespace

int RunList(const CommandLine& line, Io& io) {
  return ExitStatus(List(line, io));
}

}  // namespace data_tool
