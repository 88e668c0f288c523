// The media selection dialog: six buttons in two columns; no Cancel, so Escape and every
// key but the six hotkeys are ignored.
#include "screens/media_dialog.h"

#include <cstdio>
#include <memory>

#include "input/event.h"
#include "input/mouse.h"
#include "store/program_info.h"
#include "toolkit/button.h"
#include "toolkit/cap_windw.h"

namespace screens {
namespace {

// A button of the dialog: its caption, where its top left stands from the window's content
// origin, and the medium it picks.
struct MediaChoice {
  const char* caption;
  int across, down;
  char letter;
};

constexpr MediaChoice kChoices[] = {
    {"^A 3.5 HD", 0, -5, 'A'},    {"^B 3.5 DD", 105, -5, 'B'}, {"^C 5.25 HD", 0, 35, 'C'},
    {"^D 5.25 DD", 105, 35, 'D'}, {"^E CD-ROM", 0, 75, 'E'},   {"^F Hd-Drv", 105, 75, 'F'},
};
constexpr int kChoiceCount = sizeof kChoices / sizeof kChoices[0];
constexpr int kButtonWidth = 80;

}  // namespace

char MediaButtons(const char* prefix) {
  // The caption is the prefix run together with "Media", cut to what a caption holds.
  char caption[toolkit::CapWindw::kCaptionSize];
  std::snprintf(caption, sizeof caption, "%sMedia", prefix != nullptr ? prefix : "");

  auto window = std::make_unique<toolkit::CapWindw>(249, 100, 250, 190, toolkit::kInnerFrame,
                                                    toolkit::kSaveBackground, caption);
  std::unique_ptr<toolkit::Button> buttons[kChoiceCount];
  for (int i = 0; i < kChoiceCount; ++i) {
    const MediaChoice& choice = kChoices[i];
    buttons[i] =
        toolkit::MakeButton(window->ContentLeft() + choice.across,
                            window->ContentTop() + choice.down, choice.caption, kButtonWidth);
  }

  window->DrawWindow();
  for (auto& button : buttons) {
    button->DrawWindow();
  }
  input::mouse.ShowMouse();

  char letter = '\0';
  input::EventMsg event;
  while (letter == '\0') {
    input::GetEvent(event);
    for (int i = 0; i < kChoiceCount; ++i) {
      if (buttons[i]->Clicked(event)) {
        letter = kChoices[i].letter;
      }
    }
  }

  // The window puts back the screen under it (the buttons lie inside), then the buttons go.
  window.reset();
  for (auto& button : buttons) {
    button.reset();
  }
  return letter;
}

void AskMedia(const char* prefix, store::program_info& record) {
  store::StoreField(record.media, store::MediaName(MediaButtons(prefix)));
}

}  // namespace screens
