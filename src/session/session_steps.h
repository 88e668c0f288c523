// Steps every change of the catalogue's files at a start or a save takes alike: the
// question the user answers, and the writers' lock waited for in sight.
#pragma once

#include "store/catalogue_lock.h"

namespace session {

// A question the user answers Yes or No; Escape counts as No.
bool AnsweredYes(const char* caption, const char* line1, const char* line2);

// Takes the writers' lock of the data file. When another writer holds it, waits for it with
// the disk notice on the screen; when it is not let go in time, the save cannot open the
// data file (and `lock` is not held).
void TakeLock(store::CatalogueLock& lock);

}  // namespace session
