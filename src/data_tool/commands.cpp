// The table of commands, their help, and the helpers every command uses.
#include "data_tool/commands.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/code_page.h"
#include "data_tool/cost.h"
#include "data_tool/fields.h"

namespace data_tool {

namespace {

constexpr KnownOption kListOptions[] = {{"--format", true}, {"--fields", true}, {"--sort", true}};
constexpr KnownOption kFindOptions[] = {
    {"--format", true}, {"--field", true}, {"--contains", false},      {"--regex", false},
    {"--fields", true}, {"--sort", true},  {"--case-sensitive", false}};
constexpr KnownOption kExportOptions[] = {
    {"--format", true}, {"-o", true}, {"--fields", true}, {"--sort", true}};
constexpr KnownOption kImportOptions[] = {
    {"--format", true}, {"--append", false}, {"--replace", false},         {"--dry-run", false},
    {"--quiet", false}, {"--strict", false}, {"--skip-duplicates", false}, {"--max-records", true}};
constexpr KnownOption kReportOptions[] = {{"--format", true}, {"--by", true}};
constexpr KnownOption kDiffOptions[] = {{"--format", true}};
constexpr KnownOption kMergeOptions[] = {{"-o", true}, {"--union", false}, {"--sync", false}};

constexpr std::string_view kListHelp =
    R"(Usage: zandrel-data [-C DIR] list [--format table|csv|tsv|json|jsonl]
                         [--fields NAMES] [--sort FIELD] [FILE]

Shows every record of the catalogue, one a line, in the order of the data file;
of the data file FILE when one is named.
The table (the default) fits the terminal: the widest columns are shortened
first, and a value cut short ends in "~". The first column is the record's place
in the data file; below 50 columns each record takes a line a field. The other
formats are those import reads.
  --fields NAMES   only these fields, in this order (title,cost)
  --sort FIELD     in the order of this field, ignoring case as find does;
                   costs that are plain numbers by their value
)";

// The find help around its line on --field, which names every field.
constexpr std::string_view kFindHelpStart =
    R"(Usage: zandrel-data [-C DIR] find [--field NAME] [--contains | --regex]
                         [--case-sensitive] [--format FORMAT]
                         [--fields NAMES] [--sort FIELD] TEXT

Shows the records whose field equals TEXT, ignoring the case of letters.
)";
constexpr std::string_view kFindHelpEnd =
    R"(  --contains         the field contains TEXT somewhere
  --regex            the field matches the regular expression TEXT (RE2
                     syntax, by UTF-8 characters, anywhere in the field)
  --case-sensitive   tell capital letters from small ones
  --format, --fields, --sort   as for list
Exits as grep: 0 when a record matched, 1 when none did, 2 for any trouble.
)";

// The export help around its line on CSV, which names the fields of the header row.
constexpr std::string_view kExportHelpStart =
    R"(Usage: zandrel-data [-C DIR] export [--format FORMAT] [-o FILE]
                           [--fields NAMES] [--sort FIELD] [DATAFILE]

Writes the whole catalogue (or the data file DATAFILE) to standard output (CSV
unless --format says otherwise), or to FILE in the format --format names or else
FILE's extension names, in any case of letters; any other name is refused.
)";
constexpr std::string_view kExportHelpEnd =
    R"(  tsv      .tsv .tab the same between tabs; a backslash is written as \\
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
FILE is replaced only once the new one is complete; a pipe, a device or
/dev/stdout is written in place.
)";

constexpr std::string_view kImportHelp =
    R"(Usage: zandrel-data [-C DIR] import [--format csv|tsv|json|jsonl|sqlite|xlsx|ods]
                           [--append | --replace] [--dry-run]
                           [--skip-duplicates] [--quiet] [--strict]
                           [--max-records N] FILE

