// Converting a record's fields between the data file's bytes and UTF-8 text.
#include "data_tool/record_values.h"

#include <algorithm>

#include "base/code_page.h"
#include "data_tool/excerpt.h"

namespace data_tool {

FieldValues ExportValues(const store::program_info& record) {
  FieldValues values;
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    values[i] = base::Cp437ToUtf8(FieldValue(record, i));
  }
  return values;
}

base::Result<void> ImportValues(const std::array<std::optional<std::string>, kFieldCount>& values,
                                const std::string& where, store::program_info& record,
                                std::vector<ImportWarning>& warnings) {
  record = store::program_info{};
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    if (!values[i]) {
      continue;
    }
    const std::string& text = *values[i];
    base::Result<std::string> bytes = base::Utf8ToCp437(text);
    const std::string field = where + ", field " + std::string(kFields[i].name);
    if (!bytes.ok()) {
      return base::Fail(field + ": " + bytes.failure().message);
    }
    const std::size_t capacity = kFields[i].Capacity();
    const std::size_t kept = std::min(bytes->size(), capacity);
    if (bytes->size() > capacity) {
      // A value of megabytes is shown by its start: the message stays a line long.
      warnings.push_back({ImportWarning::Kind::kCut,
                          field + ": " + Excerpt(text) + " is " + std::to_string(bytes->size()) +
                              " characters long, cut to " + std::to_string(capacity) + ": \"" +
                              base::Cp437ToUtf8(std::string_view(*bytes).substr(0, kept)) + "\""});
    }
    kFields[i].text.store(record, *bytes);
  }
  std::string_view media = FieldValue(record, kMediaIndex);
  if (!IsKnownMedia(media)) {
    warnings.push_back({ImportWarning::Kind::kUnknownMedia,
                        where + ": media \"" + base::Cp437ToUtf8(media) +
                            "\" is not one of the six known names (kept as it is)"});
  }
  return base::Ok();
}

}  // namespace data_tool
