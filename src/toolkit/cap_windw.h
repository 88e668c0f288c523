// CapWindw: a Windw with a sunken dark-gray caption bar and a centred white caption.
#pragma once

#include "toolkit/windw.h"

namespace toolkit {

class CapWindw : public Windw {
 public:
  static constexpr int kCaptionSize = 61;  // up to 60 characters and the terminator

  // The caption is copied, cut to 60 characters.
  CapWindw(int x, int y, int width, int height, int inner_frame, int save_background,
           const char* caption);
  // The panel, then the caption bar.
  void DrawWindow() override;
  // Copies the new caption and redraws only the caption bar.
  void SetCaption(const char* new_caption);
  void DrawCapBar();

  const char* Caption() const { return caption; }

 protected:
  char caption[kCaptionSize];
};

}  // namespace toolkit
