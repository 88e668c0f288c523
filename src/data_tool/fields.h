// The eight text fields of a record by name, in the order the data file holds them, so
// every format and command walks them the same way.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "store/program_info.h"

namespace data_tool {

struct Field {
  std::string_view name;  // as in program_info, and as every exported format names it
  std::span<char> (*bytes)(store::program_info& record);

  std::span<const char> Of(const store::program_info& record) const {
    return bytes(const_cast<store::program_info&>(record));
  }
  // The characters the field keeps: its width less the NUL that ends it.
  std::size_t Capacity(const store::program_info& record) const { return Of(record).size() - 1; }
};

inline constexpr std::size_t kFieldCount = 8;
extern const std::array<Field, kFieldCount> kFields;

// The places in kFields of the fields some commands treat on their own.
inline constexpr std::size_t kTitleField = 0;
inline constexpr std::size_t kPublisherField = 1;
inline constexpr std::size_t kComputerField = 3;
inline constexpr std::size_t kMediaField = 5;
inline constexpr std::size_t kCostField = 7;

// The index of the field called `name`, if there is one.
std::optional<std::size_t> FieldIndex(std::string_view name);

// "title,publisher,type,..." for messages and help.
std::string FieldNameList(std::string_view separator);

// The bytes a field holds up to its NUL, never past its width.
std::string_view FieldValue(const store::program_info& record, std::size_t field);

// True when the field ends with a NUL inside its width, as the program always writes it.
bool FieldHasNul(const store::program_info& record, std::size_t field);

// One of the six media names the program's media dialog stores.
bool IsKnownMedia(std::string_view media);

}  // namespace data_tool