Reads records from FILE (- for standard input, which needs --format) as export
writes them, the format from --format or FILE's extension; an SQLite database,
an XLSX or an ODS spreadsheet is known by what the file holds, whatever its name
(these need a FILE). CSV and TSV need a header row naming the fields; JSON an
array of objects; JSON Lines an object a line; SQLite a table programs; a
spreadsheet its first sheet, whose first row names the fields (a number typed
into an XLSX cell comes without its number format). A field that is not given
stays empty; a position column or key orders the records and is not stored.
  --append            add the records after those of the catalogue (default)
  --replace           the records take the place of the whole catalogue
  --dry-run           list the records it would add and those already in the
                      catalogue, and write nothing
  --skip-duplicates   leave out records the catalogue already holds
  --quiet             show no warnings
  --strict            refuse the import when a value would be cut or a media
                      name is unknown
  --max-records N     read up to N records (default 1000000)
A value longer than its field is cut as the program's entry windows cut it, and
reported; so is a media name that is not one of the six the program knows (it is
kept); after ten of a kind the rest are counted. A character that code page 437
cannot hold is an error. The data file is replaced in one step, and the one
before is kept as data/program.dat.bak; after any error it is left as it was,
and an import that changes nothing writes nothing.
)";

constexpr std::string_view kReportHelp =
    R"(Usage: zandrel-data [-C DIR] report [--format table|json|html] [--by FIELD]...

Counts the records and totals their costs, for the whole catalogue and by media,
by computer type and by publisher, or by each field --by names. Only costs that
are plain numbers (digits with at most one decimal point) are added up; the
others are listed, never guessed. The html format is a page with a bar chart of
the cost totals of each grouping beside its table.
)";

constexpr std::string_view kCheckHelp = R"(Usage: zandrel-data [-C DIR] check

Checks the data file without changing it: that its size is a whole number of
115-byte records (or how many bytes are left over), that every field ends with a
NUL within its width, that every media name is one of the six the program knows,
and that every record can be read. Exits with status 0 only for a sound file.
)";

constexpr std::string_view kDiffHelp =
    R"(Usage: zandrel-data diff [--format text|json] FILE1 FILE2

Lists the records added, removed and changed between two data files (the
catalogue as it was and as it is, two copies, two versions from git): a record
by its place in each file from 1, with its fields, and for a changed record the
fields that changed. Exit status: 0 the files hold the same records, 1 they
differ, 2 trouble.
)";

constexpr std::string_view kMergeHelp =
    R"(Usage: zandrel-data merge MINE BASE THEIRS [-o FILE]
       zandrel-data [-C DIR] merge --sync
       zandrel-data [-C DIR] merge --union COPY...

The first form merges two versions of a data file, MINE and THEIRS, that both
came from BASE, the way Zandrel merges at Quit when another program saved the
catalogue meanwhile: a stretch of records changed on one side takes that side, a
stretch changed alike on both is kept once, and a stretch changed differently on
both keeps both versions, theirs then mine, so no record is lost. The result
replaces MINE, or goes to FILE. Exit status: 0 merged, 1 merged with records
kept in both versions, 2 trouble. As a git merge driver:
  zandrel-data merge %A %O %B -o %A

The second form folds the conflict copies a sync folder left beside the data
file of DIR into it, as Zandrel offers at a start: each three ways against the
version this machine last took in from another machine, so that the edits and
removals of both machines carry; then it sets each copy aside as COPY.merged.
Where this machine knows no such version, a copy's records that the catalogue
does not hold are added and none removed. Exit status: as the first form.

The third form folds copies of the catalogue into the catalogue of DIR: each
record of a copy that the catalogue does not hold yet is appended, in order. The
copies are left in place. Exit status: as import, 0 done, 1 a file could not be
read or written (or the writers' lock was not had in time).
)";

// The columns help lines fill before they break.
constexpr std::size_t kHelpWidth = 80;

