// The title screen and its disk picture.
#include "screens/title_screen.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <new>

#include "platform/bit_image.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/runtime.h"
#include "store/file_ops.h"

namespace screens {

namespace {

constexpr const char* kPictureFile = "grafx/disk.ima";
constexpr int kPictureLeft = 239;
constexpr int kPictureTop = 154;
// The picture is one block whose size is a 16-bit count.
constexpr long kPictureSizeLimit = 65536;
constexpr unsigned kTitleSeconds = 3;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool LoadImage(std::vector<std::uint8_t>& picture) {
  File file(std::fopen(kPictureFile, "rb"));
  if (!file) {
    return false;
  }
  struct stat status {};
  if (fstat(fileno(file.get()), &status) != 0 || status.st_size >= kPictureSizeLimit) {
    return false;
  }
  const auto length = static_cast<std::size_t>(status.st_size);
  try {
    picture.resize(length);
  } catch (const std::bad_alloc&) {
    std::puts("Not enough memory for image.");
    platform::abort();
  }
  // A short read leaves a shorter picture, which the header check then refuses.
  picture.resize(std::fread(picture.data(), 1, length, file.get()));
  return true;
}

void DisplayDisk() {
  if (!store::exist_file(kPictureFile)) {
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

  platform::settextjustify(platform::CENTER_TEXT, platform::CENTER_TEXT);
  platform::setcolor(platform::LIGHTGREEN);
  platform::settextstyle(platform::GOTHIC_FONT, platform::HORIZ_DIR, 6);
  platform::outtextxy(cx, 50, "Tarvik Systems, Ind.");

  platform::settextstyle(platform::SANS_SERIF_FONT, platform::HORIZ_DIR, 4);
  platform::setcolor(platform::WHITE);
  platform::outtextxy(cx, cy + 100, heading);

  platform::settextstyle(platform::DEFAULT_FONT, platform::HORIZ_DIR, 1);
  platform::settextjustify(platform::LEFT_TEXT, platform::TOP_TEXT);
  platform::sleep(kTitleSeconds);
}

}  // namespace screens
