// Telling changes apart: a catalogue by the changes made to it, a data file by its records.
#include "store/saved_state.h"

#include <sys/stat.h>

#include <utility>

#include "store/catalogue.h"

namespace store {
namespace {

bool DataFileExists() {
  struct stat info;
  return ::stat(kDataFilePath, &info) == 0;
}

}  // namespace

void SavedState::Matched(RecordDigestArray digests, std::uint64_t size) {
  digests_ = std::move(digests);
  file_existed_ = DataFileExists();
  size_ = size;
  changed_ = false;
  restored_ = false;
}

void SavedState::Restored() {
  digests_ = RecordDigestArray();
  file_existed_ = false;
  size_ = 0;
  changed_ = true;
  restored_ = true;
}

void SavedState::FileWritten() {
  digests_ = RecordDigestArray();
  file_existed_ = false;
  size_ = 0;
  changed_ = true;
}

void SavedState::BaseIs(DataFileDigests file) {
  digests_ = std::move(file.records);
  file_existed_ = file.exists;
  size_ = file.size;
}

}  // namespace store