// `text` as lines of at most kHelpWidth columns, each broken after a comma or at a space,
// and those after the first indented by `indent` columns.
std::string Wrapped(std::string_view text, std::size_t indent) {
  std::string lines;
  std::size_t margin = 0;
  while (margin + text.size() > kHelpWidth) {
    std::size_t cut = 0;   // where the line ends
    std::size_t next = 0;  // where the next one starts
    for (std::size_t at = 1; at < text.size() && margin + at <= kHelpWidth; ++at) {
      if (text[at] == ' ') {
        cut = at;
        next = at + 1;
      } else if (text[at - 1] == ',') {
        cut = next = at;
      }
    }
    if (cut == 0) {
      break;
    }
    lines += std::string(text.substr(0, cut)) + "\n" + std::string(indent, ' ');
    text.remove_prefix(next);
    margin = indent;
  }
  return lines + std::string(text) + "\n";
}

// Built once, so that the header row it names has every field of the table, in its order.
// The line's continuation starts under its description, as the other formats' do.
std::string_view ExportHelp() {
  constexpr std::string_view kCsvFormat = "  csv      .csv      ";
  static const std::string help =
      std::string(kExportHelpStart) +
      Wrapped(std::string(kCsvFormat) + "RFC 4180, UTF-8, a header row " + FieldNameList(",") +
                  " and a row a record",
              kCsvFormat.size()) +
      std::string(kExportHelpEnd);
  return help;
}

// Built once, so that the --field line names every field of the table, in its order.
std::string_view FindHelp() {
  static const std::string help = [] {
    constexpr std::string_view kFieldOption = "  --field NAME       ";
    std::string names = FieldNameList(", ");
    names.replace(names.rfind(", "), 2, " or ");
    return std::string(kFindHelpStart) +
           Wrapped(
               std::string(kFieldOption) + "look in one field only: " + names + " (default: all)",
               kFieldOption.size()) +
           std::string(kFindHelpEnd);
  }();
  return help;
}

constexpr std::string_view kHelpHelp = R"(Usage: zandrel-data help [COMMAND...]

Shows the tool's help, or the help of each COMMAND.
)";

int RunHelp(const CommandLine& line, Io& io);

const std::array kCommands = {
    Command{"list", "show every record", kListOptions, kListHelp, RunList},
    Command{"find", "show the records whose field equals, contains or matches a text", kFindOptions,
            FindHelp(), RunFind},
    Command{"export", "write the catalogue as CSV, JSON, SQLite, a spreadsheet or HTML",
            kExportOptions, ExportHelp(), RunExport},
    Command{"import", "add records from CSV, TSV, JSON or JSON Lines, or replace with them",
            kImportOptions, kImportHelp, RunImport},
    Command{"report", "count the records and total their costs by media, computer, publisher",
            kReportOptions, kReportHelp, RunReport},
    Command{"check", "check that the data file is sound", {}, kCheckHelp, RunCheck},
    Command{"diff", "list the records added, removed and changed between two data files",
            kDiffOptions, kDiffHelp, RunDiff},
    Command{"merge", "merge two versions of a data file, or fold conflict copies back in",
            kMergeOptions, kMergeHelp, RunMerge},
    Command{"help", "show this help, or a command's", {}, kHelpHelp, RunHelp},
};

int RunHelp(const CommandLine& line, Io& io) {
  if (line.operands.empty()) {
    io.out << kToolHelp;
    return kExitDone;
  }
  for (const std::string& name : line.operands) {
    if (CommandNamed(name) == nullptr) {
      return ReportUsage(io, "no command called '" + name + "'", "");
    }
  }
  for (const std::string& name : line.operands) {
    io.out << (&name == &line.operands.front() ? "" : "\n") << CommandNamed(name)->help;
  }
  return kExitDone;
}

}  // namespace

const std::string_view kToolHelp = R"(Usage: zandrel-data [-C DIR] COMMAND [OPTIONS]

