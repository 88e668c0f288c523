// Wrapping help lines and writing a command's usage from its forms.
#include "data_tool/help_text.h"

#include <vector>

#include "data_tool/commands.h"

namespace data_tool {

namespace {

constexpr std::string_view kFormatsWord = "FORMATS";
// The space at the end counts in the indent that UsageLines works out.
constexpr std::string_view kToolName = "zandrel-data ";

// The words of `arguments` that a line may break between: a bracketed group is one word.
std::vector<std::string> Pieces(std::string_view arguments) {
  std::vector<std::string> pieces;
  std::string piece;
  int depth = 0;
  for (char c : arguments) {
    // Only a space outside brackets splits: "[--a X] FILE" gives "[--a X]" and "FILE". Repeated
    // spaces add no empty pieces.
    if (c == ' ' && depth == 0) {
      if (!piece.empty()) {
        pieces.push_back(piece);
      }
      piece.clear();
      continue;
    }
    depth += c == '[' ? 1 : c == ']' ? -1 : 0;
    piece += c;
  }
  if (!piece.empty()) {
    pieces.push_back(piece);
  }
  return pieces;
}

}  // namespace

std::string Wrapped(std::string_view text, std::size_t indent) {
  std::string lines;
  std::size_t margin = 0;
  while (margin + text.size() > kHelpWidth) {
    std::size_t cut = 0;   // where the line ends
    std::size_t next = 0;  // where the next one starts
    // The last break that fits wins, as later ones overwrite `cut`. Starting at 1 keeps a line
    // from being empty.
    for (std::size_t at = 1; at < text.size() && margin + at <= kHelpWidth; ++at) {
      // A space is dropped at the break, but a comma stays on its line: "a,b" breaks into "a," and
      // "b".
      if (text[at] == ' ') {
        cut = at;
        next = at + 1;
      } else if (text[at - 1] == ',') {
        cut = next = at;
      }
    }
    // No break fits, so the rest goes out as one overlong line; going on would remove nothing and
    // loop for ever.
    if (cut == 0) {
      break;
    }
    lines += std::string(text.substr(0, cut)) + "\n" + std::string(indent, ' ');
    text.remove_prefix(next);
    // Only the first line starts at column 0; later ones lose `indent` columns of their width.
    margin = indent;
  }
  return lines + std::string(text) + "\n";
}

std::string FormArguments(const Command& command, const CommandForm& form) {
  std::string arguments(form.arguments);
  // Replaces the first FORMATS only; arguments without the word pass unchanged.
  if (const std::size_t at = arguments.find(kFormatsWord); at != std::string::npos) {
    std::string choices;
    for (std::string_view format : command.formats) {
      choices += (choices.empty() ? "" : "|") + std::string(format);
    }
    arguments.replace(at, kFormatsWord.size(), choices);
  }
  return arguments;
}

std::string FormLine(const Command& command, const CommandForm& form) {
  std::string line =
      std::string(kToolName) + (form.in_folder ? "[-C DIR] " : "") + std::string(command.name);
  const std::string arguments = FormArguments(command, form);
  return arguments.empty() ? line : line + " " + arguments;
}

std::string UsageLines(const Command& command) {
  constexpr std::string_view kUsage = "Usage: ";
  const std::size_t indent = kUsage.size() + kToolName.size();
  std::string lines;
  for (const CommandForm& form : command.forms) {
    // Later forms get seven spaces, the width of "Usage: ", so the tool names line up.
    std::string line = std::string(lines.empty() ? kUsage : "       ") + std::string(kToolName) +
                       (form.in_folder ? "[-C DIR] " : "") + std::string(command.name);
    for (const std::string& piece : Pieces(FormArguments(command, form))) {
      // The 1 is the space before the piece: at 70 columns a piece of 9 just fits and one of 10
      // moves down.
      if (line.size() + 1 + piece.size() > kHelpWidth) {
        lines += line + "\n";
        // The indent is 7 + 13 = 20 columns; 19 are written here and the space before the piece
        // makes the last. A piece too wide even for a new line is still written whole.
        line = std::string(indent - 1, ' ');
      }
      line += " " + piece;
    }
    lines += line + "\n";
  }
  return lines;
}

}  // namespace data_tool
