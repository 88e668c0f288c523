// A table with linear probing over the first half of each digest, which is already a
// keyed hash.
#include "data_tool/catalogue_places.h"

#include <bit>

namespace data_tool {

CataloguePlaces::CataloguePlaces(std::span<const store::RecordDigest> records)
    : records_(records), slots_(std::bit_ceil(2 * records.size() + 2), 0) {
  for (std::size_t place = 1; place <= records.size(); ++place) {
    std::size_t& slot = slots_[SlotOf(records[place - 1])];
    if (slot == 0) {  // the first of equal records keeps its place
      slot = place;
    }
  }
}

std::size_t CataloguePlaces::SlotOf(const store::RecordDigest& digest) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = static_cast<std::size_t>(digest.value) & mask;
  while (slots_[at] != 0 && records_[slots_[at] - 1] != digest) {
    at = (at + 1) & mask;
  }
  return at;
}

std::size_t CataloguePlaces::Find(const store::RecordDigest& digest) const {
  return records_.empty() ? 0 : slots_[SlotOf(digest)];
}

}  // namespace data_tool
