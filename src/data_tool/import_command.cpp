// import: records from CSV, TSV, JSON, JSON Lines, an SQLite database or a spreadsheet
// appended to the catalogue or put in its place. Text input is read as a stream, within
// bounds on a value, a record and the number of records, and all of it is checked before
// anything is written; the data file is replaced the way the program saves it, under the
// writers' lock, so a failure at any point leaves it as it was. An import that would change
// nothing writes nothing, so the backup stays.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <unordered_map>

#include "data_tool/commands.h"
#include "data_tool/cp437.h"
#include "data_tool/csv.h"
#include "data_tool/excerpt.h"
#include "data_tool/fields.h"
#include "data_tool/json.h"
#include "data_tool/record_values.h"
#include "data_tool/spreadsheet_import.h"
#include "data_tool/sqlite_import.h"
#include "store/catalogue_lock.h"
#include "store/regular_file.h"

namespace data_tool {

namespace {

using Values = std::array<std::optional<std::string>, kFieldCount>;

// The name of the column or key that gives a record's place, as a database export writes
// it; it orders the records and is not stored.
constexpr std::string_view kPositionName = "position";

// Shows the warnings of an import as they come: the first few of each kind in full, the
// rest only counted, so a hundred thousand alike make a dozen lines.
class WarningReport {
 public:
  static constexpr std::size_t kShownOfAKind = 10;

  WarningReport(Io& io, std::string source, bool quiet)
      : io_(io), source_(std::move(source)), quiet_(quiet) {}

  void Add(const ImportWarning& warning) {
    std::size_t& count = warning.kind == ImportWarning::Kind::kCut ? cut_ : unknown_media_;
    if (++count <= kShownOfAKind && !quiet_) {
      io_.err << "zandrel-data: " << source_ << ": " << warning.text << '\n';
    }
  }

  // The counts of those not shown.
  void Summarise() {
    if (quiet_) {
      return;
    }
    if (cut_ > kShownOfAKind) {
      io_.err << "zandrel-data: " << source_ << ": " << Counted(cut_, "value was", "values were")
              << " cut in all, " << cut_ - kShownOfAKind << " of them not shown\n";
    }
    if (unknown_media_ > kShownOfAKind) {
      io_.err << "zandrel-data: " << source_ << ": "
              << Counted(unknown_media_, "media name is", "media names are") << " unknown in all, "
              << unknown_media_ - kShownOfAKind << " of them not shown\n";
    }
  }

  bool Any() const { return cut_ + unknown_media_ > 0; }

 private:
  Io& io_;
  std::string source_;
  bool quiet_;
  std::size_t cut_ = 0;
  std::size_t unknown_media_ = 0;
};

struct IncomingRecord {
  store::program_info record;
  std::size_t line = 0;    // where it starts, for the dry run's list; 0 in a JSON array
  std::size_t number = 0;  // its place in the input, from 1
  std::uint64_t position = 0;
};

// "line 4 (record 3)", or "record 3" where lines say little (a JSON array).
std::string Where(std::size_t line, std::size_t number) {
  return line == 0 ? "record " + std::to_string(number)
                   : "line " + std::to_string(line) + " (record " + std::to_string(number) + ")";
}

struct Incoming {
  std::vector<IncomingRecord> records;
  std::optional<std::string> error;
};

class IncomingReader {
 public:
  IncomingReader(WarningReport& warnings, std::size_t max_records)
      : warnings_(warnings), max_records_(max_records) {}

  // Adds one record from its values and its position text (if the input has positions);
  // answers false after an error. Messages name it by `line`, or by `named` where the
  // input has no lines (a database's or a spreadsheet's "row 4 (record 3)").
  bool Add(const Values& values, const std::optional<std::string>& position, std::size_t line,
           const std::string& named = "") {
    const std::size_t number = incoming.records.size() + 1;
    const std::string where = named.empty() ? Where(line, number) : named;
    if (incoming.records.size() == max_records_) {
      incoming.error = where + ": more than " + Counted(max_records_, "record", "records") +
                       "; --max-records allows more";
      return false;
    }
    IncomingRecord added{{}, line, number, number};
    if (position && !ParsePosition(*position, where, added.position)) {
      return false;
    }
    std::vector<ImportWarning> warnings;
    incoming.error = ImportValues(values, where, added.record, warnings);
    for (const ImportWarning& warning : warnings) {
      warnings_.Add(warning);
    }
    if (incoming.error) {
      return false;
    }
    incoming.records.push_back(std::move(added));
    return true;
  }

  // Puts records with positions in their order; those of equal place keep the input's.
  void Order() {
    std::stable_sort(
        incoming.records.begin(), incoming.records.end(),
        [](const IncomingRecord& a, const IncomingRecord& b) { return a.position < b.position; });
  }

