// import: records from CSV, TSV, JSON, JSON Lines, an SQLite database or a spreadsheet
// appended to the catalogue or put in its place. The input is read as a stream, within
// bounds on a value, a record and the number of records, and each record goes into a new
// data file as it is checked, so the import holds a digest of each record and never the
// input. The new file takes the data file's place only once all of it is checked, the way
// the program saves it, under the writers' lock, so a failure at any point leaves the data
// file as it was. An import that would change nothing writes nothing, so the backup stays.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>

#include "base/code_page.h"
#include "data_tool/catalogue_places.h"
#include "data_tool/commands.h"
#include "data_tool/excerpt.h"
#include "data_tool/fields.h"
#include "data_tool/formats/csv.h"
#include "data_tool/formats/json.h"
#include "data_tool/formats/spreadsheet_import.h"
#include "data_tool/formats/sqlite_import.h"
#include "data_tool/record_values.h"
#include "store/catalogue_lock.h"
#include "store/regular_file.h"

namespace data_tool {

namespace {

// The options and formats of the command, which its help, the manual and the completion
// name too.
constexpr KnownOption kOptions[] = {{"--format", "FORMAT", Offer::kFormat},
                                    {"--append", ""},
                                    {"--replace", ""},
                                    {"--dry-run", ""},
                                    {"--quiet", ""},
                                    {"--strict", ""},
                                    {"--skip-duplicates", ""},
                                    {"--max-records", "N"}};
constexpr std::string_view kFormats[] = {"csv", "tsv", "json", "jsonl", "sqlite", "xlsx", "ods"};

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
    if (++counts_[static_cast<std::size_t>(warning.kind)] <= kShownOfAKind && !quiet_) {
      io_.err << "zandrel-data: " << source_ << ": " << warning.text << '\n';
    }
  }

  // The counts of those not shown.
  void Summarise() {
    if (quiet_) {
      return;
    }
    SummariseKind(Count(ImportWarning::Kind::kCut), "value was", "values were", "cut");
    SummariseKind(Count(ImportWarning::Kind::kUnknownMedia), "media name is", "media names are",
                  "unknown");
    SummariseKind(Count(ImportWarning::Kind::kControl), "value holds", "values hold",
                  "control characters");
  }

  // What --strict refuses, when there is anything.
  std::optional<std::string> Refused() const {
    const bool cut_or_unknown =
        Count(ImportWarning::Kind::kCut) + Count(ImportWarning::Kind::kUnknownMedia) > 0;
    const bool control = Count(ImportWarning::Kind::kControl) > 0;
    if (!cut_or_unknown && !control) {
      return std::nullopt;
    }
    return std::string(cut_or_unknown ? "values were cut or media names are unknown" : "") +
           (cut_or_unknown && control ? ", and " : "") +
           (control ? "values hold control characters" : "") + ", which --strict refuses";
  }

 private:
  std::size_t Count(ImportWarning::Kind kind) const {
    return counts_[static_cast<std::size_t>(kind)];
  }

  void SummariseKind(std::size_t count, const char* one, const char* many, const char* what) {
    if (count > kShownOfAKind) {
      io_.err << "zandrel-data: " << source_ << ": " << Counted(count, one, many) << " " << what
              << " in all, " << count - kShownOfAKind << " of them not shown\n";
    }
  }

  Io& io_;
  std::string source_;
  bool quiet_;
  std::array<std::size_t, 3> counts_{};  // by ImportWarning::Kind
};

struct IncomingRecord {
  store::program_info record;
  std::size_t line = 0;    // where it starts, for the dry run's list; 0 in a JSON array
  std::size_t number = 0;  // its place in the input, from 1
  std::optional<std::uint64_t> position;
};

// "line 4 (record 3)", or "record 3" where lines say little (a JSON array).
std::string Where(std::size_t line, std::size_t number) {
  return line == 0 ? "record " + std::to_string(number)
                   : "line " + std::to_string(line) + " (record " + std::to_string(number) + ")";
}

std::string Described(std::size_t line, std::size_t number, const store::program_info& record) {
  return Where(line, number) + ": " + Excerpt(base::Cp437ToUtf8(FieldValue(record, kTitleIndex)));
}

// The records of the input as they arrive, each encoded and written to the new data file at
// once: what is kept of one is its digest (16 bytes), and its position when the input gives
// positions. A dry run writes nothing and keeps the line that names each record instead.
class IncomingStream {
 public:
  // `out` is the new data file, null for a dry run.
  explicit IncomingStream(NewDataFile* out) : out_(out) {}

