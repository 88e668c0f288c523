// The file is measured first and cut into slices of whole records, which threads read and
// digest at once, each in cache-sized pieces, so memory stays small whatever its size; what
// the file gained after it was measured is read after the slices.
#include "store/data_file_digests.h"

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "store/parallel_work.h"
#include "store/program_info.h"
#include "store/record_pieces.h"
#include "store/regular_file.h"

namespace store {
namespace {

// The records of one slice: about 1 MB, so a thread the system runs late leaves its share to
// the others.
constexpr std::size_t kRecordsPerSlice = 8192;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

// The open file's size in bytes.
std::uint64_t SizeOf(std::FILE* file) {
  struct stat status;
  return ::fstat(::fileno(file), &status) == 0 && status.st_size > 0
             ? static_cast<std::uint64_t>(status.st_size)
             : 0;
}

// Reads records [0, `records`) of `fd` in slices, on several threads for a large file, handing
// each to `take(index, bytes)`; no slice is begun once `stop` holds. Answers how far the
// reading got without a gap: the records up to the first slice that came back short, and the
// errno that stopped it (0 when the file ended there).
template <typename Take>
RecordsRead ReadSlices(int fd, std::size_t records, const std::atomic<bool>& stop,
                       const Take& take) {
  const std::size_t slices = (records + kRecordsPerSlice - 1) / kRecordsPerSlice;
  std::vector<RecordsRead> read(slices);
  std::atomic<std::size_t> next = 0;
  const std::size_t threads = records <= kRecordsReadAlone ? 1 : ThreadsFor(slices);
  RunOnThreads(threads, [&] {
    for (std::size_t slice = next++; slice < slices && !stop; slice = next++) {
      const std::size_t begin = slice * kRecordsPerSlice;
      const std::size_t end = std::min(records, begin + kRecordsPerSlice);
      read[slice] = ReadRecordsInPieces(::pread, fd, begin, end, take);
    }
  });
  RecordsRead done;
  for (std::size_t slice = 0; slice < slices; ++slice) {
    done.records += read[slice].records;
    done.error = read[slice].error;
    if (done.records < std::min(records, (slice + 1) * kRecordsPerSlice)) {
      break;
    }
  }
  return done;
}

}  // namespace

base::Result<void> DigestDataFile(const char* path, DataFileDigests& digests) {
  digests = DataFileDigests{};
  const OpenFile file(OpenRegularFile(path));
  if (file == nullptr) {
    return errno == ENOENT ? base::Ok() : base::FileFailure(base::Step::kOpen, errno);
  }
  digests.exists = true;
  const int fd = ::fileno(file.get());
  const std::size_t measured = static_cast<std::size_t>(SizeOf(file.get()) / kRecordSize);
  // Unfilled, so that the threads that set the digests are the ones that wait for the system
  // to supply its pages.
  digests.records = RecordDigestArray(measured);
  const std::atomic<bool> never = false;
  RecordsRead read = ReadSlices(fd, measured, never, [&](std::size_t index, const char* record) {
    digests.records.Set(index, DigestRecord(record));
  });
  digests.records.Keep(read.records);
  if (read.error == 0 && read.records == measured) {
    read = ReadRecordsInPieces(
        ::pread, fd, measured, SIZE_MAX,
        [&](std::size_t, const char* record) { digests.records.Append(DigestRecord(record)); });
  }
  digests.size = SizeOf(file.get());
  return read.error != 0 ? base::FileFailure(base::Step::kRead, read.error) : base::Ok();
}

base::Result<bool> DataFileDiffers(const char* path, const DataFileBase& base) {
  const OpenFile file(OpenRegularFile(path));
  if (file == nullptr) {
    if (errno == ENOENT) {
      return false;
    }
    return base::FileFailure(base::Step::kOpen, errno);
  }
  const std::size_t records = base.records.size();
  if (!base.existed || SizeOf(file.get()) != base.size || base.size / kRecordSize != records) {
    return true;
  }
  const int fd = ::fileno(file.get());
  std::atomic<bool> differs = false;
  const RecordsRead read =
      ReadSlices(fd, records, differs, [&](std::size_t index, const char* record) {
        if (DigestRecord(record, *base.key) != base.records[index]) {
          differs = true;
        }
      });
  if (differs) {
    return true;
  }
  if (read.error != 0) {
    return base::FileFailure(base::Step::kRead, read.error);
  }
  if (read.records != records) {
    return true;  // cut short while it was read
  }
  // A byte more, written after the file was measured.
  char extra;
  const PieceRead more = ReadPiece(::pread, fd, &extra, 1, static_cast<off_t>(base.size));
  if (more.error != 0) {
    return base::FileFailure(base::Step::kRead, more.error);
  }
  return more.bytes > 0;
}

}  // namespace store
