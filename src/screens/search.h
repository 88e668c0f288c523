// The search: finds the records whose chosen field matches a value and browses them.
#pragma once

namespace store {
struct program_info;
}

namespace screens {

// Asks for a field and a value, then browses the matching records of the list starting at
// `first`, or says that none matched. The list itself is only read.
void SearchRecord(store::program_info* first);

// The box that says a search found nothing.
void NotFound();

}  // namespace screens
