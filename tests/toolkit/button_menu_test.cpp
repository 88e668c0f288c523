// The button menu's window: it reaches the menu's margin below its lowest button, wherever
// that button stands in the table, and no further.
#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics.h"
#include "support/case_name.h"
#include "support/scripted_test.h"
#include "toolkit/button_menu.h"
#include "toolkit/toolkit_checks.h"

namespace {

using toolkit_checks::EdgesAre;

struct Rows {
  const char* name;
  std::vector<toolkit::MenuRow> rows;
  int margin_below;
  int bottom;  // the window's last row
};

class ButtonMenuHeight : public ScriptedTest, public ::testing::WithParamInterface<Rows> {};

TEST_P(ButtonMenuHeight, FollowsTheLowestButton) {
  const Rows& test = GetParam();
  toolkit::ButtonMenu menu({100, 40, 250, test.margin_below, "Menu", 120, 200}, test.rows);
  menu.Draw();
  EXPECT_TRUE(EdgesAre(100, 40, 350, test.bottom, platform::WHITE, platform::DARKGRAY));
  EXPECT_TRUE(RectIs(100, test.bottom + 1, 350, test.bottom + 1, platform::BLACK));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, ButtonMenuHeight,
    ::testing::Values(Rows{"OneRow", {{100, "^One", {"a"}}}, 28, 160},
                      Rows{"LowestLast", {{100, "^One", {"a"}}, {140, "^Two", {"b"}}}, 20, 192},
                      // The lowest buttons come first, side by side; the last row is higher.
                      Rows{"LowestFirstSideBySide",
                           {{180, "^One", {"a"}}, {180, "^Six", {}, 250}, {100, "^Two", {"b"}}},
                           10,
                           222}),
    testing_support::CaseName{});

}  // namespace
