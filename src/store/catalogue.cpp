// The catalogue list: building, unlinking and freeing it, and moving it between the data
// file and memory.
#include "store/catalogue.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "store/atomic_file.h"
#include "store/data_file_reader.h"
#include "store/list_notes.h"
#include "store/regular_file.h"

namespace store {

namespace {

// The records a save encodes at once: about 1 MB, few system calls, and still in the
// processor's cache while it is written.
constexpr std::size_t kRecordsPerPiece = 8192;
constexpr std::size_t kPieceBytes = kRecordsPerPiece * kRecordSize;

// The load and the save, with or without the digests of the records they pass.
FileResult ReadList(program_info*& first, ListNotes* notes, const char* path);
FileResult WriteList(const program_info* first, RecordDigestArray* digests, const char* path,
                     const char* backup_path);

}  // namespace

ListBuilder::ListBuilder(program_info*& first) : first_(first), last_(first) {
  while (last_ != nullptr && last_->next != nullptr) {
    last_ = last_->next;
  }
}

ListBuilder::ListBuilder(program_info*& first, program_info* last) : first_(first), last_(last) {}

void ListBuilder::Append(program_info* node) {
  node->prev = last_;
  node->next = nullptr;
  if (last_ == nullptr) {
    first_ = node;
  } else {
    last_->next = node;
  }
  last_ = node;
}

// The copy's links are set by Append, so it never shares the source list's.
void ListBuilder::AppendCopy(const program_info& record) {
  Append(new program_info(record));
}

FileResult ReadDataFile(program_info*& first, const char* path) {
  return ReadList(first, nullptr, path);
}

FileResult ReadDataFile(program_info*& first, ListNotes& notes, const char* path) {
  return ReadList(first, &notes, path);
}

FileResult WriteDataFile(const program_info* first, const char* path, const char* backup_path) {
  return WriteList(first, nullptr, path, backup_path);
}

FileResult WriteDataFile(const program_info* first, RecordDigestArray& digests, const char* path,
                         const char* backup_path) {
  RecordDigestArray written;
  const FileResult result = WriteList(first, &written, path, backup_path);
  if (result.ok()) {
    digests = std::move(written);
  }
  return result;
}

namespace {

FileResult ReadList(program_info*& first, ListNotes* notes, const char* path) {
  first = nullptr;
  std::FILE* file = OpenRegularFile(path);
  if (file == nullptr) {
    return FileResult::Failure(FileStep::kOpen, errno);
  }
  FileResult result;
  // Memory the system refuses is no crash: the file is too large to read here.
  try {
    result = ReadRecords(::fileno(file), first, ::pread, notes);
  } catch (const std::bad_alloc&) {
    result = FileResult::Failure(FileStep::kRead, ENOMEM);
  }
  if (std::fclose(file) != 0 && result.ok()) {
    result = FileResult::Failure(FileStep::kClose, errno);
  }
  return result;
}

FileResult WriteList(const program_info* first, RecordDigestArray* digests, const char* path,
                     const char* backup_path) {
  AtomicFile file(path,
                  backup_path != nullptr ? std::optional<std::string>(backup_path) : std::nullopt);
  if (FileResult opened = file.Open(); !opened.ok()) {
    return opened;
  }
  const std::unique_ptr<char[]> buffer(new char[kPieceBytes]);
  std::size_t used = 0;
  for (const program_info* node = first; node != nullptr; node = node->next) {
    EncodeRecord(*node, buffer.get() + used);
    if (digests != nullptr) {
      digests->Append(DigestRecord(buffer.get() + used));
    }
    used += kRecordSize;
    if (used == kPieceBytes || node->next == nullptr) {
      if (FileResult written = file.Write(buffer.get(), used); !written.ok()) {
        return written;
      }
      used = 0;
    }
  }
  return file.Commit();
}

}  // namespace

void Remove(program_info*& first) {
  while (first != nullptr) {
    program_info* next = first->next;
    delete first;
    first = next;
  }
}

void Unlink(program_info*& first, program_info* node) {
  if (node->prev == nullptr && node->next == nullptr) {
    first = nullptr;
  } else if (node->prev == nullptr) {
    first = node->next;
    first->prev = nullptr;
  } else {
    node->prev->next = node->next;
    if (node->next != nullptr) {
      node->next->prev = node->prev;
    }
  }
}

void Add2List(program_info* record, program_info*& first) {
  ListBuilder(first).AppendCopy(*record);
}

}  // namespace store
