// A record's digest is its identity for the merge, the diff and the check before a save: it
// must change with every byte a user can see and with nothing else.
#include "store/record_digest.h"

#include <gtest/gtest.h>
#include <random>

#include "store/record_fields.h"
#include "support/store_files.h"

namespace {

using store::RecordBytes;

// The record as a user sees it: each field up to its first NUL, zeros after.
RecordBytes Visible(const RecordBytes& record) {
  RecordBytes visible{};
  for (std::size_t field = 0; field < store::kFieldCount; ++field) {
    const std::size_t begin = store::FieldOffset(field);
    const std::size_t end = begin + store::kRecordFields[field].width;
    for (std::size_t at = begin; at < end && record[at] != '\0'; ++at) {
      visible[at] = record[at];
    }
  }
  return visible;
}

// Whether byte `at` of the text area is seen: no NUL before it in its field (the first NUL
// itself counts, since making it a letter shows what follows it).
bool Seen(const RecordBytes& record, std::size_t at) {
  std::size_t field = 0;
  while (store::FieldOffset(field + 1) <= at) {
    ++field;
  }
  for (std::size_t before = store::FieldOffset(field); before < at; ++before) {
    if (record[before] == '\0') {
      return false;
    }
  }
  return true;
}

RecordBytes Encoded(const store::program_info& record) {
  return store::EncodeRecord(record);
}

// A record whose fields hold bytes after their NULs, as another program may write them.
RecordBytes WithHiddenBytes() {
  RecordBytes record = Encoded(testing_support::MakeRecord("Writer", "Acme", "Word"));
  for (std::size_t field = 0; field < store::kFieldCount; ++field) {
    record[store::FieldOffset(field + 1) - 1] = 'h';
  }
  return record;
}

// Every field full to its width, without a NUL.
RecordBytes FullFields() {
  RecordBytes record{};
  for (std::size_t at = 0; at < store::kTextSize; ++at) {
    record[at] = static_cast<char>('A' + at % 26);
  }
  return record;
}

TEST(RecordDigest, ChangesWithEverySeenByteAndWithNoHiddenOne) {
  const struct {
    const char* name;
    RecordBytes record;
  } cases[] = {
      {"short fields", Encoded(testing_support::MakeRecord("Writer", "Acme", "Word", "IBM", "1.0",
                                                           "CD-ROM", "1990", "9.99"))},
      {"empty fields", RecordBytes{}},
      {"full fields", FullFields()},
      {"bytes after the NULs", WithHiddenBytes()},
  };
  for (const auto& [name, record] : cases) {
    const store::RecordDigest digest = store::DigestRecord(record.data());
    for (std::size_t at = 0; at < store::kTextSize; ++at) {
      for (const char replacement : {'\0', 'x', '\xFF'}) {
        if (record[at] == replacement) {
          continue;
        }
        RecordBytes changed = record;
        changed[at] = replacement;
        EXPECT_EQ(store::DigestRecord(changed.data()) != digest, Seen(record, at))
            << name << ": byte " << at << " made " << static_cast<int>(replacement);
      }
    }
  }
}

// Records of random bytes, many of them NULs, have the digest of what a user sees of them,
// whichever field their NULs fall in; the node a load makes of one has it too.
TEST(RecordDigest, IsTheDigestOfWhatTheFieldsShow) {
  std::mt19937 random(7);
  for (int round = 0; round < 5000; ++round) {
    RecordBytes record;
    for (char& byte : record) {
      const unsigned value = random();
      byte = value % 4 == 0 ? '\0' : static_cast<char>(value >> 8);
    }
    const RecordBytes visible = Visible(record);
    ASSERT_EQ(store::DigestRecord(record.data()), store::DigestRecord(visible.data()))
        << "round " << round;
    store::program_info node;
    store::DecodeRecord(record.data(), node);
    ASSERT_EQ(store::DigestRecord(node), store::DigestRecord(record.data())) << "round " << round;
  }
}

}  // namespace
