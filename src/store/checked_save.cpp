// The check of the data file runs beside the writing of the new one (see SaveList), so the
// save lasts about as long as the writing alone.
#include "store/checked_save.h"

namespace store {

ListSave SaveUnlessChanged(const program_info* first, const DataFileBase& base,
                           const CatalogueLock& lock, const char* path, const char* backup_path) {
  return SaveList(first, path, backup_path, true,
                  [&] { return lock.StillHeld() && !DataFileDiffers(path, base); });
}

}  // namespace store
