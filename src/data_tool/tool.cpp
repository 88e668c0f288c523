// Dispatching a command line to its command.
#include "data_tool/tool.h"

#include <variant>

#include "data_tool/commands.h"

namespace data_tool {

namespace {

std::optional<std::span<const KnownOption>> OptionsOfCommand(std::string_view name) {
  const Command* command = CommandNamed(name);
  if (command == nullptr) {
    return std::nullopt;
  }
  return command->options;
}

}  // namespace

int RunDataTool(const std::vector<std::string>& args, Io& io) {
  std::variant<CommandLine, UsageError> parsed = ParseCommandLine(args, OptionsOfCommand);
  if (auto* error = std::get_if<UsageError>(&parsed)) {
    std::string command;
    if (!args.empty() && CommandNamed(args.front()) != nullptr) {
      command = args.front();
    }
    return ReportUsage(io, error->message, command);
  }
  const CommandLine& line = std::get<CommandLine>(parsed);
  if (line.command.empty()) {
    if (line.help) {
      io.out << kToolHelp;
      return kExitDone;
    }
    return ReportUsage(io, "no command given", "");
  }
  const Command* command = CommandNamed(line.command);
  if (line.help) {
    io.out << command->help;
    return kExitDone;
  }
  return command->run(line, io);
}

}  // namespace data_tool
