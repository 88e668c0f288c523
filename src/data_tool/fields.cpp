// The field table and the checks every command shares.
#include "data_tool/fields.h"

#include <algorithm>
#include <cstring>

namespace data_tool {

namespace {

template <std::size_t N>
std::span<char> Span(char (&field)[N]) {
  return std::span<char>(field, N);
}

}  // namespace

const std::array<Field, kFieldCount> kFields = {{
    {"title", [](store::program_info& r) { return Span(r.title); }},
    {"publisher", [](store::program_info& r) { return Span(r.publisher); }},
    {"type", [](store::program_info& r) { return Span(r.type); }},
    {"computer", [](store::program_info& r) { return Span(r.computer); }},
    {"version", [](store::program_info& r) { return Span(r.version); }},
    {"media", [](store::program_info& r) { return Span(r.media); }},
    {"copyright", [](store::program_info& r) { return Span(r.copyright); }},
    {"cost", [](store::program_info& r) { return Span(r.cost); }},
}};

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
  std::span<const char> bytes = kFields[field].Of(record);
  auto end = std::find(bytes.begin(), bytes.end(), '\0');
  return std::string_view(bytes.data(), static_cast<std::size_t>(end - bytes.begin()));
}

bool FieldHasNul(const store::program_info& record, std::size_t field) {
  return FieldValue(record, field).size() < kFields[field].Of(record).size();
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
