// The slices of a load: the file's size, measured first, gives a run of nodes, and each block
// of the run is a slice, the records whose nodes lie in it. Threads take slices one after
// another and read each in cache-sized pieces; the links between nodes are known before they
// are filled (node i follows node i-1), so no slice waits for another. Whatever the file
// gained after it was measured, or all of it where its size says nothing (a file under
// /proc), is read after the slices.
#include "store/data_file_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <vector>

#include "store/catalogue.h"
#include "store/list_notes.h"
#include "store/node_blocks.h"
#include "store/parallel_work.h"
#include "store/record_pieces.h"

namespace store {

namespace {

// The most records a list may hold: their nodes must fit in the machine's memory, so a file
// that says it is larger (a sparse file, a file under /proc that claims terabytes) is refused
// as a failed read instead of exhausting the memory.
std::size_t MostRecordsInMemory() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long page_size = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page_size <= 0) {
    return SIZE_MAX / kNodeSlotBytes;
  }
  return static_cast<std::size_t>(pages) / kNodeSlotBytes * static_cast<std::size_t>(page_size);
}

// Records [begin, end) of the file, and how far the reading of them got.
struct Slice {
  std::size_t begin = 0;
  std::size_t end = 0;
  RecordsRead read;

  bool whole() const { return read.records == end - begin; }
};

// The nodes of a run of `total`, each linked to its neighbours in the run.
class RunOfNodes {
 public:
  // With `digests`, each record's digest is set at its index as its node is filled.
  RunOfNodes(std::size_t total, RecordDigestArray* digests)
      : memory_(total), total_(total), digests_(digests) {}

  const NodeRun& memory() const { return memory_; }
  program_info* node(std::size_t index) const {
    return static_cast<program_info*>(memory_.at(index));
  }

  void Fill(std::size_t index, const char* record) const {
    program_info* filled = ::new (memory_.at(index)) program_info;
    DecodeRecord(record, *filled);
    filled->prev = index > 0 ? node(index - 1) : nullptr;
    filled->next = index + 1 < total_ ? node(index + 1) : nullptr;
    if (digests_ != nullptr) {
      digests_->Set(index, DigestRecord(record));
    }
  }

  // Gives back the nodes from `index` on, filled or not, and ends the list before them.
  void CutAt(std::size_t index) const {
    for (std::size_t rest = index; rest < total_; ++rest) {
      FreeNode(memory_.at(rest));
    }
    if (index > 0) {
      node(index - 1)->next = nullptr;
    }
  }

 private:
  NodeRun memory_;
  std::size_t total_;
  RecordDigestArray* digests_;
};

void ReadSlice(ReadAt read_at, int fd, const RunOfNodes& nodes, Slice& slice) {
  slice.read = ReadRecordsInPieces(
      read_at, fd, slice.begin, slice.end,
      [&nodes](std::size_t index, const char* record) { nodes.Fill(index, record); });
}

// The slices still to be read, taken by whichever thread is free.
class SliceQueue {
 public:
  SliceQueue(ReadAt read_at, int fd, const RunOfNodes& nodes, std::vector<Slice>& slices)
      : read_at_(read_at), fd_(fd), nodes_(nodes), slices_(slices) {}

  void ReadUntilEmpty() {
    for (std::size_t i = next_++; i < slices_.size(); i = next_++) {
      nodes_.memory().Ready(i);
      ReadSlice(read_at_, fd_, nodes_, slices_[i]);
    }
  }

 private:
  const ReadAt read_at_;
  const int fd_;
  const RunOfNodes& nodes_;
  std::vector<Slice>& slices_;
  std::atomic<std::size_t> next_ = 0;
};

std::vector<Slice> SlicesOf(const NodeRun& run) {
  std::vector<Slice> slices(run.blocks());
  for (std::size_t i = 0; i < slices.size(); ++i) {
    slices[i].begin = run.FirstOfBlock(i);
    slices[i].end = run.EndOfBlock(i);
  }
  return slices;
}

// Reads every slice: a small file on this thread alone, a larger one on as many threads as
// the process has processors to keep busy.
void ReadSlices(ReadAt read_at, int fd, const RunOfNodes& nodes, std::size_t records,
                std::vector<Slice>& slices) {
  SliceQueue queue(read_at, fd, nodes, slices);
  const std::size_t threads = records <= kRecordsReadAlone ? 1 : ThreadsFor(slices.size());
  RunOnThreads(threads, [&queue] { queue.ReadUntilEmpty(); });
}

// Appends every whole record from record `from` on after `last`.
base::Result<void> ReadRest(ReadAt read_at, int fd, std::size_t from, program_info*& first,
                            program_info* last, ListNotes* notes) {
  ListBuilder list(first, last);
  const std::size_t most = MostRecordsInMemory();
  const RecordsRead read = ReadRecordsInPieces(
      read_at, fd, from, most, [&list, notes](std::size_t index, const char* record) {
        auto* node = new program_info;
        DecodeRecord(record, *node);
        list.Append(node);
        if (notes != nullptr) {
          notes->digests.Append(DigestRecord(record));
          if (ListSegments::Starts(index)) {
            notes->segments.Add(node);
          }
        }
      });
  if (read.error == 0 && most > from && from + read.records == most) {
    return base::FileFailure(base::Step::kRead, EFBIG);
  }
  return read.error != 0 ? base::FileFailure(base::Step::kRead, read.error) : base::Ok();
}

}  // namespace

base::Result<void> ReadRecords(int fd, program_info*& first, ReadAt read_at, ListNotes* notes) {
  first = nullptr;
  struct stat status;
  const std::size_t measured = ::fstat(fd, &status) == 0 && status.st_size > 0
                                   ? static_cast<std::size_t>(status.st_size) / kRecordSize
                                   : 0;
  if (measured > MostRecordsInMemory()) {
    return base::FileFailure(base::Step::kRead, EFBIG);
  }
  if (notes != nullptr) {
    *notes = ListNotes{RecordDigestArray(measured), {}};
  }
  const RunOfNodes nodes(measured, notes != nullptr ? &notes->digests : nullptr);
  std::vector<Slice> slices = SlicesOf(nodes.memory());
  ReadSlices(read_at, fd, nodes, measured, slices);

  // The list runs up to where the first slice that stopped short stopped.
  std::size_t kept = 0;
  const Slice* short_slice = nullptr;
  for (const Slice& slice : slices) {
    kept += slice.read.records;
    if (!slice.whole()) {
      short_slice = &slice;
      break;
    }
  }
  nodes.CutAt(kept);
  program_info* last = kept > 0 ? nodes.node(kept - 1) : nullptr;
  first = kept > 0 ? nodes.node(0) : nullptr;
  if (notes != nullptr) {
    notes->digests.Keep(kept);
    for (std::size_t start = 0; start < kept; start += ListSegments::kNodesPerSegment) {
      notes->segments.Add(nodes.node(start));
    }
  }
  const base::Result<void> read =
      short_slice == nullptr         ? ReadRest(read_at, fd, measured, first, last, notes)
      : short_slice->read.error != 0 ? base::FileFailure(base::Step::kRead, short_slice->read.error)
                                     : base::Ok();
  if (notes != nullptr && ::fstat(fd, &status) == 0 && status.st_size > 0) {
    notes->file_size = static_cast<std::uint64_t>(status.st_size);
  }
  return read;
}

}  // namespace store
