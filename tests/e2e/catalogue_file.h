// Catalogue records as the suite writes them into data/program.dat and expects to find them
// there: every text field at a fixed offset, each NUL-filled to its width, 115 bytes a record
// with a zeroed link area.
#pragma once

#include <string>
#include <vector>

namespace e2e {

struct Record {
  std::string title;      // 20 bytes at 0
  std::string publisher;  // 20 at 20
  std::string type;       // 20 at 40
  std::string computer;   // 10 at 60
  std::string version;    // 10 at 70
  std::string media;      // 12 at 80
  std::string copyright;  // 5 at 92
  std::string cost;       // 10 at 97
};

inline constexpr std::size_t kRecordSize = 115;

// The file's bytes for these records, in order.
std::string CatalogueBytes(const std::vector<Record>& records);

}  // namespace e2e
