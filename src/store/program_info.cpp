// The 115-byte file form of a catalogue record, written and read by explicit offsets so the
// in-memory layout of `program_info` never reaches the disk.
#include "store/program_info.h"

#include <cstring>

#include "store/node_blocks.h"

namespace store {

namespace {

// Where each text field sits in the file record.
constexpr std::size_t kTitleAt = 0;
constexpr std::size_t kPublisherAt = 20;
constexpr std::size_t kTypeAt = 40;
constexpr std::size_t kComputerAt = 60;
constexpr std::size_t kVersionAt = 70;
constexpr std::size_t kMediaAt = 80;
constexpr std::size_t kCopyrightAt = 92;
constexpr std::size_t kCostAt = 97;
static_assert(kCostAt + sizeof(program_info::cost) == kTextSize);

template <std::size_t N>
void Put(char* out, std::size_t at, const char (&field)[N]) {
  std::memcpy(out + at, field, N);
}

template <std::size_t N>
void Take(const char* in, std::size_t at, char (&field)[N]) {
  std::memcpy(field, in + at, N);
}

}  // namespace

void* program_info::operator new(std::size_t size) {
  return AllocateNode(size);
}

void program_info::operator delete(void* node) {
  FreeNode(node);
}

void EncodeRecord(const program_info& record, char* out) {
  Put(out, kTitleAt, record.title);
  Put(out, kPublisherAt, record.publisher);
  Put(out, kTypeAt, record.type);
  Put(out, kComputerAt, record.computer);
  Put(out, kVersionAt, record.version);
  Put(out, kMediaAt, record.media);
  Put(out, kCopyrightAt, record.copyright);
  Put(out, kCostAt, record.cost);
  std::memset(out + kTextSize, 0, kRecordSize - kTextSize);
}

RecordBytes EncodeRecord(const program_info& record) {
  RecordBytes bytes;
  EncodeRecord(record, bytes.data());
  return bytes;
}

void DecodeRecord(const char* in, program_info& record) {
  Take(in, kTitleAt, record.title);
  Take(in, kPublisherAt, record.publisher);
  Take(in, kTypeAt, record.type);
  Take(in, kComputerAt, record.computer);
  Take(in, kVersionAt, record.version);
  Take(in, kMediaAt, record.media);
  Take(in, kCopyrightAt, record.copyright);
  Take(in, kCostAt, record.cost);
}

const char* MediaName(char letter) {
  switch (letter) {
    case 'A':
      return "3.5 HD";
    case 'B':
      return "3.5 DD";
    case 'C':
      return "5.25 HD";
    case 'D':
      return "5.25 DD";
    case 'E':
      return "CD-ROM";
    case 'F':
      return "Hard Drive";
    default:
      return "";
  }
}

}  // namespace store
