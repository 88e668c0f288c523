// Loading and saving the catalogue for the menus: the data file's routines of the store,
// with any failure reported to the user by FileError.
#pragma once

#include "base/result.h"

namespace store {
struct program_info;
}  // namespace store

namespace screens {

// Reads the whole data file into a new list; `first` is null when it holds no whole record.
// A large file is read under the "Accessing Disk" notice.
// A short last piece is ignored. A file that cannot be opened, read or closed is reported
// under the name "program.dat" and stops the program: a read that fails is no end of the
// file, for the records after it would be lost at the next save.
void LoadAll(store::program_info*& first);

// Replaces the data file with the list, keeping the previous file as the backup. Reports
// any failure and stops; the previous file is then still whole.
void SaveAll(store::program_info* first);

// Whether the data file is large enough that reading it takes a while, so it is read under
// the "Accessing Disk" notice from the start.
bool ReadTakesAWhile();

// What LoadAll and SaveAll show of a load's or a save's result, for work done elsewhere.
void ShowLoadResult(const base::Result<void>& result);
void ShowSaveResult(const base::Result<void>& result);

}  // namespace screens
