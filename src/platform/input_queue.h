// Input on its way from a backend to the program: the BIOS-style key buffer and the queue
// of pointer events the mouse driver applies one at a time. Both are lanes of one stream:
// every push takes the next number of a sequence they share, so the order in which the user
// gave keys and pointer events survives their being kept apart.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

namespace platform {

// A reserved key code that a window-close request puts into the key buffer. No real key
// has it; only the main menu acts on it (as its Quit button).
inline constexpr std::uint16_t kCloseRequestKey = 0xFF00;

// Called by backends, in the order the input happened.
void PushKey(std::uint16_t bios_code);
void PushPointerMove(int x, int y);               // 640x480 coordinates
void PushPointerButtons(int x, int y, int mask);  // bit 0 left, bit 1 right, bit 2 middle
void PushCloseRequest();

// Increases each time input is delivered or applied, so a waiting loop can tell whether
// anything happened since it last looked.
std::uint64_t InputSerial();

// Read by the keyboard service: the oldest waiting key, left in place or taken.
std::optional<std::uint16_t> PeekKey();
std::optional<std::uint16_t> TakeKey();

// Read by the mouse driver. A move carries no button mask; a button change carries the
// whole new mask and the position it happened at.
struct PointerEvent {
  int x = 0;
  int y = 0;
  std::optional<int> buttons;
};
bool HasPointerEvents();
// Whether the oldest pointer event came before the oldest waiting key, or no key waits;
// false when no pointer event waits.
bool PointerEventComesFirst();
// Takes the oldest pointer event; taking one counts as applying input (InputSerial grows).
std::optional<PointerEvent> TakePointerEvent();

// The key buffer and the pointer queue themselves, kept in the context, each entry with its
// place in the stream.
struct QueuedKey {
  std::uint16_t code = 0;
  std::uint64_t sequence = 0;
};
struct QueuedPointerEvent {
  PointerEvent event;
  std::uint64_t sequence = 0;
};
struct InputQueues {
  std::deque<QueuedKey> keys;
  std::deque<QueuedPointerEvent> pointer;
  std::uint64_t serial = 0;
  std::uint64_t next_sequence = 0;
};

}  // namespace platform
