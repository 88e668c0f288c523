// The eight text fields of a record by the names the exported formats give them, in the
// order the data file holds them, over the store's table of the fields.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "store/program_info.h"
#include "store/record_fields.h"

namespace data_tool {

struct Field {
  std::string_view name;         // as in program_info, and as every exported format names it
  const store::TextField& text;  // the store's handle on the field

  // The bytes in the record, the terminating NUL included, and the characters it keeps.
  std::size_t Width() const { return text.width; }
  std::size_t Capacity() const { return text.width - 1; }
};
inline constexpr std::size_t kFieldCount = 8;
extern const std::array<Field, kFieldCount> kFields;

// The places in kFields of the fields some commands treat on their own.
inline constexpr std::size_t kTitleIndex = 0;
inline constexpr std::size_t kPublisherIndex = 1;
inline constexpr std::size_t kComputerIndex = 3;
inline constexpr std::size_t kMediaIndex = 5;
inline constexpr std::size_t kCostIndex = 7;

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