Reads and writes the Zandrel catalogue, data/program.dat, of the folder DIR (the
current folder unless -C names another), through the same code as the program.

Commands:
  list     show every record
  find     show the records whose field equals, contains or matches a text
  export   write the catalogue as CSV, JSON, SQLite, a spreadsheet or HTML
  import   add records from CSV, TSV, JSON or JSON Lines, or replace with them
  report   count the records and total their costs by media, computer, publisher
  check    check that the data file is sound
  diff     list the records added, removed and changed between two data files
  merge    merge two versions of a data file, or fold conflict copies back in
  help     show this help, or a command's

Options:
  -C DIR       work on the catalogue of the Zandrel folder DIR
  -h, --help   show this help, or after a command that command's
  --version    show the tool's version

Only import writes the data file. Exit status: 0 done, 1 the data is not sound
or a command failed, 2 wrong usage; find, as grep, answers 1 only when nothing
matched and 2 for any trouble. See zandrel-data(1).
)";

std::span<const Command> Commands() {
  return kCommands;
}

const Command* CommandNamed(std::string_view name) {
  auto found = std::find_if(kCommands.begin(), kCommands.end(),
                            [&](const Command& command) { return command.name == name; });
  return found == kCommands.end() ? nullptr : &*found;
}

int ReportError(Io& io, const std::string& message) {
  io.err << "zandrel-data: " << message << '\n';
  return kExitUnsound;
}

int ReportUsage(Io& io, const std::string& message, std::string_view command) {
  io.err << "zandrel-data: " << message << "\nTry 'zandrel-data "
         << (command.empty() ? "" : std::string(command) + " ") << "--help'.\n";
  return kExitUsage;
}

base::Failure ReportedError(Io& io, const std::string& message) {
  return base::Fail(message, ReportError(io, message));
}

base::Failure ReportedUsage(Io& io, const std::string& message, std::string_view command) {
  return base::Fail(message, ReportUsage(io, message, command));
}

int ExitStatus(const base::Result<void>& done) {
  return done.ok() ? kExitDone : done.failure().exit_status;
}

int ExitStatus(const base::Result<int>& done) {
  return done.ok() ? *done : done.failure().exit_status;
}

base::Result<Format> ChosenFormat(const CommandLine& line, Io& io,
                                  std::initializer_list<std::string_view> allowed,
                                  Format fallback) {
  std::optional<std::string> name = line.Value("--format");
  if (!name) {
    return fallback;
  }
  if (std::find(allowed.begin(), allowed.end(), *name) == allowed.end()) {
    std::string choices;
    for (std::string_view choice : allowed) {
      choices += choices.empty() ? "" : ", ";
      choices += choice;
    }
    return ReportedUsage(io, "--format " + *name + " is not one of " + choices, line.command);
  }
  return *FormatNamed(*name);
}

base::Result<Format> ChosenFileFormat(const CommandLine& line, Io& io,
                                      std::initializer_list<Format> allowed,
                                      const std::string& path) {
  std::vector<std::string_view> names;
  for (Format format : allowed) {
    names.push_back(NameOfFormat(format));
  }
  std::optional<std::string> named = line.Value("--format");
  if (named) {
    if (std::find(names.begin(), names.end(), *named) == names.end()) {
      std::string choices;
      for (std::string_view choice : names) {
        choices += (choices.empty() ? "" : ", ") + std::string(choice);
      }
      return ReportedUsage(io, "--format " + *named + " is not one of " + choices, line.command);
    }
    return *FormatNamed(*named);
  }
  std::optional<Format> by_extension = path.empty() ? std::nullopt : FormatOfExtension(path);
  if (by_extension && std::find(allowed.begin(), allowed.end(), *by_extension) != allowed.end()) {
    return *by_extension;
  }
  const std::string formats = FormatsWithExtensions(std::span(allowed.begin(), allowed.size()));
  const std::string name = path.empty() ? "standard input" : path;
  // A file of a known format that this command does not take is not helped by --format.
  const std::string reason =
      by_extension ? line.command + " does not take " + std::string(NameOfFormat(*by_extension)) +
                         " files (" + name + "); it takes " + formats
                   : "cannot tell the format of " + name + (path.empty() ? "" : " from its name") +
                         "; " + line.command + " knows " + formats + "; name one with --format";
  return ReportedUsage(io, reason, line.command);
}

