// The options record of a run: three 16-bit flags, each on only when it holds 1.
#pragma once

#include <cstdint>

namespace store {

struct configure {
  std::int16_t show_title = 1;  // 1: the title screen opens the run
  std::int16_t show_joke = 0;   // 1: the farewell face closes the run
  std::int16_t debug_mode = 0;  // 1: the main menu offers Create
};

}  // namespace store
