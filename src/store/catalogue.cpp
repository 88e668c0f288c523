// Loading, saving, freeing and appending the catalogue list.
#include "store/catalogue.h"

#include <array>
#include <cstdio>

#include "store/atomic_file.h"
#include "store/file_error.h"

namespace store {

namespace {

// The records a save encodes before handing them to the file in one piece.
constexpr std::size_t kRecordsPerWrite = 512;

// The name LoadAll's messages give the data file.
constexpr const char* kLoadName = "program.dat";

}  // namespace

ListBuilder::ListBuilder(program_info*& first) : first_(first), last_(first) {
  while (last_ != nullptr && last_->next != nullptr) {
    last_ = last_->next;
  }
}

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

void LoadAll(program_info*& first) {
  first = nullptr;
  std::FILE* file = std::fopen(kDataFilePath, "rb");
  if (file == nullptr) {
    FileError(kOpenFailed, kLoadName);
  }
  ListBuilder list(first);
  RecordBytes bytes;
  // A read error ends the loading like the end of the file.
  while (std::fread(bytes.data(), kRecordSize, 1, file) == 1) {
    program_info* node = new program_info;
    DecodeRecord(bytes.data(), *node);
    list.Append(node);
  }
  if (std::fclose(file) != 0) {
    FileError(kCloseFailed, kLoadName);
  }
}

void SaveAll(program_info* first) {
  AtomicFile file(kDataFilePath, kDataBackupPath);
  if (auto failed = file.Open()) {
    FileError(*failed, kDataFilePath);
  }
  std::array<char, kRecordsPerWrite * kRecordSize> buffer;
  std::size_t used = 0;
  for (program_info* node = first; node != nullptr; node = node->next) {
    EncodeRecord(*node, buffer.data() + used);
    used += kRecordSize;
    if (used == buffer.size() || node->next == nullptr) {
      if (auto failed = file.Write(buffer.data(), used)) {
        FileError(*failed, kDataFilePath);
      }
      used = 0;
    }
  }
  if (auto failed = file.Commit()) {
    FileError(*failed, kDataFilePath);
  }
}

void Remove(program_info*& first) {
  while (first != nullptr) {
    program_info* next = first->next;
    delete first;
    first = next;
  }
}

void Add2List(program_info* record, program_info*& first) {
  ListBuilder(first).AppendCopy(*record);
}

}  // namespace store
