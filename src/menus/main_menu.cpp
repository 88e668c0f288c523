// The main menu: a table of rows, each a button and what pressing it does. It offers each
// event to the buttons, runs the action of the row that took it, and redraws itself after
// the screens that clear the display, until the user has answered the Quit question. The
// catalogue it hands to the screens is the run's catalogue session.
#include "menus/main_menu.h"

#include <iterator>
#include <span>
#include <string_view>

#include "extras/about.h"
#include "extras/no_data.h"
#include "extras/read_me.h"
#include "input/event.h"
#include "input/mouse.h"
#include "menus/era_menu.h"
#include "menus/options_menu.h"
#include "platform/graphics.h"
#include "platform/input_queue.h"
#include "screens/record_browser.h"
#include "screens/search.h"
#include "session/catalogue_session.h"
#include "store/catalogue.h"
#include "store/configure.h"
#include "toolkit/button_codes.h"
#include "toolkit/button_menu.h"
#include "toolkit/message_boxes.h"

namespace menus {

namespace {

// What the buttons work on for the length of the menu.
struct MainMenuRun {
  store::configure& cfg;
  session::CatalogueSession& catalogue_session;
  // The session's catalogue, which the record screens work on.
  store::Catalogue& catalogue;
  int running = 1;
};

// Whether the menu draws itself again after a row's screen: the screens that clear the
// display leave nothing of it.
enum class Afterwards { kKeepImage, kRedraw };

using RowAction = Afterwards (*)(MainMenuRun&);

struct MainRow {
  toolkit::MenuRow button;
  RowAction action;
};

Afterwards ViewRecords(MainMenuRun& run) {
  if (run.catalogue.DataPresent()) {
    screens::ViewAll(run.catalogue.first());
  } else {
    extras::NoDataError(run.cfg);
  }
  return Afterwards::kKeepImage;
}

// Only the search clears the display; the no-data box puts back what it covered.
Afterwards SearchRecords(MainMenuRun& run) {
  if (!run.catalogue.DataPresent()) {
    extras::NoDataError(run.cfg);
    return Afterwards::kKeepImage;
  }
  screens::SearchRecord(run.catalogue);
  return Afterwards::kRedraw;
}

Afterwards EditRemoveAdd(MainMenuRun& run) {
  ERAMenu(run.catalogue);
  return Afterwards::kRedraw;
}

Afterwards ChangeOptions(MainMenuRun& run) {
  OptionMenu(run.cfg);
  return Afterwards::kRedraw;
}

Afterwards AboutProgram(MainMenuRun&) {
  extras::About();
  return Afterwards::kKeepImage;
}

Afterwards ExitProgram(MainMenuRun& run) {
  Quit(run.catalogue_session, run.running);
  return Afterwards::kKeepImage;
}

Afterwards LittleHelp(MainMenuRun&) {
  extras::ReadMe();
  return Afterwards::kRedraw;
}

Afterwards CreateRecords(MainMenuRun& run) {
  run.catalogue_session.Create();
  return Afterwards::kKeepImage;
}

Afterwards Nothing(MainMenuRun&) {
  return Afterwards::kKeepImage;
}

// The rows in the order the buttons are offered an event.
constexpr MainRow kMainRows[] = {
    {{100, "^View", {"View all", "records"}}, ViewRecords},
    {{140, "^Search", {"Search for", "records"}}, SearchRecords},
    {{180, "^E.R.A.", {"Edit, remove,", "and add records"}}, EditRemoveAdd},
    {{220, "^Option", {"Change/view", "options"}}, ChangeOptions},
    {{260, "^About", {"About program"}}, AboutProgram},
    {{300, "^Quit", {"Exit program"}}, ExitProgram},
    {{340, "^Help", {"A little help"}}, LittleHelp},
    {{380, "^Create", {"Create new", "records"}}, CreateRecords},
};

// Without the debug option the menu shows every row but the last, so Create must be it.
static_assert(std::string_view(kMainRows[std::size(kMainRows) - 1].button.caption) == "^Create");

// The buttons of the rows, in the form the button menu draws.
constexpr auto kMainButtons = toolkit::ButtonsOf(kMainRows);

toolkit::ButtonMenu MainScreen(bool with_create) {
  const std::span<const toolkit::MenuRow> rows(kMainButtons);
  return toolkit::ButtonMenu({169, 50, 245, 28, "Main Menu", 194, 279},
                             with_create ? rows : rows.first(rows.size() - 1));
}

// A request to close the window, which the backend hands in as a reserved key, asks the
// same question as the Quit button, so nothing typed in this run is lost without the
// user's word.
RowAction ActionFor(const input::EventMsg& event, toolkit::ButtonMenu& screen) {
  if (event.kind == input::kKeyEventKind && event.key == platform::kCloseRequestKey) {
    return ExitProgram;
  }
  const int row = screen.Clicked(event);
  return row == toolkit::ButtonMenu::kNone ? Nothing : kMainRows[row].action;
}

}  // namespace

void MainMenu(store::configure& cfg, session::EarlyLoad* early) {
  input::mouse.HideMouse();
  session::CatalogueSession catalogue(early);
  MainMenuRun run{cfg, catalogue, catalogue.catalogue()};
  toolkit::ButtonMenu screen = MainScreen(cfg.debug_mode == 1);
  screen.Draw();
  input::mouse.ShowMouse();

  while (run.running != 0) {
    input::EventMsg event;
    input::GetEvent(event);
    if (ActionFor(event, screen)(run) == Afterwards::kRedraw) {
      const input::ScopedHiddenPointer hidden;
      platform::cleardevice();
      screen.Draw();
    }
  }
}

void Quit(session::CatalogueSession& catalogue, int& running) {
  toolkit::YesNoCanWindw box("Quit", "Do you wish to", "save data?");
  box.DrawWindow();
  box.RunWindow();
  switch (box.GetButton()) {
    case toolkit::kButtonYes:
      if (catalogue.Save()) {
        running = 0;
      }
      break;
    case toolkit::kButtonNo:
      running = 0;
      break;
    default:  // Cancel or Escape: the menu goes on
      break;
  }
}

}  // namespace menus
