// Editing a record: the user picks a record and a field and gives the field a new value.
#pragma once

namespace store {
class Catalogue;
}

namespace screens {

// Changes one field of one record of `catalogue` (not empty); the record keeps its place.
// Cancelling the picker or the field dialog changes nothing.
void EditData(store::Catalogue& catalogue);

}  // namespace screens
