// The bash completion of zandrel-data, made from the tool's tables of commands, options,
// formats and fields.
#pragma once

#include <string>

namespace data_tool {

std::string BashCompletion();

}  // namespace data_tool
