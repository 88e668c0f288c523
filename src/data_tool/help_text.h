// The pieces of the tool's help that are made from its tables: lines wrapped to the help's
// width, and a command's usage lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace data_tool {

struct Command;
struct CommandForm;

// The columns help lines fill before they break.
inline constexpr std::size_t kHelpWidth = 80;

// `text` as lines of at most kHelpWidth columns, each broken after a comma or at a space,
// and those after the first indented by `indent` columns.
std::string Wrapped(std::string_view text, std::size_t indent);

// A form's arguments with FORMATS spelt out as the command's --format choices, a|b|c.
std::string FormArguments(const Command& command, const CommandForm& form);

// "zandrel-data [-C DIR] list" and the form's arguments, for a usage line or the manual.
std::string FormLine(const Command& command, const CommandForm& form);

// "Usage: " and each form's line, broken between its arguments (never inside brackets) to
// fit kHelpWidth, a broken line going on under the word after "zandrel-data".
std::string UsageLines(const Command& command);

}  // namespace data_tool
