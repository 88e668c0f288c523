// The list of commands, and the helpers every command uses.
#include "data_tool/commands.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/code_page.h"
#include "data_tool/cost.h"
#include "data_tool/fields.h"
#include "data_tool/help_text.h"

namespace data_tool {

// Holds the table of commands and the steps they share between the parsed command line and the
// exit status. The Chosen functions turn option texts into formats, field numbers and a sort
// field. LoadForReading brings in the records, SortPositions reorders positions in them, and
// ShowRecords writes the records at those positions. A failure is printed where it is met and
// comes back carrying its exit status, so a caller passes it on without printing it again, and
// ExitStatus makes the final number of it. The table is static, so the span and the pointers taken
// from it stay valid after the call.
std::span<const Command* const> Commands() {
  static const Command* const kCommands[] = {
      &ListCommand(),  &FindCommand(), &ExportCommand(), &ImportCommand(), &ReportCommand(),
      &CheckCommand(), &DiffCommand(), &MergeCommand(),  &HelpCommand(),
  };
  return kCommands;
}

// Names are compared exactly, case included; a name that is not in the table answers nullptr.
const Command* CommandNamed(std::string_view name) {
  for (const Command* command : Commands()) {
    if (command->name == name) {
      return command;
    }
  }
  return nullptr;
}

std::string CommandHelp(const Command& command) {
  return UsageLines(command) + "\n" + std::string(command.description);
}

int ReportError(Io& io, const std::string& message) {
  io.err << "zandrel-data: " << message << '\n';
  return kExitUnsound;
}

int ReportUsage(Io& io, const std::string& message, std::string_view command) {
  // For the command "list" the hint reads 'zandrel-data list --help'; with no command it is
  // 'zandrel-data --help', without a doubled space.
  io.err << "zandrel-data: " << message << "\nTry 'zandrel-data "
         << (command.empty() ? "" : std::string(command) + " ") << "--help'.\n";
  return kExitUsage;
}

// Making the failure prints it, since ReportError runs to supply the exit status. Call it only for
// a failure that is really answered, and once.
base::Failure ReportedError(Io& io, const std::string& message) {
  return base::Fail(message, ReportError(io, message));
}

base::Failure ReportedUsage(Io& io, const std::string& message, std::string_view command) {
  return base::Fail(message, ReportUsage(io, message, command));
}

int ExitStatus(const base::Result<void>& done) {
  return done.ok() ? kExitDone : done.failure().exit_status;
}

// Here a success carries a status of its own, which need not be kExitDone.
int ExitStatus(const base::Result<int>& done) {
  return done.ok() ? *done : done.failure().exit_status;
}

base::Result<Format> ChosenFormat(const CommandLine& line, Io& io,
                                  std::span<const std::string_view> allowed, Format fallback) {
  std::optional<std::string> name = line.Value("--format");
  if (!name) {
    // The fallback is answered as it is, without being looked up in `allowed`.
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
  // Taken without a test, so each name in `allowed` has to be one that FormatNamed knows.
  return *FormatNamed(*name);
}

base::Result<Format> ChosenFileFormat(const CommandLine& line, Io& io,
                                      std::initializer_list<Format> allowed,
                                      const std::string& path) {
  // The allowed formats are compared by name, so that a refused --format can list the same names
  // as its choices.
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
    // A --format that is allowed settles the matter: the extension is not looked at, even when it
    // names another format.
    return *FormatNamed(*named);
  }
  // Standard input or output has no name to judge by, so without --format an empty path always
  // ends in the usage error below.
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
  // For "title,cost" the first round takes "title" and leaves "cost", and the second takes "cost"
  // and leaves nothing, which ends the loop. The test for no fields yet makes an empty list go
  // round once, so that "" is looked up as a name instead of answering no fields. A comma at the
  // very end adds no further name.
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
    // A field may appear once only; the answer keeps the order in which the names were typed.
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
    // A choice without a field makes SortPositions leave the positions as they are.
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
  // Only the positions move, never the records, so each position must be a valid index into
  // `records`. The stable sort leaves equal values in the order they came in, which is file order
  // only if the positions arrived that way.
  std::stable_sort(positions.begin(), positions.end(), [&](std::size_t a, std::size_t b) {
    std::string_view x = FieldValue(records[a], field);
    std::string_view y = FieldValue(records[b], field);
    // Costs that are plain numbers go by their value, before those that are not.
    if (field == kCostIndex) {
      std::optional<Amount> p = Amount::Parse(x);
      std::optional<Amount> q = Amount::Parse(y);
      // With costs 9 and 10 both parse and 9 goes first, where text order would put "10" first.
      // When only one parses, that one goes first. When neither does, the comparison falls through
      // to text, which keeps the order consistent for a mix of both kinds.
      if (p || q) {
        return p && q ? *p < *q : p.has_value();
      }
    }
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                        [&](char p, char q) {
                                          // Where char is signed, a byte from 0x80 up would be
                                          // negative without the cast.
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
    // Finish is called only after a Start that worked, and its answer decides whether the output
    // counts as written.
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
  // Leftover bytes are no failure: the whole records are still answered. The note goes to the
  // error stream, apart from the records a command writes to its output.
  if (loaded->extra_bytes > 0) {
    io.err << "zandrel-data: " << file.path << ": the last "
           << (loaded->extra_bytes == 1 ? "byte is"
                                        : std::to_string(loaded->extra_bytes) + " bytes are")
           << " not a whole record and skipped (see zandrel-data check)\n";
  }
  return loaded;
}

}  // namespace data_tool
