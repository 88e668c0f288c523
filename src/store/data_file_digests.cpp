// The file is read in pieces of whole records, so memory stays small whatever its size.
#include "store/data_file_digests.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "store/program_info.h"
#include "store/regular_file.h"

namespace store {
namespace {

constexpr std::size_t kRecordsAPiece = 8192;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

FileResult DigestDataFile(const char* path, DataFileDigests& digests) {
  // Clears what the caller passed in, so a missing file gives exists false and no stale records.
  digests = DataFileDigests{};
  std::unique_ptr<std::FILE, FileCloser> file(OpenRegularFile(path));
  if (file == nullptr) {
    return errno == ENOENT ? FileResult::Success() : FileResult::Failure(FileStep::kOpen, errno);
  }
  digests.exists = true;
  std::vector<char> piece(kRecordsAPiece * kRecordSize);
  for (;;) {
    // The buffer is a whole number of records, so none straddles two full reads: 10000 records
    // come as 8192, then 1808.
    const std::size_t got = std::fread(piece.data(), 1, piece.size(), file.get());
    for (std::size_t at = 0; at + kRecordSize <= got; at += kRecordSize) {
      digests.records.push_back(DigestRecord(piece.data() + at));
    }
    // A short count means end of file or an error, which ferror tells apart below. After an error
    // the records already digested stay in digests.
    if (got < piece.size()) {
      break;
    }
  }
  if (std::ferror(file.get()) != 0) {
    return FileResult::Failure(FileStep::kRead, errno);
  }
  return FileResult::Success();
}

}  // namespace store
