// What the screens show of each record field: its name in the field dialog, its label on the
// record page, the prompt that asks for it in a new record, and the entry windows of the edit
// screen and the search. Rows are found by the store's field letters; the layouts that place
// these texts are in the screens that draw them.
#pragma once

#include "store/record_fields.h"

namespace screens {

struct FieldTexts {
  char letter;
  const char* name;        // in the field dialog
  const char* page_label;  // on the record page of the browser and picker
  // The prompt of Add and Create, and its example line where both share it (null where each
  // screen has its own, see NewRecordPrompts).
  const char* prompt;
  const char* example;
  // The entry windows of the edit screen and of the search.
  const char* edit_caption;
  const char* edit_prompt;
  const char* search_caption;
  const char* search_prompt;
};

// The media field has no prompts: it is always chosen with the media dialog.
inline constexpr FieldTexts kFieldTexts[] = {
    {.letter = store::kTitleField,
     .name = "Title",
     .page_label = "Title:",
     .prompt = "Program Name:",
     .example = "Example: Windows",
     .edit_caption = "Edit Title",
     .edit_prompt = "Enter new title name:",
     .search_caption = "Search: Title",
     .search_prompt = "Enter title name:"},
    {.letter = store::kPublisherField,
     .name = "Publisher",
     .page_label = "Publisher:",
     .prompt = "Publisher Name:",
     .example = "Example: Microsoft",
     .edit_caption = "Edit PublisherName",
     .edit_prompt = "Enter new publisher name:",
     .search_caption = "Search: Publisher",
     .search_prompt = "Enter publisher name:"},
    {.letter = store::kTypeField,
     .name = "Software Type",
     .page_label = "Type:",
     .prompt = "Program Type:",
     .example = "Example: Operating System",
     .edit_caption = "Edit Program Type",
     .edit_prompt = "Enter new program type:",
     .search_caption = "Search: Type",
     .search_prompt = "Enter program type:"},
    {.letter = store::kComputerField,
     .name = "Computer Type",
     .page_label = "Computer:",
     .prompt = "Computer Type:",
     .example = "Example: IBM",
     .edit_caption = "Edit ComputerType",
     .edit_prompt = "Enter new computer tupe:",
     .search_caption = "Search: Computer",
     .search_prompt = "Enter computer type:"},
    {.letter = store::kVersionField,
     .name = "Version",
     .page_label = "Version:",
     .prompt = "Version:",
     .example = "Example: 3.11",
     .edit_caption = "Edit Version",
     .edit_prompt = "Enter new version:",
     .search_caption = "Search: Version",
     .search_prompt = "Enter program version:"},
    {.letter = store::kMediaField,
     .name = "Media",
     .page_label = "Disk Type:",
     .prompt = nullptr,
     .example = nullptr,
     .edit_caption = nullptr,
     .edit_prompt = nullptr,
     .search_caption = nullptr,
     .search_prompt = nullptr},
    {.letter = store::kCopyrightField,
     .name = "Copyright",
     .page_label = "Copyright:",
     .prompt = "Copyright Year:",
     .example = nullptr,
     .edit_caption = "Edit Copyright",
     .edit_prompt = "Enter new copyright:",
     .search_caption = "Search: Copyright",
     .search_prompt = "Enter copyright date:"},
    {.letter = store::kCostField,
     .name = "Cost",
     .page_label = "Cost: $",
     .prompt = "Cost of Program:",
     .example = nullptr,
     .edit_caption = "Edit Cost",
     .edit_prompt = "Enter new cost:",
     .search_caption = "Search: Cost",
     .search_prompt = "Enter program price:"},
};
static_assert(store::NamesEveryFieldOnce(kFieldTexts), "every field has its texts, once");

// The texts of the field named by a letter known to name one.
constexpr const FieldTexts& TextsOf(char letter) {
  for (const FieldTexts& texts : kFieldTexts) {
    if (texts.letter == letter) {
      return texts;
    }
  }
  return kFieldTexts[0];  // not reached: every field has a row
}

namespace checks {

// Each field the user types has every prompt it is asked with; only the media field, which
// the media dialog asks for, goes without.
constexpr bool TypedFieldsHaveTheirPrompts() {
  for (const store::RecordField& field : store::kRecordFields) {
    const FieldTexts& texts = TextsOf(field.letter);
    if (texts.name == nullptr || texts.page_label == nullptr) {
      return false;
    }
    const bool prompted = texts.prompt != nullptr && texts.edit_caption != nullptr &&
                          texts.edit_prompt != nullptr && texts.search_caption != nullptr &&
                          texts.search_prompt != nullptr;
    if (prompted == field.is_media) {
      return false;
    }
  }
  return true;
}

}  // namespace checks

static_assert(checks::TypedFieldsHaveTheirPrompts(),
              "a typed field has all its prompts, the media field none");

}  // namespace screens
