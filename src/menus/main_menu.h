// The main menu: it holds the run's catalogue session, dispatches its buttons to the record
// screens and asks whether to save when the user quits.
#pragma once

namespace store {
struct configure;
}

namespace session {
class CatalogueSession;
class EarlyLoad;
}  // namespace session

namespace menus {

// Runs the main menu until the user answers the Quit question with Yes or No. With `early`,
// the catalogue is what that reading of the data file read.
void MainMenu(store::configure& cfg, session::EarlyLoad* early = nullptr);

// Asks whether to save; Yes saves the catalogue and ends the run, No ends it without
// saving, Cancel (or Escape) changes nothing. When the data file is no longer the one the
// catalogue was loaded from or last saved to, Yes first asks whether to save over it, and No
// to that goes back to the menu with nothing written.
void Quit(session::CatalogueSession& catalogue, int& running);

}  // namespace menus
