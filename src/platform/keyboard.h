// The keyboard service: BIOS key codes, scan code in the high byte, character in the low.
#pragma once

namespace platform {

// bioskey(1): the code of the waiting key or 0, the key stays queued.
// bioskey(0): takes the waiting key and answers its code, waiting for one if none is there.
int bioskey(int command);

}  // namespace platform
