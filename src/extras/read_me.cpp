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

// A line of the notes and how far below the window's content origin it stands.
struct TextLine {
  int down;
  const char* text;
};

constexpr TextLine kNotes[] = {
    {0, "Command line arguments:"},
    {15, "nojoke - disable happy face"},
    {30, "notitle - disable main title"},
    {45, "debug - allow creation of new data file"},
    {75, "This program is meant to be used with a mouse."},
    {90, "Everything can be used via keyboard with the"},
    {105, "exception of certain selection of fields."},
    {120, "The buttons can be selected from the keyboard"},
    {135, "by holding down the control key and hitting"},
    {150, "the underlined letter on the button."},
    {165, "Any questions remaining should be sent to me"},
};
constexpr int kContactDown = 180;

}  // namespace

void ReadMe() {
  // The screen is cleared, so there is nothing to save: the main menu redraws afterwards.
  auto window = std::make_unique<toolkit::DisplayWindw>(
      200, 80, 410, 300, toolkit::kInnerFrame, toolkit::kNoSaveBackground, "Additional Notes");
  {
    const input::ScopedHiddenPointer hidden;
    platform::cleardevice();
    window->DrawWindow();

    platform::setcolor(platform::BLACK);
    for (const TextLine& note : kNotes) {
      window->DrawText(0, note.down, note.text);
    }
    const std::string contact = std::string("via email at ") + kAuthorEmail;
    window->DrawText(0, kContactDown, contact.c_str());
  }
  window->RunWindow();
}

}  // namespace extras
