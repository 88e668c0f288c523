// Draws the disk picture of the title screen, a 3.5-inch floppy disk, with the graphics layer
// and writes it in getimage's bit-image layout to the file named on the command line.
// It draws into the framebuffer directly: no backend and no window are needed.
#include <cstdio>
#include <vector>

#include "platform/graphics.h"

namespace {

using namespace platform;

// The picture is 161 pixels wide, so that at x 239 it is centred on the screen's column 319,
// and low enough to leave a gap above the title screen's product line.
constexpr int kWidth = 161;
constexpr int kHeight = 158;
constexpr int kRight = kWidth - 1;
constexpr int kBottom = kHeight - 1;
constexpr int kCorner = 10;  // the cut corner at the top right

void Bar(int left, int top, int right, int bottom, int colour) {
  setfillstyle(SOLID_FILL, colour);
  bar(left, top, right, bottom);
}

void Line(int x1, int y1, int x2, int y2, int colour) {
  setcolor(colour);
  line(x1, y1, x2, y2);
}

// A rectangle lit from the top left: `light` along its top and left edges, `shade` along its
// bottom and right ones. Swapping the two makes it look sunk in.
void Bevel(int left, int top, int right, int bottom, int light, int shade) {
  Line(left, top, right, top, light);
  Line(left, top, left, bottom, light);
  Line(left + 1, bottom, right, bottom, shade);
  Line(right, top + 1, right, bottom, shade);
}

// The plastic case: a dark body with a cut corner, lit from the top left.
void DrawBody() {
  Bar(0, 0, kRight, kBottom, DARKGRAY);
  for (int row = 0; row < kCorner; ++row) {
    Line(kRight - kCorner + 1 + row, row, kRight, row, BLACK);
  }
  Line(0, 0, kRight - kCorner, 0, LIGHTGRAY);
  Line(0, 0, 0, kBottom, LIGHTGRAY);
  Line(kRight - kCorner, 0, kRight, kCorner, LIGHTGRAY);
  Line(1, kBottom, kRight, kBottom, BLACK);
  Line(kRight, kCorner + 1, kRight, kBottom, BLACK);
  // The groove the shutter slides in, just under it.
  Line(22, 63, 138, 63, BLACK);
  Line(22, 64, 138, 64, LIGHTGRAY);
  // The arrow that shows which edge goes into the drive first.
  for (int row = 0; row < 5; ++row) {
    Line(12 - row, 10 + row, 12 + row, 10 + row, LIGHTGRAY);
  }
}

// The metal shutter across the top edge, with the window through which the head reaches the
// brown magnetic disc.
void DrawShutter() {
  constexpr int left = 40, right = 122, bottom = 60;
  Bar(left, 1, right, bottom, LIGHTGRAY);
  Bevel(left, 1, right, bottom, WHITE, BLACK);
  Line(left + 1, bottom - 1, right - 1, bottom - 1, DARKGRAY);
  Line(right - 1, 2, right - 1, bottom - 1, DARKGRAY);
  // The window, sunk into the shutter.
  constexpr int hole_left = 86, hole_right = 104, hole_top = 10, hole_bottom = 50;
  Bar(hole_left, hole_top, hole_right, hole_bottom, BROWN);
  Bevel(hole_left, hole_top, hole_right, hole_bottom, BLACK, WHITE);
  Line(hole_left + 1, hole_top + 1, hole_right - 1, hole_top + 1, DARKGRAY);
  // Two pressed ribs that stiffen the metal.
  Line(50, 8, 50, 52, DARKGRAY);
  Line(51, 8, 51, 52, WHITE);
  Line(56, 8, 56, 52, DARKGRAY);
  Line(57, 8, 57, 52, WHITE);
}

// The paper label, sunk into the case, with the product's name written on its ruled lines.
void DrawLabel() {
  constexpr int left = 14, right = 146, top = 72, bottom = kBottom - 7;
  Bar(left, top, right, bottom, WHITE);
  Bevel(left - 1, top - 1, right + 1, bottom + 1, BLACK, LIGHTGRAY);
  Bar(left, top, right, top + 9, LIGHTRED);
  Line(left, top + 10, right, top + 10, RED);
  for (int rule = top + 31; rule < bottom - 4; rule += 16) {
    Line(left + 6, rule, right - 6, rule, LIGHTCYAN);
  }
  setcolor(BLUE);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  settextjustify(LEFT_TEXT, TOP_TEXT);
  outtextxy(left + 12, top + 22, "ZANDREL");
  outtextxy(left + 12, top + 38, "Catalogue");
  outtextxy(left + 12, top + 54, "Disk 1 of 1");
}

// The two square holes in the lower corners: the write-protect window on the left, its
// slider pushed up so that the hole is open, and the high-density hole on the right.
void DrawHoles() {
  constexpr int bottom = kBottom - 7, top = bottom - 11;
  Bar(3, top, 10, bottom, BLACK);
  Bevel(2, top - 1, 11, bottom + 1, BLACK, LIGHTGRAY);
  Bar(4, top + 1, 9, top + 4, LIGHTGRAY);
  Line(4, top + 5, 9, top + 5, DARKGRAY);
  Bar(150, top, 157, bottom, BLACK);
  Bevel(149, top - 1, 158, bottom + 1, BLACK, LIGHTGRAY);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_disk_picture <output file>\n", stderr);
    return 2;
  }
  cleardevice();
  DrawBody();
  DrawShutter();
  DrawLabel();
  DrawHoles();

  std::vector<unsigned char> picture(imagesize(0, 0, kRight, kBottom));
  getimage(0, 0, kRight, kBottom, picture.data());

  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const bool written = std::fwrite(picture.data(), 1, picture.size(), out) == picture.size();
  if (std::fclose(out) != 0 || !written) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
