// Editing a record: the user picks a record and a field and gives the field a new value.
#pragma once

namespace store {
struct program_info;
}

namespace screens {

// Changes one field of one record of the list starting at `first` (not null) in place.
// Answers whether a field was given a value (false when the user cancelled first).
bool EditData(store::program_info*& first);

}  // namespace screens
