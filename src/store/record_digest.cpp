// A record's digest is XXH3's 128-bit hash of its text area as a user sees it, keyed with
// the process's secret. Every load digests every record, so what a user sees is found with
// bit masks over the whole text area at once, and a record that holds only zeros after its
// fields' NULs (as every record this program writes) is hashed where it lies, uncopied. The
// hash is compiled in from its header, so the web build has it too.
#include "store/record_digest.h"

#include <unistd.h>

#include <cstring>
#include <random>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "store/record_fields.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace store {
namespace {

static_assert(DigestKey::kSize >= XXH3_SECRET_SIZE_MIN, "the key is long enough for XXH3");

// The bytes of the text area, one bit each: bit i stands for byte i.
using ByteBits = unsigned __int128;
constexpr ByteBits kTextBits = (ByteBits{1} << kTextSize) - 1;

// The text area is read in 16-byte pieces; the last reaches into the link area, never past
// the record.
constexpr std::size_t kPieces = (kTextSize + 15) / 16;
static_assert(kPieces * 16 <= kRecordSize);

// The zero bytes of the piece at `bytes`.
#if defined(__SSE2__)
std::uint64_t ZeroBytesOfPiece(const char* bytes) {
  const __m128i piece = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(piece, _mm_setzero_si128())));
}
#else
// Where there are no vector instructions (the web build), eight bytes at a time: each byte's
// high bit is set when the byte is zero (exactly: no carry crosses a byte), then a
// multiplication gathers the eight high bits into the top byte.
std::uint64_t ZeroBytesOfWord(const char* bytes) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  const std::uint64_t high = ~(((word & kLow7) + kLow7) | word | kLow7);
  return ((high >> 7) * 0x0102040810204080ull) >> 56;
}
std::uint64_t ZeroBytesOfPiece(const char* bytes) {
  return ZeroBytesOfWord(bytes) | ZeroBytesOfWord(bytes + 8) << 8;
}
#endif

template <std::size_t... Piece>
ByteBits ZeroBytes(const char* record, std::index_sequence<Piece...>) {
  return ((ByteBits{ZeroBytesOfPiece(record + 16 * Piece)} << (16 * Piece)) | ...) & kTextBits;
}

// Every other field of the record from the field `first` on: their starts, their ends and
// their bytes. No field of a group ends where another of it starts.
struct FieldGroup {
  ByteBits starts = 0;
  ByteBits ends = 0;
  ByteBits bytes = 0;
};

constexpr FieldGroup EveryOtherField(std::size_t first) {
  FieldGroup group;
  for (std::size_t index = first; index < kFieldCount; index += 2) {
    const ByteBits start = ByteBits{1} << FieldOffset(index);
    const ByteBits end = ByteBits{1} << FieldOffset(index + 1);
    group.starts |= start;
    group.ends |= end;
    group.bytes |= end - start;
  }
  return group;
}
constexpr FieldGroup kEvenFields = EveryOtherField(0);
constexpr FieldGroup kOddFields = EveryOtherField(1);

// The bytes of the group's fields before each one's first NUL. Taking a field's start from
// its zero bytes (its end counting as one) borrows through the bytes before the first zero
// and stops there, so one subtraction does every field of the group.
ByteBits ShownIn(ByteBits zero_bytes, const FieldGroup& group) {
  const ByteBits stops = (zero_bytes & group.bytes) | group.ends;
  return (stops - group.starts) & ~stops;
}

// The bytes of a word kept by each pattern of eight bits: 0xFF where the bit is set.
constexpr std::array<std::uint64_t, 256> ByteMasks() {
  std::array<std::uint64_t, 256> masks{};
  for (std::size_t bits = 0; bits < 256; ++bits) {
    for (unsigned byte = 0; byte < 8; ++byte) {
      masks[bits] |= ((bits >> byte) & 1) != 0 ? std::uint64_t{0xFF} << (8 * byte) : 0;
    }
  }
  return masks;
}
constexpr std::array<std::uint64_t, 256> kByteMasks = ByteMasks();

// The text area of `record` with only the `shown` bytes kept, the others zeros.
using TextWords = std::array<std::uint64_t, kPieces * 2>;
TextWords KeepShown(const char* record, ByteBits shown) {
  TextWords words;
  std::memcpy(words.data(), record, sizeof words);
  for (std::size_t i = 0; i < words.size(); ++i) {
    words[i] &= kByteMasks[static_cast<std::uint8_t>(shown >> (8 * i))];
  }
  return words;
}

RecordDigest Hash(const void* text, const DigestKey& key) {
  const XXH128_hash_t hash =
      XXH3_128bits_withSecret(text, kTextSize, key.bytes.data(), key.bytes.size());
  return RecordDigest{hash.low64, hash.high64};
}

DigestKey DrawKey() {
  DigestKey key;
  // getentropy is the system's getrandom, and the browser's random source on the web.
  if (::getentropy(key.bytes.data(), key.bytes.size()) != 0) {
    std::random_device device;
    for (unsigned char& byte : key.bytes) {
      byte = static_cast<unsigned char>(device());
    }
  }
  return key;
}

}  // namespace

const DigestKey& ProcessDigestKey() {
  static const DigestKey key = DrawKey();
  return key;
}

RecordDigest DigestRecord(const char* record, const DigestKey& key) {
  const ByteBits zero_bytes = ZeroBytes(record, std::make_index_sequence<kPieces>());
  const ByteBits shown = ShownIn(zero_bytes, kEvenFields) | ShownIn(zero_bytes, kOddFields);
  // A record with nothing after its fields' NULs (every record this program writes) is
  // hashed where it lies; any other is first cleared of what nobody sees.
  if (shown == (~zero_bytes & kTextBits)) {
    return Hash(record, key);
  }
  return Hash(KeepShown(record, shown).data(), key);
}

RecordDigest DigestRecord(const program_info& record, const DigestKey& key) {
  return DigestRecord(EncodeRecord(record).data(), key);
}

std::vector<RecordDigest> DigestRecords(std::span<const char> file_bytes) {
  std::vector<RecordDigest> digests;
  digests.reserve(file_bytes.size() / kRecordSize);
  for (std::size_t at = 0; at + kRecordSize <= file_bytes.size(); at += kRecordSize) {
    digests.push_back(DigestRecord(file_bytes.data() + at));
  }
  return digests;
}

std::vector<RecordDigest> DigestList(const program_info* first, const DigestKey& key) {
  std::vector<RecordDigest> digests;
  for (const program_info* node = first; node != nullptr; node = node->next) {
    digests.push_back(DigestRecord(*node, key));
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
