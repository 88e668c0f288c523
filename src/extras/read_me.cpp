// The help screen: the start-up options and how to work the program from the keyboard.
#include "extras/read_me.h"

#include <memory>
#include <string>

#include "extras/author.h"
#include "input/mouse.h"
#include "platform/graphics.h"
#include "toolkit/display_windows.h"

namespace extras {

namespace {

struct TextLine {
  int y;
  const char* text;
};

constexpr int kTextLeft = 225;

constexpr TextLine kNotes[] = {
    {135, "Command line arguments:"},
    {150, "nojoke - disable happy face"},
    {165, "notitle - disable main title"},
    {180, "debug - allow creation of new data file"},
    {210, "This program is meant to be used with a mouse."},
    {225, "Everything can be used via keyboard with the"},
    {240, "exception of certain selection of fields."},
    {255, "The buttons can be selected from the keyboard"},
    {270, "by holding down the control key and hitting"},
    {285, "the underlined letter on the button."},
    {300, "Any questions remaining should be sent to me"},
};
constexpr int kContactY = 315;

}  // namespace

void ReadMe() {
  // The screen is cleared, so there is nothing to save: the main menu redraws afterwards.
  auto window =
      std::make_unique<toolkit::DisplayWindw>(200, 80, 410, 300, 1, 0, "Additional Notes");
  {
    const input::ScopedHiddenPointer hidden;
    platform::cleardevice();
    window->DrawWindow();

    platform::setcolor(platform::BLACK);
    for (const TextLine& note : kNotes) {
      platform::outtextxy(kTextLeft, note.y, note.text);
    }
    const std::string contact = std::string("via email at ") + kAuthorEmail;
    platform::outtextxy(kTextLeft, kContactY, contact.c_str());
  }
  window->RunWindow();
}

}  // namespace extras
