// A 64-bit digest of one record as a data file holds it, its link area taken as zeros: the
// key by which two versions of a catalogue are compared record by record, so that the
// version a merge starts from need not be kept whole.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "store/program_info.h"

namespace store {

// Two different records share a digest with a chance of about one in 2^64 a pair: for a
// million records, one merge in some ten million might take two different records for one.
struct RecordDigest {
  std::uint64_t value = 0;

  bool operator==(const RecordDigest&) const = default;
};

// The digest of the 115-byte record at `record`; only its text bytes count, since two records
// that differ only in their link area are the same record.
RecordDigest DigestRecord(const char* record);
RecordDigest DigestRecord(const program_info& record);

// The digests of the whole records in `file_bytes`, in order (a short last piece is ignored,
// as a load ignores it). The restore fuzzer and the tests judge a file by it; the program
// digests records as it loads them.
std::vector<RecordDigest> DigestRecords(std::span<const char> file_bytes);

// The digests of the records of the list at `first`, in list order.
std::vector<RecordDigest> DigestList(const program_info* first);

// The digests of records held one after another (their links unused), in order.
std::vector<RecordDigest> DigestEach(std::span<const program_info> records);

struct RecordDigestHash {
  std::size_t operator()(const RecordDigest& digest) const {
    return static_cast<std::size_t>(digest.value);
  }
};

}  // namespace store