  void Take(const IncomingRecord& incoming) {
    const store::RecordBytes bytes = store::EncodeRecord(incoming.record);
    digests_.push_back(store::DigestRecord(bytes.data()));
    if (out_ != nullptr) {
      out_->Add(bytes.data());
    } else {
      described_.push_back(Described(incoming.line, incoming.number, incoming.record));
    }
    NotePosition(incoming.number, incoming.position);
  }

  std::size_t Count() const { return digests_.size(); }
  const std::vector<store::RecordDigest>& Digests() const { return digests_; }
  const std::string& DescribedAt(std::size_t index) const { return described_[index]; }

  // The indexes of the records in the order of their positions, those of equal place in the
  // input's; nothing when that is the input's order (no positions, or positions that rise).
  const std::optional<std::vector<std::size_t>>& Order() {
    if (!order_ && !in_order_) {
      std::vector<std::size_t> order(Count());
      std::iota(order.begin(), order.end(), std::size_t{0});
      std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return positions_[a] < positions_[b];
      });
      order_ = std::move(order);
    }
    return order_;
  }

 private:
  // A record without a position has its number as one. Positions are kept only from the
  // first record that gives one, which is when the ones before it are filled in.
  void NotePosition(std::size_t number, const std::optional<std::uint64_t>& position) {
    if (!position && positions_.empty()) {
      return;
    }
    if (positions_.empty()) {
      positions_.resize(number - 1);
      std::iota(positions_.begin(), positions_.end(), std::uint64_t{1});
    }
    const std::uint64_t place = position.value_or(number);
    in_order_ = in_order_ && (positions_.empty() || positions_.back() <= place);
    positions_.push_back(place);
  }

  NewDataFile* out_;
  std::vector<store::RecordDigest> digests_;
  std::vector<std::string> described_;
  std::vector<std::uint64_t> positions_;
  bool in_order_ = true;
  std::optional<std::vector<std::size_t>> order_;
};

// A record's place given as text: a whole number.
base::Result<std::uint64_t> ParsePosition(const std::string& text, const std::string& where) {
  std::uint64_t position = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, position);
  if (text.empty() || error != std::errc() || stop != end) {
    return base::Fail(where + ": the position " + Excerpt(text) + " is not a whole number");
  }
  return position;
}

class IncomingReader {
 public:
  // `field_word` is what the input calls a field: "field", or a database's "column".
  IncomingReader(IncomingStream& stream, WarningReport& warnings, std::size_t max_records,
                 std::string_view field_word = "field")
      : stream_(stream), warnings_(warnings), max_records_(max_records), field_word_(field_word) {}

  // Adds one record from its values and its position text (if the input has positions).
  // Messages name it by `line`, or by `named` where the input has no lines (a database's
  // or a spreadsheet's "row 4 (record 3)").
  base::Result<void> Add(const Values& values, const std::optional<std::string>& position,
                         std::size_t line, const std::string& named = "") {
    const std::size_t number = stream_.Count() + 1;
    const std::string where = named.empty() ? Where(line, number) : named;
    if (stream_.Count() == max_records_) {
      return base::Fail(where + ": more than " + Counted(max_records_, "record", "records") +
                        "; --max-records allows more");
    }
    IncomingRecord added{{}, line, number, std::nullopt};
    if (position) {
      added.position = TRY(ParsePosition(*position, where));
    }
    std::vector<ImportWarning> warnings;
    base::Result<void> imported = ImportValues(values, where, field_word_, added.record, warnings);
    for (const ImportWarning& warning : warnings) {
      warnings_.Add(warning);
    }
    TRY(imported);
    stream_.Take(added);
    return base::Ok();
  }

 private:
  IncomingStream& stream_;
  WarningReport& warnings_;
  std::size_t max_records_;
  std::string_view field_word_;
};

// How messages about a header name its parts: a text file's first line, or a database's
// table and its columns.
enum class HeaderWords { kLine, kTable };

base::Failure NamedTwice(HeaderWords words, const std::string& name) {
  return base::Fail(words == HeaderWords::kTable
                        ? "the table programs has the column " + name + " twice"
                        : "line 1: the header names the field " + name + " twice");
}

base::Failure NoField(HeaderWords words, const std::string& fields) {
  return base::Fail(
      words == HeaderWords::kTable
          ? "the table programs has no column named as a field (the fields are " + fields + ")"
          : "line 1 is not a header row: the first line must name the fields, as in " + fields);
}

base::Failure UnknownField(HeaderWords words, const std::string& name, const std::string& fields) {
  return base::Fail((words == HeaderWords::kTable
                         ? "the table programs has a column '" + Shortened(name) + "'"
                         : "line 1: the header names a field '" + Shortened(name) + "'") +
                    " that records do not have (the fields are " + fields + ")");
}

