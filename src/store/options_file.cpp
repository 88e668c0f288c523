// Reading and writing database.cfg, byte by byte in little-endian order whatever the host.
#include "store/options_file.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "store/atomic_file.h"
#include "store/regular_file.h"

namespace store {

namespace {

// Three words of two bytes each. WriteOptionsFile fills its array without a bounds check, so this
// must stay twice the number of pointers Words returns.
constexpr std::size_t kOptionsSize = 6;

// The words in file order.
std::array<std::int16_t*, 3> Words(configure& cfg) {
  return {&cfg.show_title, &cfg.show_joke, &cfg.debug_mode};
}

}  // namespace

base::Result<void> ReadOptionsFile(configure& cfg, const char* path) {
  std::FILE* file = OpenRegularFile(path);
  if (file == nullptr) {
    return base::FileFailure(base::Step::kOpen, errno);
  }
  std::array<unsigned char, kOptionsSize> bytes;
  std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
  base::Result<void> result;
  if (std::ferror(file) != 0) {
    result = base::FileFailure(base::Step::kRead, errno);
  }
  // A close failure is reported only if the read succeeded, so the first error is the one
  // returned.
  if (std::fclose(file) != 0 && result.ok()) {
    result = base::FileFailure(base::Step::kClose, errno);
  }
  std::size_t at = 0;
  for (std::int16_t* word : Words(cfg)) {
    // With 5 bytes read, the words at 0 and 2 are set and the third is kept, as 4 + 2 > 5. A short
    // file is still a success, and after a read error the whole words that did arrive are stored
    // too.
    if (at + 2 > got) {
      break;
    }
    *word = static_cast<std::int16_t>(bytes[at] | bytes[at + 1] << 8);
    at += 2;
  }
  return result;
}

void ReadConfigFile(configure& cfg) {
  static_cast<void>(ReadOptionsFile(cfg));
}

base::Result<void> WriteOptionsFile(const configure& cfg, const char* path) {
  // Words needs a mutable configure, so the pointers go to a copy.
  configure copy = cfg;
  std::array<char, kOptionsSize> bytes;
  std::size_t at = 0;
  for (const std::int16_t* word : Words(copy)) {
    // Unsigned, so the shift brings in no sign bits: -2 becomes 0xFFFE, written as FE FF.
    auto value = static_cast<std::uint16_t>(*word);
    bytes[at++] = static_cast<char>(value & 0xFF);
    bytes[at++] = static_cast<char>(value >> 8);
  }
  return SaveFileAtomically(path, bytes);
}

}  // namespace store
