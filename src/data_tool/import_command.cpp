// import: records from CSV or JSON appended to the catalogue or put in its place. All of the
// input is read and checked before anything is written, and the data file is replaced the
// way the program saves it, so a failure at any point leaves it as it was.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "data_tool/commands.h"
#include "data_tool/csv.h"
#include "data_tool/fields.h"
#include "data_tool/json.h"
#include "data_tool/record_values.h"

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
  std::optional<Format> by_extension = from_input ? std::nullopt : FormatOfExtension(source);
  if (by_extension == Format::kSqlite) {
    by_extension.reset();
  }
  int status = kExitDone;
  std::optional<Format> format = ChosenFormat(line, io, {"csv", "json"}, by_extension, status);
  if (!format) {
    return status != kExitDone ? status
                               : ReportUsage(io,
                                             "cannot tell the format of " + source_name +
                                                 "; name it with --format csv or --format json",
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
    opened.open(source, std::ios::binary);
    if (!opened) {
      return ReportError(io, source + ": cannot be opened (" + std::strerror(errno) + ")");
    }
  }
  std::istream& in = from_input ? io.in : opened;
  Incoming incoming = *format == Format::kCsv ? ReadCsv(in) : ReadJson(in);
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
