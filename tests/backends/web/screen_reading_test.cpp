// What the live region says of a screen: only the texts shown since the page was last told,
// in reading order, each once.
#include "backends/web/screen_reading.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::ShownText;

// A dialog opened over a menu: the menu's texts came before, the dialog's after; its
// caption drawn in the stroked font sits a few pixels off its line's other text, and its
// buttons were drawn right to left.
TEST(ScreenReading, TheNewTextsAreSaidInReadingOrder) {
  const std::vector<ShownText> on_screen = {
      {169, 50, 240, 60, "Main Menu", 1}, {279, 100, 400, 107, "View all", 2},
      {300, 200, 330, 207, "No", 5},      {220, 200, 250, 207, "Yes", 6},
      {200, 148, 300, 162, "Quit", 3},    {310, 152, 420, 159, "save data?", 4},
      {200, 180, 230, 187, "---", 7},
  };
  EXPECT_EQ(web::NewScreenTexts(on_screen, 2), "Quit\nsave data?\nYes\nNo\n");
  EXPECT_EQ(web::NewScreenTexts(on_screen, 7), "");
}

// Code page 437's letters come out in UTF-8, and a text of them alone says something.
TEST(ScreenReading, LettersBeyondAsciiAreSaid) {
  const std::vector<ShownText> on_screen = {{10, 10, 80, 17, "Caf\x82", 1},
                                            {10, 30, 20, 37, "\x82", 2}};
  EXPECT_EQ(web::NewScreenTexts(on_screen, 0), "Caf\u00e9\n\u00e9\n");
}

}  // namespace
