// Telling changes apart: a file by its identity, a catalogue by a digest of its records.
#include "store/saved_state.h"

#include <sys/stat.h>

#include "store/catalogue.h"
#include "store/program_info.h"

namespace store {

namespace {

// FNV-1a, 64 bits: quick, and with a chance of two different catalogues meeting far below
// that of a disk error.
constexpr std::uint64_t kDigestStart = 14695981039346656037ull;
constexpr std::uint64_t kDigestPrime = 1099511628211ull;

std::uint64_t Mix(std::uint64_t digest, const char* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    digest = (digest ^ static_cast<unsigned char>(bytes[i])) * kDigestPrime;
  }
  return digest;
}

}  // namespace

FileIdentity IdentifyFile(const char* path) {
  struct stat info;
  if (::stat(path, &info) != 0) {
    return FileIdentity{};
  }
  return FileIdentity{
      true, info.st_dev, info.st_ino, info.st_size,
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

std::uint64_t CatalogueDigest(const program_info* first) {
  std::uint64_t digest = kDigestStart;
  RecordBytes bytes;
  for (const program_info* node = first; node != nullptr; node = node->next) {
    EncodeRecord(*node, bytes.data());
    digest = Mix(digest, bytes.data(), bytes.size());
  }
  return digest;
}

void SavedState::Matched(const program_info* first) {
  file_ = IdentifyFile(kDataFilePath);
  digest_ = CatalogueDigest(first);
  restored_ = false;
}

void SavedState::Restored() {
  file_ = IdentifyFile(kDataFilePath);
  digest_.reset();
  restored_ = true;
}

void SavedState::FileWritten() {
  file_ = IdentifyFile(kDataFilePath);
  digest_.reset();
}

bool SavedState::HasUnsavedChanges(const program_info* first) const {
  return !digest_ || *digest_ != CatalogueDigest(first);
}

bool SavedState::DataFileReplaced() const {
  return IdentifyFile(kDataFilePath) != file_;
}

}  // namespace store
