// Editing a record: the picker chooses the record, the field dialog the field, then an entry
// window (or the media dialog) gives the new value, which replaces the field in place.
#include "screens/edit_record.h"

#include <cstdio>
#include <string_view>

#include "input/mouse.h"
#include "screens/field_dialog.h"
#include "screens/field_texts.h"
#include "screens/media_dialog.h"
#include "screens/record_browser.h"
#include "store/catalogue.h"
#include "store/program_info.h"
#include "store/record_fields.h"
#include "toolkit/input_windw.h"

namespace screens {
namespace {

// Shows the present value in the first line and stores what is typed; the entry starts
// empty, never pre-filled.
void EditText(const store::RecordField& field, store::program_info& record) {
  // "Current: " and the widest field whole, even one read without a NUL.
  char current[sizeof "Current: " + store::kWidestField];
  const std::string_view value = field.member.read(record);
  std::snprintf(current, sizeof current, "Current: %.*s", static_cast<int>(value.size()),
                value.data());

  const FieldTexts& texts = TextsOf(field.letter);
  const input::ScopedHiddenPointer hidden;
  {
    toolkit::ItemWindw window(texts.edit_caption, current, texts.edit_prompt);
    window.DrawWindow();
    window.RunWindow();
    char entry[toolkit::kInputTextSize];
    window.GetInput(entry);
    field.member.store(record, entry);
  }
}

}  // namespace

void EditData(store::Catalogue& catalogue) {
  store::program_info* record = nullptr;
  View2Pick("Edit Record", catalogue.first(), record);
  if (record == nullptr) {
    return;
  }
  // Cancel names no field and changes nothing.
  const store::RecordField* field = store::FindRecordField(SelectField());
  if (field == nullptr) {
    return;
  }
  // The new value is made on a copy, so the catalogue files the record anew as it takes it.
  store::program_info edited = *record;
  if (field->is_media) {
    AskMedia("Edit: ", edited);
  } else {
    EditText(*field, edited);
  }
  catalogue.Replace(*record, edited);
}

}  // namespace screens