// The place of each header column in the record (kFieldCount for the position column),
// checked against the field names.
base::Result<std::vector<std::size_t>> ReadHeader(const std::vector<std::string>& header,
                                                  HeaderWords words = HeaderWords::kLine) {
  const std::string fields = FieldNameList(",");
  std::vector<std::size_t> columns;
  bool any_known = false;
  std::optional<std::string> unknown;  // the first name that is not a field's
  std::array<bool, kFieldCount + 1> seen{};
  for (const std::string& name : header) {
    std::optional<std::size_t> field = IsNameInAnyCase(name, kPositionName)
                                           ? std::optional<std::size_t>(kFieldCount)
                                           : FieldIndexInAnyCase(name);
    if (!field) {
      unknown = unknown.value_or(name);
      continue;
    }
    any_known = any_known || *field < kFieldCount;
    if (seen[*field]) {
      return NamedTwice(words, name);
    }
    seen[*field] = true;
    columns.push_back(*field);
  }
  if (!any_known) {
    return NoField(words, fields);
  }
  if (unknown) {
    return UnknownField(words, *unknown, fields);
  }
  return columns;
}

// Adds the record of a row under a header whose `columns` ReadHeader gave.
base::Result<void> AddRow(IncomingReader& reader, const std::vector<std::size_t>& columns,
                          std::vector<std::string>& row, std::size_t line,
                          const std::string& named = "") {
  Values values;
  std::optional<std::string> position;
  for (std::size_t i = 0; i < row.size(); ++i) {
    (columns[i] == kFieldCount ? position : values[columns[i]]) = std::move(row[i]);
  }
  return reader.Add(values, position, line, named);
}

base::Failure WrongWidth(const std::string& where, std::size_t values, std::size_t fields) {
  return base::Fail(where + ": " + Counted(values, "value", "values") + ", but the header names " +
                    Counted(fields, "field", "fields"));
}

base::Result<void> ReadRows(std::istream& in, CsvReader::Dialect dialect, const InputLimits& limits,
                            IncomingReader& reader) {
  CsvReader rows(in, dialect, limits);
  std::vector<std::string> row;
  if (!TRY(rows.Next(row))) {
    return base::Fail("the input is empty; a header row naming the fields is needed");
  }
  const std::vector<std::size_t> columns = TRY(ReadHeader(row));
  std::size_t number = 0;
  while (TRY(rows.Next(row))) {
    ++number;
    if (row.size() != columns.size()) {
      return WrongWidth(Where(rows.Line(), number), row.size(), columns.size());
    }
    TRY(AddRow(reader, columns, row, rows.Line()));
  }
  return base::Ok();
}

base::Result<void> ReadObjects(std::istream& in, JsonRecordReader::Layout layout,
                               const InputLimits& limits, IncomingReader& reader) {
  JsonRecordReader objects(in, layout, limits);
  JsonRecordReader::Members members;
  while (TRY(objects.Next(members))) {
    const std::size_t line = layout == JsonRecordReader::Layout::kLines ? objects.Line() : 0;
    Values values;
    std::optional<std::string> position;
    for (auto& [name, value] : members) {
      const std::optional<std::size_t> field = FieldIndexInAnyCase(name);
      if (!field && !IsNameInAnyCase(name, kPositionName)) {
        return base::Fail(Where(line, objects.Record()) + ": there is no field " + Excerpt(name) +
                          " (the fields are " + FieldNameList(", ") + ")");
      }
      std::optional<std::string>& slot = field ? values[*field] : position;
      if (slot) {
        return base::Fail(Where(line, objects.Record()) + ": the field " + Excerpt(name) +
                          " is given twice");
      }
      slot = std::move(value);
    }
    TRY(reader.Add(values, position, line));
  }
  return base::Ok();
}

base::Result<void> ReadIncoming(Format format, std::istream& in, const InputLimits& limits,
                                IncomingReader& reader) {
  switch (format) {
    case Format::kTsv:
      return ReadRows(in, CsvReader::Dialect::kTsv, limits, reader);
    case Format::kJson:
      return ReadObjects(in, JsonRecordReader::Layout::kArray, limits, reader);
    case Format::kJsonLines:
      return ReadObjects(in, JsonRecordReader::Layout::kLines, limits, reader);
    default:
      return ReadRows(in, CsvReader::Dialect::kCsv, limits, reader);
  }
}

// The records of a database's table or a spreadsheet's sheet as its reader hands them on,
// checked as CSV rows are (its position column too). A row may be shorter than the header:
// a spreadsheet leaves out the empty cells at its end. What is wrong with the file as a
// whole (a bound, malformed XML) is told before what is wrong with a record, whichever
// comes first, so the reader reads on past the first record refused, and hands nothing
// more to the import.
class TableRecords final : public TableRows {
 public:
  TableRecords(IncomingReader& reader, HeaderWords words) : reader_(reader), words_(words) {}

