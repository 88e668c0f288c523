// Parsing the command line against the options of the command it names.
#include "data_tool/command_line.h"

#include <algorithm>

namespace data_tool {

namespace {

// Turns a list of words into a CommandLine in one pass from left to right, stopping at the first
// mistake with a UsageError. The first word that is not an option names the command, and that
// command's options are known only from then on, so they have to come after it, while the global
// ones are taken on either side. Has and Value search the options gathered; -C, help and version
// go to fields of their own instead.
constexpr KnownOption kGlobal[] = {
    {"-C", "DIR", Offer::kFolder}, {"--help", ""}, {"-h", ""}, {"--version", ""}};

const KnownOption* Find(std::span<const KnownOption> known, std::string_view name) {
  auto found = std::find_if(known.begin(), known.end(),
                            [&](const KnownOption& option) { return option.name == name; });
  return found == known.end() ? nullptr : &*found;
}

}  // namespace

std::span<const KnownOption> GlobalOptions() {
  return kGlobal;
}

bool CommandLine::Has(std::string_view name) const {
  return std::any_of(options.begin(), options.end(),
                     [&](const auto& option) { return option.first == name; });
}

std::optional<std::string> CommandLine::Value(std::string_view name) const {
  // Walking from the back lets the last of repeated options win. A flag that was given answers "",
  // not nothing.
  for (auto option = options.rbegin(); option != options.rend(); ++option) {
    if (option->first == name) {
      return option->second;
    }
  }
  return std::nullopt;
}

std::variant<CommandLine, UsageError> ParseCommandLine(const std::vector<std::string>& args,
                                                       OptionsOf options_of) {
  CommandLine line;
  std::span<const KnownOption> known;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    // A lone "-" is too short to be an option, and after "--" no word is one.
    const bool is_option = !options_ended && word.size() > 1 && word[0] == '-';
    if (!is_option) {
      if (line.command.empty() && !options_ended) {
        std::optional<std::span<const KnownOption>> found = options_of(word);
        if (!found) {
          return UsageError{"unknown command '" + word + "'"};
        }
        line.command = word;
        known = *found;
      } else {
        line.operands.push_back(word);
      }
      continue;
    }
    if (word == "--") {
      options_ended = true;
      continue;
    }
    std::string name = word;
    std::optional<std::string> value;
    // Only words with two dashes are split: "--sort=title" gives "--sort" and "title", and
    // "--sort=" an empty value that still counts as given. A word such as "-C=x" is looked up
    // whole.
    if (std::size_t equals = word.find('='); word.starts_with("--") && equals != word.npos) {
      name = word.substr(0, equals);
      value = word.substr(equals + 1);
    }
    const KnownOption* option = Find(kGlobal, name);
    if (option == nullptr) {
      option = Find(known, name);
    }
    if (option == nullptr) {
      return UsageError{"unknown option '" + name + "'" +
                        (line.command.empty() ? "" : " for " + line.command)};
    }
    if (option->TakesValue() && !value) {
      if (i + 1 == args.size()) {
        return UsageError{"option '" + name + "' needs a value"};
      }
      // The next word is the value even when it starts with a dash; the increment keeps the loop
      // from reading it again.
      value = args[++i];
    } else if (!option->TakesValue() && value) {
      return UsageError{"option '" + name + "' takes no value"};
    }
    if (name == "-C") {
      line.folder = *value;
    } else if (name == "--help" || name == "-h") {
      line.help = true;
    } else if (name == "--version") {
      line.version = true;
    } else {
      line.options.emplace_back(name, value.value_or(""));
    }
  }
  return line;
}

}  // namespace data_tool
