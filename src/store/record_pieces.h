// Reading whole records of a file in cache-sized pieces from a given record on, as the load
// and the digests of a data file both do: a piece that comes back short ends the reading,
// and only whole records count.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <memory>

#include "store/program_info.h"

namespace store {

// How a reader reads up to `size` bytes at `offset` of `fd`, as pread does: pread itself, or
// in tests a stand-in that fails at a chosen place. It is called from several threads at once.
using ReadAt = ssize_t (*)(int fd, void* buffer, std::size_t size, off_t offset);

// A file of up to this many records is read by the calling thread alone: it takes a few
// milliseconds, less than starting and joining threads would save.
inline constexpr std::size_t kRecordsReadAlone = 32768;

// The records read at once: about 115 KB, which stays in the processor's cache while it is
// used.
inline constexpr std::size_t kRecordsPerPiece = 1024;
inline constexpr std::size_t kPieceBytes = kRecordsPerPiece * kRecordSize;

struct PieceRead {
  std::size_t bytes = 0;
  int error = 0;  // the errno of a failed read, 0 when the piece is full or the file ended
};

// Fills `buffer` from `offset` until it is full or the file ends.
inline PieceRead ReadPiece(ReadAt read_at, int fd, char* buffer, std::size_t size, off_t offset) {
  PieceRead piece;
  while (piece.bytes < size) {
    const ssize_t got = read_at(fd, buffer + piece.bytes, size - piece.bytes,
                                offset + static_cast<off_t>(piece.bytes));
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      piece.error = errno;
      break;
    }
    if (got == 0) {
      break;
    }
    piece.bytes += static_cast<std::size_t>(got);
  }
  return piece;
}

inline off_t OffsetOf(std::size_t record) {
  return static_cast<off_t>(record * kRecordSize);
}

// How far a reading of records got: how many, and the errno that stopped it (0 when it read
// all it was asked for or the file ended).
struct RecordsRead {
  std::size_t records = 0;
  int error = 0;
};

// Reads the records from `begin` up to `end` or the end of the file, a piece at a time,
// handing each whole one to `take(index, bytes)` in file order.
template <typename Take>
RecordsRead ReadRecordsInPieces(ReadAt read_at, int fd, std::size_t begin, std::size_t end,
                                Take take) {
  const std::unique_ptr<char[]> piece(new char[kPieceBytes]);
  RecordsRead done;
  for (std::size_t at = begin; at < end;) {
    const std::size_t wanted = std::min(kRecordsPerPiece, end - at);
    const PieceRead got = ReadPiece(read_at, fd, piece.get(), wanted * kRecordSize, OffsetOf(at));
    const std::size_t records = got.bytes / kRecordSize;
    for (std::size_t i = 0; i < records; ++i) {
      take(at + i, piece.get() + i * kRecordSize);
    }
    at += records;
    done.records = at - begin;
    done.error = got.error;
    if (got.error != 0 || records < wanted) {
      break;
    }
  }
  return done;
}

}  // namespace store
