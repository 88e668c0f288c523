// The prompts that ask for a new record one field at a time, shared by Add and Create: the
// title first, then the others in the order below, the media dialog among them.
#pragma once

#include "store/program_info.h"
#include "store/record_fields.h"

namespace screens {

// What differs between the screens that ask for a new record.
struct NewRecordPrompts {
  const char* caption;       // of every entry window
  const char* media_prefix;  // put before "Media" in the media dialog's caption
  // The example lines of the fields whose examples the screens do not share.
  const char* copyright_example;
  const char* cost_example;
};

// The example line under the prompt of `field`.
const char* ExampleOf(const store::RecordField& field, const NewRecordPrompts& prompts);

// One prompt window for `field`, ended only with Enter; the entry goes into the field of
// `record` by the text-field rule.
void AskField(const store::RecordField& field, const NewRecordPrompts& prompts,
              store::program_info& record);

// Asks every field after the title, the pointer hidden (the caller hides it before). The
// media dialog shows the pointer for its buttons; it is hidden again after it and shown
// once at the end.
void AskFieldsAfterTitle(const NewRecordPrompts& prompts, store::program_info& record);

}  // namespace screens