  Incoming incoming;

 private:
  bool ParsePosition(const std::string& text, const std::string& where, std::uint64_t& position) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, position);
    if (text.empty() || error != std::errc() || stop != end) {
      incoming.error = where + ": the position " + Excerpt(text) + " is not a whole number";
      return false;
    }
    return true;
  }

  WarningReport& warnings_;
  std::size_t max_records_;
};

// The place of each header column in the record (kFieldCount for the position column),
// checked against the field names.
std::optional<std::string> ReadHeader(const std::vector<std::string>& header,
                                      std::vector<std::size_t>& columns) {
  const std::string fields = FieldNameList(",");
  bool any_known = false;
  std::optional<std::string> unknown;
  std::array<bool, kFieldCount + 1> seen{};
  for (const std::string& name : header) {
    std::optional<std::size_t> field =
        name == kPositionName ? std::optional<std::size_t>(kFieldCount) : FieldIndex(name);
    if (!field) {
      unknown = unknown.value_or(name);
      continue;
    }
    any_known = any_known || *field < kFieldCount;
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
    return "line 1: the header names a field '" + Shortened(*unknown) +
           "' that records do not have (the fields are " + fields + ")";
  }
  return std::nullopt;
}

Incoming ReadRows(std::istream& in, CsvReader::Dialect dialect, const InputLimits& limits,
                  WarningReport& warnings) {
  IncomingReader reader(warnings, limits.records);
  Incoming& incoming = reader.incoming;
  CsvReader rows(in, dialect, limits);
  std::vector<std::string> row;
  CsvReader::Result result = rows.Next(row);
  if (result == CsvReader::Result::kEnd) {
    incoming.error = "the input is empty; a header row naming the fields is needed";
    return std::move(incoming);
  }
  std::vector<std::size_t> columns;
  if (result == CsvReader::Result::kMalformed || (incoming.error = ReadHeader(row, columns))) {
    incoming.error = incoming.error.value_or(rows.Error());
    return std::move(incoming);
  }
  std::size_t number = 0;
  while ((result = rows.Next(row)) == CsvReader::Result::kRow) {
    ++number;
    if (row.size() != columns.size()) {
      const std::string where = Where(rows.Line(), number);
      incoming.error = where + ": " + Counted(row.size(), "value", "values") +
                       ", but the header names " + Counted(columns.size(), "field", "fields");
      return std::move(incoming);
    }
    Values values;
    std::optional<std::string> position;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      (columns[i] == kFieldCount ? position : values[columns[i]]) = std::move(row[i]);
    }
    if (!reader.Add(values, position, rows.Line())) {
      return std::move(incoming);
    }
  }
  if (result == CsvReader::Result::kMalformed) {
    incoming.error = rows.Error();
  }
  reader.Order();
  return std::move(incoming);
}

Incoming ReadObjects(std::istream& in, JsonRecordReader::Layout layout, const InputLimits& limits,
                     WarningReport& warnings) {
  IncomingReader reader(warnings, limits.records);
  Incoming& incoming = reader.incoming;
  JsonRecordReader objects(in, layout, limits, kPositionName);
  JsonRecordReader::Members members;
  JsonRecordReader::Result result;
  while ((result = objects.Next(members)) == JsonRecordReader::Result::kObject) {
    const std::size_t line = layout == JsonRecordReader::Layout::kLines ? objects.Line() : 0;
    Values values;
    std::optional<std::string> position;
    for (auto& [name, value] : members) {
      const std::optional<std::size_t> field = FieldIndex(name);
      if (!field && name != kPositionName) {
        incoming.error = Where(line, objects.Record()) + ": there is no field " + Excerpt(name) +
                         " (the fields are " + FieldNameList(", ") + ")";
        return std::move(incoming);
      }
      std::optional<std::string>& slot = field ? values[*field] : position;
      if (slot) {
        incoming.error =
            Where(line, objects.Record()) + ": the field " + Excerpt(name) + " is given twice";
        return std::move(incoming);
      }
      slot = std::move(value);
    }
    if (!reader.Add(values, position, line)) {
      return std::move(incoming);
    }
  }
  if (result == JsonRecordReader::Result::kMalformed) {
    incoming.error = objects.Error();
  }
  reader.Order();
  return std::move(incoming);
}

