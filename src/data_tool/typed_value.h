// How a value that a file holds as other than text becomes a field's text, the same for
// every format read: a number as the file writes it (JSON's 12.5 is "12.5", 1e3 "1e3"), a
// truth value as "true" or "false", and no value (JSON's null, SQL's NULL) as an empty field.
#pragma once

#include <string_view>

namespace data_tool {

constexpr std::string_view TruthText(bool value) {
  return value ? "true" : "false";
}

}  // namespace data_tool
