// The conflict copies a sync folder left beside the data file, offered at a start before
// the catalogue is read: one question for all of them; Yes folds each into the data file
// (see store/conflict_copies.h) under the writers' lock, and one box then says how many
// changes came in. No leaves them where they are, to be asked about again.
#pragma once

namespace session {

// Whether conflict copies stand beside the data file, so the start must offer them before
// it reads the catalogue.
bool ConflictCopiesWaiting();

void OfferConflictCopies();

}  // namespace session