  base::Result<void> Header(std::vector<std::string> header) override {
    base::Result<std::vector<std::size_t>> columns = ReadHeader(header, words_);
    if (!columns.ok()) {
      refused_ = columns.TakeFailure();
      return base::Ok();
    }
    columns_ = std::move(columns).value();
    return base::Ok();
  }

  base::Result<void> Row(ImportedRow row) override {
    if (refused_) {
      return base::Ok();
    }
    if (row.values.size() > columns_.size()) {
      refused_ = WrongWidth(row.where, row.values.size(), columns_.size());
      return base::Ok();
    }
    if (base::Result<void> added = AddRow(reader_, columns_, row.values, 0, row.where);
        !added.ok()) {
      refused_ = added.TakeFailure();
    }
    return base::Ok();
  }

  // What the reading came to, given the reader's own result.
  base::Result<void> Read(base::Result<void> read) const {
    if (read.ok() && refused_) {
      return *refused_;
    }
    return read;
  }

 private:
  IncomingReader& reader_;
  HeaderWords words_;
  std::vector<std::size_t> columns_;
  std::optional<base::Failure> refused_;
};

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

// What an import makes of the catalogue as it was read: the counts the messages give.
struct ImportPlan {
  std::size_t duplicates = 0;  // records of the input the catalogue holds already
  std::size_t before = 0;
  std::size_t added = 0;
  std::size_t after = 0;
  // Whether the data file would hold other records than now (or lose a piece of a record).
  bool changes = true;
};

// The place from 1 of incoming record `index` in the catalogue, 0 when it is not there (and
// always 0 for a replacement, which keeps nothing of the catalogue).
std::size_t PlaceInCatalogue(const CataloguePlaces& places, const IncomingStream& incoming,
                             std::size_t index, bool replace) {
  return replace ? 0 : places.Find(incoming.Digests()[index]);
}

ImportPlan PlanImport(const CatalogueDigests& current, const CataloguePlaces& places,
                      IncomingStream& incoming, bool replace, bool skip_duplicates) {
  ImportPlan plan;
  for (std::size_t i = 0; !replace && !current.records.empty() && i < incoming.Count(); ++i) {
    plan.duplicates += places.Find(incoming.Digests()[i]) > 0 ? 1u : 0u;
  }
  plan.before = current.records.size();
  plan.added = incoming.Count() - (skip_duplicates ? plan.duplicates : 0);
  plan.after = replace ? plan.added : plan.before + plan.added;
  plan.changes = current.missing || current.extra_bytes != 0 || plan.after != plan.before;
  // A replacement by the same records in the same order changes nothing either: the backup
  // of the last change stays.
  if (!plan.changes && replace) {
    const std::optional<std::vector<std::size_t>>& order = incoming.Order();
    for (std::size_t i = 0; i < incoming.Count() && !plan.changes; ++i) {
      plan.changes = incoming.Digests()[order ? (*order)[i] : i] != current.records[i];
    }
  }
  return plan;
}

void TellDryRun(const ImportPlan& plan, const CataloguePlaces& places, const DataFile& file,
                IncomingStream& incoming, bool replace, bool skip_duplicates, Io& io) {
  if (replace) {
    io.out << "Would replace the " << Records(plan.before) << " of " << file.path << " with "
           << Records(plan.added) << ".\n";
  } else {
    io.out << "Would add " << Records(plan.added) << " to " << file.path << " (" << plan.before
           << " now, " << plan.after << " after).\n";
  }
  const std::optional<std::vector<std::size_t>>& order = incoming.Order();
  for (std::size_t at = 0; at < incoming.Count(); ++at) {
    const std::size_t i = order ? (*order)[at] : at;
    const std::size_t present = PlaceInCatalogue(places, incoming, i, replace);
    if (present == 0) {
      io.out << "  add   " << incoming.DescribedAt(i) << '\n';
    } else {
      io.out << (skip_duplicates ? "  skip  " : "  again ") << incoming.DescribedAt(i)
             << ", already record " << present << '\n';
    }
  }
  io.out << "Nothing was written (--dry-run).\n";
}

void TellNothingToChange(const DataFile& file, const ImportPlan& plan, Io& io) {
  io.out << "Nothing to change: " << file.path << " holds the same " << Records(plan.before)
         << " and was not written.\n";
}