Incoming ReadIncoming(Format format, std::istream& in, const InputLimits& limits,
                      WarningReport& warnings) {
  switch (format) {
    case Format::kTsv:
      return ReadRows(in, CsvReader::Dialect::kTsv, limits, warnings);
    case Format::kJson:
      return ReadObjects(in, JsonRecordReader::Layout::kArray, limits, warnings);
    case Format::kJsonLines:
      return ReadObjects(in, JsonRecordReader::Layout::kLines, limits, warnings);
    default:
      return ReadRows(in, CsvReader::Dialect::kCsv, limits, warnings);
  }
}

// The records of a database's table or a spreadsheet's sheet, checked as CSV rows are (its
// position column too). A row may be shorter than the header: a spreadsheet leaves out the
// empty cells at its end.
Incoming ReadTable(ImportedTable table, const InputLimits& limits, WarningReport& warnings) {
  IncomingReader reader(warnings, limits.records);
  Incoming& incoming = reader.incoming;
  std::vector<std::size_t> columns;
  if (table.error || (table.error = ReadHeader(table.header, columns))) {
    incoming.error = table.error;
    return std::move(incoming);
  }
  for (ImportedRow& row : table.rows) {
    if (row.values.size() > columns.size()) {
      incoming.error = row.where + ": " + Counted(row.values.size(), "value", "values") +
                       ", but the header names " + Counted(columns.size(), "field", "fields");
      return std::move(incoming);
    }
    Values values;
    std::optional<std::string> position;
    for (std::size_t i = 0; i < row.values.size(); ++i) {
      (columns[i] == kFieldCount ? position : values[columns[i]]) = std::move(row.values[i]);
    }
    if (!reader.Add(values, position, 0, row.where)) {
      return std::move(incoming);
    }
  }
  reader.Order();
  return std::move(incoming);
}

bool IsFileFormat(Format format) {
  return format == Format::kSqlite || format == Format::kXlsx || format == Format::kOds;
}

constexpr std::initializer_list<Format> kImportFormats = {
    Format::kCsv,    Format::kTsv,  Format::kJson, Format::kJsonLines,
    Format::kSqlite, Format::kXlsx, Format::kOds};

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
  return Counted(count, "record", "records");
}

// A record's eight fields as one key, for telling whether the catalogue holds it already.
std::string RecordKey(const store::program_info& record) {
  std::string key;
  for (std::size_t field = 0; field < kFieldCount; ++field) {
    key += FieldValue(record, field);
    key += '\0';
  }
  return key;
}

// For each incoming record, the place from 1 of the same record in the catalogue, or 0.
std::vector<std::size_t> PresentAlready(const std::vector<store::program_info>& current,
                                        const std::vector<IncomingRecord>& incoming) {
  std::unordered_map<std::string, std::size_t> places;
  for (std::size_t at = 0; at < current.size(); ++at) {
    places.emplace(RecordKey(current[at]), at + 1);
  }
  std::vector<std::size_t> present;
  present.reserve(incoming.size());
  for (const IncomingRecord& record : incoming) {
    auto found = places.find(RecordKey(record.record));
    present.push_back(found == places.end() ? 0 : found->second);
  }
  return present;
}

std::string Described(const IncomingRecord& incoming) {
  return Where(incoming.line, incoming.number) + ": " +
         Excerpt(Cp437ToUtf8(FieldValue(incoming.record, kTitleIndex)));
}

