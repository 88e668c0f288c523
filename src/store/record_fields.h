// The text fields of a record, described once: the letter that names a field wherever
// the user chooses one, the name the exported formats give it, the member of `program_info`
// it is, its width in the file record and whether it is the media field. The rows are in the
// order of the file record, so a field's offset there is the sum of the widths before it. The
// screens keep what they show of a field in tables of their own, keyed by these letters.
#pragma once

#include <cstddef>
#include <iterator>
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

// A handle on one text-field member of a record, so that tables can name the member they
// store into, read from or copy.
struct TextField {
  // Stores typed text by the common text-field rule (cut to the width less one, NUL-filled).
  void (*store)(program_info& record, std::string_view entry);
  // The field's text, never read past its width.
  std::string_view (*read)(const program_info& record);
  // The member's bytes as they stand, for the file codec.
  char* (*bytes)(program_info& record);
  const char* (*const_bytes)(const program_info& record);
  std::size_t width;  // bytes of the member, the terminating NUL included
};

// The handle on the field `Member` of program_info, e.g. FieldOf<&program_info::title>().
template <auto Member>
constexpr TextField FieldOf() {
  return TextField{
      .store = [](program_info& record,
                  std::string_view entry) { StoreField(record.*Member, entry); },
      .read = [](const program_info& record) { return FieldText(record.*Member); },
      .bytes = [](program_info& record) -> char* { return record.*Member; },
      .const_bytes = [](const program_info& record) -> const char* { return record.*Member; },
      .width = sizeof(program_info{}.*Member),
  };
}

struct RecordField {
  char letter;
  std::string_view export_name;  // as every exported format and the data tool name it
  TextField member;
  std::size_t width;  // bytes in the file record, the terminating NUL included
  // The media field holds the name of a media letter: it is chosen with the media dialog
  // instead of typed, and a search matches it exactly.
  bool is_media;
};

// In the order of the file record.
inline constexpr RecordField kRecordFields[] = {
    {.letter = kTitleField,
     .export_name = "title",
     .member = FieldOf<&program_info::title>(),
     .width = 20,
     .is_media = false},
    {.letter = kPublisherField,
     .export_name = "publisher",
     .member = FieldOf<&program_info::publisher>(),
     .width = 20,
     .is_media = false},
    {.letter = kTypeField,
     .export_name = "type",
     .member = FieldOf<&program_info::type>(),
     .width = 20,
     .is_media = false},
    {.letter = kComputerField,
     .export_name = "computer",
     .member = FieldOf<&program_info::computer>(),
     .width = 10,
     .is_media = false},
    {.letter = kVersionField,
     .export_name = "version",
     .member = FieldOf<&program_info::version>(),
     .width = 10,
     .is_media = false},
    {.letter = kMediaField,
     .export_name = "media",
     .member = FieldOf<&program_info::media>(),
     .width = 12,
     .is_media = true},
    {.letter = kCopyrightField,
     .export_name = "copyright",
     .member = FieldOf<&program_info::copyright>(),
     .width = 5,
     .is_media = false},
    {.letter = kCostField,
     .export_name = "cost",
     .member = FieldOf<&program_info::cost>(),
     .width = 10,
     .is_media = false},
};
inline constexpr std::size_t kFieldCount = std::size(kRecordFields);

// Where the field at `index` of the table starts in the file record; the index one past the
// last field gives the bytes all text fields take.
constexpr std::size_t FieldOffset(std::size_t index) {
  std::size_t offset = 0;
  for (std::size_t i = 0; i < index; ++i) {
    offset += kRecordFields[i].width;
  }
  return offset;
}

// The width of the widest field: room enough for any field's bytes.
constexpr std::size_t WidestField() {
  std::size_t widest = 0;
  for (const RecordField& field : kRecordFields) {
    widest = field.width > widest ? field.width : widest;
  }
  return widest;
}
inline constexpr std::size_t kWidestField = WidestField();

namespace checks {

constexpr bool WidthsAreTheMembers() {
  for (const RecordField& field : kRecordFields) {
    if (field.width != field.member.width) {
      return false;
    }
  }
  return true;
}

constexpr bool LettersAreDistinct() {
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    for (std::size_t j = i + 1; j < kFieldCount; ++j) {
      if (kRecordFields[i].letter == kRecordFields[j].letter) {
        return false;
      }
    }
  }
  return true;
}

// Letters are capitals, so the answers that name no field (the field dialog's Cancel, an
// unset choice) can be kept outside them.
constexpr bool LettersAreCapitals() {
  for (const RecordField& field : kRecordFields) {
    if (field.letter < 'A' || field.letter > 'Z') {
      return false;
    }
  }
  return true;
}

constexpr int MediaFields() {
  int count = 0;
  for (const RecordField& field : kRecordFields) {
    count += field.is_media ? 1 : 0;
  }
  return count;
}

}  // namespace checks

static_assert(checks::WidthsAreTheMembers(), "a field's width is that of its member");
static_assert(checks::LettersAreDistinct(), "each field has a letter of its own");
static_assert(checks::LettersAreCapitals(), "each field's letter is a capital letter");
static_assert(checks::MediaFields() == 1, "exactly one field holds the media name");
static_assert(FieldOffset(kFieldCount) + kLinkAreaSize == kRecordSize,
              "the text fields and the link area fill the file record exactly");

// Whether every field of a record ends within its width, as the program always writes it
// (the data tool's check asks the same of a data file). A media name that is none of the
// six is no sign of damage: an import keeps such names, and the catalogue with them.
inline bool FieldsEndWithinTheirWidths(const program_info& record) {
  for (const RecordField& field : kRecordFields) {
    if (field.member.read(record).size() >= field.width) {
      return false;
    }
  }
  return true;
}

// The letter a table row names its field by: its `letter`, or the row itself when the table
// is a plain list of letters.
template <typename Row>
constexpr char LetterOf(const Row& row) {
  return row.letter;
}
constexpr char LetterOf(char letter) {
  return letter;
}

// True when `rows` names every field of the record exactly once, by letter. Tables that
// describe something of each field assert it, so a field left out, named twice or unknown to
// the record stops the build there.
template <typename Row, std::size_t N>
constexpr bool NamesEveryFieldOnce(const Row (&rows)[N]) {
  if (N != kFieldCount) {
    return false;
  }
  for (const RecordField& field : kRecordFields) {
    std::size_t named = 0;
    for (const Row& row : rows) {
      named += LetterOf(row) == field.letter ? 1u : 0u;
    }
    if (named != 1) {
      return false;
    }
  }
  return true;
}

// The place in kRecordFields of the field named by `letter`, or kFieldCount when the letter
// names none.
constexpr std::size_t FieldIndexOf(char letter) {
  std::size_t index = 0;
  while (index < kFieldCount && kRecordFields[index].letter != letter) {
    ++index;
  }
  return index;
}

// The field named by `letter`, or null when the letter names none.
constexpr const RecordField* FindRecordField(char letter) {
  const std::size_t index = FieldIndexOf(letter);
  return index < kFieldCount ? &kRecordFields[index] : nullptr;
}

// The field named by a letter known to name one.
constexpr const RecordField& RecordFieldOf(char letter) {
  return *FindRecordField(letter);
}

}  // namespace store
