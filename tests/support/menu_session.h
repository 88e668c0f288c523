// Helpers for the tests that run sessions at the main menu (the menus' and the catalogue
// session's): a look at the screen each time the program waits for the user (which window
// is in front, which record the browser shows), and the start of a run at the main menu as
// the program's entry starts it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "store/configure.h"
#include "support/scripted_test.h"
#include "support/store_files.h"
#include "support/wait_watcher.h"

namespace menu_session {

// The caption of the window the user sees in front: the window drawn last when its caption
// is still on the screen, else the menu whose caption bar is showing, else "".
std::string VisibleScreen();

// The title the record browser or picker shows, out of `candidates`; "" when none is shown.
std::string ShownTitle(const std::vector<std::string>& candidates);

// Records the window in front at every wait for input, and optionally more.
class ScreenTrace {
 public:
  // `also` runs at each wait after the window was recorded (for PNGs and other looks).
  explicit ScreenTrace(std::function<void(const std::string& screen)> also = nullptr);

  const std::vector<std::string>& screens() const { return screens_; }

 private:
  std::vector<std::string> screens_;
  testing_support::WaitWatcher watcher_;
};

// Shows the pointer, as the program's entry does, and runs the main menu until it returns.
void RunMainMenu(store::configure& cfg);

// Runs the main menu as RunMainMenu does, with the options of Options(debug) and the
// `failing_call`-th file operation failing. At each wait for input it writes to standard
// error "waiting in "<screen>" after a failed <operation>" (or "nothing"), so a death test
// sees where the run stood when it ended.
void RunMainMenuFailingCall(int failing_call, bool debug);

// Options with the debug option on or off, the rest as a run without options file starts.
store::configure Options(bool debug);

}  // namespace menu_session

// A scripted session in a fresh current folder of its own, so every test starts without
// data/program.dat and database.cfg unless it writes them.
class MenuTest : public ScriptedTest {
 protected:
  // Clears the screen, runs a main menu that is left at once with No, and answers the screen
  // it leaves: the menu exactly as first drawn.
  Frame PlainMainMenu(bool debug);

  testing_support::TempFolder folder_;
};
