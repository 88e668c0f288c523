// The digests of a catalogue's records in list order, as a load or a save meets them. Its
// memory is handed out unfilled, so the threads of a load that set the digests of their
// slices are the ones that wait for the system to supply its pages, as they do for the nodes.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "store/record_digest.h"

namespace store {

class RecordDigestArray {
 public:
  RecordDigestArray() = default;
  // Room for `capacity` digests, none of them set yet.
  explicit RecordDigestArray(std::size_t capacity);

  // Sets the digest at `index` (below the capacity); threads may set different indexes at
  // once.
  void Set(std::size_t index, RecordDigest digest) const {
    std::construct_at(slots_.get() + index, digest);
  }
  // Keeps the first `size` digests, which must all have been set.
  void Keep(std::size_t size) { size_ = size; }
  // Adds a digest after the kept ones, making room as needed.
  void Append(RecordDigest digest);

  std::size_t size() const { return size_; }
  RecordDigest operator[](std::size_t index) const { return slots_[index]; }
  // The kept digests, for a merge.
  std::span<const RecordDigest> view() const;

 private:
  // Storage without objects: each digest begins to exist when it is set.
  struct Release {
    std::size_t capacity;
    void operator()(RecordDigest* slots) const;
  };
  static std::unique_ptr<RecordDigest[], Release> Storage(std::size_t capacity);

  std::unique_ptr<RecordDigest[], Release> slots_{nullptr, Release{0}};
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
};

}  // namespace store
