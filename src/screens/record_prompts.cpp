// The prompts of a new record: entry windows from the field table, and the media dialog.
#include "screens/record_prompts.h"

#include "input/mouse.h"
#include "screens/media_dialog.h"
#include "toolkit/input_windw.h"

namespace screens {

namespace {

// The order in which the fields after the title are asked; it is not the order of the
// fields in the record.
constexpr char kAfterTitle[] = {
    store::kPublisherField, store::kComputerField,  store::kMediaField, store::kTypeField,
    store::kVersionField,   store::kCopyrightField, store::kCostField,
};

}  // namespace

const char* ExampleOf(const store::RecordField& field, const NewRecordPrompts& prompts) {
  if (field.example != nullptr) {
    return field.example;
  }
  return field.letter == store::kCopyrightField ? prompts.copyright_example : prompts.cost_example;
}

void AskField(const store::RecordField& field, const NewRecordPrompts& prompts,
              store::program_info& record) {
  toolkit::ItemWindw window(prompts.caption, field.prompt, ExampleOf(field, prompts));
  window.DrawWindow();
  window.RunWindow();
  char entry[toolkit::kInputTextSize];
  window.GetInput(entry);
  field.field.store(record, entry);
}

void AskFieldsAfterTitle(const NewRecordPrompts& prompts, store::program_info& record) {
  for (char letter : kAfterTitle) {
    const store::RecordField& field = store::RecordFieldOf(letter);
    if (field.is_media) {
      AskMedia(prompts.media_prefix, record);
      input::mouse.HideMouse();
    } else {
      AskField(field, prompts, record);
    }
  }
  input::mouse.ShowMouse();
}

}  // namespace screens