base::Result<std::size_t> MaxRecords(const CommandLine& line, Io& io) {
  std::optional<std::string> text = line.Value("--max-records");
  if (!text) {
    return InputLimits{}.records;
  }
  std::size_t count = 0;
  const char* end = text->data() + text->size();
  auto [stop, error] = std::from_chars(text->data(), end, count);
  if (text->empty() || error != std::errc() || stop != end || count == 0) {
    return ReportedUsage(io, "--max-records needs a whole number above 0", line.command);
  }
  return count;
}

// What the command line asks of an import.
struct ImportChoices {
  std::string source;  // as named, "-" for standard input
  std::string source_name;
  bool from_input = false;
  Format format = Format::kCsv;
  InputLimits limits;
  bool replace = false;
  bool skip_duplicates = false;
};

base::Result<ImportChoices> ChosenImport(const CommandLine& line, Io& io) {
  if (line.operands.size() != 1) {
    return ReportedUsage(io, "import needs one file to read (- for standard input)", line.command);
  }
  if (line.Has("--append") && line.Has("--replace")) {
    return ReportedUsage(io, "--append and --replace do not go together", line.command);
  }
  ImportChoices choices;
  choices.source = line.operands.front();
  choices.from_input = choices.source == "-";
  choices.source_name = choices.from_input ? "standard input" : choices.source;
  // A database or a spreadsheet is known by its first bytes, whatever it is called.
  const std::optional<Format> by_content =
      choices.from_input ? std::nullopt : FormatOfContent(choices.source);
  choices.format = by_content && !line.Has("--format")
                       ? *by_content
                       : TRY(ChosenFileFormat(line, io, kImportFormats,
                                              choices.from_input ? "" : choices.source));
  choices.limits.records = TRY(MaxRecords(line, io));
  if (choices.from_input && IsFileFormat(choices.format)) {
    return ReportedUsage(io,
                         "an SQLite database or a spreadsheet is read from a file; name the file "
                         "instead of -",
                         line.command);
  }
  choices.replace = line.Has("--replace");
  choices.skip_duplicates = line.Has("--skip-duplicates");
  return choices;
}

