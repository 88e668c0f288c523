// Adding a record: seven text prompts and the media dialog, one window at a time, then the
// new record joins the end of the catalogue. There is no way to cancel an addition.
#include "screens/add_record.h"

#include <memory>

#include "input/mouse.h"
#include "screens/media_dialog.h"
#include "screens/text_field.h"
#include "store/catalogue.h"
#include "store/program_info.h"
#include "toolkit/input_windw.h"

namespace screens {
namespace {

using store::program_info;

constexpr const char* kCaption = "Add new data";

struct Prompt {
  const char* line1;
  const char* line2;
  TextField field;
};

// The prompts are asked in this order, the media dialog between the two groups; it is not
// the order of the fields in the record.
constexpr Prompt kBeforeMedia[] = {
    {"Program Name:", "Example: Windows", FieldOf<&program_info::title>()},
    {"Publisher Name:", "Example: Microsoft", FieldOf<&program_info::publisher>()},
    {"Computer Type:", "Example: IBM", FieldOf<&program_info::computer>()},
};
constexpr Prompt kAfterMedia[] = {
    {"Program Type:", "Example: Operating System", FieldOf<&program_info::type>()},
    {"Version:", "Example: 3.11", FieldOf<&program_info::version>()},
    {"Copyright Year:", "Example: 1993", FieldOf<&program_info::copyright>()},
    {"Cost of Program:", "Example: 107.25", FieldOf<&program_info::cost>()},
};

// One prompt window, ended with Enter; the entry is stored by the text-field rule.
void Ask(const Prompt& prompt, program_info& record) {
  toolkit::ItemWindw window(kCaption, prompt.line1, prompt.line2);
  window.DrawWindow();
  window.RunWindow();
  char entry[toolkit::kInputTextSize];
  window.GetInput(entry);
  prompt.field.store(record, entry);
}

}  // namespace

void AddData(program_info*& first) {
  auto record = std::make_unique<program_info>();

  input::mouse.HideMouse();
  for (const Prompt& prompt : kBeforeMedia) {
    Ask(prompt, *record);
  }
  // The media dialog shows the pointer for its buttons; it is hidden again afterwards.
  store::StoreField(record->media, store::MediaName(MediaButtons(kCaption)));
  input::mouse.HideMouse();
  for (const Prompt& prompt : kAfterMedia) {
    Ask(prompt, *record);
  }
  input::mouse.ShowMouse();

  store::ListBuilder(first).Append(record.release());
}

}  // namespace screens
