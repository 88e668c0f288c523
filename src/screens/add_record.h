// Adding a record: the user answers one prompt a field, and the record joins the end of
// the catalogue.
#pragma once

namespace store {
struct program_info;
}

namespace screens {

// Asks for a new record and appends it to the list starting at `first` (which may be null,
// and then becomes the new node). Answers true: an addition cannot be cancelled.
bool AddData(store::program_info*& first);

}  // namespace screens
