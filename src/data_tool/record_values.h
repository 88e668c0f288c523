// A record's fields as the text other programs see (UTF-8) and back, with what an import
// must report on the way: values cut to their field, unknown media names.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "data_tool/fields.h"
#include "store/program_info.h"

namespace data_tool {

using FieldValues = std::array<std::string, kFieldCount>;

// Every field in order, each converted from code page 437 to UTF-8.
FieldValues ExportValues(const store::program_info& record);

// What an import reports about a value it keeps: a value cut to its field, a media name
// the program does not know, or a control character, which nobody types into the program's
// entry windows (each kept as it is).
struct ImportWarning {
  enum class Kind { kCut, kUnknownMedia, kControl } kind;
  std::string text;
};

// Fills `record` from UTF-8 values (a missing one leaves its field empty), each stored as
// the program stores typed text: cut to the characters the field keeps, the rest NUL.
// `where` names the record in messages ("line 4 (record 3)"), and `field_word` what the
// input calls a field ("field", or a database's "column"). A value cut, a media name the
// program does not know, or a control character (U+0001 to U+001F, U+007F) adds a warning;
// a character code page 437 cannot hold is a failure whose message names the record and
// the field.
base::Result<void> ImportValues(const std::array<std::optional<std::string>, kFieldCount>& values,
                                const std::string& where, std::string_view field_word,
                                store::program_info& record, std::vector<ImportWarning>& warnings);

}  // namespace data_tool
