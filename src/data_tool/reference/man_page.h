// The parts of the manual page zandrel-data(1) that are made from the tool's tables: its
// SYNOPSIS, its COMMANDS and its FORMATS, so that the page names what the help and the
// completion name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace data_tool {

// The page `page` (roff) with the text between each pair of lines
//   .\" generated: NAME
//   .\" end of generated text
// made anew from the tables, NAME being SYNOPSIS, COMMANDS or FORMATS. With `version`, the
// footer's "Zandrel" names it. A marker that is unknown or left open is an error.
base::Result<std::string> ManPageFromTables(std::string_view page,
                                            const std::optional<std::string>& version);

}  // namespace data_tool
