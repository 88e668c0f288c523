// Our graphics layer: the 640x480, 16-colour screen and the drawing operations the program
// uses, under the names and with the pixel meaning the rest of the program relies on.
// All drawing writes colour numbers into one framebuffer; a backend shows it.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

enum Colour : int {
  BLACK = 0,
  BLUE = 1,
  GREEN = 2,
  CYAN = 3,
  RED = 4,
  MAGENTA = 5,
  BROWN = 6,
  LIGHTGRAY = 7,
  DARKGRAY = 8,
  LIGHTBLUE = 9,
  LIGHTGREEN = 10,
  LIGHTCYAN = 11,
  LIGHTRED = 12,
  LIGHTMAGENTA = 13,
  YELLOW = 14,
  WHITE = 15,
};

inline constexpr int DETECT = 0;
inline constexpr int VGA = 9;    // the driver initgraph reports
inline constexpr int VGAHI = 2;  // its 640x480, 16-colour mode
inline constexpr int grOk = 0;
inline constexpr int grNotDetected = -2;
inline constexpr int grInvalidFont = -13;

inline constexpr int COPY_PUT = 0;
inline constexpr int EMPTY_FILL = 0;
inline constexpr int SOLID_FILL = 1;

inline constexpr int DEFAULT_FONT = 0;
inline constexpr int SANS_SERIF_FONT = 3;
inline constexpr int GOTHIC_FONT = 4;
inline constexpr int HORIZ_DIR = 0;

inline constexpr int LEFT_TEXT = 0;
inline constexpr int CENTER_TEXT = 1;
inline constexpr int RIGHT_TEXT = 2;
inline constexpr int BOTTOM_TEXT = 0;
inline constexpr int TOP_TEXT = 2;

// The drivers and fonts that are part of the program. Registering one answers its number
// (zero or more) or a negative error code.
struct BuiltinDriver {
  const char* name;
};
struct BuiltinFont {
  int number;
};
extern const BuiltinDriver EGAVGA_driver;
extern const BuiltinFont gothic_font;
extern const BuiltinFont sansserif_font;
int registerbgidriver(const BuiltinDriver& driver);
int registerbgifont(const BuiltinFont& font);

// Graphics mode: initgraph opens the backend's screen; graphresult answers (and clears)
// the last error, grapherrormsg its text (for a backend failure, the backend's reason).
void initgraph(int* graphdriver, int* graphmode, const char* driver_path);
int graphresult();
const char* grapherrormsg(int errorcode);
void closegraph();

int getmaxx();
int getmaxy();
void cleardevice();

void setcolor(int colour);
int getcolor();
void moveto(int x, int y);
void lineto(int x, int y);
void line(int x1, int y1, int x2, int y2);
void setfillstyle(int pattern, int colour);
void bar(int left, int top, int right, int bottom);
void putpixel(int x, int y, int colour);
int getpixel(int x, int y);
void circle(int x, int y, int radius);
void arc(int x, int y, int start_angle, int end_angle, int radius);
void fillellipse(int x, int y, int x_radius, int y_radius);
void floodfill(int x, int y, int border_colour);

void settextstyle(int font, int direction, int char_size);
void settextjustify(int horizontal, int vertical);
void outtextxy(int x, int y, const char* text);
int textwidth(const char* text);
int textheight(const char* text);

// Bit images in the 16-colour EGA/VGA layout: the word width-1, the word height-1, then for
// each row the four bit planes (intensity, red, green, blue) of ceil(width/8) bytes each,
// leftmost pixel in the most significant bit, and two trailing zero bytes.
unsigned imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, void* bitmap);
void putimage(int left, int top, const void* bitmap, int op);

}  // namespace platform
