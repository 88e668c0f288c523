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
  if (!line.operands.empty()) {
    return ReportUsage(io, "list takes no operands", line.command);
  }
  std::optional<LoadedCatalogue> loaded = LoadForReading(line, io);
  if (!loaded) {
    return kExitUnsound;
  }
  std::vector<std::size_t> positions(loaded->records.size());
  std::iota(positions.begin(), positions.end(), std::size_t{0});
  return ShowRecords(*format, loaded->records, positions, io);
}

}  // namespace data_tool
