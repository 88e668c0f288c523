// A file that a library writes by name (an SQLite database, a zipped spreadsheet), built
// under a private name first and then put where the user asked, by the same rules as the
// text exports: a regular file (or a new one) is replaced in one step, keeping its mode and
// the symbolic links that lead to it; a regular file with other names (hard links) is
// written over in place once the room for the new content is reserved on the disk, so every
// name shows the new content; a pipe or a character device is written to directly;
// anything else is refused.
#pragma once

#include <string>

#include "base/result.h"

namespace data_tool {

// Whether `path` itself (not a symbolic link) is a regular file with other names.
bool HasOtherNames(const std::string& path);

class BuiltFile {
 public:
  BuiltFile() = default;
  ~BuiltFile();
  BuiltFile(const BuiltFile&) = delete;
  BuiltFile& operator=(const BuiltFile&) = delete;

  // Creates the private, empty file (mode 0600, in the folder for temporary files).
  base::Result<void> Create();
  const std::string& Path() const { return path_; }

  // Copies the finished file to `target`. A failure names `target`, which is then as it
  // was (a regular file, or one with other names that had no room for the new content) or
  // has had part of the bytes (a pipe, or a failure of the disk while writing over).
  base::Result<void> PutInPlace(const std::string& target) const;

 private:
  std::string path_;
};

}  // namespace data_tool
