// export: the whole catalogue as CSV or JSON (to standard output or a file), or as a file
// of its own: an SQLite database, an XLSX or an ODS spreadsheet.
#include <sys/stat.h>

#include <numeric>

#include "data_tool/commands.h"
#include "data_tool/spreadsheet_export.h"
#include "data_tool/sqlite_export.h"

namespace data_tool {

namespace {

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

std::optional<std::string> ExportFile(Format format,
                                      const std::vector<store::program_info>& records,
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
    Format::kSqlite, Format::kXlsx, Format::kOds};

}  // namespace

int RunExport(const CommandLine& line, Io& io) {
  if (!line.operands.empty()) {
    return ReportUsage(io, "export takes no operands; -o FILE names the file", line.command);
  }
  // No -o, "-" or "" is standard output.
  std::string target = line.Value("-o").value_or("");
  if (target == "-") {
    target.clear();
  }
  std::optional<std::string> path;
  if (!target.empty()) {
    path = target;
  }
  if (target.ends_with('/') || IsFolder(target)) {
    return ReportUsage(io, target + " names a folder; -o needs a file", line.command);
  }
  int status = kExitDone;
  // Standard output, and a pipe or a device named without an extension, take CSV unless
  // --format says otherwise; a file is named for its format.
  const bool like_standard_output =
      target.empty() || (WritesDirectly(target) && !FormatOfExtension(target));
  std::optional<Format> format =
      like_standard_output
          ? ChosenFormat(line, io, {"csv", "tsv", "json", "jsonl", "sqlite", "xlsx", "ods"},
                         Format::kCsv, status)
          : ChosenFileFormat(line, io, kExportFormats, target, status);
  if (!format) {
    return status;
  }
  if (IsFileFormat(*format) && !path) {
    return ReportUsage(io,
                       std::string(*format == Format::kSqlite ? "an SQLite" : "a spreadsheet") +
                           " export needs a file: -o FILE",
                       line.command);
  }
  // An export never takes the place of the catalogue it exports, or of its backup.
  DataFile data_file(line.folder);
  if (path && (SameFile(*path, data_file.path) || SameFile(*path, data_file.backup))) {
    return ReportUsage(io,
                       *path +
                           " is the catalogue's own data file or backup, not a place "
                           "for an export",
                       line.command);
  }
  std::optional<std::vector<std::size_t>> fields = ChosenFields(line, io, status);
  if (!fields) {
    return status;
  }
  if (IsFileFormat(*format) && (line.Has("--fields") || line.Has("--sort"))) {
    return ReportUsage(io,
                       std::string(*format == Format::kSqlite ? "an SQLite" : "a spreadsheet") +
                           " export holds every field in the data file's order",
                       line.command);
  }
  std::optional<SortChoice> sort = ChosenSort(line, io, status);
  if (!sort) {
    return status;
  }
  std::optional<LoadedCatalogue> loaded = LoadForReading(line, io);
  if (!loaded) {
    return kExitUnsound;
  }
  if (IsFileFormat(*format)) {
    if (auto failed = ExportFile(*format, loaded->records, *path)) {
      return ReportError(io, *failed);
    }
    return kExitDone;
  }
  std::vector<std::size_t> positions(loaded->records.size());
  std::iota(positions.begin(), positions.end(), std::size_t{0});
  SortPositions(*sort, loaded->records, positions);
  std::optional<Output> file_out;
  if (path) {
    file_out.emplace(*path);
  }
  Output stream_out(io.out);
  Output& out = path ? *file_out : stream_out;
  if (auto failed = out.Start()) {
    return ReportError(io, *failed);
  }
  WriteRecords(*format, loaded->records, positions, *fields, std::nullopt, out);
  if (auto failed = out.Finish()) {
    return ReportError(io, *failed);
  }
  return kExitDone;
}

}  // namespace data_tool
