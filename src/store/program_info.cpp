// The 115-byte file form of a catalogue record, written and read field by field at the
// offsets of the record-field table, so the in-memory layout of `program_info` never reaches
// the disk.
#include "store/program_info.h"

#include <cstring>
#include <utility>

#include "store/node_blocks.h"
#include "store/record_fields.h"

namespace store {

namespace {

// Each field is copied by a statement of its own, unrolled at compile time over the table,
// so every copy has a constant offset and width and reading a big catalogue stays a string
// of plain moves.
template <std::size_t Index>
void PutField(const program_info& record, char* out) {
  constexpr const RecordField& field = kRecordFields[Index];
  constexpr std::size_t at = FieldOffset(Index);
  std::memcpy(out + at, field.member.const_bytes(record), field.width);
}

template <std::size_t Index>
void TakeField(const char* in, program_info& record) {
  constexpr const RecordField& field = kRecordFields[Index];
  constexpr std::size_t at = FieldOffset(Index);
  std::memcpy(field.member.bytes(record), in + at, field.width);
}

template <std::size_t... Index>
void PutFields(const program_info& record, char* out, std::index_sequence<Index...>) {
  (PutField<Index>(record, out), ...);
}

template <std::size_t... Index>
void TakeFields(const char* in, program_info& record, std::index_sequence<Index...>) {
  (TakeField<Index>(in, record), ...);
}

}  // namespace

void* program_info::operator new(std::size_t size) {
  return AllocateNode(size);
}

void program_info::operator delete(void* node) {
  FreeNode(node);
}

void EncodeRecord(const program_info& record, char* out) {
  PutFields(record, out, std::make_index_sequence<kFieldCount>());
  std::memset(out + kTextSize, 0, kLinkAreaSize);
}

RecordBytes EncodeRecord(const program_info& record) {
  RecordBytes bytes;
  EncodeRecord(record, bytes.data());
  return bytes;
}

void DecodeRecord(const char* in, program_info& record) {
  TakeFields(in, record, std::make_index_sequence<kFieldCount>());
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
