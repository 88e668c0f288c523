// The main menu: it loads the catalogue, offers each event to its buttons in a fixed order,
// runs the screen of a pressed button, redraws itself after the screens that clear the
// display, and frees the catalogue when the user has answered the Quit question.
#include "menus/main_menu.h"

#include <span>

#include "extras/about.h"
#include "extras/no_data.h"
#include "extras/read_me.h"
#include "input/event.h"
#include "input/mouse.h"
#include "menus/era_menu.h"
#include "menus/options_menu.h"
#include "platform/graphics.h"
#include "platform/input_queue.h"
#include "platform/termination.h"
#include "screens/catalogue_file.h"
#include "screens/create.h"
#include "screens/record_browser.h"
#include "screens/search.h"
#include "store/atomic_file.h"
#include "store/catalogue.h"
#include "store/configure.h"
#include "store/file_ops.h"
#include "store/program_info.h"
#include "store/saved_state.h"
#include "store/unsaved_changes.h"
#include "toolkit/button_codes.h"
#include "toolkit/button_menu.h"
#include "toolkit/message_boxes.h"

namespace menus {

namespace {

// The rows of the menu, in the order the buttons are offered an event; Create is the last,
// shown only with the debug option.
enum MainRow { kView, kSearch, kEra, kOption, kAbout, kQuit, kHelp, kCreate };

constexpr toolkit::MenuRow kMainRows[] = {
    {100, "^View", {"View all", "records"}},
    {140, "^Search", {"Search for", "records"}},
    {180, "^E.R.A.", {"Edit, remove,", "and add records"}},
    {220, "^Option", {"Change/view", "options"}},
    {260, "^About", {"About program"}},
    {300, "^Quit", {"Exit program"}},
    {340, "^Help", {"A little help"}},
    {380, "^Create", {"Create new", "records"}},
};

// The window ends below the last row's button.
toolkit::ButtonMenu MainScreen(bool with_create) {
  const std::span<const toolkit::MenuRow> rows(kMainRows);
  return toolkit::ButtonMenu({169, 50, 245, 28, "Main Menu", 194, 279},
                             with_create ? rows : rows.first(kCreate));
}

// The catalogue of a run: freed when the menu ends, however it ends.
class Catalogue {
 public:
  Catalogue() = default;
  ~Catalogue() { store::Remove(first); }
  Catalogue(const Catalogue&) = delete;
  Catalogue& operator=(const Catalogue&) = delete;

  store::program_info* first = nullptr;
};

// Data counts as present only when the flag is 1 and the catalogue holds a record.
bool DataPresent(const store::program_info* first, int have_data) {
  return have_data == 1 && first != nullptr;
}

// A question the user answers Yes or No; Escape counts as No.
bool AnsweredYes(const char* caption, const char* line1, const char* line2) {
  toolkit::YesNoWindw box(caption, line1, line2);
  box.DrawWindow();
  box.RunWindow();
  return box.GetButton() == toolkit::kButtonYes;
}

// The catalogue at the start: the unsaved changes a termination signal kept, when the user
// wants them back, else the data file when there is one. Answers have_data.
int LoadCatalogue(store::program_info*& first, store::SavedState& saved) {
  if (store::HasKeptChanges()) {
    input::mouse.ShowMouse();
    const bool restore =
        AnsweredYes("Unsaved Data", "Do you wish to restore the data", "that was not saved?");
    input::mouse.HideMouse();
    // Kept changes that cannot be read are left for another start; the data file is
    // loaded as usual.
    if (restore && store::ReadKeptChanges(first).ok()) {
      saved.Restored();
      return 1;
    }
    store::Remove(first);
  }
  int have_data = store::exist_file(store::kDataFilePath);
  if (have_data == 1) {
    screens::LoadAll(first);
  }
  saved.Matched(first);
  return have_data;
}

// What a termination signal leaves: no half-written new file, and the catalogue kept beside
// the data file when it holds changes the data file does not.
void KeepWhatIsUnsaved(store::program_info* first, const store::SavedState& saved) {
  store::AbandonUnfinishedSaves();
  if (saved.HasUnsavedChanges(first)) {
    // Nothing more can be done when this fails: the run is ending.
    [[maybe_unused]] const store::FileResult kept = store::KeepUnsavedChanges(first);
  }
}

// A request to close the window, which the backend hands in as a reserved key.
bool IsCloseRequest(const input::EventMsg& event) {
  return event.kind == input::kKeyEventKind && event.key == platform::kCloseRequestKey;
}

}  // namespace

void MainMenu(store::configure& cfg) {
  Catalogue catalogue;
  store::program_info*& first = catalogue.first;
  input::mouse.HideMouse();
  int running = 1;
  int redraw = 0;

  store::SavedState saved;
  int have_data = LoadCatalogue(first, saved);
  platform::TerminationWork keep_unsaved([&first, &saved] { KeepWhatIsUnsaved(first, saved); });

  toolkit::ButtonMenu screen = MainScreen(cfg.debug_mode == 1);
  screen.Draw();
  input::mouse.ShowMouse();

  while (running != 0) {
    input::EventMsg event;
    input::GetEvent(event);
    // Closing the window asks the same question as the Quit button, so nothing typed in
    // this run is lost without the user's word.
    const int row = IsCloseRequest(event) ? kQuit : screen.Clicked(event);
    switch (row) {
      case kView:
        if (DataPresent(first, have_data)) {
          screens::ViewAll(first);
        } else {
          extras::NoDataError(cfg);
        }
        break;
      case kEra:
        ERAMenu(first, have_data);
        redraw = 1;
        break;
      case kSearch:
        if (DataPresent(first, have_data)) {
          screens::SearchRecord(first);
          redraw = 1;
        } else {
          extras::NoDataError(cfg);
        }
        break;
      case kOption:
        OptionMenu(cfg);
        redraw = 1;
        break;
      case kAbout:
        extras::About();
        break;
      case kQuit:
        Quit(first, running, saved);
        break;
      case kHelp:
        extras::ReadMe();
        redraw = 1;
        break;
      case kCreate:
        screens::Create(have_data);
        if (have_data == 1) {
          store::Remove(first);
          screens::LoadAll(first);
          saved.Matched(first);
        } else {
          saved.FileWritten();
        }
        break;
      default:
        break;
    }
    if (redraw == 1) {
      {
        const input::ScopedHiddenPointer hidden;
        platform::cleardevice();
        screen.Draw();
      }
      redraw = 0;
    }
  }
}

void Quit(store::program_info* first, int& running, store::SavedState& saved) {
  toolkit::YesNoCanWindw box("Quit", "Do you wish to", "save data?");
  box.DrawWindow();
  box.RunWindow();
  switch (box.GetButton()) {
    case toolkit::kButtonYes:
      // Another copy of the program, or another machine on a shared folder, saved since:
      // its records are lost unless the user says so.
      if (saved.DataFileReplaced() &&
          !AnsweredYes("Data File Changed", "Another program changed the data.",
                       "Do you wish to save over it?")) {
        break;
      }
      screens::SaveAll(first);
      if (saved.restored()) {
        store::RemoveKeptChanges();
      }
      saved.Matched(first);
      running = 0;
      break;
    case toolkit::kButtonNo:
      running = 0;
      break;
    default:  // Cancel or Escape: the menu goes on
      break;
  }
}

}  // namespace menus
