// Creation of a new data file: the records are typed one after the other and each one is
// written as soon as it is complete. The new file takes the old one's place when the entry
// ends, so a failure on the way leaves the previous catalogue on disk.
#include "screens/create.h"

#include "input/mouse.h"
#include "platform/backend.h"
#include "screens/file_error.h"
#include "screens/record_prompts.h"
#include "store/data_file_writer.h"
#include "store/program_info.h"
#include "store/record_fields.h"
#include "toolkit/button_codes.h"
#include "toolkit/cap_t_windw.h"
#include "toolkit/input_windw.h"

namespace screens {

namespace {

constexpr NewRecordPrompts kCreatePrompts{
    .caption = "Create Record",
    .media_prefix = "Create: ",
    .own_examples = {{store::kCopyrightField, "Example: 1992"},
                     {store::kCostField, "Example: 157.25"}},
};
static_assert(GivesEveryExample(kCreatePrompts));

// The error boxes of this routine name the data file without its folder.
constexpr const char* kFileName = "program.dat";

// Runs one disk step with the "Accessing Disk" notice on the screen.
template <typename Step>
base::Result<void> WithProgressBox(Step step) {
  base::Result<void> result;
  {
    const input::ScopedHiddenPointer hidden;  // until the notice has put back what it covered
    toolkit::CapTWindw notice("Accessing Disk", "Please wait...", "");
    notice.DrawWindow();
    platform::PresentNow();
    result = step();
  }
  return result;
}

}  // namespace

void Create(int& have_data) {
  store::DataFileWriter writer;
  if (const base::Result<void> opened = WithProgressBox([&] { return writer.Open(); });
      !opened.ok()) {
    FileError(opened, kFileName);
  }
  store::program_info record;
  while (GetData(record, have_data) == 1) {
    if (const base::Result<void> written = writer.Write(record); !written.ok()) {
      FileError(written, kFileName);
    }
  }
  if (const base::Result<void> closed = WithProgressBox([&] { return writer.Close(); });
      !closed.ok()) {
    FileError(closed, kFileName);
  }
}

int GetData(store::program_info& rec, int& have_data) {
  {
    const store::RecordField& title = store::RecordFieldOf(store::kTitleField);
    toolkit::InputWindw prompt(kCreatePrompts.caption, TextsOf(title.letter).prompt,
                               ExampleOf(title, kCreatePrompts));
    prompt.DrawWindow();
    prompt.RunWindow();
    if (prompt.GetButton() != toolkit::kButtonOK) {
      have_data = 0;
      return 0;
    }
    have_data = 1;
    char entry[toolkit::kInputTextSize];
    prompt.GetInput(entry);
    if (entry[0] == '\0') {
      return 0;
    }
    title.member.store(rec, entry);
  }
  input::mouse.HideMouse();
  AskFieldsAfterTitle(kCreatePrompts, rec);
  return 1;
}

}  // namespace screens
