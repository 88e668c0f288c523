// Removing a record: the user picks a record and confirms, and its node leaves the list.
#pragma once

namespace store {
class Catalogue;
}

namespace screens {

// Removes the record the user picks from `catalogue` (not empty) after a Yes.
void DelData(store::Catalogue& catalogue);

}  // namespace screens
