// The unsaved changes a termination signal leaves: the catalogue in memory, kept beside the
// data file (which stays untouched) until the user restores it at the next start.
#pragma once

#include "store/file_result.h"

namespace store {

struct program_info;

inline constexpr const char* kUnsavedChangesPath = "data/program.dat.unsaved";

// Writes the list at `first` to the unsaved-changes file, replacing it atomically. Shows
// nothing: nobody may be there to see it.
FileResult KeepUnsavedChanges(const program_info* first);

// Whether unsaved changes were kept.
bool HasKeptChanges();

// Reads the kept changes into a new list as the data file is read.
FileResult ReadKeptChanges(program_info*& first);

// Removes the kept changes, once they are saved in the data file. It answers nothing: a
// copy that cannot be removed holds only what the data file holds now, and is offered again
// at the next start.
void RemoveKeptChanges();

}  // namespace store
