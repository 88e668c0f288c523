// CapWindw: a Windw with a sunken dark-gray caption bar and a centred white caption, and the
// origin its contents are laid out from.
#pragma once

#include "toolkit/windw.h"

namespace toolkit {

class CapWindw : public Windw {
 public:
  static constexpr int kCaptionSize = 61;  // up to 60 characters and the terminator
  // The contents start 25 pixels in from the window's left edge and 55 down from its top,
  // 15 below the caption bar: the first line of a window's text stands there.
  static constexpr int kContentLeft = 25;
  static constexpr int kContentTop = 55;

  // The caption is copied, cut to 60 characters.
  CapWindw(int x, int y, int width, int height, int inner_frame, int save_background,
           const char* caption);
  // The panel, then the caption bar.
  void DrawWindow() override;
  // Copies the new caption and redraws only the caption bar. Kept as the program's named
  // routine and used by the tests; no screen of this program changes a caption.
  void SetCaption(const char* new_caption);
  void DrawCapBar();

  const char* Caption() const { return caption; }

  // The content origin on the screen.
  int ContentLeft() const { return x + kContentLeft; }
  int ContentTop() const { return y + kContentTop; }
  // Draws `text` in the current colour and text style with its top left `across` pixels
  // right of the content origin and `down` pixels below it.
  void DrawText(int across, int down, const char* text) const;

 protected:
  char caption[kCaptionSize];
};

}  // namespace toolkit
