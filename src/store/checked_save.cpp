// The check of the data file runs beside the writing of the new one (see SaveList), so the
// save lasts about as long as the writing alone.
#include "store/checked_save.h"

namespace store {

ListSave SaveUnlessChanged(const program_info* first, const DataFileBase& base,
                           const CatalogueLock& lock, const char* path, const char* backup_path) {
  base::Result<void> unreadable;
  ListSave save = SaveList(first, path, backup_path, true, [&] {
    if (!lock.StillHeld()) {
      return false;
    }
    base::Result<bool> differs = DataFileDiffers(path, base);
    if (!differs.ok()) {
      unreadable = differs.TakeFailure();
      return false;
    }
    return !differs.value();
  });
  // A data file that cannot be read is no other writer's change: the save fails as a read,
  // with nothing written.
  if (save.refused && !unreadable.ok()) {
    save.refused = false;
    save.result = std::move(unreadable);
  }
  return save;
}

}  // namespace store
