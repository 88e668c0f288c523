// Whether the program waits for typed text: an entry window's loop says so while it runs,
// so that a backend with a keyboard of its own to show (a phone's) can bring it up then.
#pragma once

namespace platform {

// Held by an entry window's loop for as long as it reads the entry; entries may nest.
class ScopedTextEntry {
 public:
  ScopedTextEntry();
  ~ScopedTextEntry();
  ScopedTextEntry(const ScopedTextEntry&) = delete;
  ScopedTextEntry& operator=(const ScopedTextEntry&) = delete;
};

// Whether an entry window reads typed text now.
bool TextEntryOpen();

}  // namespace platform
