// The field table and the checks every command shares.
#include "data_tool/fields.h"

#include <iterator>

namespace data_tool {

// The store's table holds the fields in record order too.
const std::array<Field, kFieldCount> kFields = {{
    {"title", store::kRecordFields[0].field},
    {"publisher", store::kRecordFields[1].field},
    {"type", store::kRecordFields[2].field},
    {"computer", store::kRecordFields[3].field},
    {"version", store::kRecordFields[4].field},
    {"media", store::kRecordFields[5].field},
    {"copyright", store::kRecordFields[6].field},
    {"cost", store::kRecordFields[7].field},
}};
static_assert(std::size(store::kRecordFields) == kFieldCount);

std::optional<std::size_t> FieldIndex(std::string_view name) {
  for (std::size_t i = 0; i < kFields.size(); ++i) {
    if (kFields[i].name == name) {
      return i;
    }
  }
  return std::nullopt;
}

std::string FieldNameList(std::string_view separator) {
  std::string names;
  for (const Field& field : kFields) {
    if (!names.empty()) {
      names += separator;
    }
    names += field.name;
  }
  return names;
}

std::string_view FieldValue(const store::program_info& record, std::size_t field) {
  return kFields[field].text.read(record);
}

bool FieldHasNul(const store::program_info& record, std::size_t field) {
  return FieldValue(record, field).size() < kFields[field].Width();
}

bool IsKnownMedia(std::string_view media) {
  for (char letter = 'A'; letter <= 'F'; ++letter) {
    if (media == store::MediaName(letter)) {
      return true;
    }
  }
  return false;
}

}  // namespace data_tool
