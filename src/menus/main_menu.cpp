// The main menu: it loads the catalogue, offers each event to its buttons in a fixed order,
// runs the screen of a pressed button, redraws itself after the screens that clear the
// display, and frees the catalogue when the user has answered the Quit question.
#include "menus/main_menu.h"

#include <memory>

#include "extras/about.h"
#include "extras/no_data.h"
#include "extras/read_me.h"
#include "input/event.h"
#include "input/mouse.h"
#include "menus/era_menu.h"
#include "menus/options_menu.h"
#include "platform/graphics.h"
#include "platform/input_queue.h"
#include "screens/catalogue_file.h"
#include "screens/create.h"
#include "screens/record_browser.h"
#include "screens/search.h"
#include "store/catalogue.h"
#include "store/configure.h"
#include "store/file_ops.h"
#include "store/program_info.h"
#include "toolkit/button.h"
#include "toolkit/button_codes.h"
#include "toolkit/cap_windw.h"
#include "toolkit/message_boxes.h"

namespace menus {

namespace {

constexpr int kButtonX = 194;
constexpr int kButtonWidth = 64;
constexpr int kDescriptionX = 279;

std::unique_ptr<toolkit::Button> MenuButton(int y, const char* caption) {
  return toolkit::MakeButton(kButtonX, y, caption, kButtonWidth);
}

// The main window and its buttons; the Create button exists only with the debug option.
struct MainScreen {
  explicit MainScreen(bool with_create)
      : window(169, 50, 245, with_create ? 390 : 350, 1, 0, "Main Menu"),
        create(with_create ? MenuButton(380, "^Create") : nullptr) {}

  void Draw() {
    window.DrawWindow();
    for (toolkit::Button* button :
         {view.get(), option.get(), era.get(), search.get(), about.get(), quit.get(), help.get()}) {
      button->DrawWindow();
    }
    if (create) {
      create->DrawWindow();
    }
    platform::setcolor(platform::YELLOW);
    platform::outtextxy(kDescriptionX, 102, "View all");
    platform::outtextxy(kDescriptionX, 116, "records");
    platform::outtextxy(kDescriptionX, 142, "Search for");
    platform::outtextxy(kDescriptionX, 156, "records");
    platform::outtextxy(kDescriptionX, 182, "Edit, remove,");
    platform::outtextxy(kDescriptionX, 196, "and add records");
    platform::outtextxy(kDescriptionX, 222, "Change/view");
    platform::outtextxy(kDescriptionX, 236, "options");
    platform::outtextxy(kDescriptionX, 262, "About program");
    platform::outtextxy(kDescriptionX, 302, "Exit program");
    platform::outtextxy(kDescriptionX, 342, "A little help");
    if (create) {
      platform::outtextxy(kDescriptionX, 382, "Create new");
      platform::outtextxy(kDescriptionX, 396, "records");
    }
  }

  std::unique_ptr<toolkit::Button> view = MenuButton(100, "^View");
  std::unique_ptr<toolkit::Button> search = MenuButton(140, "^Search");
  std::unique_ptr<toolkit::Button> era = MenuButton(180, "^E.R.A.");
  std::unique_ptr<toolkit::Button> option = MenuButton(220, "^Option");
  std::unique_ptr<toolkit::Button> about = MenuButton(260, "^About");
  std::unique_ptr<toolkit::Button> quit = MenuButton(300, "^Quit");
  std::unique_ptr<toolkit::Button> help = MenuButton(340, "^Help");
  toolkit::CapWindw window;
  std::unique_ptr<toolkit::Button> create;
};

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

  int have_data = store::exist_file(store::kDataFilePath);
  if (have_data == 1) {
    screens::LoadAll(first);
  }

  MainScreen screen(cfg.debug_mode == 1);
  screen.Draw();
  input::mouse.ShowMouse();

  while (running != 0) {
    input::EventMsg event;
    input::GetEvent(event);

    if (screen.view->Clicked(event) != 0) {
      if (DataPresent(first, have_data)) {
        screens::ViewAll(first);
      } else {
        extras::NoDataError(cfg);
      }
    }
    if (screen.era->Clicked(event) != 0) {
      ERAMenu(first, have_data);
      redraw = 1;
    }
    if (screen.search->Clicked(event) != 0) {
      if (DataPresent(first, have_data)) {
        screens::SearchRecord(first);
        redraw = 1;
      } else {
        extras::NoDataError(cfg);
      }
    }
    if (screen.option->Clicked(event) != 0) {
      OptionMenu(cfg);
      redraw = 1;
    }
    if (screen.about->Clicked(event) != 0) {
      extras::About();
    }
    // Closing the window asks the same question as the Quit button, so nothing typed in
    // this run is lost without the user's word.
    if (IsCloseRequest(event) || screen.quit->Clicked(event) != 0) {
      Quit(first, running);
    }
    if (screen.help->Clicked(event) != 0) {
      extras::ReadMe();
      redraw = 1;
    }
    if (screen.create && screen.create->Clicked(event) != 0) {
      screens::Create(have_data);
      if (have_data == 1) {
        store::Remove(first);
        screens::LoadAll(first);
      }
    }

    if (redraw == 1) {
      input::mouse.HideMouse();
      platform::cleardevice();
      screen.Draw();
      input::mouse.ShowMouse();
      redraw = 0;
    }
  }
}

void Quit(store::program_info* first, int& running) {
  toolkit::YesNoCanWindw box("Quit", "Do you wish to", "save data?");
  box.DrawWindow();
  box.RunWindow();
  switch (box.GetButton()) {
    case toolkit::kButtonYes:
      screens::SaveAll(first);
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
