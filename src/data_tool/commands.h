// The tool's commands and what they share: the table of commands with their options and
// help, reporting errors, and reading the catalogue for a command that only reads.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "data_tool/catalogue_file.h"
#include "data_tool/command_line.h"
#include "data_tool/record_output.h"
#include "data_tool/tool.h"

namespace data_tool {

// One way of calling a command, for its usage lines, the manual's synopsis and the manual's
// entry on it. Its arguments are written as the help shows them: [optional], a | b for
// either, ... after what may be given again, options as typed, values in capitals, and
// FORMATS for the choices of the command's --format.
struct CommandForm {
  bool in_folder;  // works on the catalogue of the folder -C names
  std::string_view arguments;
  std::string_view manual;  // the manual's text on this form, in roff
};

// A command: what its help, the manual page and the bash completion say of it, and its run.
struct Command {
  std::string_view name;
  std::string_view summary;  // one line for the tool's help
  std::span<const KnownOption> options;
  std::span<const std::string_view> formats;  // what --format takes, if the command has it
  std::span<const CommandForm> forms;
  std::string_view description;  // the command's help after its usage lines
  Offer operands;                // what the command's operands are, for completion
  int (*run)(const CommandLine& line, Io& io);
};

// Every command, in the order the help lists them.
std::span<const Command* const> Commands();
const Command* CommandNamed(std::string_view name);

// The commands' own entries, each defined with its run in commands/<name>.cpp.
const Command& ListCommand();
const Command& FindCommand();
const Command& ExportCommand();
const Command& ImportCommand();
const Command& ReportCommand();
const Command& CheckCommand();
const Command& DiffCommand();
const Command& MergeCommand();
const Command& HelpCommand();

// The tool's help, with the list of commands and their summaries.
std::string_view ToolHelp();
// A command's help: its usage lines, then its description.
std::string CommandHelp(const Command& command);

// The routines here that are given `io` report a failure as they meet it: the failure they
// answer has been told to the user already, and carries the exit status it calls for.

// The data file at `path` (not a folder's), for a command that compares versions.
base::Result<LoadedCatalogue> LoadDataFileAt(const std::string& path, Io& io);

// "zandrel-data: <message>" on standard error; answers kExitUnsound.
int ReportError(Io& io, const std::string& message);
// The same with a pointer to the command's help; answers kExitUsage.
int ReportUsage(Io& io, const std::string& message, std::string_view command);
// The failures of the two, reported as they are made.
base::Failure ReportedError(Io& io, const std::string& message);
base::Failure ReportedUsage(Io& io, const std::string& message, std::string_view command);

// `failure`, or the failure of `result`, with the exit status kExitTrouble: find, diff and
// merge answer that for any trouble, where the other commands answer kExitUnsound.
inline base::Failure AsTrouble(base::Failure failure) {
  failure.exit_status = kExitTrouble;
  return failure;
}
template <typename T>
base::Result<T> AsTrouble(base::Result<T> result) {
  if (result.ok()) {
    return result;
  }
  return AsTrouble(result.TakeFailure());
}

// The exit status a command's work ends with: kExitDone or the status it answered, or the
// status of its failure.
int ExitStatus(const base::Result<void>& done);
int ExitStatus(const base::Result<int>& done);

// The --format of a command among `allowed`, or `fallback` when none was given; a usage
// error when it is not one of them.
base::Result<Format> ChosenFormat(const CommandLine& line, Io& io,
                                  std::span<const std::string_view> allowed, Format fallback);

// The format of the file `path` ("" for standard input or output) among `allowed`: the one
// --format names, else the one the file's extension names. When neither says, or the
// extension names a format not allowed here, a usage error lists the formats and their
// extensions.
base::Result<Format> ChosenFileFormat(const CommandLine& line, Io& io,
                                      std::initializer_list<Format> allowed,
                                      const std::string& path);

// The fields --fields names ("title,cost"), in its order, or all of them.
base::Result<std::vector<std::size_t>> ChosenFields(const CommandLine& line, Io& io);

// The field --sort names, if any: records go by its text, ignoring the case of A to Z,
// those of equal value in file order; costs that are plain numbers go by their value,
// before the others.
struct SortChoice {
  std::optional<std::size_t> field;
};
base::Result<SortChoice> ChosenSort(const CommandLine& line, Io& io);
void SortPositions(const SortChoice& sort, const std::vector<store::program_info>& records,
                   std::vector<std::size_t>& positions);

// Writes the records at `positions` with `fields` to standard output.
base::Result<void> ShowRecords(Format format, const std::vector<store::program_info>& records,
                               const std::vector<std::size_t>& positions,
                               const std::vector<std::size_t>& fields, Io& io);

// The catalogue of the folder the command line names, for a command that only reads it. A
// short piece at the end is mentioned and skipped, as the program skips it.
base::Result<LoadedCatalogue> LoadForReading(const CommandLine& line, Io& io);

}  // namespace data_tool
