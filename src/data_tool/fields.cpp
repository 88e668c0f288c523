// The field table and the checks every command shares.
#include "data_tool/fields.h"

#include <algorithm>
#include <utility>

namespace data_tool {

namespace {

template <std::size_t... Index>
constexpr std::array<Field, kFieldCount> FieldsOfTheStore(std::index_sequence<Index...>) {
  // A Field holds a reference, so the array cannot be made empty and filled later; the index pack
  // builds every element in place, in the store's order.
  return {{Field{store::kRecordFields[Index].export_name, store::kRecordFields[Index].member}...}};
}

}  // namespace

const std::array<Field, kFieldCount> kFields =
    FieldsOfTheStore(std::make_index_sequence<kFieldCount>());

std::optional<std::size_t> FieldIndex(std::string_view name) {
  for (std::size_t i = 0; i < kFields.size(); ++i) {
    if (kFields[i].name == name) {
      return i;
    }
  }
  return std::nullopt;
}

bool IsNameInAnyCase(std::string_view name, std::string_view expected) {
  // Only A to Z are folded, whatever the locale. `expected` is compared as it is, so a capital in
  // it would never match.
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // The sizes are compared first, which keeps std::equal from reading past the end of `expected`.
  return name.size() == expected.size() &&
         std::equal(name.begin(), name.end(), expected.begin(),
                    [&](char given, char wanted) { return lower(given) == wanted; });
}

std::optional<std::size_t> FieldIndexInAnyCase(std::string_view name) {
  for (std::size_t i = 0; i < kFields.size(); ++i) {
    if (IsNameInAnyCase(name, kFields[i].name)) {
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
  // The index is not checked: it must be below kFieldCount, as those from FieldIndex are.
  return kFields[field].text.read(record);
}

bool FieldHasNul(const store::program_info& record, std::size_t field) {
  // With a width of 10, a value of 9 bytes leaves room for the NUL; one of 10 fills the field
  // without it.
  return FieldValue(record, field).size() < kFields[field].Width();
}

bool IsKnownMedia(std::string_view media) {
  for (char letter = 'A'; letter <= 'F'; ++letter) {
    // Compared byte for byte, so another case of letters is not a known name.
    if (media == store::MediaName(letter)) {
      return true;
    }
  }
  return false;
}

}  // namespace data_tool
