// Helpers for the tests that run sessions at the main menu.
#include "support/menu_session.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "input/mouse.h"
#include "menus/main_menu.h"
#include "platform/bitmap_font.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "support/colour_checks.h"
#include "support/fail_nth_call.h"
#include "support/text_check.h"

namespace menu_session {

namespace {

// Whether `text` stands at (x, y) in `colour`, whatever it was drawn over.
bool Shows(int x, int y, const char* text, int colour) {
  return testing_support::ShowsText(x, y, text, colour, testing_support::kAnyPaperButInk);
}

// Whether `text` stands anywhere on the screen in `colour`.
bool ShowsAnywhere(const char* text, int colour) {
  const int width = 8 * static_cast<int>(std::strlen(text));
  // One pixel that the first glyph sets rules out most places before the whole comparison.
  const platform::BitmapGlyph& glyph = platform::GlyphFor(static_cast<unsigned char>(text[0]));
  int probe_row = 0;
  int probe_column = 0;
  while (probe_row < platform::kGlyphSize && glyph[static_cast<std::size_t>(probe_row)] == 0) {
    ++probe_row;
  }
  if (probe_row < platform::kGlyphSize) {
    while (!platform::IsInk(glyph, probe_row, probe_column)) {
      ++probe_column;
    }
  }
  for (int y = 0; y + platform::kGlyphSize <= platform::kScreenHeight; ++y) {
    for (int x = 0; x + width <= platform::kScreenWidth; ++x) {
      const bool probe_fits = probe_row == platform::kGlyphSize ||
                              platform::screen().Get(x + probe_column, y + probe_row) == colour;
      if (probe_fits && Shows(x, y, text, colour)) {
        return true;
      }
    }
  }
  return false;
}

// The menus' caption bars, where each one writes its caption.
struct MenuCaption {
  const char* caption;
  int x;
  int y;
};
constexpr MenuCaption kMenuCaptions[] = {
    {"Main Menu", 255, 77},
    {"E.R.A. Menu", 300, 137},
    {"Options Menu", 253, 137},
};

// Where the record browser and the picker write a record's title.
constexpr int kTitleX = 296;
constexpr int kTitleY = 135;

}  // namespace

std::string VisibleScreen() {
  const std::string noted = platform::CurrentScreen();
  if (!noted.empty() && ShowsAnywhere(noted.c_str(), platform::WHITE)) {
    return noted;
  }
  for (const MenuCaption& menu : kMenuCaptions) {
    if (Shows(menu.x, menu.y, menu.caption, platform::WHITE)) {
      return menu.caption;
    }
  }
  return "";
}

std::string ShownTitle(const std::vector<std::string>& candidates) {
  for (const std::string& title : candidates) {
    // The cell after the title must be empty, or a title would pass for any longer one
    // that begins with it.
    const int after = kTitleX + 8 * static_cast<int>(title.size());
    if (Shows(kTitleX, kTitleY, title.c_str(), platform::RED) &&
        testing_support::NoPixelOf(after, kTitleY, after + 7, kTitleY + 7, platform::RED)) {
      return title;
    }
  }
  return "";
}

ScreenTrace::ScreenTrace(std::function<void(const std::string& screen)> also)
    : watcher_([this, also = std::move(also)] {
        screens_.push_back(VisibleScreen());
        if (also) {
          also(screens_.back());
        }
      }) {}

void RunMainMenu(store::configure& cfg) {
  input::mouse.ShowMouse();
  menus::MainMenu(cfg);
}

void RunMainMenuFailingCall(int failing_call, bool debug) {
  store::FailNthCall failing(failing_call);
  store::ScopedFileOps seam(failing);
  testing_support::WaitWatcher report([&failing] {
    std::fprintf(stderr, "waiting in \"%s\" after a failed %s\n", VisibleScreen().c_str(),
                 failing.Fired() ? failing.FailedOperation() : "nothing");
  });
  store::configure cfg = Options(debug);
  RunMainMenu(cfg);
}

store::configure Options(bool debug) {
  store::configure cfg;
  cfg.debug_mode = debug ? 1 : 0;
  return cfg;
}

}  // namespace menu_session

ScriptedTest::Frame MenuTest::PlainMainMenu(bool debug) {
  platform::cleardevice();
  script().Ctrl('Q').Ctrl('N');
  store::configure cfg = menu_session::Options(debug);
  menu_session::RunMainMenu(cfg);
  return Snapshot();
}
