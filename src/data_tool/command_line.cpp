// Parsing the command line against the options of the command it names.
#include "data_tool/command_line.h"

#include <algorithm>

namespace data_tool {

namespace {

constexpr OptionSpec kGlobal[] = {{"-C", true}, {"--help", false}, {"-h", false}};

const OptionSpec* Find(std::span<const OptionSpec> specs, std::string_view name) {
  auto found = std::find_if(specs.begin(), specs.end(),
                            [&](const OptionSpec& spec) { return spec.name == name; });
  return found == specs.end() ? nullptr : &*found;
}

}  // namespace

bool CommandLine::Has(std::string_view name) const {
  return std::any_of(options.begin(), options.end(),
                     [&](const auto& option) { return option.first == name; });
}

std::optional<std::string> CommandLine::Value(std::string_view name) const {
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
  std::span<const OptionSpec> specs;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    const bool is_option = !options_ended && word.size() > 1 && word[0] == '-';
    if (!is_option) {
      if (line.command.empty() && !options_ended) {
        std::optional<std::span<const OptionSpec>> found = options_of(word);
        if (!found) {
          return UsageError{"unknown command '" + word + "'"};
        }
        line.command = word;
        specs = *found;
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
    if (std::size_t equals = word.find('='); word.starts_with("--") && equals != word.npos) {
      name = word.substr(0, equals);
      value = word.substr(equals + 1);
    }
    const OptionSpec* spec = Find(kGlobal, name);
    if (spec == nullptr) {
      spec = Find(specs, name);
    }
    if (spec == nullptr) {
      return UsageError{"unknown option '" + name + "'" +
                        (line.command.empty() ? "" : " for " + line.command)};
    }
    if (spec->takes_value && !value) {
      if (i + 1 == args.size()) {
        return UsageError{"option '" + name + "' needs a value"};
      }
      value = args[++i];
    } else if (!spec->takes_value && value) {
      return UsageError{"option '" + name + "' takes no value"};
    }
    if (name == "-C") {
      line.folder = *value;
    } else if (name == "--help" || name == "-h") {
      line.help = true;
    } else {
      line.options.emplace_back(name, value.value_or(""));
    }
  }
  return line;
}

}  // namespace data_tool
