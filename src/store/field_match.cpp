// The search's comparison tables, made once so that comparing costs one lookup a byte.
#include "store/field_match.h"

#include <algorithm>

#include "base/code_page.h"

namespace store {

const ByteTable& CaseFolding() {
  static const ByteTable table = [] {
    ByteTable folding;
    for (int byte = 0; byte < 256; ++byte) {
      folding[static_cast<std::size_t>(byte)] = base::FoldCase(static_cast<unsigned char>(byte));
    }
    return folding;
  }();
  return table;
}

const ByteTable& SameBytes() {
  static const ByteTable table = [] {
    ByteTable same;
    for (int byte = 0; byte < 256; ++byte) {
      same[static_cast<std::size_t>(byte)] = static_cast<unsigned char>(byte);
    }
    return same;
  }();
  return table;
}

const ByteTable& ComparisonOf(const RecordField& field) {
  return field.is_media ? SameBytes() : CaseFolding();
}

namespace {

// Whether two bytes are the same through the table.
struct SameThrough {
  const ByteTable& table;
  bool operator()(char x, char y) const {
    return table[static_cast<unsigned char>(x)] == table[static_cast<unsigned char>(y)];
  }
};

}  // namespace

bool SameText(std::string_view a, std::string_view b, const ByteTable& table) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameThrough{table});
}

bool HoldsText(std::string_view text, std::string_view part, const ByteTable& table) {
  return part.empty() || std::search(text.begin(), text.end(), part.begin(), part.end(),
                                     SameThrough{table}) != text.end();
}

// FNV-1a over the bytes through the table: short texts, one multiply a byte.
std::uint32_t TextHash(std::string_view text, const ByteTable& table) {
  std::uint32_t hash = 2166136261u;
  for (const char byte : text) {
    hash = (hash ^ table[static_cast<unsigned char>(byte)]) * 16777619u;
  }
  return hash;
}

FieldMatch::FieldMatch(const RecordField& field, const program_info& key)
    : field_(field), table_(ComparisonOf(field)), width_(field.member.width) {
  // The field's text is a view into the record itself, so it also says where it lies.
  const std::string_view text = field.member.read(key);
  offset_ = static_cast<std::size_t>(text.data() - reinterpret_cast<const char*>(&key));
  for (std::size_t i = 0; i < text.size(); ++i) {
    wanted_[i] = table_[static_cast<unsigned char>(text[i])];
  }
  key_hash_ = TextHash(text, table_);
}

}  // namespace store
