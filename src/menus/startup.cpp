// The start and the end of a run.
#include "menus/startup.h"

#include <cstdio>
#include <cstring>

#include "build_info/version.h"
#include "extras/farewell_face.h"
#include "input/mouse.h"
#include "menus/main_menu.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "screens/title_screen.h"
#include "session/early_load.h"
#include "store/configure.h"
#include "store/file_ops.h"
#include "store/options_file.h"
#include "toolkit/cap_t_windw.h"

namespace menus {

namespace {

// Applies one command-line argument; answers false when it is none of the three options.
bool ApplyArgument(const char* argument, store::configure& cfg) {
  if (std::strcmp(argument, "notitle") == 0) {
    cfg.show_title = 0;
  } else if (std::strcmp(argument, "nojoke") == 0) {
    cfg.show_joke = 0;
  } else if (std::strcmp(argument, "debug") == 0) {
    cfg.debug_mode = 1;
  } else {
    return false;
  }
  return true;
}

void ReportInvalidParameter() {
  platform::textcolor(140);
  platform::cprintf("Invalid parameter.\n\r");
  platform::textcolor(7);
  std::fputs(
      "Valid options are: \n"
      "\n"
      " nojoke  - Disable jokes.\n"
      " notitle - Disables title.\n"
      " debug   - Enable create file. (for debuging only)\n"
      "Press any key to exit.\n",
      stdout);
  std::fflush(stdout);
  platform::getch();
}

// Answers whether a driver or font registration succeeded; prints its code and waits for a
// key when it did not.
bool Registered(int result) {
  if (result >= 0) {
    return true;
  }
  std::printf("Graphics not initialized: %d\nPress any key to quit.\n", result);
  std::fflush(stdout);
  platform::getch();
  return false;
}

}  // namespace

bool InitGraphics() {
  if (!Registered(platform::registerbgidriver(platform::EGAVGA_driver)) ||
      !Registered(platform::registerbgifont(platform::gothic_font)) ||
      !Registered(platform::registerbgifont(platform::sansserif_font))) {
    return false;
  }
  int driver = platform::DETECT;
  int mode = 0;
  platform::initgraph(&driver, &mode, "");
  const int error = platform::graphresult();
  if (error != platform::grOk) {
    std::printf("Graphics error: %s\nPress any key to quit gracefully.\n",
                platform::grapherrormsg(error));
    std::fflush(stdout);
    platform::getch();
    return false;
  }
  return true;
}

void Ending() {
  toolkit::CapTWindw farewell("Tarvik Systems, Ind.", "Thank you for using this",
                              "Software Database program.");
  farewell.DrawWindow();
  platform::sleep(2);
}

int ZandrelMain(int argc, char** argv) {
  store::configure cfg;
  if (store::exist_file(store::kOptionsFilePath)) {
    store::ReadConfigFile(cfg);
  }
  for (int i = 1; i < argc; ++i) {
    if (!ApplyArgument(argv[i], cfg)) {
      ReportInvalidParameter();
      return 1;
    }
  }
  if (!InitGraphics()) {
    return 1;
  }
  // The data file is read while the title or the main menu is on the screen.
  session::EarlyLoad early;
  if (cfg.show_title == 1) {
    early.Start();
    screens::TitleScreen(build_info::kTitle);
    platform::cleardevice();
  }
  input::mouse.SetLimits(0, platform::getmaxx() - 10, 0, platform::getmaxy() - 10);
  input::mouse.ShowMouse();
  MainMenu(cfg, &early);
  input::mouse.HideMouse();
  Ending();
  if (cfg.show_joke == 1) {
    extras::HaveNiceDay();
  }
  platform::closegraph();
  return 0;
}

}  // namespace menus
