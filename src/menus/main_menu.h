// The main menu: it owns the catalogue for the length of a run, dispatches its buttons to
// the record screens and asks whether to save when the user quits.
#pragma once

namespace store {
struct configure;
struct program_info;
}  // namespace store

namespace menus {

// Runs the main menu until the user answers the Quit question with Yes or No.
void MainMenu(store::configure& cfg);

// Asks whether to save; Yes saves the catalogue and ends the run, No ends it without
// saving, Cancel (or Escape) changes nothing.
void Quit(store::program_info* first, int& running);

}  // namespace menus
