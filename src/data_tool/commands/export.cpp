// export: the whole catalogue as CSV, JSON or an HTML page (to standard output or a file), or
// as a file of its own: an SQLite database, an XLSX or an ODS spreadsheet.
#include <sys/stat.h>

#include <numeric>

#include "data_tool/commands.h"
#include "data_tool/fields.h"
#include "data_tool/formats/html_catalogue.h"
#include "data_tool/formats/spreadsheet_export.h"
#include "data_tool/formats/sqlite_export.h"
#include "data_tool/help_text.h"
#include "data_tool/output.h"

namespace data_tool {

namespace {

// The options and formats of the command, which its help, the manual and the completion
// name too.
constexpr KnownOption kOptions[] = {{"--format", "FORMAT", Offer::kFormat},
                                    {"-o", "FILE", Offer::kFile},
                                    {"--fields", "NAMES", Offer::kFieldList},
                                    {"--sort", "FIELD", Offer::kField}};
constexpr std::string_view kFormats[] = {"csv",    "tsv",  "json", "jsonl",
                                         "sqlite", "xlsx", "ods",  "html"};

// Whether `path` names the same file as `other` (both existing).
bool SameFile(const std::string& path, const std::string& other) {
  struct stat a;
  struct stat b;
  return ::stat(path.c_str(), &a) == 0 && ::stat(other.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

bool IsFileFormat(Format format) {
  return format == Format::kSqlite || format == Format::kXlsx || format == Format::kOds;
}

base::Result<void> ExportFile(Format format, const std::vector<store::program_info>& records,
                              const std::string& path) {
  if (format == Format::kSqlite) {
    return ExportSqlite(records, path);
  }
  return ExportSpreadsheet(format == Format::kXlsx ? SpreadsheetKind::kXlsx : SpreadsheetKind::kOds,
                           records, path);
}

bool IsFolder(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

constexpr std::initializer_list<Format> kExportFormats = {
    Format::kCsv,    Format::kTsv,  Format::kJson, Format::kJsonLines,
    Format::kSqlite, Format::kXlsx, Format::kOds,  Format::kHtml};

// The records at `positions` in a text format, to standard output or to the file `path`.
base::Result<void> WriteText(Format format, const std::vector<store::program_info>& records,
                             const std::vector<std::size_t>& positions,
                             const std::vector<std::size_t>& fields,
                             const std::optional<std::string>& path, Io& io) {
  std::optional<Output> file_out;
  if (path) {
    file_out.emplace(*path);
  }
  Output stream_out(io.out);
  Output& out = path ? *file_out : stream_out;
  TRY(out.Start());
  if (format == Format::kHtml) {
    // The page's totals are those of the whole export, by media, as report adds them up.
    WriteHtmlCatalogue(records, positions, fields, TotalRecords(records, {GroupingBy(kMediaIndex)}),
                       out);
  } else {
    WriteRecords(format, records, positions, fields, std::nullopt, out);
  }
  return out.Finish();
}

std::string FileKind(Format format) {
  return format == Format::kSqlite ? "an SQLite" : "a spreadsheet";
}

// Where an export goes, and in which format.
struct ExportTarget {
  std::optional<std::string> path;  // none for standard output
  Format format = Format::kCsv;
};

base::Result<ExportTarget> ChosenTarget(const CommandLine& line, Io& io) {
  // No -o, "-" or "" is standard output.
  std::string target = line.Value("-o").value_or("");
  if (target == "-") {
    target.clear();
  }
  if (target.ends_with('/') || IsFolder(target)) {
    return ReportedUsage(io, target + " names a folder; -o needs a file", line.command);
  }
  // Standard output, and a pipe or a device named without an extension, take CSV unless
  // --format says otherwise; a file is named for its format.
  const bool like_standard_output =
      target.empty() || (WritesDirectly(target) && !FormatOfExtension(target));
  const Format format =
      TRY(like_standard_output ? ChosenFormat(line, io, kFormats, Format::kCsv)
                               : ChosenFileFormat(line, io, kExportFormats, target));
  if (target.empty()) {
    if (IsFileFormat(format)) {
      return ReportedUsage(io, FileKind(format) + " export needs a file: -o FILE", line.command);
    }
    return ExportTarget{std::nullopt, format};
  }
  // An export never takes the place of the catalogue it exports, or of its backup.
  const DataFile data_file(line.folder);
  if (SameFile(target, data_file.path) || SameFile(target, data_file.backup)) {
    return ReportedUsage(
        io, target + " is the catalogue's own data file or backup, not a place for an export",
        line.command);
  }
  if (const base::Result<void> folder = CheckFolderOf(target); !folder.ok()) {
    return ReportedError(io, folder.failure().message);
  }
  return ExportTarget{target, format};
}

base::Result<void> Export(const CommandLine& line, Io& io) {
  if (line.operands.size() > 1) {
    return ReportedUsage(io, "export reads at most one data file; -o FILE names where it goes",
                         line.command);
  }
  const ExportTarget target = TRY(ChosenTarget(line, io));
  const std::vector<std::size_t> fields = TRY(ChosenFields(line, io));
  if (IsFileFormat(target.format) && (line.Has("--fields") || line.Has("--sort"))) {
    return ReportedUsage(
        io, FileKind(target.format) + " export holds every field in the data file's order",
        line.command);
  }
  const SortChoice sort = TRY(ChosenSort(line, io));
  // A data file named on the command line is exported instead of the folder's.
  const LoadedCatalogue loaded = TRY(
      line.operands.empty() ? LoadForReading(line, io) : LoadDataFileAt(line.operands.front(), io));
  base::Result<void> written;
  if (IsFileFormat(target.format)) {
    written = ExportFile(target.format, loaded.records, *target.path);
  } else {
    std::vector<std::size_t> positions(loaded.records.size());
    std::iota(positions.begin(), positions.end(), std::size_t{0});
    SortPositions(sort, loaded.records, positions);
    written = WriteText(target.format, loaded.records, positions, fields, target.path, io);
  }
  if (!written.ok()) {
    return ReportedError(io, written.failure().message);
  }
  return base::Ok();
}

}  // namespace

int RunExport(const CommandLine& line, Io& io) {
  return ExitStatus(Export(line, io));
}

namespace {

// The help's line on CSV names the fields of the header row, in the table's order; its
// continuation starts under its description, as the other formats' do.
std::string_view ExportDescription() {
  static const std::string text = [] {
    constexpr std::string_view kCsvFormat = "  csv      .csv      ";
    return R"(Writes the whole catalogue (or the data file DATAFILE) to standard output (CSV
unless --format says otherwise), or to FILE in the format --format names or else
FILE's extension names, in any case of letters; any other name is refused.
)" +
           Wrapped(std::string(kCsvFormat) + "RFC 4180, UTF-8, a header row " + FieldNameList(",") +
                       " and a row a record",
                   kCsvFormat.size()) +
           R"(  tsv      .tsv .tab the same between tabs; a backslash is written as \\
                     and a value that starts with a quote is quoted, as
                     Python's csv module quotes it
  json     .json     an array of objects with the same keys
  jsonl    .jsonl .ndjson   JSON Lines: one such object a line
  sqlite   .sqlite .sqlite3 .db   a database with one table, programs: a column
                     a field and position, the record's place from 1 (needs -o)
  xlsx     .xlsx     a spreadsheet (needs -o): the header row frozen, a record a
  ods      .ods      row, every cell text (3.10, 007 and =1+1 stay as they are)
  html     .html .htm   one page to read, print or publish, needing nothing
                     from the network: the totals by media as report counts
                     them, then the records as a table headed by the names
                     above (on a phone a block a record); a small script sorts
                     and filters it
  --fields, --sort   as for list (not for a database or a spreadsheet)
The catalogue's 8-bit characters (code page 437) are written as UTF-8. A regular
FILE is replaced only once the new one is complete; a FILE with other names (hard
links) is written over once the new one is complete and has room on the disk, so
every name shows it; a pipe, a device or /dev/stdout is written in place. A
folder that is not there is not made: the export is refused.
)";
  }();
  return text;
}

constexpr CommandForm kForms[] = {
    {true, "[--format FORMATS] [-o FILE] [--fields NAMES] [--sort FIELD] [DATAFILE]",
     R"(Writes the whole catalogue to standard output (CSV unless
.B \-\-format
says otherwise), or to
.I file
with
.BR \-o ,
in the format its name gives (see FORMATS).
SQLite needs
.BR \-o .
XLSX and ODS (which need
.BR \-o )
are spreadsheets of one sheet: a header row of the field names, frozen so that it
stays in view, then a record a row, each column as wide as its longest value.
Every cell is typed as text, so a spreadsheet shows
.BR 3.10 ,
.B 007
and
.B =1+1
as they are, and keeps what is typed into the cells later as text too.
.IP
A regular file named by
.B \-o
is replaced only once the new one is complete, in one step; it keeps its mode,
a symbolic link keeps leading to it, and a file the user may not write is
refused.
A file with other names (hard links) is not replaced, which would leave the
other names on the old content: once the new content is complete, its room on
the disk is reserved and it is written over the file in place, so every name
shows the export, and a disk without the room leaves the file as it was.
A folder on the way to
.I file
that is not there is not made (a mistyped name would be): the export is
refused, and nothing is written.
An output that is not a regular file
.RB ( /dev/stdout ,
a pipe, a device) is written in place, never replaced, and without an extension
takes CSV.)"},
};

}  // namespace

const Command& ExportCommand() {
  static const Command command{
      "export",     "write the catalogue as CSV, JSON, SQLite, a spreadsheet or HTML",
      kOptions,     kFormats,
      kForms,       ExportDescription(),
      Offer::kFile, RunExport,
  };
  return command;
}

}  // namespace data_tool
