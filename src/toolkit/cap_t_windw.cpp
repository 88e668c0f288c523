// The self-centring caption window with one or two text lines.
#include "toolkit/cap_t_windw.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "input/mouse.h"
#include "platform/graphics.h"
#include "toolkit/text_layout.h"

namespace toolkit {

namespace {

constexpr int kMinimumWidth = 230;
constexpr int kTop = 164;
constexpr int kHeight = 150;
constexpr int kScreenCentre = 320;

std::size_t LengthOf(const char* text) {
  return text == nullptr ? 0 : std::strlen(text);
}

// Wide enough for the caption (as the window keeps it) and the longer line with 30 pixels
// either side, and never narrower than 230. Held to what a 16-bit width can say, so absurd
// texts end in the too-large-image error rather than wrapping into a small window.
int WidthFor(const char* caption, const char* line1, const char* line2) {
  const std::size_t caption_length =
      std::min<std::size_t>(LengthOf(caption), CapWindw::kCaptionSize - 1);
  const std::size_t longest_line = std::max(LengthOf(line1), LengthOf(line2));
  const std::size_t widest = std::max(caption_length, longest_line);
  const std::size_t limit = (INT16_MAX - 60) / 8;
  return std::max(8 * static_cast<int>(std::min(widest, limit)) + 60, kMinimumWidth);
}

bool IsEmpty(const char* text) {
  return text == nullptr || text[0] == '\0';
}

}  // namespace

CapTWindw::CapTWindw(const char* new_caption, const char* new_line1, const char* new_line2)
    : CapTWindw(new_caption, new_line1, new_line2, 0) {}

CapTWindw::CapTWindw(const char* new_caption, const char* new_line1, const char* new_line2,
                     int least_width)
    : CapWindw(
          kScreenCentre - std::max(WidthFor(new_caption, new_line1, new_line2), least_width) / 2,
          kTop, std::max(WidthFor(new_caption, new_line1, new_line2), least_width), kHeight,
          kNoInnerFrame, kSaveBackground, new_caption),
      line1(new_line1),
      line2(new_line2) {}

void CapTWindw::DrawWindow() {
  CapWindw::DrawWindow();
  const input::ScopedHiddenPointer hidden;
  platform::setcolor(platform::BLACK);
  const int centre = x + width / 2;
  const char* first = line1 == nullptr ? "" : line1;
  if (IsEmpty(line2)) {
    platform::outtextxy(CentredTextStart(centre, first), y + 68, first);
  } else {
    platform::outtextxy(CentredTextStart(centre, first), y + 56, first);
    platform::outtextxy(CentredTextStart(centre, line2), y + 71, line2);
  }
}

}  // namespace toolkit
