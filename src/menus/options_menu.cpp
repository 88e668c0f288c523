// The options menu: two display toggles, the view of their state, the save to database.cfg
// and the help box. The toggles change the run's own record at once; the file changes only
// on Save.
#include "menus/options_menu.h"

#include "base/result.h"
#include "input/event.h"
#include "input/mouse.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "screens/file_error.h"
#include "store/configure.h"
#include "store/options_file.h"
#include "toolkit/button_menu.h"
#include "toolkit/cap_t_windw.h"
#include "toolkit/display_windows.h"
#include "toolkit/message_boxes.h"

namespace menus {

namespace {

constexpr int kDescriptionX = 294;
// Menu stands beside Help, in the column of the descriptions.
constexpr int kMenuButtonX = kDescriptionX;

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

// A row and what pressing its button does; the row without an action leaves the menu.
struct OptionRow {
  toolkit::MenuRow button;
  void (*action)(store::configure&);
};

constexpr OptionRow kOptionRows[] = {
    {{160, "^Joke", {"Toggle jokes."}}, JokeToggle},
    {{200, "^Title", {"Toggle opening", "title."}}, TitleScreenToggle},
    {{240, "^Save", {"Save options."}}, [](store::configure& cfg) { SaveOptions(cfg); }},
    {{280, "^Current", {"View options."}}, [](store::configure& cfg) { DisplayConfig(cfg); }},
    {{320, "^Help", {}}, [](store::configure&) { Help('O'); }},
    {{320, "^Menu", {}, kMenuButtonX}, nullptr},
};

constexpr auto kOptionButtons = toolkit::ButtonsOf(kOptionRows);

constexpr toolkit::MenuFrame kOptionFrame{169, 110, 265, 23, "Options Menu", 209, kDescriptionX};

}  // namespace

void OptionMenu(store::configure& cfg) {
  platform::cleardevice();
  toolkit::ButtonMenu screen(kOptionFrame, kOptionButtons);
  {
    const input::ScopedHiddenPointer hidden;
    screen.Draw();
  }
  platform::setcolor(platform::BLACK);

  input::EventMsg event;
  while (const auto action = kOptionRows[screen.Await(event)].action) {
    action(cfg);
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
  base::Result<void> result;
  {
    const input::ScopedHiddenPointer hidden;  // until the notice has put back what it covered
    toolkit::CapTWindw notice("Accessing Disk", "Please wait...", "");
    notice.DrawWindow();
    platform::PresentNow();
    result = store::WriteOptionsFile(cfg);
  }
  if (!result.ok()) {
    screens::FileError(result, store::kOptionsFilePath);
  }
}

void DisplayConfig(store::configure cfg) {
  toolkit::DisplayWindw window(217, 80, 200, 150, toolkit::kInnerFrame, toolkit::kSaveBackground,
                               "Current Options");
  window.DrawWindow();

  {
    const input::ScopedHiddenPointer hidden;
    platform::setcolor(platform::BLACK);
    window.DrawText(0, 0, "Internal jokes: ");
    platform::setcolor(platform::BLUE);
    window.DrawText(127, 0, OnOff(cfg.show_joke));
    platform::setcolor(platform::BLACK);
    window.DrawText(0, 15, "Title screen: ");
    platform::setcolor(platform::BLUE);
    window.DrawText(112, 15, OnOff(cfg.show_title));
  }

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
