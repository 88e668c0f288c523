// import: records from CSV, JSON, an SQLite database or a spreadsheet appended to the
// catalogue or put in its place. All of the input is read and checked before anything is
// written, and the data file is replaced the
// way the program saves it, so a failure at any point leaves it as it was.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "data_tool/commands.h"
#include "data_tool/csv.h"
#include "data_tool/fields.h"
#include "data_tool/json.h"
#include "data_tool/record_values.h"
#include "data_tool/spreadsheet_import.h"
#include "data_tool/sqlite_import.h"
#include "store/regular_file.h"

namespace data_tool {

namespace {

using Values = std::array<std::optional<std::string>, kFieldCount>;

struct Incoming {
  std::vector<store::program_info> records;
  std::vector<std::string> warnings;
  std::optional<std::string> error;
};

// Adds one record from its values; answers false after an error.
bool AddRecord(const Values& values, const std::string& where, Incoming& incoming) {
  store::program_info record;
  incoming.error = ImportValues(values, where, record, incoming.warnings);
  if (incoming.error) {
    return false;
  }
  incoming.records.push_back(record);
  return true;
}

// The place of each header column in the record, checked against the field names.
std::optional<std::string> ReadHeader(const std::vector<std::string>& header,
                                      std::vector<std::size_t>& columns) {
  const std::string fields = FieldNameList(",");
  bool any_known = false;
  std::optional<std::string> unknown;
  std::array<bool, kFieldCount> seen{};
  for (const std::string& name : header) {
    std::optional<std::size_t> field = FieldIndex(name);
    if (!field) {
      unknown = unknown.value_or(name);
      continue;
    }
    any_known = true;
    if (seen[*field]) {
      return "line 1: the header names the field " + name + " twice";
    }
    seen[*field] = true;
    columns.push_back(*field);
  }
  if (!any_known) {
    return "line 1 is not a header row: the first line must name the fields, as in " + fields;
  }
  if (unknown) {
    return "line 1: the header names a field '" + *unknown +
           "' that records do not have (the "
           "fields are " +
           fields + ")";
  }
  return std::nullopt;
}

Incoming ReadCsv(std::istream& in) {
  Incoming incoming;
  CsvReader reader(in);
  std::vector<std::string> row;
  CsvReader::Result result = reader.Next(row);
  if (result == CsvReader::Result::kEnd) {
    incoming.error = "the input is empty; a header row naming the fields is needed";
    return incoming;
  }
  std::vector<std::size_t> columns;
  if (result == CsvReader::Result::kMalformed || (incoming.error = ReadHeader(row, columns))) {
    incoming.error = incoming.error.value_or(reader.Error());
    return incoming;
  }
  std::size_t number = 0;
  while ((result = reader.Next(row)) == CsvReader::Result::kRow) {
    ++number;
    const std::string where =
        "line " + std::to_string(reader.Line()) + " (record " + std::to_string(number) + ")";
    if (row.size() != columns.size()) {
      incoming.error = where + ": " + std::to_string(row.size()) +
                       " values, but the header names " + std::to_string(columns.size()) +
                       " fields";
      return incoming;
    }
    Values values;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      values[columns[i]] = std::move(row[i]);
    }
    if (!AddRecord(values, where, incoming)) {
      return incoming;
    }
  }
  if (result == CsvReader::Result::kMalformed) {
    incoming.error = reader.Error();
  }
  return incoming;
}

Incoming ReadJson(std::istream& in) {
  Incoming incoming;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  JsonRecordReader reader(text);
  JsonRecordReader::Members members;
  JsonRecordReader::Result result;
  while ((result = reader.Next(members)) == JsonRecordReader::Result::kObject) {
    const std::string where = "record " + std::to_string(reader.Record());
    Values values;
    for (auto& [name, value] : members) {
      std::optional<std::size_t> field = FieldIndex(name);
      if (!field) {
        incoming.error = where + ": there is no field \"" + name + "\" (the fields are " +
                         FieldNameList(", ") + ")";
        return incoming;
      }
      if (values[*field]) {
        incoming.error = where + ": the field \"" + name + "\" is given twice";
        return incoming;
      }
      values[*field] = std::move(value);
    }
    if (!AddRecord(values, where, incoming)) {
      return incoming;
    }
  }
  if (result == JsonRecordReader::Result::kMalformed) {
    incoming.error = reader.Error();
  }
  return incoming;
}

// A spreadsheet may carry the position column an SQLite export has: its rows are then put in
// that order (rows of the same or no position keep theirs) and the column is dropped.
std::optional<std::string> OrderByPosition(ImportedTable& table) {
  auto column = std::find(table.header.begin(), table.header.end(), "position");
  if (column == table.header.end()) {
    return std::nullopt;
  }
  const auto index = static_cast<std::size_t>(column - table.header.begin());
  table.header.erase(column);
  std::vector<std::pair<std::uint64_t, std::size_t>> order;
  for (std::size_t at = 0; at < table.rows.size(); ++at) {
    std::vector<std::string>& values = table.rows[at].values;
    std::uint64_t position = 0;
    if (index < values.size()) {
      const std::string& text = values[index];
      auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), position);
      if (!text.empty() && (error != std::errc() || end != text.data() + text.size())) {
        return table.rows[at].where + ": the position \"" + text + "\" is not a whole number";
      }
      values.erase(values.begin() + static_cast<std::ptrdiff_t>(index));
    }
    order.emplace_back(position, at);
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<ImportedRow> rows;
  rows.reserve(order.size());
  for (const auto& [position, at] : order) {
    rows.push_back(std::move(table.rows[at]));
  }
  table.rows = std::move(rows);
  return std::nullopt;
}

