// Removing a record: the user picks a record and confirms, and its node leaves the list.
#pragma once

namespace store {
struct program_info;
}

namespace screens {

// Removes the record the user picks from the list starting at `first` (not null) after a
// Yes; `first` becomes null when the only record went. Answers whether a record went.
bool DelData(store::program_info*& first);

}  // namespace screens
