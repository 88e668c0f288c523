// Creation of a new data file from records typed in one after the other.
#pragma once

namespace store {
struct program_info;
}

namespace screens {

// Replaces data/program.dat with the records typed now. Leaves have_data 1 when the entry
// ended with OK on an empty program name (the caller then loads the new file), 0 when it
// ended with Cancel.
void Create(int& have_data);

// Asks for one record; answers 1 when `rec` holds a complete new record, 0 when the user
// ended the entry (then nothing of `rec` is to be written).
int GetData(store::program_info& rec, int& have_data);

}  // namespace screens
