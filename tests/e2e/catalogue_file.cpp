// The record layout written out by offsets, independently of the program's own codec.
#include "e2e/catalogue_file.h"

#include <algorithm>

namespace e2e {

namespace {

// Lays each record out as fixed-width, NUL-filled fields, replacing exactly as many bytes as it
// writes so that later offsets hold; text is cut to one byte less than its field, so a 20-byte
// title keeps 19 characters and a NUL.
void PutField(std::string& record, std::size_t offset, std::size_t size, const std::string& text) {
  record.replace(offset, std::min(text.size(), size - 1), text, 0, size - 1);
}

}  // namespace

std::string CatalogueBytes(const std::vector<Record>& records) {
  std::string bytes;
  for (const Record& r : records) {
    // The fields end at byte 107; the last 8 bytes stay zero.
    std::string record(kRecordSize, '\0');
    PutField(record, 0, 20, r.title);
    PutField(record, 20, 20, r.publisher);
    PutField(record, 40, 20, r.type);
    PutField(record, 60, 10, r.computer);
    PutField(record, 70, 10, r.version);
    PutField(record, 80, 12, r.media);
    PutField(record, 92, 5, r.copyright);
    PutField(record, 97, 10, r.cost);
    bytes += record;
  }
  return bytes;
}

}  // namespace e2e
