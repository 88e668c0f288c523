// The Hershey font files as text, embedded into the program when it is built.
#pragma once

namespace platform {

// The contents of futural.jhf (sans-serif) and gothiceng.jhf (gothic), glyphs for the
// characters 32 to 127 in order, one per line.
extern const char* const kHersheySansSerif;
extern const char* const kHersheyGothic;

}  // namespace platform
