// The search: finds the records whose chosen field matches a value and browses them.
#pragma once

namespace store {
struct program_info;
class Catalogue;
}  // namespace store

namespace screens {

// Asks for a field and a value, then browses the matching records of `catalogue`, or says
// that none matched. The records themselves are only read.
void SearchRecord(store::Catalogue& catalogue);

// Copies the records of `catalogue` whose field chosen by `letter` (a letter of the field
// dialog) matches the same field of `key` into a new list, in list order, answered from the
// catalogue's index. Media match by name, the other fields whole, ignoring case (see
// store::FieldMatch). Null when none match or the letter names no field.
store::program_info* FindMatches(store::Catalogue& catalogue, char letter,
                                 const store::program_info& key);
// The same over the list at `first`, walked record by record.
store::program_info* FindMatches(const store::program_info* first, char letter,
                                 const store::program_info& key);

// The box that says a search found nothing.
void NotFound();

}  // namespace screens
