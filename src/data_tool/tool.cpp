// Dispatching a command line to its command.
#include "data_tool/tool.h"

#include <sys/stat.h>

#include <cerrno>
#include <streambuf>
#include <variant>

#include "data_tool/catalogue_file.h"
#include "data_tool/commands.h"
#include "data_tool/output.h"
#include "data_tool/signal_hold.h"
#include "store/context.h"

namespace data_tool {

namespace {

// Given to ParseCommandLine as its lookup. An unknown name answers nullopt, which stays distinct
// from a known command whose list of options is empty.
std::optional<std::span<const KnownOption>> OptionsOfCommand(std::string_view name) {
  const Command* command = CommandNamed(name);
  if (command == nullptr) {
    return std::nullopt;
  }
  return command->options;
}

// Passes a stream's output on to the stream's own buffer, keeping the reason (errno) of
// the first write that failed, which the stream forgets: a command's output is often
// written long before the failure shows at the run's end.
class ReasonKeepingBuffer : public std::streambuf {
 public:
  explicit ReasonKeepingBuffer(std::streambuf* to) : to_(to) {}
  int Reason() const { return reason_; }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) {
      return sync() == 0 ? traits_type::not_eof(c) : traits_type::eof();
    }
    errno = 0;
    const int_type put = to_->sputc(traits_type::to_char_type(c));
    if (traits_type::eq_int_type(put, traits_type::eof())) {
      Keep();
    }
    return put;
  }
  std::streamsize xsputn(const char* text, std::streamsize size) override {
    errno = 0;
    const std::streamsize put = to_->sputn(text, size);
    if (put < size) {
      Keep();
    }
    return put;
  }
  int sync() override {
    errno = 0;
    const int synced = to_->pubsync();
    if (synced != 0) {
      Keep();
    }
    return synced;
  }

 private:
  void Keep() {
    if (reason_ == 0) {
      reason_ = errno;
    }
  }

  std::streambuf* to_;
  int reason_ = 0;
};

// stat follows symbolic links, so a link to a folder counts as one; a path that cannot be examined
// counts as none.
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
  ReasonKeepingBuffer output(io.out.rdbuf());
  std::streambuf* const stream_buffer = io.out.rdbuf(&output);
  const int status = Dispatch(line, io);
  // Whatever a command wrote (help included) must have reached its reader: a full disk
  // or a closed pipe is a failure, not a success. A command that met the failure has said
  // so, and its status says it.
  io.out.flush();
  const bool output_failed = !io.out;
  io.out.rdbuf(stream_buffer);
  io.err.flush();
  ResultTold();
  if (!output_failed) {
    return status;
  }
  io.out.setstate(std::ios::badbit);
  if (StandardOutputFailureReported()) {
    return status;
  }
  io.err << "zandrel-data: " << StandardOutputFailure(output.Reason()).message << '\n';
  return line.command == "find" || status == kExitUsage ? kExitTrouble : kExitUnsound;
}

}  // namespace data_tool
