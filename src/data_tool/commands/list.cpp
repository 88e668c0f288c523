// list: every record, as a table or in a format for other programs.
#include <numeric>

#include "data_tool/commands.h"

namespace data_tool {

namespace {

// The options and formats of the command, which its help, the manual and the completion
// name too.
constexpr KnownOption kOptions[] = {{"--format", "FORMAT", Offer::kFormat},
                                    {"--fields", "NAMES", Offer::kFieldList},
                                    {"--sort", "FIELD", Offer::kField}};
constexpr std::string_view kFormats[] = {"table", "csv", "tsv", "json", "jsonl"};

base::Result<void> List(const CommandLine& line, Io& io) {
  const Format format = TRY(ChosenFormat(line, io, kFormats, Format::kTable));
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

namespace {

constexpr CommandForm kForms[] = {
    {true, "[--format FORMATS] [--fields NAMES] [--sort FIELD] [FILE]",
     R"(Shows every record, one a line, in the order of the data file.
The table (the default) fits the terminal: the widest columns are shortened
first and a value cut short ends in
.BR ~ .
Its first column is the record's place in the data file.
In a terminal narrower than 50 columns each record takes a line a field instead.
Every other format is one that
.B import
reads.)"},
};
constexpr std::string_view kDescription =
    R"(Shows every record of the catalogue, one a line, in the order of the data file;
of the data file FILE when one is named.
The table (the default) fits the terminal: the widest columns are shortened
first, and a value cut short ends in "~". The first column is the record's place
in the data file; below 50 columns each record takes a line a field. The other
formats are those import reads.
  --fields NAMES   only these fields, in this order (title,cost)
  --sort FIELD     in the order of this field, ignoring case as find does;
                   costs that are plain numbers by their value
)";

}  // namespace

const Command& ListCommand() {
  static const Command command{
      "list", "show every record", kOptions, kFormats, kForms, kDescription, Offer::kFile, RunList,
  };
  return command;
}

}  // namespace data_tool
