// Dispatching a command line to its command.
#include "data_tool/tool.h"

#include <sys/stat.h>

#include <cerrno>
#include <variant>

#include "data_tool/catalogue_file.h"
#include "data_tool/commands.h"
#include "data_tool/output.h"
#include "data_tool/signal_hold.h"
#include "store/context.h"

namespace data_tool {

namespace {

std::optional<std::span<const KnownOption>> OptionsOfCommand(std::string_view name) {
  const Command* command = CommandNamed(name);
  if (command == nullptr) {
    return std::nullopt;
  }
  return command->options;
}

bool IsFolder(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int Dispatch(const CommandLine& line, Io& io) {
  if (line.version) {
    io.out << "zandrel-data " << ZANDREL_VERSION << '\n';
    return kExitDone;
  }
  if (line.command.empty()) {
    if (line.help) {
      io.out << ToolHelp();
      return kExitDone;
    }
    return ReportUsage(io, "no command given", "");
  }
  const Command* command = CommandNamed(line.command);
  if (line.help) {
    io.out << CommandHelp(*command);
    return kExitDone;
  }
  if (!line.folder.empty() && !IsFolder(line.folder)) {
    ReportError(io, "-C " + line.folder + ": there is no such folder");
    return line.command == "find" ? kExitTrouble : kExitUnsound;
  }
  // The files a command makes anew (exports, a merged copy) are as private or as shared as
  // the catalogue of the folder it works in.
  store::context().new_files_like = DataFile(line.folder).path;
  const int status = command->run(line, io);
  store::context().new_files_like.clear();
  return status;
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
  ForgetHeldResult();
  ForgetStandardOutputFailure();
  const int status = Dispatch(line, io);
  // Whatever a command wrote (help included) must have reached its reader: a full disk
  // or a closed pipe is a failure, not a success. A command that met the failure has said
  // so, and its status says it.
  errno = 0;
  io.out.flush();
  const int flush_error = errno;
  io.err.flush();
  ResultTold();
  if (StandardOutputFailureReported()) {
    return status;
  }
  if (!io.out) {
    io.err << "zandrel-data: " << StandardOutputFailure(flush_error).message << '\n';
    return line.command == "find" || status == kExitUsage ? kExitTrouble : kExitUnsound;
  }
  return status;
}

}  // namespace data_tool
