// Loading and saving the catalogue for the menus: the data file's routines of the store,
// with any failure reported to the user by FileError.
#pragma once

namespace store {
struct program_info;
struct FileResult;
}  // namespace store

namespace screens {

// Reads the whole data file into a new list; `first` is null when it holds no whole record.
// A short last piece is ignored, and so is a read error, which ends the loading like the end
// of the file. Reports a file that cannot be opened or closed and stops.
void LoadAll(store::program_info*& first);

// Replaces the data file with the list, keeping the previous file as the backup. Reports
// any failure and stops; the previous file is then still whole.
void SaveAll(store::program_info* first);

// What LoadAll and SaveAll show of a load's or a save's result, for work done elsewhere.
void ShowLoadResult(const store::FileResult& result);
void ShowSaveResult(const store::FileResult& result);

}  // namespace screens
