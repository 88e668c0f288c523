// Records are encoded straight into pieces of about 1 MB: few system calls, and each piece is
// still in the processor's cache while it is written. The check that the file may be
// replaced and the digests of the records, which would otherwise lengthen a save by half,
// run on a second thread meanwhile: the digests while the new file goes to the disk too.
#include "store/list_writer.h"

#include <atomic>
#include <cerrno>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "store/atomic_file.h"
#include "store/catalogue.h"
#include "store/parallel_work.h"

namespace store {
namespace {

constexpr std::size_t kRecordsPerPiece = 8192;
constexpr std::size_t kPieceBytes = kRecordsPerPiece * kRecordSize;

// Encodes the records into `file` until the list ends or `stop` holds (ECANCELED).
base::Result<void> WriteRecords(AtomicFile& file, const program_info* first,
                                const std::atomic<bool>& stop) {
  const std::unique_ptr<char[]> buffer(new char[kPieceBytes]);
  std::size_t used = 0;
  for (const program_info* node = first; node != nullptr; node = node->next) {
    EncodeRecord(*node, buffer.get() + used);
    used += kRecordSize;
    if (used == kPieceBytes || node->next == nullptr) {
      if (stop) {
        return base::FileFailure(base::Step::kWrite, ECANCELED);
      }
      if (base::Result<void> written = file.Write(buffer.get(), used); !written.ok()) {
        return written;
      }
      used = 0;
    }
  }
  return base::Ok();
}

// The digests of the list's records in list order.
RecordDigestArray DigestsOfList(const program_info* first) {
  RecordDigestArray digests;
  for (const program_info* node = first; node != nullptr; node = node->next) {
    PrefetchNodesAhead(node);
    digests.Append(DigestRecord(*node));
  }
  return digests;
}

// The same on a thread of its own, where a failure must not escape: nothing when the memory
// for them cannot be had there.
std::optional<RecordDigestArray> DigestsOfListBeside(const program_info* first) {
  try {
    return DigestsOfList(first);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

std::optional<std::string> Optional(const char* path) {
  return path != nullptr ? std::optional<std::string>(path) : std::nullopt;
}

}  // namespace

ListSave SaveList(const program_info* first, const char* path, const char* backup_path,
                  bool take_digests, const std::function<bool()>& may_replace) {
  ListSave save;
  AtomicFile file(path, Optional(backup_path));
  if (base::Result<void> opened = file.Open(); !opened.ok()) {
    save.refused = !may_replace();
    save.result = opened;
    return save;
  }
  std::atomic<bool> refused = false;
  std::atomic<bool> checked = false;
  std::optional<RecordDigestArray> digests;
  RunBeside(
      [&] {
        save.result = WriteRecords(file, first, refused);
        checked.wait(false);
        if (!refused && save.result.ok()) {
          save.result = file.Commit();
        }
      },
      [&] {
        refused = !may_replace();
        checked = true;
        checked.notify_one();
        if (!refused && take_digests) {
          digests = DigestsOfListBeside(first);
        }
      });
  if (refused) {
    file.Abandon();
    return ListSave{true, base::Ok(), RecordDigestArray()};
  }
  if (save.result.ok() && take_digests) {
    // Memory refused beside is asked for once more here, where its lack is the caller's to
    // meet, as it would be had the digests been taken while writing.
    save.digests = digests ? std::move(*digests) : DigestsOfList(first);
  }
  return save;
}

}  // namespace store
