// The prompts that ask for a new record one field at a time, shared by Add and Create: the
// title first, then the others in the order of the prompts, the media dialog among them.
#pragma once

#include "screens/field_texts.h"
#include "store/program_info.h"
#include "store/record_fields.h"

namespace screens {

// An example line that one screen shows under a field's prompt where the screens differ.
struct OwnExample {
  char letter;
  const char* text;
};

// What differs between the screens that ask for a new record.
struct NewRecordPrompts {
  const char* caption;       // of every entry window
  const char* media_prefix;  // put before "Media" in the media dialog's caption
  // The example lines of the fields whose examples the screens do not share.
  OwnExample own_examples[2];
};

// The example line under the prompt of `field`: the one the screens share, else the screen's
// own, else none.
constexpr const char* ExampleOf(const store::RecordField& field, const NewRecordPrompts& prompts) {
  if (const char* shared = TextsOf(field.letter).example; shared != nullptr) {
    return shared;
  }
  for (const OwnExample& own : prompts.own_examples) {
    if (own.letter == field.letter) {
      return own.text;
    }
  }
  return nullptr;
}

// True when every typed field of a new record gets an example line from `prompts` or from
// the shared texts; each screen's prompts assert it.
constexpr bool GivesEveryExample(const NewRecordPrompts& prompts) {
  for (const store::RecordField& field : store::kRecordFields) {
    if (!field.is_media && ExampleOf(field, prompts) == nullptr) {
      return false;
    }
  }
  return true;
}

// One prompt window for `field`, ended only with Enter; the entry goes into the field of
// `record` by the text-field rule.
void AskField(const store::RecordField& field, const NewRecordPrompts& prompts,
              store::program_info& record);

// Asks every field after the title, the pointer hidden (the caller hides it before). The
// media dialog shows the pointer for its buttons; it is hidden again after it and shown
// once at the end.
void AskFieldsAfterTitle(const NewRecordPrompts& prompts, store::program_info& record);

}  // namespace screens
