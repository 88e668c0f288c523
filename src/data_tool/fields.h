// The text fields of a record by the names the exported formats give them, in the order the
// data file holds them: a view of the store's table of the fields.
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
  std::string_view name;         // as every exported format names it
  const store::TextField& text;  // the store's handle on the field

  // The bytes in the record, the terminating NUL included, and the characters it keeps.
  std::size_t Width() const { return text.width; }
  std::size_t Capacity() const { return text.width - 1; }
};
inline constexpr std::size_t kFieldCount = store::kFieldCount;
extern const std::array<Field, kFieldCount> kFields;

// The places in kFields of the fields some commands treat on their own.
inline constexpr std::size_t kTitleIndex = store::FieldIndexOf(store::kTitleField);
inline constexpr std::size_t kPublisherIndex = store::FieldIndexOf(store::kPublisherField);
inline constexpr std::size_t kComputerIndex = store::FieldIndexOf(store::kComputerField);
inline constexpr std::size_t kMediaIndex = store::FieldIndexOf(store::kMediaField);
inline constexpr std::size_t kCostIndex = store::FieldIndexOf(store::kCostField);

// The index of the field called `name`, if there is one.
std::optional<std::size_t> FieldIndex(std::string_view name);

// The same for a name an input gives, in any case of letters ("Title", "COST"): a
// spreadsheet's or a data frame's header is often capitalised, SQL's names are the same in
// any case, and no two fields differ only by case.
std::optional<std::size_t> FieldIndexInAnyCase(std::string_view name);

// Whether `name` is `expected` (lower case) in any case of letters.
bool IsNameInAnyCase(std::string_view name, std::string_view expected);

// "title,publisher,type,..." for messages and help.
std::string FieldNameList(std::string_view separator);

// The bytes a field holds up to its NUL, never past its width.
std::string_view FieldValue(const store::program_info& record, std::size_t field);

// True when the field ends with a NUL inside its width, as the program always writes it.
bool FieldHasNul(const store::program_info& record, std::size_t field);

// One of the six media names the program's media dialog stores.
bool IsKnownMedia(std::string_view media);

}  // namespace data_tool
