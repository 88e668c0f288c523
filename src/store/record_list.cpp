// A list of records: building, unlinking and freeing it, and moving it between the data
// file and memory.
#include "store/record_list.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "store/data_file_reader.h"
#include "store/list_notes.h"
#include "store/list_writer.h"
#include "store/regular_file.h"

namespace store {

namespace {

// The load and the save, with or without the digests of the records they pass.
base::Result<void> ReadList(program_info*& first, ListNotes* notes, const char* path);
base::Result<void> WriteList(const program_info* first, RecordDigestArray* digests,
                             const char* path, const char* backup_path);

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

base::Result<void> ReadDataFile(program_info*& first, const char* path) {
  return ReadList(first, nullptr, path);
}

base::Result<void> ReadDataFile(program_info*& first, ListNotes& notes, const char* path) {
  return ReadList(first, &notes, path);
}

base::Result<void> WriteDataFile(const program_info* first, const char* path,
                                 const char* backup_path) {
  return WriteList(first, nullptr, path, backup_path);
}

base::Result<void> WriteDataFile(const program_info* first, RecordDigestArray& digests,
                                 const char* path, const char* backup_path) {
  return WriteList(first, &digests, path, backup_path);
}

namespace {

base::Result<void> ReadList(program_info*& first, ListNotes* notes, const char* path) {
  first = nullptr;
  std::FILE* file = OpenRegularFile(path);
  if (file == nullptr) {
    return base::FileFailure(base::Step::kOpen, errno);
  }
  base::Result<void> result;
  // Memory the system refuses is no crash: the file is too large to read here.
  try {
    result = ReadRecords(::fileno(file), first, ::pread, notes);
  } catch (const std::bad_alloc&) {
    result = base::FileFailure(base::Step::kRead, ENOMEM);
  }
  if (std::fclose(file) != 0 && result.ok()) {
    result = base::FileFailure(base::Step::kClose, errno);
  }
  return result;
}

base::Result<void> WriteList(const program_info* first, RecordDigestArray* digests,
                             const char* path, const char* backup_path) {
  ListSave save = SaveList(first, path, backup_path, digests != nullptr, [] { return true; });
  if (save.result.ok() && digests != nullptr) {
    *digests = std::move(save.digests);
  }
  return save.result;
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