base::Result<std::vector<std::size_t>> ChosenFields(const CommandLine& line, Io& io) {
  std::vector<std::size_t> fields;
  std::optional<std::string> list = line.Value("--fields");
  if (!list) {
    for (std::size_t field = 0; field < kFieldCount; ++field) {
      fields.push_back(field);
    }
    return fields;
  }
  std::string_view rest = *list;
  while (!rest.empty() || fields.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string name(rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    std::optional<std::size_t> field = FieldIndex(name);
    if (!field) {
      return ReportedUsage(
          io, "--fields: no field called '" + name + "'; the fields are " + FieldNameList(", "),
          line.command);
    }
    if (std::find(fields.begin(), fields.end(), *field) != fields.end()) {
      return ReportedUsage(io, "--fields names " + name + " twice", line.command);
    }
    fields.push_back(*field);
  }
  return fields;
}

base::Result<SortChoice> ChosenSort(const CommandLine& line, Io& io) {
  std::optional<std::string> name = line.Value("--sort");
  if (!name) {
    return SortChoice{};
  }
  std::optional<std::size_t> field = FieldIndex(*name);
  if (!field) {
    return ReportedUsage(
        io, "--sort: no field called '" + *name + "'; the fields are " + FieldNameList(", "),
        line.command);
  }
  return SortChoice{field};
}

void SortPositions(const SortChoice& sort, const std::vector<store::program_info>& records,
                   std::vector<std::size_t>& positions) {
  if (!sort.field) {
    return;
  }
  const std::size_t field = *sort.field;
  std::stable_sort(positions.begin(), positions.end(), [&](std::size_t a, std::size_t b) {
    std::string_view x = FieldValue(records[a], field);
    std::string_view y = FieldValue(records[b], field);
    // Costs that are plain numbers go by their value, before those that are not.
    if (field == kCostIndex) {
      std::optional<Amount> p = Amount::Parse(x);
      std::optional<Amount> q = Amount::Parse(y);
      if (p || q) {
        return p && q ? *p < *q : p.has_value();
      }
    }
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                        [&](char p, char q) {
                                          return base::FoldCase(static_cast<unsigned char>(p)) <
                                                 base::FoldCase(static_cast<unsigned char>(q));
                                        });
  });
}

base::Result<void> ShowRecords(Format format, const std::vector<store::program_info>& records,
                               const std::vector<std::size_t>& positions,
                               const std::vector<std::size_t>& fields, Io& io) {
  Output out(io.out);
  base::Result<void> written = out.Start();
  if (written.ok()) {
    WriteRecords(format, records, positions, fields, io.width, out);
    written = out.Finish();
  }
  if (!written.ok()) {
    return ReportedError(io, written.failure().message);
  }
  return base::Ok();
}

base::Result<LoadedCatalogue> LoadForReading(const CommandLine& line, Io& io) {
  DataFile file(line.folder);
  base::Result<LoadedCatalogue> loaded = LoadCatalogue(file);
  if (!loaded.ok()) {
    return ReportedError(io, file.path + ": " + loaded.failure().message);
  }
  if (loaded->extra_bytes > 0) {
    io.err << "zandrel-data: " << file.path << ": the last "
           << (loaded->extra_bytes == 1 ? "byte is"
                                        : std::to_string(loaded->extra_bytes) + " bytes are")
           << " not a whole record and skipped (see zandrel-data check)\n";
  }
  return loaded;
}

}  // namespace data_tool
