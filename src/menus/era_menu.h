// The E.R.A. menu, through which records are edited, removed and added.
#pragma once

namespace store {
class Catalogue;
}  // namespace store

namespace menus {

// Runs the menu on the run's catalogue until Menu is pressed; sets its have_data to 1 after
// each addition. The catalogue marks itself changed as each record is added, edited or removed.
void ERAMenu(store::Catalogue& catalogue);

// The box that says only adding is possible while there is no data.
void OnlyAdd();

}  // namespace menus
