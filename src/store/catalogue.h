// The catalogue: a doubly linked list of heap nodes in insertion order, and the routines
// that move it between the data file and memory.
#pragma once

#include "store/program_info.h"

namespace store {

// Where the catalogue lives, and the one generation of it that a save keeps.
inline constexpr const char* kDataFilePath = "data/program.dat";
inline constexpr const char* kDataBackupPath = "data/program.dat.bak";

// Reads the whole data file into a new list; `first` is null when it holds no whole record.
// A short last piece is ignored. Reports a file that cannot be opened or closed and stops.
void LoadAll(program_info*& first);

// Replaces the data file with the list, keeping the previous file as the backup. Reports
// any failure and stops; the previous file is then still whole.
void SaveAll(program_info* first);

// Frees every node of the list and sets `first` to null.
void Remove(program_info*& first);

// Appends a new node holding a copy of `*record` (its links aside).
void Add2List(program_info* record, program_info*& first);

// Builds a list by appending at its end in constant time: the builder keeps the last node.
// The list must not be changed by other means while a builder appends to it.
class ListBuilder {
 public:
  // Continues the list that starts at `first` (null for a new, empty one).
  explicit ListBuilder(program_info*& first);

  // Links `node` (taken over by the list) in at the end.
  void Append(program_info* node);
  // Appends a new node holding a copy of the text fields of `record`.
  void AppendCopy(const program_info& record);

 private:
  program_info*& first_;
  program_info* last_;
};

}  // namespace store
