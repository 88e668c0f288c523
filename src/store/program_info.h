// The catalogue record `program_info`, its 115-byte file form and the rules for its text
// fields: how typed text is stored into a field and how a field is read back safely.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace store {

// One catalogue entry and list node. The text fields hold exactly the bytes of the file
// record (store/record_fields.h describes them); `prev` and `next` exist only in memory.
struct program_info {
  char title[20]{};
  char publisher[20]{};
  char type[20]{};
  char computer[10]{};
  char version[10]{};
  char media[12]{};
  char copyright[5]{};
  char cost[10]{};
  program_info* prev = nullptr;
  program_info* next = nullptr;

  // Nodes come from big blocks (store/node_blocks.h), so that a list built in one go lies
  // in memory in its own order.
  static void* operator new(std::size_t size);
  static void operator delete(void* node);
};

// The size of one record in the data file: the text fields, then an 8-byte link area that
// holds zeros. Where each field sits is in the table of store/record_fields.h, which checks
// that its widths and the link area add up to this size.
inline constexpr std::size_t kRecordSize = 115;
inline constexpr std::size_t kLinkAreaSize = 8;
inline constexpr std::size_t kTextSize = kRecordSize - kLinkAreaSize;
using RecordBytes = std::array<char, kRecordSize>;

// Writes the text fields of `record` at their file offsets; the link area becomes zeros.
void EncodeRecord(const program_info& record, char* out);
RecordBytes EncodeRecord(const program_info& record);

// Sets the text fields of `record` from a 115-byte file record, byte for byte; the links of
// `record` are left alone and the link area of the file record is ignored.
void DecodeRecord(const char* in, program_info& record);

// The text a field holds: up to its first NUL, and never more than its width, so a field
// read from a damaged file without a NUL is still bounded.
template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) {
  std::size_t length = 0;
  while (length < N && field[length] != '\0') {
    ++length;
  }
  return std::string_view(field, length);
}

// The common text-field rule: keeps the first N-1 characters of `entry` and fills the
// rest of the field with NUL, so the field always ends inside its width.
template <std::size_t N>
void StoreField(char (&field)[N], std::string_view entry) {
  std::size_t kept = entry.size() < N - 1 ? entry.size() : N - 1;
  for (std::size_t i = 0; i < N; ++i) {
    field[i] = i < kept ? entry[i] : '\0';
  }
}

// The media name that belongs to a media letter 'A'..'F' ("3.5 HD" ... "Hard Drive"); an
// empty text for any other letter.
const char* MediaName(char letter);

}  // namespace store
