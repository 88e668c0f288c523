// A 128-bit keyed digest of one record as a user sees it: each field up to its first NUL, the
// bytes after it and the link area taken as zeros. It is the key by which two versions of a
// catalogue are compared record by record, so that the version a merge starts from need not
// be kept whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "store/program_info.h"

namespace store {

// Two different records share a digest with a chance of about one in 2^128 a pair. The
// digest is keyed with a secret each process draws at random, so nobody can search for
// two records with one digest beforehand.
struct RecordDigest {
  // The first half is what a hash table takes as the record's place; both halves together
  // are the digest.
  std::uint64_t value = 0;
  std::uint64_t rest = 0;

  bool operator==(const RecordDigest&) const = default;
};

// The secret a digest is keyed with; its bytes look random, as the hash wants.
struct DigestKey {
  static constexpr std::size_t kSize = 192;
  std::array<unsigned char, kSize> bytes{};
};

// This process's key, drawn from the system's random source on first use and the same for
// the rest of the run. Digests made with different keys are never compared.
const DigestKey& ProcessDigestKey();

// The digest of the 115-byte record at `record`; only what the fields show counts, since two
// records that differ only after a field's NUL or in their link area are the same record.
RecordDigest DigestRecord(const char* record, const DigestKey& key = ProcessDigestKey());
RecordDigest DigestRecord(const program_info& record, const DigestKey& key = ProcessDigestKey());

// The digests of the whole records in `file_bytes`, in order (a short last piece is ignored,
// as a load ignores it). The restore fuzzer and the tests judge a file by it; the program
// digests records as it loads them.
std::vector<RecordDigest> DigestRecords(std::span<const char> file_bytes);

// The digests of the records of the list at `first`, in list order.
std::vector<RecordDigest> DigestList(const program_info* first,
                                     const DigestKey& key = ProcessDigestKey());

// The digests of records held one after another (their links unused), in order.
std::vector<RecordDigest> DigestEach(std::span<const program_info> records);

struct RecordDigestHash {
  std::size_t operator()(const RecordDigest& digest) const {
    return static_cast<std::size_t>(digest.value);
  }
};

}  // namespace store
