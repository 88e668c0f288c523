// The E.R.A. menu: edit, remove and add records of the main menu's catalogue. Editing and
// removing need data; without it the menu says that only adding is possible.
#include "menus/era_menu.h"

#include "input/event.h"
#include "input/mouse.h"
#include "platform/graphics.h"
#include "screens/add_record.h"
#include "screens/delete_record.h"
#include "screens/edit_record.h"
#include "store/catalogue.h"
#include "toolkit/button_menu.h"
#include "toolkit/message_boxes.h"

namespace menus {

namespace {

// What the buttons work on while the menu is open.
struct ERARun {
  store::Catalogue& catalogue;
  toolkit::ButtonMenu& screen;
};

// A row and what pressing its button does; the row without an action leaves the menu.
struct ERARow {
  toolkit::MenuRow button;
  void (*action)(ERARun&);
};

// The menu leaves the drawing colour black for the screens it opens.
void Draw(toolkit::ButtonMenu& screen) {
  screen.Draw();
  platform::setcolor(platform::BLACK);
}

void EditRecord(ERARun& run) {
  if (!run.catalogue.DataPresent()) {
    OnlyAdd();
    return;
  }
  screens::EditData(run.catalogue);
  // The edit screens clear the display, so the menu draws itself again.
  platform::cleardevice();
  const input::ScopedHiddenPointer hidden;
  Draw(run.screen);
}

void RemoveRecord(ERARun& run) {
  if (run.catalogue.DataPresent()) {
    screens::DelData(run.catalogue);
  } else {
    OnlyAdd();
  }
}

void AddRecord(ERARun& run) {
  screens::AddData(run.catalogue);
  run.catalogue.set_have_data(1);
}

constexpr ERARow kERARows[] = {
    {{160, "^Edit", {"Edit record."}}, EditRecord},
    {{200, "^Remove", {"Remove record."}}, RemoveRecord},
    {{240, "^Add", {"Add record."}}, AddRecord},
    {{280, "^Menu", {"Main Menu"}}, nullptr},
};

constexpr auto kERAButtons = toolkit::ButtonsOf(kERARows);

constexpr toolkit::MenuFrame kERAFrame{219, 110, 250, 38, "E.R.A. Menu", 254, 339};

}  // namespace

void ERAMenu(store::Catalogue& catalogue) {
  toolkit::ButtonMenu screen(kERAFrame, kERAButtons);
  input::mouse.HideMouse();
  platform::cleardevice();
  Draw(screen);

  ERARun run{catalogue, screen};
  input::EventMsg event;
  for (;;) {
    // The pointer is shown again before each wait, whatever the last screen left.
    input::mouse.ShowMouse();
    const auto action = kERARows[screen.Await(event)].action;
    if (action == nullptr) {
      return;
    }
    action(run);
  }
}

void OnlyAdd() {
  toolkit::OKWindw box("Sorry, no data", "There is no data to edit.",
                       "You can only select add at this time.");
  box.DrawWindow();
  box.RunWindow();
}

}  // namespace menus
