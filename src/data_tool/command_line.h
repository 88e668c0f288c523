// The tool's command line: `zandrel-data [-C DIR] COMMAND [OPTIONS] [OPERANDS]`. Options
// take their value as the next word or after '='; "--" ends the options.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace data_tool {

// What a value on the command line is, for the bash completion to offer.
enum class Offer { kNothing, kFormat, kField, kFieldList, kFile, kFolder, kCommand };

// An option: its name, and the name its value goes by in the help (none for a flag).
struct KnownOption {
  std::string_view name;   // "--format", "-o"
  std::string_view value;  // "FILE", "NAMES"; empty when no value follows
  Offer offers = Offer::kNothing;

  constexpr bool TakesValue() const { return !value.empty(); }
};

// The options every command takes, before or after its name.
std::span<const KnownOption> GlobalOptions();

struct CommandLine {
  std::string folder;                                        // -C DIR, empty for the current folder
  std::string command;                                       // empty when none was given
  bool help = false;                                         // --help or -h anywhere
  bool version = false;                                      // --version anywhere
  std::vector<std::pair<std::string, std::string>> options;  // in order; flags hold ""
  std::vector<std::string> operands;

  bool Has(std::string_view name) const;
  // The last value given for `name`.
  std::optional<std::string> Value(std::string_view name) const;
};

struct UsageError {
  std::string message;
};

// The options of a command, or nothing for a command that does not exist.
using OptionsOf = std::optional<std::span<const KnownOption>> (*)(std::string_view command);

std::variant<CommandLine, UsageError> ParseCommandLine(const std::vector<std::string>& args,
                                                       OptionsOf options_of);

}  // namespace data_tool
