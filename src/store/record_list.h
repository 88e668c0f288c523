// The catalogue's list: a doubly linked list of nodes in insertion order (kept in big blocks,
// see node_blocks.h), the operations on it, and the routines that move it between the data
// file and memory. store::Catalogue (catalogue.h) owns the program's list; these work on any.
#pragma once

#include <cstddef>

#include "base/result.h"
#include "store/node_blocks.h"
#include "store/program_info.h"

namespace store {

class RecordDigestArray;
struct ListNotes;

// Where the catalogue lives, and the one generation of it that a save keeps.
inline constexpr const char* kDataFilePath = "data/program.dat";
inline constexpr const char* kDataBackupPath = "data/program.dat.bak";

// Reads every whole record of the data file at `path` into a new list at `first` (null when
// there is none); a short last piece is ignored. The list is the caller's whatever the
// result: after a failed read it holds the records read before it, after a failed close all
// of them. Shows nothing.
base::Result<void> ReadDataFile(program_info*& first, const char* path = kDataFilePath);
// The same, and `notes` become the digests of the records read and the starts of the list's
// segments, taken in the load's pass.
base::Result<void> ReadDataFile(program_info*& first, ListNotes& notes,
                                const char* path = kDataFilePath);

// Replaces the data file at `path` with the records of the list at `first`, in one step
// (see AtomicFile): a failure leaves the previous file whole. With `backup_path` (null for
// none) the replaced file stays there as one generation of backup. Shows nothing.
base::Result<void> WriteDataFile(const program_info* first, const char* path = kDataFilePath,
                                 const char* backup_path = kDataBackupPath);
// The same, and `digests` becomes the digests of the records written, taken as they are
// encoded; it is left alone when the save fails.
base::Result<void> WriteDataFile(const program_info* first, RecordDigestArray& digests,
                                 const char* path = kDataFilePath,
                                 const char* backup_path = kDataBackupPath);

// Hints the processor to start fetching the nodes that lie a few slots after `node` in memory.
// A list built in one go lies in memory in its own order (see node_blocks.h), so a walk over
// it meets them next and finds them in the cache; elsewhere the hint only costs a little, and
// it never faults whatever lies there. Both of a node's cache lines are asked for: the links
// lie in its second.
inline void PrefetchNodesAhead(const program_info* node) {
  constexpr std::size_t kCacheLineBytes = 64;
  const char* ahead = reinterpret_cast<const char*>(node) + 8 * kNodeSlotBytes;
  __builtin_prefetch(ahead);
  __builtin_prefetch(ahead + kCacheLineBytes);
}

// Frees every node of the list and sets `first` to null.
void Remove(program_info*& first);

// Takes `node` out of the list that starts at `first`, mending the links both ways; the
// node itself is the caller's to free.
void Unlink(program_info*& first, program_info* node);

// Appends a new node holding a copy of `*record` (its links aside). Kept as the program's
// named routine and used by the tests; the program itself appends through ListBuilder.
void Add2List(program_info* record, program_info*& first);

// Builds a list by appending at its end in constant time: the builder keeps the last node.
// The list must not be changed by other means while a builder appends to it.
class ListBuilder {
 public:
  // Continues the list that starts at `first` (null for a new, empty one).
  explicit ListBuilder(program_info*& first);
  // Continues it after `last`, its last node (null when it is empty), without walking it.
  ListBuilder(program_info*& first, program_info* last);

  // Links `node` (taken over by the list) in at the end.
  void Append(program_info* node);
  // Appends a new node holding a copy of the text fields of `record`.
  void AppendCopy(const program_info& record);

 private:
  program_info*& first_;
  program_info* last_;
};

}  // namespace store
