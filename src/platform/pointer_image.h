// The mouse pointer the backends draw on top of the framebuffer: a white arrow with a black
// outline, its tip on the pointer position. It never enters the framebuffer itself.
#pragma once

#include <array>
#include <string_view>

#include "platform/graphics.h"

namespace platform {

// 'X' black outline, '.' white, ' ' the picture shows through. The tip is the top left.
inline constexpr std::array<std::string_view, 17> kPointerArrow = {
    "X          ", "XX         ", "X.X        ", "X..X       ", "X...X      ", "X....X     ",
    "X.....X    ", "X......X   ", "X.......X  ", "X........X ", "X.....XXXXX", "X..X..X    ",
    "X.X X..X   ", "XX  X..X   ", "X    X..X  ", "     X..X  ", "      XX   ",
};

// Calls plot(x, y, colour) for each pixel of the arrow with its tip at (tip_x, tip_y) that
// lies on the screen, colour being BLACK or WHITE.
template <typename Plot>
void ForEachPointerPixel(int tip_x, int tip_y, Plot&& plot) {
  for (int row = 0; row < static_cast<int>(kPointerArrow.size()); ++row) {
    const std::string_view line = kPointerArrow[static_cast<std::size_t>(row)];
    for (int column = 0; column < static_cast<int>(line.size()); ++column) {
      const char cell = line[static_cast<std::size_t>(column)];
      const int x = tip_x + column;
      const int y = tip_y + row;
      if (cell == ' ' || x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) {
        continue;
      }
      plot(x, y, cell == 'X' ? BLACK : WHITE);
    }
  }
}

}  // namespace platform
