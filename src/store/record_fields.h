// The eight text fields of a record in one table: the letter that names a field wherever the
// user chooses one, its names and shared prompt texts, its width and the member of
// `program_info` it is. Screens take from here what they show of a field, and keep only
// their own order and layout.
#pragma once

#include <cstddef>
#include <string_view>

#include "store/program_info.h"

namespace store {

// The letters that name the fields, as the field dialog answers them.
inline constexpr char kTitleField = 'T';
inline constexpr char kPublisherField = 'L';
inline constexpr char kComputerField = 'C';
inline constexpr char kVersionField = 'V';
inline constexpr char kTypeField = 'Y';
inline constexpr char kMediaField = 'M';
inline constexpr char kCopyrightField = 'R';
inline constexpr char kCostField = 'S';

// A handle on one text field of a record, so that tables can name the field they store into
// or read from.
struct TextField {
  // Stores typed text by the common text-field rule (cut to the width less one, NUL-filled).
  void (*store)(program_info& record, std::string_view entry);
  // The field's text, never read past its width.
  std::string_view (*read)(const program_info& record);
  std::size_t width;  // bytes in the record, the terminating NUL included
};

// The handle on the field `Member` of program_info, e.g. FieldOf<&program_info::title>().
template <auto Member>
constexpr TextField FieldOf() {
  return TextField{
      [](program_info& record, std::string_view entry) { StoreField(record.*Member, entry); },
      [](const program_info& record) { return FieldText(record.*Member); },
      sizeof(program_info{}.*Member),
  };
}

struct RecordField {
  char letter;
  const char* name;        // in the field dialog
  const char* page_label;  // on the record page of the browser and picker
  // The prompt of Add and Create, and its example line where both share it (null where
  // each has its own).
  const char* prompt;
  const char* example;
  // The entry window of the edit screen and of the search; null for the media field, which
  // is always chosen with the media dialog instead.
  const char* edit_caption;
  const char* edit_prompt;
  const char* search_caption;
  const char* search_prompt;
  TextField field;
  // The media field holds the name of a media letter and is matched exactly by a search.
  bool is_media;
};

// In the order of the record.
inline constexpr RecordField kRecordFields[] = {
    {kTitleField, "Title", "Title:", "Program Name:", "Example: Windows", "Edit Title",
     "Enter new title name:", "Search: Title", "Enter title name:", FieldOf<&program_info::title>(),
     false},
    {kPublisherField, "Publisher", "Publisher:", "Publisher Name:", "Example: Microsoft",
     "Edit PublisherName", "Enter new publisher name:", "Search: Publisher",
     "Enter publisher name:", FieldOf<&program_info::publisher>(), false},
    {kTypeField, "Software Type", "Type:", "Program Type:", "Example: Operating System",
     "Edit Program Type", "Enter new program type:", "Search: Type",
     "Enter program type:", FieldOf<&program_info::type>(), false},
    {kComputerField, "Computer Type", "Computer:", "Computer Type:", "Example: IBM",
     "Edit ComputerType", "Enter new computer tupe:", "Search: Computer",
     "Enter computer type:", FieldOf<&program_info::computer>(), false},
    {kVersionField, "Version", "Version:", "Version:", "Example: 3.11", "Edit Version",
     "Enter new version:", "Search: Version",
     "Enter program version:", FieldOf<&program_info::version>(), false},
    {kMediaField, "Media", "Disk Type:", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
     FieldOf<&program_info::media>(), true},
    {kCopyrightField, "Copyright", "Copyright:", "Copyright Year:", nullptr, "Edit Copyright",
     "Enter new copyright:", "Search: Copyright",
     "Enter copyright date:", FieldOf<&program_info::copyright>(), false},
    {kCostField, "Cost", "Cost: $", "Cost of Program:", nullptr, "Edit Cost", "Enter new cost:",
     "Search: Cost", "Enter program price:", FieldOf<&program_info::cost>(), false},
};

// The field named by `letter`, or null when the letter names none.
constexpr const RecordField* FindRecordField(char letter) {
  for (const RecordField& field : kRecordFields) {
    if (field.letter == letter) {
      return &field;
    }
  }
  return nullptr;
}

// The field named by a letter known to name one.
constexpr const RecordField& RecordFieldOf(char letter) {
  return *FindRecordField(letter);
}

}  // namespace store
