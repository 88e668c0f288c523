// The toolkit's classes and routines keep the names the program has always given them;
// docs/glossary.md says what each kept name is and gives any newer name beside it.
//
// Windw, the root of the window toolkit: a raised light-gray panel that can save the screen
// under it and puts it back when destroyed, and WindwError, the toolkit's fatal error.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "input/event.h"

namespace toolkit {

// Writes "ERROR: ", the message and "\nPress a key to exit." to standard output, waits for
// one key and ends the program at once with status 3.
[[noreturn]] void WindwError(const char* message);

// Draws the two-pixel border of the rectangle, `top_left` along its top and left edges and
// `bottom_right` along its bottom and right: white over dark gray looks raised, the reverse
// sunken.
void DrawEdges(int left, int top, int right, int bottom, int top_left, int bottom_right);

// The values of a window's two flags, so that the code creating a window says what it asks
// for rather than passing bare numbers.
inline constexpr int kInnerFrame = 1;        // an engraved frame 10 pixels inside the border
inline constexpr int kNoInnerFrame = 0;      // the raised border only
inline constexpr int kSaveBackground = 1;    // the screen under the window comes back after it
inline constexpr int kNoSaveBackground = 0;  // the window is drawn over the screen for good

class Windw {
 public:
  // Stores the rectangle and flags; draws nothing. The frame runs from x to x + width and
  // from y to y + height, both ends included.
  Windw(int x, int y, int width, int height, int inner_frame, int save_background);
  // Puts the saved screen back when DrawWindow saved it.
  virtual ~Windw();
  // Saves the screen under the window when asked to, then draws the panel.
  virtual void DrawWindow();
  // One GetEvent into `event`; the windows with a loop of their own override it.
  virtual void RunWindow();

  // A window owns its saved screen (and its buttons): it is never copied or moved.
  Windw(const Windw&) = delete;
  Windw& operator=(const Windw&) = delete;
  Windw(Windw&&) = delete;
  Windw& operator=(Windw&&) = delete;

  int Left() const { return x; }
  int Top() const { return y; }
  int Width() const { return width; }
  int Height() const { return height; }

 protected:
  struct FreeImage {
    void operator()(unsigned char* bytes) const { std::free(bytes); }
  };

  std::unique_ptr<unsigned char, FreeImage> image;  // the saved screen, null until saved
  std::int16_t x;
  std::int16_t y;
  std::int16_t width;
  std::int16_t height;
  std::int16_t inner_frame;      // nonzero: an engraved frame 10 pixels inside the border
  std::int16_t save_background;  // nonzero: save the screen under the window and restore it
  input::EventMsg event;         // filled by the window's event loop
};

}  // namespace toolkit
