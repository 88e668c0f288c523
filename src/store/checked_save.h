// The save that must not overwrite another writer's work: the catalogue replaces the data
// file only when that file still holds what the catalogue last matched. The check reads the
// data file beside the writing of the new one, so the save lasts about as long as the
// writing alone; the new file is put in place only once the check has found nothing.
#pragma once

#include "store/catalogue.h"
#include "store/catalogue_lock.h"
#include "store/data_file_digests.h"
#include "store/list_writer.h"

namespace store {

// Replaces the data file at `path` with the list at `first`, as WriteDataFile does, unless
// the file no longer holds `base` (see DataFileDiffers) or `lock`, the writers' lock the
// caller took, no longer keeps other writers out (its lock file was removed meanwhile, and
// another writer may hold a new one): then the save is `refused`, nothing is written, and
// it waits for a merge, under a lock taken anew, whatever else went wrong meanwhile. A data
// file that cannot be read fails the save as a read, with nothing written. Answers
// the digests of the records written after a save that succeeded.
ListSave SaveUnlessChanged(const program_info* first, const DataFileBase& base,
                           const CatalogueLock& lock, const char* path = kDataFilePath,
                           const char* backup_path = kDataBackupPath);

}  // namespace store
