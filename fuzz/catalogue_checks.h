// The checks the data-file fuzz targets share: the input loads as its whole records, a
// search by any field finds at least the record the key came from, and a save writes back
// exactly the records read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "store/program_info.h"

namespace fuzzing {

// Writes the input as data/program.dat and loads it; checks that every whole record came.
store::program_info* LoadInput(const std::uint8_t* data, std::size_t size);

// Searches every field by the value one record holds there (chosen by the input) and
// checks that the matches hold that record and only records equal to it in that field.
void SearchEveryField(store::program_info* first, const std::uint8_t* data, std::size_t size);

// Saves the list and checks the file: the input's whole records, their link areas zero.
void CheckSave(store::program_info* first, const std::uint8_t* data, std::size_t size);

// The record at `n` (the last one when the list is shorter).
const store::program_info* NthRecord(const store::program_info* first, std::size_t n);

}  // namespace fuzzing
