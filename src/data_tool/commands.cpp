// The table of commands, their help, and the helpers every command uses.
#include "data_tool/commands.h"

#include <algorithm>
#include <array>

namespace data_tool {

namespace {

constexpr KnownOption kListOptions[] = {{"--format", true}};
constexpr KnownOption kFindOptions[] = {{"--format", true},
                                        {"--field", true},
                                        {"--contains", false},
                                        {"--regex", false},
                                        {"--case-sensitive", false}};
constexpr KnownOption kExportOptions[] = {{"--format", true}, {"-o", true}};
constexpr KnownOption kImportOptions[] = {
    {"--format", true}, {"--append", false}, {"--replace", false}, {"--dry-run", false}};
constexpr KnownOption kReportOptions[] = {{"--format", true}};
constexpr KnownOption kDiffOptions[] = {{"--format", true}};
constexpr KnownOption kMergeOptions[] = {{"-o", true}, {"--union", false}};

constexpr std::string_view kListHelp =
    R"(Usage: zandrel-data [-C DIR] list [--format table|csv|json|tsv] [FILE]

Shows every record of the catalogue, one a line, in the order of the data file;
of the data file FILE when one is named.
The table (the default) fits the terminal: the widest columns are shortened
first, and a value cut short ends in "~". The first column is the record's place
in the data file. CSV and JSON are the forms that import reads; TSV writes tabs,
line ends and backslashes inside values as \t, \n, \r and \\.
)";

constexpr std::string_view kFindHelp =
    R"(Usage: zandrel-data [-C DIR] find [--field NAME] [--contains | --regex]
                         [--case-sensitive] [--format table|csv|json|tsv] TEXT

Shows the records whose field equals TEXT, ignoring the case of letters.
  --field NAME       look in one field only: title, publisher, computer,
                     version, type, media, copyright or cost (default: all)
  --contains         the field contains TEXT somewhere
  --regex            the field matches the regular expression TEXT
                     (ECMAScript syntax, anywhere in the field)
  --case-sensitive   tell capital letters from small ones
  --format FORMAT    as for list
Exits with status 1 when no record matched.
)";

constexpr std::string_view kExportHelp =
    R"(Usage: zandrel-data [-C DIR] export [--format csv|json|sqlite|xlsx|ods]
                           [-o FILE]

Writes the whole catalogue to standard output, or to FILE. The format is the one
--format names, or else the one FILE's extension names (.csv, .json, .sqlite,
.sqlite3, .db, .xlsx, .ods); CSV when neither says.
  csv      RFC 4180, UTF-8, a header row title,publisher,type,computer,version,
           media,copyright,cost and a row a record
  json     an array of objects with the same keys
  sqlite   a database with one table, programs: a column a field and position,
           the record's place in the data file from 1 (needs -o FILE)
  xlsx     a spreadsheet (needs -o FILE): the header row frozen, a record a
  ods      row, every cell text (3.10, 007 and =1+1 stay as they are)
The catalogue's 8-bit characters (code page 437) are written as UTF-8. FILE is
replaced only once the new one is complete, keeping its mode and the links to
it; a pipe or a device other than a disk is written to as it is.
)";

constexpr std::string_view kImportHelp =
    R"(Usage: zandrel-data [-C DIR] import [--format csv|json|sqlite|xlsx|ods]
                           [--append | --replace] [--dry-run] FILE

Reads records from FILE (- for standard input) in CSV or JSON as export writes
them, the format from --format or FILE's extension; an SQLite database, an XLSX
or an ODS spreadsheet is known by what the file holds, whatever its name (these
need a FILE). CSV needs a header row naming the fields; JSON an array of
objects; SQLite a table programs, read in the order of its position column; a
spreadsheet its first sheet, whose first row names the fields (a number typed
into an XLSX cell comes without its number format). A field that is not given
stays empty.
  --append    add the records after those of the catalogue (the default)
  --replace   the records take the place of the whole catalogue
  --dry-run   say what would change and write nothing
A value longer than its field is cut as the program's entry windows cut it, and
reported; so is a media name that is not one of the six the program knows (it is
kept). A character that code page 437 cannot hold is an error. The data file is
replaced in one step, and the one before is kept as data/program.dat.bak; after
any error it is left as it was.
)";

