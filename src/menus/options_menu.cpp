// The options menu: two display toggles, the view of their state, the save to database.cfg
// and the help box. The toggles change the run's own record at once; the file changes only
// on Save.
#include "menus/options_menu.h"

#include <memory>

#include "input/event.h"
#include "input/mouse.h"
#include "platform/graphics.h"
#include "screens/file_error.h"
#include "store/configure.h"
#include "store/file_result.h"
#include "store/options_file.h"
#include "toolkit/button.h"
#include "toolkit/cap_t_windw.h"
#include "toolkit/cap_windw.h"
#include "toolkit/display_windows.h"
#include "toolkit/message_boxes.h"

namespace menus {

namespace {

constexpr int kButtonWidth = 64;
constexpr int kDescriptionX = 294;

// Only the value 1 counts as on.
const char* OnOff(std::int16_t flag) {
  return flag == 1 ? "On" : "Off";
}

// 1 becomes 0; anything else becomes 1.
void Flip(std::int16_t& flag) {
  flag = flag == 1 ? 0 : 1;
}

void ShowNotice(const char* caption, const char* line1, const char* line2) {
  toolkit::OKWindw box(caption, line1, line2);
  box.DrawWindow();
  box.RunWindow();
}

// The options screen: its window and six buttons, in the order they are drawn and asked.
struct OptionScreen {
  toolkit::CapWindw window{169, 110, 265, 265, 1, 0, "Options Menu"};
  std::unique_ptr<toolkit::Button> joke = toolkit::MakeButton(209, 160, "^Joke", kButtonWidth);
  std::unique_ptr<toolkit::Button> title = toolkit::MakeButton(209, 200, "^Title", kButtonWidth);
  std::unique_ptr<toolkit::Button> save = toolkit::MakeButton(209, 240, "^Save", kButtonWidth);
  std::unique_ptr<toolkit::Button> current =
      toolkit::MakeButton(209, 280, "^Current", kButtonWidth);
  std::unique_ptr<toolkit::Button> help = toolkit::MakeButton(209, 320, "^Help", kButtonWidth);
  std::unique_ptr<toolkit::Button> menu = toolkit::MakeButton(294, 320, "^Menu", kButtonWidth);

  void Draw() {
    input::mouse.HideMouse();
    window.DrawWindow();
    for (toolkit::Button* button :
         {joke.get(), title.get(), save.get(), current.get(), help.get(), menu.get()}) {
      button->DrawWindow();
    }
    input::mouse.ShowMouse();

    platform::setcolor(platform::YELLOW);
    platform::outtextxy(kDescriptionX, 162, "Toggle jokes.");
    platform::outtextxy(kDescriptionX, 202, "Toggle opening");
    platform::outtextxy(kDescriptionX, 216, "title.");
    platform::outtextxy(kDescriptionX, 242, "Save options.");
    platform::outtextxy(kDescriptionX, 282, "View options.");
    platform::setcolor(platform::BLACK);
  }
};

}  // namespace

void OptionMenu(store::configure& cfg) {
  platform::cleardevice();
  OptionScreen screen;
  screen.Draw();

  bool running = true;
  while (running) {
    input::EventMsg event;
    input::GetEvent(event);
    if (screen.joke->Clicked(event) != 0) {
      JokeToggle(cfg);
    }
    if (screen.title->Clicked(event) != 0) {
      TitleScreenToggle(cfg);
    }
    if (screen.save->Clicked(event) != 0) {
      SaveOptions(cfg);
    }
    if (screen.current->Clicked(event) != 0) {
      DisplayConfig(cfg);
    }
    if (screen.help->Clicked(event) != 0) {
      Help('O');
    }
    if (screen.menu->Clicked(event) != 0) {
      running = false;
    }
  }
}

void JokeToggle(store::configure& cfg) {
  Flip(cfg.show_joke);
  ShowNotice("Toggle Joke", "Jokes are now", OnOff(cfg.show_joke));
}

void TitleScreenToggle(store::configure& cfg) {
  Flip(cfg.show_title);
  ShowNotice("Title Screen Toggle", "Show title screen is now", OnOff(cfg.show_title));
}

void SaveOptions(store::configure cfg) {
  // The notice stays up while the disk works; a failure is told only after it is gone.
  store::FileResult result;
  {
    toolkit::CapTWindw notice("Accessing Disk", "Please wait...", "");
    input::mouse.HideMouse();
    notice.DrawWindow();
    result = store::WriteOptionsFile(cfg);
  }
  input::mouse.ShowMouse();
  if (!result.ok()) {
    screens::FileError(store::FailureLetter(result.failed), store::kOptionsFilePath);
  }
}

void DisplayConfig(store::configure cfg) {
  toolkit::DisplayWindw window(217, 80, 200, 150, 1, 1, "Current Options");
  window.DrawWindow();

  input::mouse.HideMouse();
  platform::setcolor(platform::BLACK);
  platform::outtextxy(242, 135, "Internal jokes: ");
  platform::setcolor(platform::BLUE);
  platform::outtextxy(369, 135, OnOff(cfg.show_joke));
  platform::setcolor(platform::BLACK);
  platform::outtextxy(242, 150, "Title screen: ");
  platform::setcolor(platform::BLUE);
  platform::outtextxy(354, 150, OnOff(cfg.show_title));
  input::mouse.ShowMouse();

  window.RunWindow();
}

void Help(char topic) {
  if (topic == 'O') {
    ShowNotice("Option Menu", "Press any button to", "toggle that option");
  } else {
    ShowNotice("Blah blah", "Blah blah blah blah", "blah blah blah.");
  }
}

}  // namespace menus