// Checks that the file to import is one, and opens it when it is text; a database or a
// spreadsheet is opened by its library, which could wait for ever on a FIFO: only a
// regular file is one.
base::Result<void> OpenSource(const ImportChoices& choices, std::ifstream& opened) {
  const std::string& source = choices.source;
  const bool whole_file = IsFileFormat(choices.format);
  struct stat info;
  if (::stat(source.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    return base::Fail(source + ": is a folder, not a file to import");
  }
  if (whole_file && ::stat(source.c_str(), &info) != 0) {
    return base::Fail(source + ": cannot be opened (" + std::strerror(errno) + ")");
  }
  if (whole_file && !S_ISREG(info.st_mode)) {
    return base::Fail(source + ": is not a regular file, so not a database or a spreadsheet");
  }
  if (!whole_file) {
    opened.open(source, std::ios::binary);
    if (!opened) {
      return base::Fail(source + ": cannot be opened (" + std::strerror(errno) + ")");
    }
  }
  return base::Ok();
}

// Reads the records of the source into `incoming`, all checked; the warnings on the way
// are reported.
base::Result<void> ReadSource(const ImportChoices& choices, std::istream& in, bool strict,
                              WarningReport& warnings, IncomingStream& incoming) {
  std::error_code unknown;
  const std::uintmax_t file_bytes = std::filesystem::file_size(choices.source, unknown);
  const TableBounds bounds{choices.limits.records, MostTableBytesFor(unknown ? 0 : file_bytes)};
  IncomingReader reader(incoming, warnings, choices.limits.records,
                        choices.format == Format::kSqlite ? "column" : "field");
  TableRecords table(reader,
                     choices.format == Format::kSqlite ? HeaderWords::kTable : HeaderWords::kLine);
  base::Result<void> read = choices.format == Format::kSqlite
                                ? table.Read(ReadSqliteFile(choices.source, bounds, table))
                            : IsFileFormat(choices.format)
                                ? table.Read(ReadSpreadsheetFile(choices.source, bounds, table))
                                : ReadIncoming(choices.format, in, choices.limits, reader);
  warnings.Summarise();
  if (read.ok() && in.bad()) {
    return base::Fail("reading failed");
  }
  if (const std::optional<std::string> refused = warnings.Refused();
      read.ok() && refused && strict) {
    return base::Fail(*refused);
  }
  return read;
}

void WarnBeforeSaving(const ImportChoices& choices, const CatalogueDigests& current,
                      const ImportPlan& plan, const DataFile& file, Io& io) {
  if (!choices.replace && current.extra_bytes > 0) {
    io.err << "zandrel-data: " << file.path << ": the last "
           << (current.extra_bytes == 1 ? "byte is"
                                        : std::to_string(current.extra_bytes) + " bytes are")
           << " not a whole record and not kept (the backup keeps them)\n";
  }
  if (!choices.replace && plan.duplicates > 0 && !choices.skip_duplicates) {
    io.err << "zandrel-data: " << choices.source_name << ": " << Records(plan.duplicates)
           << (plan.duplicates == 1 ? " was" : " were")
           << " in the catalogue already and added again (--skip-duplicates leaves them out)\n";
  }
}

void TellSaved(const ImportChoices& choices, const CatalogueDigests& current,
               const ImportPlan& plan, const DataFile& file, bool backup_kept, Io& io) {
  io.out << (choices.replace ? "Replaced the catalogue with " : "Added ") << Records(plan.added)
         << (choices.replace ? " in " : " to ") << file.path << "; it holds " << Records(plan.after)
         << " now.";
  if (!current.missing) {
    io.out << (backup_kept
                   ? " The previous file is kept as " + file.backup + "."
                   : " No backup of the previous file could be made at " + file.backup + ".");
  }
  io.out << '\n';
}

// Copies the incoming records, numbered from 0 as `streamed` holds them after its first
// `first` records, into `assembled` in the order of `indexes`: a run of consecutive ones
// is read back in one piece.
void CopyIncoming(NewDataFile& streamed, std::uint64_t first,
                  const std::vector<std::size_t>& indexes, NewDataFile& assembled) {
  constexpr std::size_t kMostInRun = 8192;
  std::vector<char> run(kMostInRun * store::kRecordSize);
  for (std::size_t at = 0; at < indexes.size() && streamed.Kept().ok();) {
    std::size_t count = 1;
    while (at + count < indexes.size() && count < kMostInRun &&
           indexes[at + count] == indexes[at] + count) {
      ++count;
    }
    if (streamed.ReadBack(first + indexes[at], count, run.data()).ok()) {
      assembled.AddRecords(std::span<const char>(run.data(), count * store::kRecordSize));
    }
    at += count;
  }
}

// The new data file made again, when the one streamed is not what the data file is to hold:
// its records are to be ordered by their positions or some left out as duplicates, or
// another program changed the catalogue meanwhile, whose records now go first. The
// catalogue's records come from the data file as it is (under the writers' lock), the
// incoming ones are read back from the streamed file.
base::Result<SavedCatalogue> SaveAssembled(const ImportChoices& choices, const DataFile& file,
                                           const CataloguePlaces& places, IncomingStream& incoming,
                                           NewDataFile& streamed) {
  if (!streamed.Kept().ok()) {
    return streamed.PutInPlace({});  // tells the failure
  }
  NewDataFile assembled(file);
  assembled.Open();
  std::vector<store::RecordDigest> written;
  if (!choices.replace) {
    base::Result<CatalogueDigests> now = ScanCatalogue(
        file, [&assembled](std::span<const char> piece) { assembled.AddRecords(piece); });
    if (!now.ok()) {
      return base::Fail(now.failure().message + "; nothing was written");
    }
    written = std::move(now->records);
  }
  const std::optional<std::vector<std::size_t>>& order = incoming.Order();
  std::vector<std::size_t> kept;
  for (std::size_t at = 0; at < incoming.Count(); ++at) {
    const std::size_t i = order ? (*order)[at] : at;
    if (!choices.skip_duplicates || PlaceInCatalogue(places, incoming, i, choices.replace) == 0) {
      kept.push_back(i);
      written.push_back(incoming.Digests()[i]);
    }
  }
  CopyIncoming(streamed, streamed.Records() - incoming.Count(), kept, assembled);
  if (!streamed.Kept().ok()) {
    return streamed.PutInPlace({});
  }
  return assembled.PutInPlace(written);
}

// Puts the streamed file in place: the catalogue's records as they were read, then the
// incoming ones as they came.
base::Result<SavedCatalogue> SaveStreamed(const ImportChoices& choices,
                                          const CatalogueDigests& current,
                                          const IncomingStream& incoming, NewDataFile& streamed) {
  if (choices.replace) {
    return streamed.PutInPlace(incoming.Digests());
  }
  std::vector<store::RecordDigest> written;
  written.reserve(current.records.size() + incoming.Count());
  written.assign(current.records.begin(), current.records.end());
  written.insert(written.end(), incoming.Digests().begin(), incoming.Digests().end());
  return streamed.PutInPlace(written);
}

// Puts the new data file in place under the writers' lock: whatever another writer saved
// while the input was read stays. `started` is the data file as it was when the import
// started, whose records an append copied into `streamed` before the incoming ones.
base::Result<void> SaveImport(const ImportChoices& choices, const DataFile& file,
                              const CatalogueDigests& started, IncomingStream& incoming,
                              NewDataFile& streamed, Io& io) {
  store::CatalogueLock lock;
  if (const base::Result<void> locked = LockForWriting(file, lock); !locked.ok()) {
    return ReportedError(io,
                         file.path + ": " + locked.failure().message + "; nothing was imported");
  }
  CatalogueDigests changed;
  const CatalogueDigests* current = &started;
  if (!StampUnchanged(file, started)) {
    base::Result<CatalogueDigests> now = ScanCatalogue(file);
    if (!now.ok()) {
      return ReportedError(io, file.path + ": " + now.failure().message);
    }
    if (!SameRecords(*now, started)) {
      if (choices.replace) {
        return ReportedError(io, file.path + ": another program changed it while the import read " +
                                     choices.source_name +
                                     "; --replace would throw that away, so nothing was written "
                                     "(run the import again)");
      }
      changed = std::move(*now);
      current = &changed;
    }
  }
  const CataloguePlaces places(current->records);
  const ImportPlan plan =
      PlanImport(*current, places, incoming, choices.replace, choices.skip_duplicates);
  if (!plan.changes) {
    TellNothingToChange(file, plan, io);
    return base::Ok();
  }
  WarnBeforeSaving(choices, *current, plan, file, io);
  const bool skips = choices.skip_duplicates && plan.duplicates > 0;
  const base::Result<SavedCatalogue> saved =
      current != &started || skips || incoming.Order()
          ? SaveAssembled(choices, file, places, incoming, streamed)
          : SaveStreamed(choices, started, incoming, streamed);
  if (!saved.ok()) {
    return ReportedError(io, file.path + ": " + saved.failure().message);
  }
  TellSaved(choices, *current, plan, file, saved->backup_kept, io);
  return base::Ok();
}

base::Result<void> Import(const CommandLine& line, Io& io) {
  const ImportChoices choices = TRY(ChosenImport(line, io));
  const DataFile file(line.folder);
  const bool dry_run = line.Has("--dry-run");
  // The new data file is written as the input is read; an append first copies the
  // catalogue's records into it as they are.
  NewDataFile streamed(file);
  if (!dry_run) {
    streamed.Open();
  }
  const RecordPieces copied = [&streamed](std::span<const char> piece) {
    streamed.AddRecords(piece);
  };
  base::Result<CatalogueDigests> current =
      ScanCatalogue(file, dry_run || choices.replace ? RecordPieces() : copied);
  if (!current.ok()) {
    return ReportedError(io, file.path + ": " + current.failure().message);
  }
  std::ifstream opened;
  if (!choices.from_input) {
    if (const base::Result<void> open = OpenSource(choices, opened); !open.ok()) {
      return ReportedError(io, open.failure().message);
    }
  }
  std::istream& in = choices.from_input ? io.in : opened;
  WarningReport warnings(io, choices.source_name, line.Has("--quiet"));
  IncomingStream incoming(dry_run ? nullptr : &streamed);
  if (const base::Result<void> read =
          ReadSource(choices, in, line.Has("--strict"), warnings, incoming);
      !read.ok()) {
    return ReportedError(io, choices.source_name + ": " + read.failure().message +
                                 "; nothing was imported and the data file is unchanged");
  }
  const CataloguePlaces places(current->records);
  const ImportPlan plan =
      PlanImport(*current, places, incoming, choices.replace, choices.skip_duplicates);
  if (dry_run) {
    TellDryRun(plan, places, file, incoming, choices.replace, choices.skip_duplicates, io);
    return base::Ok();
  }
  if (!plan.changes) {
    TellNothingToChange(file, plan, io);
    return base::Ok();
  }
  return SaveImport(choices, file, *current, incoming, streamed, io);
}

}  // namespace

