// The media selection dialog: six buttons answering 'A'..'F' by click or Ctrl+letter, no
// way to cancel, and the caption made of the caller's prefix and "Media".
#include "screens/media_dialog.h"

#include <string>

#include "input/event.h"
#include "screens/record_screen_test.h"

namespace {

using platform::BLACK;
using platform::DARKGRAY;
using platform::WHITE;

using MediaDialogTest = RecordScreenTest;

TEST_F(MediaDialogTest, ShowsSixButtonsAndThePrefixJoinedToMedia) {
  WhenWaiting([&] {
    // Caption centred on x 374 at y 127; "Search: " keeps its blank before "Media".
    EXPECT_TRUE(TextIs(CentredLeft("Search: Media", 374), 127, "Search: Media", WHITE, DARKGRAY));
    const struct {
      const char* text;
      int x, y;
    } buttons[] = {{"A 3.5 HD", 274, 150},  {"B 3.5 DD", 379, 150}, {"C 5.25 HD", 274, 190},
                   {"D 5.25 DD", 379, 190}, {"E CD-ROM", 274, 230}, {"F Hd-Drv", 379, 230}};
    for (const auto& b : buttons) {
      // Button captions are centred 40 pixels right of the button's left edge and start 12 below
      // its top: "A 3.5 HD" at (274, 150) is centred on x 314 and drawn at y 162.
      EXPECT_TRUE(TextIs(CentredLeft(b.text, b.x + 40), b.y + 12, b.text, BLACK)) << b.text;
    }
    EXPECT_TRUE(PointerVisible());
  });
  // The dialog cannot be cancelled, so each test has to end it with a button, or the call would
  // not return.
  script().Ctrl('A');

  EXPECT_EQ(screens::MediaButtons("Search: "), 'A');
  ExpectScreenAsBefore();
}

// The prefix is joined as it stands, with no blank added, so callers wanting a gap must end theirs
// with one. The last check makes sure that the joining did not happen in the caller's own array.
TEST_F(MediaDialogTest, CaptionRunsTheAddPrefixIntoMedia) {
  WhenWaiting([&] {
    EXPECT_TRUE(
        TextIs(CentredLeft("Add new dataMedia", 374), 127, "Add new dataMedia", WHITE, DARKGRAY));
  });
  script().Ctrl('B');
  const char prefix[] = "Add new data";

  EXPECT_EQ(screens::MediaButtons(prefix), 'B');
  EXPECT_STREQ(prefix, "Add new data");
}

// The caption holds 60 characters. A prefix of 70 fills it alone, so ten letters and the whole of
// "Media" are dropped, while the caller's string keeps its length.
TEST_F(MediaDialogTest, OverlongPrefixIsCutToWhatACaptionHolds) {
  const std::string prefix(70, 'p');
  const std::string shown(60, 'p');
  WhenWaiting([&] { EXPECT_TRUE(TextIs(CentredLeft(shown, 374), 127, shown, WHITE, kAnyPaper)); });
  script().Ctrl('E');

  EXPECT_EQ(screens::MediaButtons(prefix.c_str()), 'E');
  EXPECT_EQ(prefix, std::string(70, 'p'));
}

TEST_F(MediaDialogTest, EachButtonAnswersItsLetterByClick) {
  const struct {
    int x, y;
    char letter;
  } clicks[] = {{314, 166, 'A'}, {419, 166, 'B'}, {314, 206, 'C'},
                {419, 206, 'D'}, {314, 246, 'E'}, {419, 246, 'F'}};
  // Every click opens and ends a dialog of its own. The points are 40 right of and 16 below the
  // button corners, for example (314, 166) for A at (274, 150).
  for (const auto& click : clicks) {
    script().Click(click.x, click.y);
    EXPECT_EQ(screens::MediaButtons("Edit: "), click.letter);
  }
  ExpectScreenAsBefore();
}

TEST_F(MediaDialogTest, CtrlFIsTheSixthButtonAndCtrlCIsNotCancel) {
  script().Ctrl('F');
  EXPECT_EQ(screens::MediaButtons("Edit: "), 'F');
  // Ctrl+C, which cancels the field dialog, is simply the third button's letter here.
  script().Ctrl('C');
  EXPECT_EQ(screens::MediaButtons("Edit: "), 'C');
  ExpectScreenAsBefore();
}

TEST_F(MediaDialogTest, EscapeEnterAndClicksBesideTheButtonsAreIgnored) {
  // x 365 lies in the gap before the second column, which begins at 379, and x 274 is the left
  // edge column of button A, which does not count as a hit.
  script().Key(input::kEscapeKey).Key(input::kEnterKey).Ctrl('Z').Click(365, 166).Click(274, 166);
  // The dialog must still be up after the ignored input; the empty script at the end shows that
  // Ctrl+D, not one of the earlier events, closed it.
  WhenWaiting([&] {
    EXPECT_TRUE(TextIs(CentredLeft("Create: Media", 374), 127, "Create: Media", WHITE, DARKGRAY));
  });
  script().Ctrl('D');

  EXPECT_EQ(screens::MediaButtons("Create: "), 'D');
  EXPECT_EQ(script().Pending(), 0u);
  ExpectScreenAsBefore();
}

TEST_F(MediaDialogTest, ShowsThePointerACallerHid) {
  // The pointer is hidden before the call, as a caller may leave it, so the dialog has to show it
  // itself for the buttons to be clicked.
  input::mouse.HideMouse();
  WhenWaiting([&] { EXPECT_TRUE(PointerVisible()); });
  script().Ctrl('A');

  screens::MediaButtons("Add new data");
}

}  // namespace
