// The unsaved-changes file: the data file's own format under another name, without backup.
#include "store/unsaved_changes.h"

#include "store/catalogue.h"
#include "store/file_ops.h"

namespace store {

FileResult KeepUnsavedChanges(const program_info* first) {
  return WriteDataFile(first, kUnsavedChangesPath, nullptr);
}

bool HasKeptChanges() {
  return exist_file(kUnsavedChangesPath) == 1;
}

FileResult ReadKeptChanges(program_info*& first) {
  return ReadDataFile(first, kUnsavedChangesPath);
}

void RemoveKeptChanges() {
  ActiveFileOps().Remove(kUnsavedChangesPath);
}

}  // namespace store
