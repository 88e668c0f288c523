// The failure letter a save must answer when a given call of its file operations fails.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace store_testing {

// `operations` are the calls of a whole save in order, `index` the one that fails. Removing
// an old backup or stale leftovers, and linking the backup, never stop a save: nothing.
inline std::optional<char> ExpectedLetter(const std::vector<const char*>& operations,
                                          std::size_t index) {
  const std::string operation = operations[index];
  bool opened_before = false;
  for (std::size_t i = 0; i < index; ++i) {
    opened_before = opened_before || std::string(operations[i]) == "open";
  }
  if (operation == "make folder" || operation == "open" || operation == "open existing" ||
      operation == "set mode") {
    return 'O';
  }
  if (operation == "sync folder") {
    return opened_before ? 'C' : 'O';  // after the rename, or making a new folder durable
  }
  if (operation == "write" || operation == "sync") {
    return 'W';
  }
  // A rename right after a link moves the backup into place; failing, it only leaves the
  // older backup, and the save goes on.
  if (operation == "rename" && index > 0 && std::string(operations[index - 1]) == "link") {
    return std::nullopt;
  }
  if (operation == "close" || operation == "rename") {
    return 'C';
  }
  return std::nullopt;
}

}  // namespace store_testing
