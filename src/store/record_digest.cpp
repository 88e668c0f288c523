// Two 64-bit lanes, each fed the record's text eight bytes at a time with its own multiplier
// and folded together and mixed at the end, give a digest that changes with every byte and
// every position at a few nanoseconds a record.
#include "store/record_digest.h"

#include <cstring>

namespace store {
namespace {

constexpr std::uint64_t kLowMultiplier = 0x9E3779B97F4A7C15ull;
constexpr std::uint64_t kHighMultiplier = 0xC2B2AE3D27D4EB4Full;

std::uint64_t Mix(std::uint64_t value) {
  value ^= value >> 33;
  value *= 0xFF51AFD7ED558CCDull;
  value ^= value >> 33;
  value *= 0xC4CEB9FE1A85EC53ull;
  value ^= value >> 33;
  return value;
}

std::uint64_t Rotate(std::uint64_t value, int bits) {
  return (value << bits) | (value >> (64 - bits));
}

}  // namespace

RecordDigest DigestRecord(const char* record) {
  // The text bytes, padded with zeros to whole words (the link area is zeros by definition).
  constexpr std::size_t kWords = (kTextSize + 7) / 8;
  std::uint64_t words[kWords] = {};
  std::memcpy(words, record, kTextSize);
  std::uint64_t low = kTextSize;
  std::uint64_t high = ~std::uint64_t{kTextSize};
  for (std::uint64_t word : words) {
    low = Rotate(low ^ (word * kLowMultiplier), 31) * kHighMultiplier;
    high = Rotate(high + (word ^ kHighMultiplier) * kLowMultiplier, 27) * kLowMultiplier + low;
  }
  return RecordDigest{Mix(low ^ Rotate(high, 17)) + Mix(high + low)};
}

RecordDigest DigestRecord(const program_info& record) {
  return DigestRecord(EncodeRecord(record).data());
}

std::vector<RecordDigest> DigestRecords(std::span<const char> file_bytes) {
  std::vector<RecordDigest> digests;
  digests.reserve(file_bytes.size() / kRecordSize);
  for (std::size_t at = 0; at + kRecordSize <= file_bytes.size(); at += kRecordSize) {
    digests.push_back(DigestRecord(file_bytes.data() + at));
  }
  return digests;
}

std::vector<RecordDigest> DigestList(const program_info* first) {
  std::vector<RecordDigest> digests;
  for (const program_info* node = first; node != nullptr; node = node->next) {
    digests.push_back(DigestRecord(*node));
  }
  return digests;
}

std::vector<RecordDigest> DigestEach(std::span<const program_info> records) {
  std::vector<RecordDigest> digests;
  digests.reserve(records.size());
  for (const program_info& record : records) {
    digests.push_back(DigestRecord(record));
  }
  return digests;
}

}  // namespace store
