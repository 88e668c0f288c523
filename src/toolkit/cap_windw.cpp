// The caption window: the panel with a sunken caption bar, and text placed from its content
// origin.
#include "toolkit/cap_windw.h"

#include "input/mouse.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "toolkit/text_layout.h"

namespace toolkit {

CapWindw::CapWindw(int new_x, int new_y, int new_width, int new_height, int new_inner_frame,
                   int new_save_background, const char* new_caption)
    : Windw(new_x, new_y, new_width, new_height, new_inner_frame, new_save_background) {
  CopyBounded(caption, new_caption);
}

void CapWindw::DrawWindow() {
  Windw::DrawWindow();
  DrawCapBar();
}

void CapWindw::SetCaption(const char* new_caption) {
  CopyBounded(caption, new_caption);
  DrawCapBar();
}

void CapWindw::DrawCapBar() {
  const int left = x;
  const int top = y;
  const int right = x + width;

  const input::ScopedHiddenPointer hidden;
  platform::NoteScreen(caption);
  // The strip: white along its left and top, black along its right and bottom.
  platform::setcolor(platform::WHITE);
  platform::moveto(left + 20, top + 40);
  platform::lineto(left + 20, top + 20);
  platform::lineto(right - 20, top + 20);
  platform::setcolor(platform::BLACK);
  platform::lineto(right - 20, top + 40);
  platform::lineto(left + 20, top + 40);

  platform::setfillstyle(platform::SOLID_FILL, platform::DARKGRAY);
  platform::bar(left + 21, top + 21, right - 21, top + 39);

  platform::setcolor(platform::WHITE);
  platform::outtextxy(CentredTextStart(left + width / 2, caption), top + 27, caption);
}

void CapWindw::DrawText(int across, int down, const char* text) const {
  platform::outtextxy(ContentLeft() + across, ContentTop() + down, text);
}

}  // namespace toolkit
