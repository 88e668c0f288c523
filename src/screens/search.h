// The search: finds the records whose chosen field matches a value and browses them.
#pragma once

namespace store {
struct program_info;
class ListSegments;
}  // namespace store

namespace screens {

// Asks for a field and a value, then browses the matching records of the list starting at
// `first`, or says that none matched. The list itself is only read; `segments` are its
// segments (see FindMatches).
void SearchRecord(store::program_info* first, store::ListSegments& segments);
void SearchRecord(store::program_info* first);

// Copies the records of the list at `first` whose field chosen by `letter` (a letter of the
// field dialog) matches the same field of `key` into a new list, in list order. Media match
// by name, the other fields whole, ignoring case. Null when none match or the letter names
// no field.
store::program_info* FindMatches(store::program_info* first, char letter,
                                 const store::program_info& key);
// The same, comparing the segments of the list on several threads at once when `segments`
// has starts, and giving it starts for the next search when it has none.
store::program_info* FindMatches(store::program_info* first, store::ListSegments& segments,
                                 char letter, const store::program_info& key);

// The box that says a search found nothing.
void NotFound();

}  // namespace screens
