// Adding a record: the user answers one prompt a field, and the record joins the end of
// the catalogue.
#pragma once

namespace store {
class Catalogue;
}

namespace screens {

// Asks for a new record and appends it to the end of `catalogue`. An addition cannot be
// cancelled.
void AddData(store::Catalogue& catalogue);

}  // namespace screens
