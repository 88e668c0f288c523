// The E.R.A. menu: edit, remove and add records of the main menu's catalogue. Editing and
// removing need data; without it the menu says that only adding is possible.
#include "menus/era_menu.h"

#include "input/event.h"
#include "input/mouse.h"
#include "platform/graphics.h"
#include "screens/add_record.h"
#include "screens/delete_record.h"
#include "screens/edit_record.h"
#include "session/catalogue_session.h"
#include "store/program_info.h"
#include "toolkit/button_menu.h"
#include "toolkit/message_boxes.h"

namespace menus {

namespace {

enum ERARow { kEdit, kRemove, kAdd, kMenu };

constexpr toolkit::MenuRow kERARows[] = {
    {160, "^Edit", {"Edit record."}},
    {200, "^Remove", {"Remove record."}},
    {240, "^Add", {"Add record."}},
    {280, "^Menu", {"Main Menu"}},
};

constexpr toolkit::MenuFrame kERAFrame{219, 110, 250, 38, "E.R.A. Menu", 254, 339};

// The menu leaves the drawing colour black for the screens it opens.
void Draw(toolkit::ButtonMenu& screen) {
  screen.Draw();
  platform::setcolor(platform::BLACK);
}

}  // namespace

void ERAMenu(store::program_info*& first, int& have_data) {
  toolkit::ButtonMenu screen(kERAFrame, kERARows);
  input::mouse.HideMouse();
  platform::cleardevice();
  Draw(screen);

  input::EventMsg event;
  for (;;) {
    // The pointer is shown again before each wait, whatever the last screen left.
    input::mouse.ShowMouse();
    const int row = screen.Await(event);
    if (row == kMenu) {
      return;
    }
    switch (row) {
      case kEdit:
        if (session::DataPresent(first, have_data)) {
          screens::EditData(first);
          // The edit screens clear the display, so the menu draws itself again.
          platform::cleardevice();
          const input::ScopedHiddenPointer hidden;
          Draw(screen);
        } else {
          OnlyAdd();
        }
        break;
      case kRemove:
        if (session::DataPresent(first, have_data)) {
          screens::DelData(first);
        } else {
          OnlyAdd();
        }
        break;
      case kAdd:
        screens::AddData(first);
        have_data = 1;
        break;
      default:
        break;
    }
  }
}

void OnlyAdd() {
  toolkit::OKWindw box("Sorry, no data", "There is no data to edit.",
                       "You can only select add at this time.");
  box.DrawWindow();
  box.RunWindow();
}

}  // namespace menus
