// Telling changes apart: a file by its identity, a catalogue by the changes made to it.
#include "store/saved_state.h"

#include <sys/stat.h>

#include <utility>

#include "store/catalogue.h"

namespace store {

FileIdentity IdentifyFile(const char* path) {
  struct stat info;
  if (::stat(path, &info) != 0) {
    return FileIdentity{};
  }
  // Seconds and nanoseconds become one count: 2 s and 5 ns give 2000000005.
  return FileIdentity{
      true, info.st_dev, info.st_ino, info.st_size,
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

void SavedState::Matched(RecordDigestArray digests) {
  file_ = IdentifyFile(kDataFilePath);
  digests_ = std::move(digests);
  // Kept apart from `file_.exists` because `BaseIs` changes the merge base without touching
  // `file_`.
  file_existed_ = file_.exists;
  changed_ = false;
  restored_ = false;
}

void SavedState::Restored() {
  file_ = IdentifyFile(kDataFilePath);
  // This drops the merge base, so `BaseIs` has to come after this call, not before.
  digests_ = RecordDigestArray();
  file_existed_ = false;
  changed_ = true;
  restored_ = true;
}

// Unlike `Restored`, this leaves `restored_` as it was.
void SavedState::FileWritten() {
  file_ = IdentifyFile(kDataFilePath);
  digests_ = RecordDigestArray();
  file_existed_ = false;
  changed_ = true;
}

void SavedState::BaseIs(const DataFileDigests& file) {
  RecordDigestArray digests(file.records.size());
  for (std::size_t i = 0; i < file.records.size(); ++i) {
    digests.Set(i, file.records[i]);
  }
  // `Keep` comes last since it requires every slot below the size to be set.
  digests.Keep(file.records.size());
  digests_ = std::move(digests);
  file_existed_ = file.exists;
}

bool SavedState::DataFileReplaced() const {
  // A file missing both then and now compares equal, so it is not replaced; one that has appeared
  // or vanished is.
  return IdentifyFile(kDataFilePath) != file_;
}

}  // namespace store
