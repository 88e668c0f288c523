// The E.R.A. menu, through which records are edited, removed and added.
#pragma once

namespace store {
struct program_info;
}  // namespace store

namespace menus {

// Runs the menu until Menu is pressed; sets have_data to 1 after each addition.
void ERAMenu(store::program_info*& first, int& have_data);

// The box that says only adding is possible while there is no data.
void OnlyAdd();

}  // namespace menus
