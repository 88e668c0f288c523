// The step a save must answer as failed when a given call of its file operations fails.
#pragma once

#include <string>
#include <vector>

#include "base/result.h"

namespace store_testing {

// `operations` are the calls of a whole save in order, `index` the one that fails. Removing
// an old backup or stale leftovers, and linking the backup, never stop a save: kNone.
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
  // The rename after the one that put the new file in place moves the backup into place;
  // failing, it only leaves the older backup, and the save is done.
  if (operation == "rename" && index > 0 && std::string(operations[index - 1]) == "rename") {
    return base::Step::kNone;
  }
  if (operation == "close" || operation == "rename") {
    return base::Step::kClose;
  }
  return base::Step::kNone;
}

}  // namespace store_testing