constexpr std::string_view kReportHelp =
    R"(Usage: zandrel-data [-C DIR] report [--format table|json]

Counts the records and totals their costs, for the whole catalogue and by media,
by computer type and by publisher. Only costs that are plain numbers (digits with
at most one decimal point) are added up; the others are listed, never guessed.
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
       zandrel-data [-C DIR] merge --union COPY...

The first form merges two versions of a data file, MINE and THEIRS, that both
came from BASE, the way Zandrel merges at Quit when another program saved the
catalogue meanwhile: a stretch of records changed on one side takes that side, a
stretch changed alike on both is kept once, and a stretch changed differently on
both keeps both versions, theirs then mine, so no record is lost. The result
replaces MINE, or goes to FILE. Exit status: 0 merged, 1 merged with records
kept in both versions, 2 trouble. As a git merge driver:
  zandrel-data merge %A %O %B -o %A

The second form folds copies of the catalogue (the conflict copies that sync
folders make) into the catalogue of DIR: each record of a copy that the
catalogue does not hold yet is appended, in order. The copies are left in place.
)";

constexpr std::string_view kHelpHelp = R"(Usage: zandrel-data help [COMMAND]

Shows the tool's help, or the help of COMMAND.
)";

int RunHelp(const CommandLine& line, Io& io);

constexpr std::array kCommands = {
    Command{"list", "show every record", kListOptions, kListHelp, RunList},
    Command{"find", "show the records whose field equals, contains or matches a text", kFindOptions,
            kFindHelp, RunFind},
    Command{"export", "write the catalogue as CSV, JSON or an SQLite database", kExportOptions,
            kExportHelp, RunExport},
    Command{"import", "add records from CSV or JSON, or replace the catalogue with them",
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
  const Command* command = CommandNamed(line.operands.front());
  if (command == nullptr || line.operands.size() > 1) {
    return ReportUsage(io, "no command called '" + line.operands.front() + "'", "");
  }
  io.out << command->help;
  return kExitDone;
}

}  // namespace

const std::string_view kToolHelp = R"(Usage: zandrel-data [-C DIR] COMMAND [OPTIONS]

Reads and writes the Zandrel catalogue, data/program.dat, of the folder DIR (the
current folder unless -C names another), through the same code as the program.

Commands:
  list     show every record
  find     show the records whose field equals, contains or matches a text
  export   write the catalogue as CSV, JSON or an SQLite database
  import   add records from CSV or JSON, or replace the catalogue with them
  report   count the records and total their costs by media, computer, publisher
  check    check that the data file is sound
  diff     list the records added, removed and changed between two data files
  merge    merge two versions of a data file, or fold conflict copies back in
  help     show this help, or a command's

Options:
  -C DIR       work on the catalogue of the Zandrel folder DIR
  -h, --help   show this help, or after a command that command's

Only import writes the data file. Exit status: 0 done, 1 the data is not sound
or nothing matched, 2 wrong usage. See zandrel-data(1).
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

std::optional<Format> ChosenFormat(const CommandLine& line, Io& io,
                                   std::initializer_list<std::string_view> allowed,
                                   std::optional<Format> fallback, int& status) {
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
    status = ReportUsage(io, "--format " + *name + " is not one of " + choices, line.command);
    return std::nullopt;
  }
  return FormatNamed(*name);
}

int ShowRecords(Format format, const std::vector<store::program_info>& records,
                const std::vector<std::size_t>& positions, Io& io) {
  Output out(io.out);
  out.Start();
  WriteRecords(format, records, positions, io.width, out);
  if (auto failed = out.Finish()) {
    return ReportError(io, *failed);
  }
  return kExitDone;
}

std::optional<LoadedCatalogue> LoadForReading(const CommandLine& line, Io& io) {
  DataFile file(line.folder);
  LoadedCatalogue loaded = LoadCatalogue(file);
  if (loaded.error) {
    ReportError(io, file.path + ": " + *loaded.error);
    return std::nullopt;
  }
  if (loaded.extra_bytes > 0) {
    io.err << "zandrel-data: " << file.path << ": the last " << loaded.extra_bytes
           << " bytes are not a whole record and are skipped (see zandrel-data check)\n";
  }
  return loaded;
}

}  // namespace data_tool
