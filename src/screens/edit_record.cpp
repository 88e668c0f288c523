// Editing a record: the picker chooses the record, the field dialog the field, then an entry
// window (or the media dialog) gives the new value, which replaces the field in place.
#include "screens/edit_record.h"

#include <cstdio>
#include <string_view>

#include "input/mouse.h"
#include "screens/field_dialog.h"
#include "screens/media_dialog.h"
#include "screens/record_browser.h"
#include "screens/text_field.h"
#include "store/program_info.h"
#include "toolkit/input_windw.h"

namespace screens {
namespace {

using store::program_info;

struct FieldEdit {
  char letter;
  const char* caption;
  const char* prompt;
  TextField field;
};

constexpr FieldEdit kFieldEdits[] = {
    {'T', "Edit Title", "Enter new title name:", FieldOf<&program_info::title>()},
    {'L', "Edit PublisherName", "Enter new publisher name:", FieldOf<&program_info::publisher>()},
    {'Y', "Edit Program Type", "Enter new program type:", FieldOf<&program_info::type>()},
    {'C', "Edit ComputerType", "Enter new computer tupe:", FieldOf<&program_info::computer>()},
    {'V', "Edit Version", "Enter new version:", FieldOf<&program_info::version>()},
    {'R', "Edit Copyright", "Enter new copyright:", FieldOf<&program_info::copyright>()},
    {'S', "Edit Cost", "Enter new cost:", FieldOf<&program_info::cost>()},
};

const FieldEdit* FindFieldEdit(char letter) {
  for (const FieldEdit& edit : kFieldEdits) {
    if (edit.letter == letter) {
      return &edit;
    }
  }
  return nullptr;
}

// Shows the present value in the first line and stores what is typed; the entry starts
// empty, never pre-filled.
void EditText(const FieldEdit& edit, program_info& record) {
  // "Current: " and a whole field of up to 20 bytes.
  char current[30];
  const std::string_view value = edit.field.read(record);
  std::snprintf(current, sizeof current, "Current: %.*s", static_cast<int>(value.size()),
                value.data());

  input::mouse.HideMouse();
  {
    toolkit::ItemWindw window(edit.caption, current, edit.prompt);
    window.DrawWindow();
    window.RunWindow();
    char entry[toolkit::kInputTextSize];
    window.GetInput(entry);
    edit.field.store(record, entry);
  }
  input::mouse.ShowMouse();
}

}  // namespace

void EditData(program_info*& first) {
  program_info* record = nullptr;
  View2Pick("Edit Record", first, record);
  if (record == nullptr) {
    return;
  }

  const char letter = SelectField();
  if (letter == 'M') {
    store::StoreField(record->media, store::MediaName(MediaButtons("Edit: ")));
    return;
  }
  // Cancel ('Z') changes nothing.
  if (const FieldEdit* edit = FindFieldEdit(letter)) {
    EditText(*edit, *record);
  }
}

}  // namespace screens
