// The step a save must answer as failed when a given call of its file operations fails.
#pragma once

#include <string>
#include <vector>

#include "base/result.h"

namespace store_testing {

// `operations` are the calls of a whole save in order, `index` the one that fails. Removing
// an old backup or stale leftovers, and linking the backup, never stop a save: kNone. Moving
// the old file's second name onto the backup fails the save at kClose, with the new file in
// place.
inline base::Step ExpectedStep(const std::vector<const char*>& operations, std::size_t index) {
  using base::Step;
  const std::string operation = operations[index];
  bool opened_before = false;
  for (std::size_t i = 0; i < index; ++i) {
    opened_before = opened_before || std::string(operations[i]) == "open";
  }
  if (operation == "make folder" || operation == "open" || operation == "open existing" ||
      operation == "set mode") {
    return base::Step::kOpen;
  }
  if (operation == "sync folder") {
    // After the rename, or making a new folder durable.
    return opened_before ? base::Step::kClose : base::Step::kOpen;
  }
  if (operation == "write" || operation == "sync") {
    return base::Step::kWrite;
  }
  if (operation == "close" || operation == "rename") {
    return base::Step::kClose;
  }
  return base::Step::kNone;
}

// Whether the new file is in place once the call at `index` failed: the old file's move onto
// the backup and the folder's sync come after the rename that put it there.
inline bool NewFileInPlace(const std::vector<const char*>& operations, std::size_t index) {
  const std::string operation = operations[index];
  const bool backup_move =
      operation == "rename" && index > 0 && std::string(operations[index - 1]) == "rename";
  return backup_move ||
         (operation == "sync folder" && ExpectedStep(operations, index) == base::Step::kClose);
}

}  // namespace store_testing
