// The field selection dialog: its texts, the exact hit rectangles (a click is taken while
// the button is still down), the Cancel button and its keys, and keys that select nothing.
#include "screens/field_dialog.h"

#include <iterator>
#include <ostream>

#include "input/event.h"
#include "screens/record_screen_test.h"
#include "support/case_name.h"

namespace {

using platform::BLUE;
using platform::DARKGRAY;
using platform::WHITE;

using FieldDialogTest = RecordScreenTest;

TEST_F(FieldDialogTest, ShowsEveryFieldNameInBlue) {
  // Queued, not run here: the check fires inside SelectField when the dialog waits at this point
  // of the script. Input and checks must therefore all be queued, closing key included, before the
  // call.
  WhenWaiting([&] {
    EXPECT_TRUE(TextIs(230, 107, "Field Selection", WHITE, DARKGRAY));
    const char* names[] = {"Title",         "Publisher", "Computer Type", "Version",
                           "Software Type", "Media",     "Copyright",     "Cost"};
    for (int i = 0; i < static_cast<int>(std::size(names)); ++i) {
      // Rows are 15 pixels apart from y 135, so Cost, at index 7, is expected at 135 + 15 * 7 =
      // 240.
      EXPECT_TRUE(TextIs(225, 135 + 15 * i, names[i], BLUE));
    }
    EXPECT_TRUE(PointerVisible());
    SavePng("field_dialog");
  });
  script().Key(input::kEscapeKey);

  EXPECT_EQ(screens::SelectField(), screens::kCancelChoice);
  ExpectScreenAsBefore();
  EXPECT_TRUE(PointerVisible());
}

struct HitCase {
  const char* where;
  int x, y;
  char letter;  // '\0': the click selects nothing and the dialog stays open
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HitCase; without it a failing case is printed as raw bytes.
void PrintTo(const HitCase& c, std::ostream* out) {
  *out << c.where << " (" << c.x << ", " << c.y << ")";
}

class FieldDialogHitTest : public RecordScreenTest,
                           public ::testing::WithParamInterface<HitCase> {};

TEST_P(FieldDialogHitTest, ClickSelectsTheFieldWhoseRectangleHoldsIt) {
  const HitCase& c = GetParam();
  script().Click(c.x, c.y);
  if (c.letter == '\0') {
    // Still open: only Cancel ends it now.
    script().Key(input::kEscapeKey);
  }

  EXPECT_EQ(screens::SelectField(), c.letter == '\0' ? screens::kCancelChoice : c.letter);
  // A missed click followed by Escape gives the same answer as a click that cancels. The empty
  // script tells them apart: had the miss closed the dialog, the Escape would still be pending.
  EXPECT_EQ(script().Pending(), 0u);
  ExpectScreenAsBefore();
}

// The rectangles don't follow the drawn text. Title's five 8-pixel characters cover x 225 to 264,
// but its last selecting column is 261, so a click at 262 on the final letter's cell selects
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, FieldDialogHitTest,
    ::testing::Values(
        HitCase{"Title, first pixel", 225, 135, 'T'}, HitCase{"Title, last pixel", 261, 148, 'T'},
        HitCase{"just right of Title", 262, 140, '\0'},
        HitCase{"left bound column", 224, 140, '\0'}, HitCase{"top bound row", 230, 134, '\0'},
        HitCase{"between Title and Publisher", 230, 149, '\0'},
        HitCase{"Publisher's bound row", 230, 150, '\0'},
        HitCase{"Publisher, last pixel", 291, 163, 'L'},
        HitCase{"just right of Publisher", 292, 155, '\0'},
        HitCase{"between Publisher and Computer Type", 230, 165, '\0'},
        HitCase{"Computer Type, right of the window", 404, 170, 'C'},
        HitCase{"just right of Computer Type", 405, 170, '\0'}, HitCase{"Version", 276, 181, 'V'},
        HitCase{"Software Type, right of the window", 404, 208, 'Y'},
        HitCase{"Media", 261, 211, 'M'}, HitCase{"Copyright", 291, 226, 'R'},
        HitCase{"Cost", 254, 241, 'S'},
        HitCase{"Cost where the Cancel button lies too", 240, 252, 'S'},
        HitCase{"Cancel button below Cost", 240, 254, screens::kCancelChoice},
        HitCase{"Cancel button right of Cost", 270, 252, screens::kCancelChoice},
        HitCase{"window face left of the names", 210, 200, '\0'}),
    [](const ::testing::TestParamInfo<HitCase>& param_info) {
      // googletest wants unique test names made of letters, digits and underscores, so the free
      // text of `where` is converted; keep those texts distinct.
      return testing_support::TestName(param_info.param.where);
    });

TEST_F(FieldDialogTest, OverlapOfCostAndCancelShowsThePressButAnswersCost) {
  // Press and release are scripted apart so that the check between them sees the button while it
  // is held.
  script().Press(240, 252);
  WhenWaiting([&] {
    // The button looks sunken while the mouse button is down: its top edge is dark.
    EXPECT_TRUE(RectIs(225, 250, 288, 250, DARKGRAY));
  });
  script().Release(240, 252);

  EXPECT_EQ(screens::SelectField(), 'S');
  ExpectScreenAsBefore();
}

TEST_F(FieldDialogTest, EscapeAndCtrlCCancel) {
  script().Key(input::kEscapeKey);
  EXPECT_EQ(screens::SelectField(), screens::kCancelChoice);
  // Queued only after the first call has returned, so each key closes a dialog of its own.
  script().Ctrl('C');
  EXPECT_EQ(screens::SelectField(), screens::kCancelChoice);
  ExpectScreenAsBefore();
}

TEST_F(FieldDialogTest, NoKeySelectsAField) {
  // T, L and C are also the answers for Title, Publisher and Computer Type, so a dialog that took
  // typed letters as choices would return early here and leave input pending.
  script().Text("TtLC").Ctrl('T').Ctrl('S').Key(input::kEnterKey);
  WhenWaiting([&] { EXPECT_TRUE(TextIs(225, 135, "Title", BLUE)); });
  script().Key(input::kEscapeKey);

  EXPECT_EQ(screens::SelectField(), screens::kCancelChoice);
  EXPECT_EQ(script().Pending(), 0u);
  ExpectScreenAsBefore();
}

}  // namespace
