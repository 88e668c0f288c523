// The comparison a search makes of one field with a key: the whole text, up to its first NUL
// and never past its width, with the case of the code page's letters ignored (base::FoldCase);
// media names as they stand. The program's search and the data tool's find compare through
// the same tables, so both find the same records.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "store/program_info.h"
#include "store/record_fields.h"

namespace store {

// A byte's value for a comparison: the same for two bytes the comparison does not tell apart,
// and never 0 but for NUL.
using ByteTable = std::array<unsigned char, 256>;

// Upper and lower case not told apart, for A..Z and the code page's accented letters alike.
const ByteTable& CaseFolding();
// Every byte itself.
const ByteTable& SameBytes();
// The table a search of `field` compares through: media names as they stand, other text
// with case ignored.
const ByteTable& ComparisonOf(const RecordField& field);

// Whether `a` and `b` are the same text through `table`.
bool SameText(std::string_view a, std::string_view b, const ByteTable& table);
// Whether `text` holds `part` somewhere through `table`.
bool HoldsText(std::string_view text, std::string_view part, const ByteTable& table);

// A hash of `text` through `table`: two texts SameText finds equal hash alike.
std::uint32_t TextHash(std::string_view text, const ByteTable& table);

// One field of records compared in place with a key: where the field lies in a record, its
// width, and the key's text through the field's table, NUL-filled to the width.
class FieldMatch {
 public:
  FieldMatch(const RecordField& field, const program_info& key);

  // The texts are equal up to the first NUL of both, and never read past the width.
  bool Matches(const program_info& record) const {
    const char* field = reinterpret_cast<const char*>(&record) + offset_;
    for (std::size_t i = 0; i < width_; ++i) {
      if (table_[static_cast<unsigned char>(field[i])] != wanted_[i]) {
        return false;
      }
      if (field[i] == '\0') {
        return true;
      }
    }
    return true;
  }

  const RecordField& field() const { return field_; }
  // TextHash of the key's text: every record that matches has a field of this hash.
  std::uint32_t key_hash() const { return key_hash_; }

 private:
  const RecordField& field_;
  const ByteTable& table_;
  std::size_t width_;
  std::size_t offset_ = 0;
  std::uint32_t key_hash_ = 0;
  std::array<unsigned char, kWidestField> wanted_{};
};

// TextHash of the text `field` holds in `record`, as FieldMatch compares it.
inline std::uint32_t FieldHash(const RecordField& field, const program_info& record) {
  const char* bytes = field.member.const_bytes(record);
  return TextHash(std::string_view(bytes, ::strnlen(bytes, field.member.width)),
                  ComparisonOf(field));
}

}  // namespace store
