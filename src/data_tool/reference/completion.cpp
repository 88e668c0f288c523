// Writing the bash completion: a case a command, each offering that command's options and,
// after an option that takes a value, what the value may be.
#include "data_tool/reference/completion.h"

#include "data_tool/commands.h"
#include "data_tool/fields.h"

namespace data_tool {

namespace {

// Builds one bash script by joining three fixed pieces of shell with text made from the tool's
// tables. BashCompletion sets the order: this piece opens the function _zandrel_data, kFindCommand
// works out the command and opens a case on it, CommandCase writes a branch for each command, and
// kEnd closes the case and the function. A branch sets options and operands, or answers for an
// option's value and returns; kEnd turns what was set into suggestions.
constexpr std::string_view kStart =
    R"(# bash completion for zandrel-data: its commands, each command's options, the field names
# that the options naming fields take, and the formats of --format. The build makes it
# from the tool's own tables of commands, options and formats.

# Completes a comma-separated list of field names: the name after the last comma.
_zandrel_data_field_list() {
  local done_part="" last=$current
  if [[ $current == *,* ]]; then
    done_part=${current%,*},
    last=${current##*,}
  fi
  COMPREPLY=($(compgen -P "$done_part" -W "$fields" -- "$last"))
}

_zandrel_data() {
  local current=${COMP_WORDS[COMP_CWORD]}
  local previous=${COMP_WORDS[COMP_CWORD - 1]}
)";

// The loop stops before the word under the cursor, so a command still being typed leaves command
// empty and the "" branch offers the command names. For -C the index moves twice: in "zandrel-data
// -C dir export" it goes from 1 to 3, past the folder.
constexpr std::string_view kFindCommand = R"(
  # The command is the first word after the program's name that is not -C's folder or an
  # option.
  local command="" i
  for ((i = 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in
      -C) ((i++)) ;;
      -*) ;;
      *) command=${COMP_WORDS[i]}; break ;;
    esac
  done

  if [[ $previous == -C ]]; then
    COMPREPLY=($(compgen -d -- "$current"))
    return
  fi

  # The command's options, what its operands are, and the value an option before this word
  # takes.
  local options operands
  case $command in
)";

// The dash is tested first, so options are offered even where operands are files. An operands
// value of none matches no test and suggests nothing.
constexpr std::string_view kEnd = R"(  esac

  if [[ $current == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$current"))
  elif [[ $operands == commands ]]; then
    COMPREPLY=($(compgen -W "$commands" -- "$current"))
  elif [[ $operands == files ]]; then
    COMPREPLY=($(compgen -f -- "$current"))
  fi
}

complete -F _zandrel_data zandrel-data
)";

std::string Words(std::span<const std::string_view> words) {
  std::string text;
  for (std::string_view word : words) {
    text += (text.empty() ? "" : " ") + std::string(word);
  }
  return text;
}

std::string OptionNames(std::span<const KnownOption> options) {
  std::string text;
  for (const KnownOption& option : options) {
    text += (text.empty() ? "" : " ") + std::string(option.name);
  }
  return text;
}

// kEnd compares these words as text, so a word changed here must change there too.
std::string_view OperandWord(Offer offer) {
  switch (offer) {
    case Offer::kFile:
      return "files";
    case Offer::kCommand:
      return "commands";
    default:
      return "none";
  }
}

// The shell that completes the value of `option`, then stops.
std::string ValueCompletion(const Command& command, const KnownOption& option) {
  switch (option.offers) {
    case Offer::kFormat:
      return "COMPREPLY=($(compgen -W \"" + Words(command.formats) + "\" -- \"$current\"))";
    case Offer::kField:
      return "COMPREPLY=($(compgen -W \"$fields\" -- \"$current\"))";
    // The shell function takes no arguments: it reads current and fields from the locals of
    // _zandrel_data, which bash lets a called function see.
    case Offer::kFieldList:
      return "_zandrel_data_field_list";
    case Offer::kFile:
      return "COMPREPLY=($(compgen -f -- \"$current\"))";
    case Offer::kFolder:
      return "COMPREPLY=($(compgen -d -- \"$current\"))";
    case Offer::kCommand:
      return "COMPREPLY=($(compgen -W \"$commands\" -- \"$current\"))";
    case Offer::kNothing:
      break;
  }
  // CommandCase puts "; return" after this text, and bash rejects an empty command before a
  // semicolon, so the no-op has to stand there. The return then keeps kEnd from offering operands
  // as the value.
  return ":";
}

std::string CommandCase(const Command& command) {
  std::string text = "    " + std::string(command.name) + ")\n";
  const std::string options = OptionNames(command.options);
  text += "      options=\"" + options + (options.empty() ? "" : " ") + "--help\"\n";
  text += "      operands=" + std::string(OperandWord(command.operands)) + "\n";
  std::string values;
  for (const KnownOption& option : command.options) {
    if (option.TakesValue()) {
      values += "        " + std::string(option.name) + ") " + ValueCompletion(command, option) +
                "; return ;;\n";
    }
  }
  if (!values.empty()) {
    text += "      case $previous in\n" + values + "      esac\n";
  }
  return text + "      ;;\n";
}

}  // namespace

std::string BashCompletion() {
  std::string names;
  for (const Command* command : Commands()) {
    names += (names.empty() ? "" : " ") + std::string(command->name);
  }
  std::string text(kStart);
  // Both locals must be set before the branches, which expand $commands and $fields.
  text += "  local commands=\"" + names + "\"\n";
  text += "  local fields=\"" + FieldNameList(" ") + "\"\n";
  text += kFindCommand;
  text += "    \"\")\n      options=\"" + OptionNames(GlobalOptions()) +
          "\"\n      operands=commands\n      ;;\n";
  for (const Command* command : Commands()) {
    text += CommandCase(*command);
  }
  // Bash runs the first pattern that matches, so the catch-all has to follow every command's
  // branch.
  text += "    *)\n      options=\"\"\n      operands=none\n      ;;\n";
  return text + std::string(kEnd);
}

}  // namespace data_tool
