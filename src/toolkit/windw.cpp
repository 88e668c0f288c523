// The window base: saving and restoring the screen under a window, the raised panel, and
// the toolkit's fatal error.
#include "toolkit/windw.h"

#include <cstdio>

#include "input/mouse.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/runtime.h"

namespace toolkit {

void WindwError(const char* message) {
  std::fputs("ERROR: ", stdout);
  std::fputs(message, stdout);
  std::fputs("\nPress a key to exit.", stdout);
  std::fflush(stdout);
  platform::getch();
  platform::abort();
}

void DrawEdges(int left, int top, int right, int bottom, int top_left, int bottom_right) {
  platform::setcolor(top_left);
  platform::moveto(right, top);
  platform::lineto(left, top);
  platform::lineto(left, bottom);
  platform::moveto(right - 1, top + 1);
  platform::lineto(left + 1, top + 1);
  platform::lineto(left + 1, bottom - 1);

  platform::setcolor(bottom_right);
  platform::moveto(left + 1, bottom);
  platform::lineto(right, bottom);
  platform::lineto(right, top);
  platform::moveto(left + 2, bottom - 1);
  platform::lineto(right - 1, bottom - 1);
  platform::lineto(right - 1, top + 1);
}

Windw::Windw(int new_x, int new_y, int new_width, int new_height, int new_inner_frame,
             int new_save_background)
    : x(static_cast<std::int16_t>(new_x)),
      y(static_cast<std::int16_t>(new_y)),
      width(static_cast<std::int16_t>(new_width)),
      height(static_cast<std::int16_t>(new_height)),
      inner_frame(static_cast<std::int16_t>(new_inner_frame)),
      save_background(static_cast<std::int16_t>(new_save_background)) {}

Windw::~Windw() {
  if (image != nullptr) {
    const input::ScopedHiddenPointer hidden;
    platform::putimage(x, y, image.get(), platform::COPY_PUT);
    image.reset();
  }
}

namespace {

// Saves the rectangle under a window. The graphics interface reports 0xFFFF for an image
// over 65535 bytes, and an image of 32768 bytes or more cannot be kept at all.
unsigned char* SaveRectangle(int left, int top, int right, int bottom) {
  const auto size = static_cast<std::int16_t>(platform::imagesize(left, top, right, bottom));
  if (size < 0) {
    WindwError("Image too large to store.");
  }
  auto* bytes = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(size)));
  if (bytes == nullptr) {
    WindwError("Not enough memory.");
  }
  platform::getimage(left, top, right, bottom, bytes);
  return bytes;
}

}  // namespace

void Windw::DrawWindow() {
  const int left = x;
  const int top = y;
  const int right = x + width;
  const int bottom = y + height;

  const input::ScopedHiddenPointer hidden;
  if (save_background != 0) {
    image.reset(SaveRectangle(left, top, right, bottom));
  }

  DrawEdges(left, top, right, bottom, platform::WHITE, platform::DARKGRAY);
  platform::setfillstyle(platform::SOLID_FILL, platform::LIGHTGRAY);
  platform::bar(left + 2, top + 2, right - 2, bottom - 2);

  if (inner_frame != 0) {
    // Engraved: dark top and left, white bottom and right, 10 pixels inside the border.
    platform::setcolor(platform::DARKGRAY);
    platform::moveto(right - 10, top + 10);
    platform::lineto(left + 10, top + 10);
    platform::lineto(left + 10, bottom - 10);
    platform::setcolor(platform::WHITE);
    platform::lineto(right - 10, bottom - 10);
    platform::lineto(right - 10, top + 10);
  }
}

void Windw::RunWindow() {
  input::GetEvent(event);
}

}  // namespace toolkit
