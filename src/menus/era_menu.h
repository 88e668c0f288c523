// The E.R.A. menu, through which records are edited, removed and added.
#pragma once

namespace session {
class CatalogueSession;
}  // namespace session

namespace menus {

// Runs the menu on the run's catalogue until Menu is pressed; sets its have_data to 1 after
// each addition, and marks it changed as soon as a record was added, edited or removed.
void ERAMenu(session::CatalogueSession& catalogue);

// The box that says only adding is possible while there is no data.
void OnlyAdd();

}  // namespace menus