std::optional<std::size_t> MaxRecords(const CommandLine& line, Io& io, int& status) {
  std::optional<std::string> text = line.Value("--max-records");
  if (!text) {
    return InputLimits{}.records;
  }
  std::size_t count = 0;
  const char* end = text->data() + text->size();
  auto [stop, error] = std::from_chars(text->data(), end, count);
  if (text->empty() || error != std::errc() || stop != end || count == 0) {
    status = ReportUsage(io, "--max-records needs a whole number above 0", line.command);
    return std::nullopt;
  }
  return count;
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
  int status = kExitDone;
  // A database or a spreadsheet is known by its first bytes, whatever it is called.
  const std::optional<Format> by_content = from_input ? std::nullopt : FormatOfContent(source);
  std::optional<Format> format =
      by_content && !line.Has("--format")
          ? by_content
          : ChosenFileFormat(line, io, kImportFormats, from_input ? "" : source, status);
  if (!format) {
    return status;
  }
  InputLimits limits;
  if (std::optional<std::size_t> max = MaxRecords(line, io, status)) {
    limits.records = *max;
  } else {
    return status;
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
  WarningReport warnings(io, source_name, line.Has("--quiet"));
  Incoming incoming =
      *format == Format::kSqlite ? ReadTable(ReadSqliteFile(source), limits, warnings)
      : IsFileFormat(*format)    ? ReadTable(ReadSpreadsheetFile(source), limits, warnings)
                                 : ReadIncoming(*format, in, limits, warnings);
  warnings.Summarise();
  if (!incoming.error && in.bad()) {
    incoming.error = "reading failed";
  }
  if (!incoming.error && warnings.Any() && line.Has("--strict")) {
    incoming.error = "values were cut or media names are unknown, which --strict refuses";
  }
  if (incoming.error) {
    return ReportError(io, source_name + ": " + *incoming.error +
                               "; nothing was imported and the data file is unchanged");
  }

  // From here to the save no other writer may save: the records go onto the data file as it
  // is now, whatever another writer saved while the input was read. A dry run only reads.
  store::CatalogueLock lock;
  if (!line.Has("--dry-run")) {
    if (std::optional<std::string> busy = LockForWriting(file, lock)) {
      return ReportError(io, file.path + ": " + *busy + "; nothing was imported");
    }
    LoadedCatalogue now = LoadCatalogue(file);
    if (now.error && !now.missing) {
      return ReportError(io, file.path + ": " + *now.error);
    }
    if (!SameRecords(now, current)) {
      if (replace) {
        return ReportError(io, file.path + ": another program changed it while the import read " +
                                   source_name +
                                   "; --replace would throw that away, so nothing was written "
                                   "(run the import again)");
      }
      current = std::move(now);
    }
  }

  const std::vector<std::size_t> present =
      replace ? std::vector<std::size_t>(incoming.records.size(), 0)
              : PresentAlready(current.records, incoming.records);
  const std::size_t duplicates = static_cast<std::size_t>(
      std::count_if(present.begin(), present.end(), [](std::size_t place) { return place > 0; }));
  const bool skip_duplicates = line.Has("--skip-duplicates");
  const std::size_t before = current.records.size();
  const std::size_t added = incoming.records.size() - (skip_duplicates ? duplicates : 0);
  const std::size_t after = replace ? added : before + added;
  if (line.Has("--dry-run")) {
    if (replace) {
      io.out << "Would replace the " << Records(before) << " of " << file.path << " with "
             << Records(added) << ".\n";
    } else {
      io.out << "Would add " << Records(added) << " to " << file.path << " (" << before << " now, "
             << after << " after).\n";
    }
    for (std::size_t i = 0; i < incoming.records.size(); ++i) {
      if (present[i] == 0) {
        io.out << "  add   " << Described(incoming.records[i]) << '\n';
      } else {
        io.out << (skip_duplicates ? "  skip  " : "  again ") << Described(incoming.records[i])
               << ", already record " << present[i] << '\n';
      }
    }
    io.out << "Nothing was written (--dry-run).\n";
    return kExitDone;
  }

  std::vector<store::program_info> records;
  if (replace) {
    for (IncomingRecord& record : incoming.records) {
      records.push_back(record.record);
    }
  } else {
    records = current.records;
    for (std::size_t i = 0; i < incoming.records.size(); ++i) {
      if (present[i] == 0 || !skip_duplicates) {
        records.push_back(incoming.records[i].record);
      }
    }
  }
  // The same records as now (and no piece of a record to drop): nothing to write, and the
  // backup of the last change stays.
  const bool unchanged = !current.missing && current.extra_bytes == 0 && records.size() == before &&
                         std::equal(records.begin(), records.end(), current.records.begin(),
                                    [](const store::program_info& a, const store::program_info& b) {
                                      return RecordKey(a) == RecordKey(b);
                                    });
  if (unchanged) {
    io.out << "Nothing to change: " << file.path << " holds the same " << Records(before)
           << " and was not written.\n";
    return kExitDone;
  }
  if (!replace && current.extra_bytes > 0) {
    io.err << "zandrel-data: " << file.path << ": the last "
           << (current.extra_bytes == 1 ? "byte is"
                                        : std::to_string(current.extra_bytes) + " bytes are")
           << " not a whole record and not kept (the backup keeps them)\n";
  }
  if (!replace && duplicates > 0 && !skip_duplicates) {
    io.err << "zandrel-data: " << source_name << ": " << Records(duplicates)
           << (duplicates == 1 ? " was" : " were")
           << " in the catalogue already and added again (--skip-duplicates leaves them out)\n";
  }
  bool backup_kept = false;
  if (auto failed = SaveCatalogue(file, records, backup_kept)) {
    return ReportError(io, file.path + ": " + *failed);
  }
  io.out << (replace ? "Replaced the catalogue with " : "Added ") << Records(added)
         << (replace ? " in " : " to ") << file.path << "; it holds " << Records(after) << " now.";
  if (!current.missing) {
    io.out << (backup_kept
                   ? " The previous file is kept as " + file.backup + "."
                   : " No backup of the previous file could be made at " + file.backup + ".");
  }
  io.out << '\n';
  return kExitDone;
}

}  // namespace data_tool
