// The texts the program draws on the screen, told as they are drawn to whoever cannot see
// the picture: the web page writes them to a live region that screen readers announce.
// While a listener is set, the texts on the screen are also followed as the screen changes,
// so that a screen put back as it was (the screen under a closed window) tells its texts
// again, though nothing draws them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace platform {

using DrawnTextListener = void (*)(const char* text);

// A text on the screen, in the box with these inclusive corners. `shown` counts the texts
// put on the screen, drawn or brought back, so that a reader can tell which came since it
// last looked.
struct ShownText {
  int left;
  int top;
  int right;
  int bottom;
  std::string text;
  std::uint64_t shown = 0;
};

// The texts of one saved image, their boxes relative to its top-left corner. Images are
// told apart by their bytes: the same bytes show the same texts.
struct KeptTexts {
  std::uint64_t digest;
  std::vector<ShownText> texts;
};

// The listener and, while it is set, what it follows: part of the platform's context.
struct DrawnTexts {
  DrawnTextListener listener = nullptr;
  std::vector<ShownText> shown;  // on the screen now
  std::deque<KeptTexts> kept;    // with the images saved from it, the newest last
  std::uint64_t shown_count = 0;
};

// Sets the one listener (nullptr for none) and forgets the texts followed so far.
void SetDrawnTextListener(DrawnTextListener listener);

// The texts on the screen now, while a listener is set: none painted over, none covered
// whole by a later one.
const std::vector<ShownText>& TextsOnScreen();

// Tells the listener of a text drawn in the box with these inclusive corners; the text
// drawing calls it.
void TellDrawnText(const char* text, int left, int top, int right, int bottom);

// The box was painted over (a fill, a cleared screen, a picture put there): the texts in
// it are gone.
void ForgetTextsUnder(int left, int top, int right, int bottom);

// The box was saved as `image` (`size` bytes): the texts in it are kept with the image.
void KeepTextsWithImage(int left, int top, int right, int bottom, const void* image,
                        std::size_t size);

// `image` (`size` bytes) was put back with its top-left corner at (left, top): the texts
// kept with an image of the same bytes are on the screen again, and told again.
void BringBackTextsOfImage(int left, int top, const void* image, std::size_t size);

}  // namespace platform