int RunImport(const CommandLine& line, Io& io) {
  return ExitStatus(Import(line, io));
}

namespace {

constexpr CommandForm kForms[] = {
    {true,
     "[--format FORMATS] [--append | --replace] [--dry-run] [--skip-duplicates] [--quiet] "
     "[--strict] [--max-records N] FILE",
     R"(Reads records from
.I file
.RB ( \-
for standard input) in CSV, TSV, JSON, JSON Lines, SQLite, XLSX or ODS as
.B export
writes them, the format from
.B \-\-format
or the file's name (standard input needs
.BR \-\-format ).
An SQLite database and an XLSX or ODS spreadsheet are known by what the file
holds, whatever its name; they are read from a file, not from standard input.
CSV and TSV need a header row naming the fields they hold, in any order; JSON an
array of objects; JSON Lines an object a line.
Field names, and the name
.BR position ,
are taken in any case of letters
.RB ( Title
or
.B COST
as a spreadsheet or a data frame heads its columns), as SQL takes them.
In JSON a value is a string, or a number taken as written (12.5 gives 12.5, 1e3
gives 1e3), true or false (given as those words, as a spreadsheet's truth values
are too), or null (an empty field).
SQLite needs a table
.B programs
(a view is refused),
a column a field, read in the order of its
.B position
column when it has one (the column's type does not matter: a number shows as
.BR sqlite3 (1)
shows it).
A spreadsheet's first sheet is read; its first row with text names the fields,
and every later row is a record.
A text cell gives its text; a cell typed in as a number gives the number as the
file holds it: an ODS file as the sheet shows it, an XLSX file without its number
format (so a date there comes as a count of days).
Empty rows between records are records with every field empty; empty rows at the
end of the sheet are not records, as a sheet cannot tell them from the rows it
does not use.
Rows and cells a sheet repeats by a count cost nothing while empty; a sheet whose
records come to more than 48 MiB, or 32 times the file's size if that is more (its
cells' text, with what each cell and row would take to keep), or whose
records are more than
.B \-\-max\-records
allows, is refused as its rows arrive, and so is a database table that does.
A field that is not given stays empty.
A
.B position
column or key, as an SQLite export has (in JSON a string or a number), orders
the records and is not stored.
.B \-\-append
(the default) adds the records after those of the catalogue;
.B \-\-replace
puts them in its place;
.B \-\-dry\-run
lists the records it would add and those the catalogue holds already, and
writes nothing;
.B \-\-skip\-duplicates
leaves out records equal in every field to one of the catalogue (an import
that adds them again says how many there were).
An import that would leave the catalogue as it is writes nothing, so the backup
stays.
.IP
The input is read as a stream, a record at a time.
A value over 16 MiB, a record over 32 MiB, a row of more than 1000 values or
more than 1,000,000 records is an error naming its line;
.B \-\-max\-records
.I n
allows
.I n
records.
.IP
A value longer than its field is cut to the characters the field keeps, as the
program's entry windows cut it, and reported with its record and field, shown by
its first 40 characters and its length.
A media name that is not one of the six the program offers is reported and kept,
and so is a control character (U+0001 to U+001F, U+007F: a tab, an escape),
which nobody types into the program's entry windows: the report shows it as the
program shows the stored byte (a tab as \(ci).
A database's messages name its table, row and column.
The first ten warnings of each kind are shown and the rest counted.
.B \-\-quiet
shows none;
.B \-\-strict
makes any of them an error, so nothing is imported.
A character that code page 437 cannot hold, malformed CSV or JSON, an unknown
field or a missing header is an error that names the line or record: then nothing
is imported.
The data file is replaced the way
.BR zandrel (1)
saves it: a new file beside the old one takes its place in one step, and the old
one is kept as
.I data/program.dat.bak
(when the backup cannot be made the import says so).
After any failure, a full disk included, the data file is as it was; an import
stopped by a signal removes its new file.)"},
};
constexpr std::string_view kDescription =
    R"(Reads records from FILE (- for standard input, which needs --format) as export
writes them, the format from --format or FILE's extension; an SQLite database,
an XLSX or an ODS spreadsheet is known by what the file holds, whatever its name
(these need a FILE). CSV and TSV need a header row naming the fields (in any
case of letters; a TSV value in quotes, as Python's csv module and pandas write
one, is read without them); JSON an array of objects; JSON Lines an object a
line; SQLite a table programs; a spreadsheet its first sheet, whose first row
names the fields (a number typed into an XLSX cell comes without its number
format). A field that is not given
stays empty; a position column or key orders the records and is not stored.
  --append            add the records after those of the catalogue (default)
  --replace           the records take the place of the whole catalogue
  --dry-run           list the records it would add and those already in the
                      catalogue, and write nothing
  --skip-duplicates   leave out records the catalogue already holds
  --quiet             show no warnings
  --strict            refuse the import when a value would be cut, a media name
                      is unknown or a value holds a control character
  --max-records N     read up to N records (default 1000000)
A value longer than its field is cut as the program's entry windows cut it, and
reported; so is a media name that is not one of the six the program knows, or a
control character (both kept); after ten of a kind the rest are counted. A
character that code page 437 cannot hold is an error. The data file is replaced
in one step, and the one before is kept as data/program.dat.bak; after any error
it is left as it was, and an import that changes nothing writes nothing.
)";

}  // namespace

const Command& ImportCommand() {
  static const Command command{
      "import",     "add or replace records from CSV, TSV, JSON, SQLite or a spreadsheet",
      kOptions,     kFormats,
      kForms,       kDescription,
      Offer::kFile, RunImport,
  };
  return command;
}

}  // namespace data_tool
