// The digest array: storage taken without being filled, digests made in place as they are
// set (a digest is trivially copied and destroyed, so none needs to be destroyed).
#include "store/record_digest_array.h"

#include <algorithm>
#include <type_traits>

namespace store {

static_assert(std::is_trivially_copyable_v<RecordDigest> &&
              std::is_trivially_destructible_v<RecordDigest>);

void RecordDigestArray::Release::operator()(RecordDigest* slots) const {
  std::allocator<RecordDigest>().deallocate(slots, capacity);
}

std::unique_ptr<RecordDigest[], RecordDigestArray::Release> RecordDigestArray::Storage(
    std::size_t capacity) {
  RecordDigest* slots = capacity > 0 ? std::allocator<RecordDigest>().allocate(capacity) : nullptr;
  return {slots, Release{capacity}};
}

RecordDigestArray::RecordDigestArray(std::size_t capacity)
    : slots_(Storage(capacity)), capacity_(capacity) {}

void RecordDigestArray::Append(RecordDigest digest) {
  if (size_ == capacity_) {
    const std::size_t grown = std::max<std::size_t>(1024, capacity_ * 2);
    auto larger = Storage(grown);
    std::uninitialized_copy_n(slots_.get(), size_, larger.get());
    slots_ = std::move(larger);
    capacity_ = grown;
  }
  Set(size_++, digest);
}

std::span<const RecordDigest> RecordDigestArray::view() const {
  return {slots_.get(), size_};
}

}  // namespace store