// The records of a database's table or a spreadsheet's sheet, checked as CSV rows are. A
// row may be shorter than the header: a spreadsheet leaves out the empty cells at its end.
Incoming ReadTable(ImportedTable table) {
  Incoming incoming;
  std::vector<std::size_t> columns;
  if (table.error || (table.error = OrderByPosition(table)) ||
      (table.error = ReadHeader(table.header, columns))) {
    incoming.error = table.error;
    return incoming;
  }
  for (ImportedRow& row : table.rows) {
    if (row.values.size() > columns.size()) {
      incoming.error = row.where + ": " + std::to_string(row.values.size()) +
                       " values, but the header names " + std::to_string(columns.size()) +
                       " fields";
      return incoming;
    }
    Values values;
    for (std::size_t i = 0; i < row.values.size(); ++i) {
      values[columns[i]] = std::move(row.values[i]);
    }
    if (!AddRecord(values, row.where, incoming)) {
      return incoming;
    }
  }
  return incoming;
}

bool IsFileFormat(Format format) {
  return format == Format::kSqlite || format == Format::kXlsx || format == Format::kOds;
}

// The format a file's first bytes show, for the formats that have a signature: an SQLite
// database, or a zip archive (a spreadsheet, whose reader tells XLSX from ODS).
std::optional<Format> FormatOfContent(const std::string& path) {
  std::FILE* file = store::OpenRegularFile(path.c_str());
  if (file == nullptr) {
    return std::nullopt;
  }
  char start[16];
  const std::string_view bytes(start, std::fread(start, 1, sizeof start, file));
  std::fclose(file);
  if (LooksLikeSqlite(bytes)) {
    return Format::kSqlite;
  }
  if (LooksLikeZip(bytes)) {
    return FormatOfExtension(path) == Format::kOds ? Format::kOds : Format::kXlsx;
  }
  return std::nullopt;
}

std::string Records(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " record" : " records");
}

}  // namespace

