// The place of each record of a catalogue by its digest, for an import that tells which of
// its records the catalogue holds already. It keeps one number a slot beside the digests
// the scan of the data file took, so a catalogue of a million records costs a few MB.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "store/record_digest.h"

namespace data_tool {

class CataloguePlaces {
 public:
  // `records`, the digests in file order, must outlive the places.
  explicit CataloguePlaces(std::span<const store::RecordDigest> records);

  // The place from 1 of the first record with `digest`, or 0 when there is none.
  std::size_t Find(const store::RecordDigest& digest) const;

 private:
  std::size_t SlotOf(const store::RecordDigest& digest) const;

  std::span<const store::RecordDigest> records_;
  // Open addressing: a place from 1, or 0 for an empty slot; never more than half full.
  std::vector<std::size_t> slots_;
};

}  // namespace data_tool
