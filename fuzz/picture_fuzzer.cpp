// grafx/disk.ima from any bytes: the title screen loads it, draws it only when it is a
// whole picture that fits, and in any case shows its heading and ends.
#include <cstddef>
#include <cstdint>

#include "fuzz_session.h"
#include "platform/graphics.h"
#include "screens/title_screen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Session();
  fuzzing::WriteWholeFile("grafx/disk.ima", data, size);
  platform::cleardevice();
  screens::TitleScreen("Zandrel v3.0");
  return 0;
}
