// Creation of a new data file: the records are typed one after the other and each one is
// written as soon as it is complete. The new file takes the old one's place when the entry
// ends, so a failure on the way leaves the previous catalogue on disk.
#include "store/create.h"

#include <optional>

#include "input/mouse.h"
#include "screens/media_dialog.h"
#include "store/data_file_writer.h"
#include "store/file_error.h"
#include "store/program_info.h"
#include "toolkit/button_codes.h"
#include "toolkit/cap_t_windw.h"
#include "toolkit/input_windw.h"

namespace store {

namespace {

constexpr const char* kCaption = "Create Record";
// The error boxes of this routine name the data file without its folder.
constexpr const char* kFileName = "program.dat";

// Runs one disk step with the "Accessing Disk" notice on the screen.
template <typename Step>
std::optional<char> WithProgressBox(Step step) {
  std::optional<char> failure;
  {
    toolkit::CapTWindw notice("Accessing Disk", "Please wait...", "");
    input::mouse.HideMouse();
    notice.DrawWindow();
    failure = step();
  }
  input::mouse.ShowMouse();
  return failure;
}

// One prompt that ends only with Enter; its entry goes into `field` by the text-field rule.
template <std::size_t N>
void AskItem(char (&field)[N], const char* line1, const char* line2) {
  toolkit::ItemWindw prompt(kCaption, line1, line2);
  prompt.DrawWindow();
  prompt.RunWindow();
  char entry[toolkit::kInputTextSize];
  prompt.GetInput(entry);
  StoreField(field, entry);
}

}  // namespace

void Create(int& have_data) {
  DataFileWriter writer;
  if (std::optional<char> failure = WithProgressBox([&] { return writer.Open(); })) {
    FileError(*failure, kFileName);
  }

  program_info record;
  while (GetData(record, have_data) == 1) {
    if (std::optional<char> failure = writer.Write(record)) {
      FileError(*failure, kFileName);
    }
  }

  if (std::optional<char> failure = WithProgressBox([&] { return writer.Close(); })) {
    FileError(*failure, kFileName);
  }
}

int GetData(program_info& rec, int& have_data) {
  {
    toolkit::InputWindw prompt(kCaption, "Program Name:", "Example: Windows");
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
    StoreField(rec.title, entry);
  }

  input::mouse.HideMouse();
  AskItem(rec.publisher, "Publisher Name:", "Example: Microsoft");
  AskItem(rec.computer, "Computer Type:", "Example: IBM");
  // The media dialog shows the pointer itself.
  StoreField(rec.media, MediaName(screens::MediaButtons("Create: ")));

  input::mouse.HideMouse();
  AskItem(rec.type, "Program Type:", "Example: Operating System");
  AskItem(rec.version, "Version:", "Example: 3.11");
  AskItem(rec.copyright, "Copyright Year:", "Example: 1992");
  AskItem(rec.cost, "Cost of Program:", "Example: 157.25");
  input::mouse.ShowMouse();
  return 1;
}

}  // namespace store