int RunImport(const CommandLine& line, Io& io) {
  if (line.operands.size() != 1) {
    return ReportUsage(io, "import needs one file to read (- for standard input)", line.command);
  }
  if (line.Has("--append") && line.Has("--replace")) {
    return ReportUsage(io, "--append and --replace do not go together", line.command);
  }
  const std::string& source = line.operands.front();
  const bool from_input = source == "-";
  const std::string source_name = from_input ? "standard input" : source;
  std::optional<Format> by_name = from_input ? std::nullopt : FormatOfContent(source);
  if (!by_name && !from_input) {
    by_name = FormatOfExtension(source);
  }
  int status = kExitDone;
  std::optional<Format> format =
      ChosenFormat(line, io, {"csv", "json", "sqlite", "xlsx", "ods"}, by_name, status);
  if (!format) {
    return status != kExitDone ? status
                               : ReportUsage(io,
                                             "cannot tell the format of " + source_name +
                                                 "; name it with --format csv or --format json",
                                             line.command);
  }
  if (from_input && IsFileFormat(*format)) {
    return ReportUsage(io,
                       "an SQLite database or a spreadsheet is read from a file; name the file "
                       "instead of -",
                       line.command);
  }

  DataFile file(line.folder);
  LoadedCatalogue current = LoadCatalogue(file);
  if (current.error && !current.missing) {
    return ReportError(io, file.path + ": " + *current.error);
  }
  const bool replace = line.Has("--replace");

  std::ifstream opened;
  if (!from_input) {
    struct stat info;
    if (::stat(source.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
      return ReportError(io, source + ": is a folder, not a file to import");
    }
    // A database or a spreadsheet is opened by its library, which could wait for ever on a
    // FIFO: only a regular file is one.
    if (IsFileFormat(*format) && ::stat(source.c_str(), &info) != 0) {
      return ReportError(io, source + ": cannot be opened (" + std::strerror(errno) + ")");
    }
    if (IsFileFormat(*format) && !S_ISREG(info.st_mode)) {
      return ReportError(io,
                         source + ": is not a regular file, so not a database or a spreadsheet");
    }
    if (!IsFileFormat(*format)) {
      opened.open(source, std::ios::binary);
    }
    if (!IsFileFormat(*format) && !opened) {
      return ReportError(io, source + ": cannot be opened (" + std::strerror(errno) + ")");
    }
  }
  std::istream& in = from_input ? io.in : opened;
  Incoming incoming = *format == Format::kCsv      ? ReadCsv(in)
                      : *format == Format::kJson   ? ReadJson(in)
                      : *format == Format::kSqlite ? ReadTable(ReadSqliteFile(source))
                                                   : ReadTable(ReadSpreadsheetFile(source));
  for (const std::string& warning : incoming.warnings) {
    io.err << "zandrel-data: " << source_name << ": " << warning << '\n';
  }
  if (!incoming.error && in.bad()) {
    incoming.error = "reading failed";
  }
  if (incoming.error) {
    return ReportError(io, source_name + ": " + *incoming.error +
                               "; nothing was imported and the data file is unchanged");
  }
  if (!replace && current.extra_bytes > 0) {
    io.err << "zandrel-data: " << file.path << ": the last " << current.extra_bytes
           << " bytes are not a whole record and are not kept (the backup keeps them)\n";
  }

  const std::size_t before = current.records.size();
  const std::size_t added = incoming.records.size();
  const std::size_t after = replace ? added : before + added;
  if (line.Has("--dry-run")) {
    if (replace) {
      io.out << "Would replace the " << Records(before) << " of " << file.path << " with "
             << Records(added) << ".\n";
    } else {
      io.out << "Would add " << Records(added) << " to " << file.path << " (" << before << " now, "
             << after << " after).\n";
    }
    io.out << "Nothing was written (--dry-run).\n";
    return kExitDone;
  }

  std::vector<store::program_info> records;
  if (replace) {
    records = std::move(incoming.records);
  } else {
    records = std::move(current.records);
    records.insert(records.end(), incoming.records.begin(), incoming.records.end());
  }
  if (auto failed = SaveCatalogue(file, records)) {
    return ReportError(io, file.path + ": " + *failed);
  }
  io.out << (replace ? "Replaced the catalogue with " : "Added ") << Records(added)
         << (replace ? " in " : " to ") << file.path << "; it holds " << Records(after) << " now.";
  if (!current.missing) {
    io.out << " The previous file is kept as " << file.backup << ".";
  }
  io.out << '\n';
  return kExitDone;
}

}  // namespace data_tool
