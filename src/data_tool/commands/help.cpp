// help: the tool's help, with a line a command from the table of commands, or the help of
// the commands it names.
#include "data_tool/commands.h"

namespace data_tool {

namespace {

// Builds the general help text and answers the help command. The command table supplies the
// summary lines between two fixed text blocks, so a command added there shows up here without an
// edit. RunHelp prints that text when no operand is given, and otherwise looks each name up in the
// same table.
constexpr std::string_view kToolStart = R"(Usage: zandrel-data [-C DIR] COMMAND [OPTIONS]

Reads and writes the Zandrel catalogue, data/program.dat, of the folder DIR (the
current folder unless -C names another), through the same code as the program.

Commands:
)";

constexpr std::string_view kToolEnd = R"(
Options:
  -C DIR       work on the catalogue of the Zandrel folder DIR
  -h, --help   show this help, or after a command that command's
  --version    show the tool's version

Only import and merge write a data file. Exit status: 0 done, 1 the data is not
sound or a command failed, 2 wrong usage; find, as grep, answers 1 only when
nothing matched and 2 for any trouble. See zandrel-data(1).
)";

// The column the commands' summaries start in.
constexpr std::size_t kSummaryColumn = 11;

int RunHelp(const CommandLine& line, Io& io) {
  if (line.operands.empty()) {
    io.out << ToolHelp();
    return kExitDone;
  }
  // Every name is checked before anything is printed, so one unknown name among several gives only
  // the usage error.
  for (const std::string& name : line.operands) {
    if (CommandNamed(name) == nullptr) {
      return ReportUsage(io, "no command called '" + name + "'", "");
    }
  }
  for (const std::string& name : line.operands) {
    // Compares addresses, not text, so a name given twice still gets its blank line between.
    io.out << (&name == &line.operands.front() ? "" : "\n") << CommandHelp(*CommandNamed(name));
  }
  return kExitDone;
}

constexpr CommandForm kForms[] = {
    {false, "[COMMAND...]", R"(Shows the tool's help, or the help of each
.IR command .)"}};

}  // namespace

std::string_view ToolHelp() {
  // Built on the first call only; being static, the string outlives the view returned.
  static const std::string help = [] {
    std::string text(kToolStart);
    for (const Command* command : Commands()) {
      std::string name = "  " + std::string(command->name);
      // Pads or cuts to 11 characters: "  help" gains five spaces, while a name over eight
      // characters would touch its summary and one over nine lose its end.
      name.resize(kSummaryColumn, ' ');
      text += name + std::string(command->summary) + "\n";
    }
    return text + std::string(kToolEnd);
  }();
  return help;
}

const Command& HelpCommand() {
  static const Command command{
      "help",
      "show this help, or a command's",
      {},
      {},
      kForms,
      "Shows the tool's help, or the help of each COMMAND.\n",
      Offer::kCommand,
      RunHelp,
  };
  return command;
}

}  // namespace data_tool
