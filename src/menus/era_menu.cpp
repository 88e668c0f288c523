// The E.R.A. menu: edit, remove and add records of the main menu's catalogue. Editing and
// removing need data; without it the menu says that only adding is possible.
#include "menus/era_menu.h"

#include <memory>

#include "input/event.h"
#include "input/mouse.h"
#include "platform/graphics.h"
#include "screens/add_record.h"
#include "screens/delete_record.h"
#include "screens/edit_record.h"
#include "store/program_info.h"
#include "toolkit/button.h"
#include "toolkit/cap_windw.h"
#include "toolkit/message_boxes.h"

namespace menus {

namespace {

constexpr int kButtonX = 254;
constexpr int kButtonWidth = 64;
constexpr int kDescriptionX = 339;

// The menu window and its four buttons, in the order they are drawn and asked.
struct ERAScreen {
  toolkit::CapWindw window{219, 110, 250, 240, 1, 0, "E.R.A. Menu"};
  std::unique_ptr<toolkit::Button> edit = toolkit::MakeButton(kButtonX, 160, "^Edit", kButtonWidth);
  std::unique_ptr<toolkit::Button> remove =
      toolkit::MakeButton(kButtonX, 200, "^Remove", kButtonWidth);
  std::unique_ptr<toolkit::Button> add = toolkit::MakeButton(kButtonX, 240, "^Add", kButtonWidth);
  std::unique_ptr<toolkit::Button> menu = toolkit::MakeButton(kButtonX, 280, "^Menu", kButtonWidth);

  void Draw() {
    window.DrawWindow();
    edit->DrawWindow();
    remove->DrawWindow();
    add->DrawWindow();
    menu->DrawWindow();
    platform::setcolor(platform::YELLOW);
    platform::outtextxy(kDescriptionX, 162, "Edit record.");
    platform::outtextxy(kDescriptionX, 202, "Remove record.");
    platform::outtextxy(kDescriptionX, 242, "Add record.");
    platform::outtextxy(kDescriptionX, 282, "Main Menu");
    platform::setcolor(platform::BLACK);
  }
};

// An empty catalogue counts as no data, whatever the flag says.
bool DataPresent(const store::program_info* first, int have_data) {
  return have_data == 1 && first != nullptr;
}

}  // namespace

void ERAMenu(store::program_info*& first, int& have_data) {
  ERAScreen screen;
  input::mouse.HideMouse();
  platform::cleardevice();
  screen.Draw();

  bool running = true;
  while (running) {
    input::mouse.ShowMouse();
    input::EventMsg event;
    input::GetEvent(event);
    if (screen.edit->Clicked(event) != 0) {
      if (DataPresent(first, have_data)) {
        screens::EditData(first);
        // The edit screens clear the display, so the menu draws itself again.
        platform::cleardevice();
        input::mouse.HideMouse();
        screen.Draw();
        input::mouse.ShowMouse();
      } else {
        OnlyAdd();
      }
    }
    if (screen.remove->Clicked(event) != 0) {
      if (DataPresent(first, have_data)) {
        screens::DelData(first);
      } else {
        OnlyAdd();
      }
    }
    if (screen.add->Clicked(event) != 0) {
      screens::AddData(first);
      have_data = 1;
    }
    if (screen.menu->Clicked(event) != 0) {
      running = false;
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
