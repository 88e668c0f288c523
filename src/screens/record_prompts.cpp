// The prompts of a new record: entry windows from the field texts, and the media dialog.
#include "screens/record_prompts.h"

#include <span>

#include "input/mouse.h"
#include "screens/media_dialog.h"
#include "toolkit/input_windw.h"

namespace screens {

namespace {

// The order in which the fields are asked; it is not the order of the fields in the record.
// The title comes first, asked by each screen itself since only Create can end there.
constexpr char kPromptOrder[] = {
    store::kTitleField, store::kPublisherField, store::kComputerField,  store::kMediaField,
    store::kTypeField,  store::kVersionField,   store::kCopyrightField, store::kCostField,
};
static_assert(store::NamesEveryFieldOnce(kPromptOrder), "a new record asks every field once");
static_assert(kPromptOrder[0] == store::kTitleField, "the title is asked first");

}  // namespace

void AskField(const store::RecordField& field, const NewRecordPrompts& prompts,
              store::program_info& record) {
  toolkit::ItemWindw window(prompts.caption, TextsOf(field.letter).prompt,
                            ExampleOf(field, prompts));
  window.DrawWindow();
  window.RunWindow();
  char entry[toolkit::kInputTextSize];
  window.GetInput(entry);
  field.member.store(record, entry);
}

void AskFieldsAfterTitle(const NewRecordPrompts& prompts, store::program_info& record) {
  for (char letter : std::span(kPromptOrder).subspan<1>()) {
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
