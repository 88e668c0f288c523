// database.cfg from any bytes: each whole little-endian word sets its option in file
// order, the others keep their defaults, and a save writes exactly the six bytes read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_session.h"
#include "store/configure.h"
#include "store/options_file.h"

// Takes the options file through a full round trip: the input goes to disk, is read into a
// configure, compared with a copy taken before the read, then saved over the same path and
// compared again. Expected words and bytes are assembled here by hand, so reader and writer are
// each held to the format, not just to each other.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Session();
  fuzzing::WriteWholeFile(store::kOptionsFilePath, data, size);
  store::configure cfg;
  const store::configure defaults = cfg;
  store::ReadConfigFile(cfg);

  const std::int16_t* words[] = {&cfg.show_title, &cfg.show_joke, &cfg.debug_mode};
  const std::int16_t defaults_in_order[] = {defaults.show_title, defaults.show_joke,
                                            defaults.debug_mode};
  for (std::size_t i = 0; i < 3; ++i) {
    // A lone last byte sets nothing: with size 3, word 0 needs 2 bytes and is taken, word 1 needs
    // 4 and keeps its default.
    const std::int16_t expected =
        2 * i + 2 <= size ? static_cast<std::int16_t>(data[2 * i] | data[2 * i + 1] << 8)
                          : defaults_in_order[i];
    fuzzing::Require(*words[i] == expected, "each whole word sets its option, in file order");
  }

  fuzzing::Require(store::WriteOptionsFile(cfg).ok(), "the options saved");
  const std::string saved = fuzzing::ReadWholeFile(store::kOptionsFilePath);
  std::string expected;
  for (const std::int16_t* word : words) {
    const auto value = static_cast<std::uint16_t>(*word);
    expected += static_cast<char>(value & 0xFF);
    expected += static_cast<char>(value >> 8);
  }
  fuzzing::Require(saved == expected, "a save writes the six bytes of the options read");
  return 0;
}
