// The title screen and its disk picture.
#include "screens/title_screen.h"

#include <cerrno>
#include <cstdio>

#include "base/result.h"
#include "platform/bit_image.h"
#include "platform/clock.h"
#include "platform/drawing_state.h"
#include "platform/graphics.h"
#include "platform/runtime.h"
#include "store/file_ops.h"
#include "store/picture_file.h"

namespace screens {

namespace {

constexpr int kPictureLeft = 239;
constexpr int kPictureTop = 154;

constexpr unsigned kTitleSeconds = 3;

}  // namespace

bool LoadImage(std::vector<std::uint8_t>& picture) {
  const base::Result<void> result = store::ReadPictureFile(picture);
  if (result.step() == base::Step::kRead && result.error() == ENOMEM) {
    std::puts("Not enough memory for image.");
    platform::abort();
  }
  return result.ok();
}

void DisplayDisk() {
  if (!store::exist_file(store::kPictureFilePath)) {
    return;
  }
  std::vector<std::uint8_t> picture;
  platform::BitImage image;
  // A damaged file (empty, or shorter than its width and height need) is not drawn.
  if (!LoadImage(picture) || !platform::DecodeBitImage(picture, image)) {
    return;
  }
  // Drawn as putimage's COPY_PUT draws it, replacing what is under it.
  platform::PutBitImage(kPictureLeft, kPictureTop, image);
}

void TitleScreen(const char* heading) {
  DisplayDisk();
  const int cx = platform::getmaxx() / 2;
  const int cy = platform::getmaxy() / 2;

  {
    const platform::ScopedDrawingSettings settings;
    platform::settextjustify(platform::CENTER_TEXT, platform::CENTER_TEXT);
    platform::setcolor(platform::LIGHTGREEN);
    platform::settextstyle(platform::GOTHIC_FONT, platform::HORIZ_DIR, 6);
    platform::outtextxy(cx, 50, "Tarvik Systems, Ind.");

    platform::settextstyle(platform::SANS_SERIF_FONT, platform::HORIZ_DIR, 4);
    platform::setcolor(platform::WHITE);
    platform::outtextxy(cx, cy + 100, heading);
  }
  platform::sleep(kTitleSeconds);
}

}  // namespace screens
