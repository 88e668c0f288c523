// The platform context: every piece of the platform's state belongs to the context it was
// changed in, and a fresh one starts as a run does. And the guard that puts the drawing
// settings back after a piece of drawing.
#include "platform/context.h"

#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/drawing_state.h"
#include "platform/drawn_text.h"
#include "platform/graphics.h"
#include "platform/input_queue.h"
#include "platform/mouse_driver.h"
#include "platform/runtime.h"
#include "platform/text_entry.h"
#include "support/fresh_context.h"
#include "support/scripted_test.h"
#include "support/text_check.h"

namespace {

using namespace platform;
using testing_support::TextIs;

int texts_heard = 0;

void Hear(const char*) {
  ++texts_heard;
}

// Changes every piece of the current context away from how a run starts, but for the entry
// windows reading text, which the test holds open.
void ChangeEverything(Backend& backend) {
  SetDrawnTextListener(Hear);
  putpixel(1, 1, RED);
  setcolor(CYAN);
  settextjustify(CENTER_TEXT, CENTER_TEXT);
  PushKey(0x1E61);
  PushPointerMove(10, 10);
  mouse_driver().Show();
  SetBackend(&backend);
  NoteScreen("Somewhere");
  textcolor(140);
  platform::rand();
}

TEST(PlatformContext, AFreshContextStartsAsARunAndLeavesTheOneBeforeAsItWas) {
  FreshContext outer;
  script::ScriptBackend backend;
  ChangeEverything(backend);
  const ScopedTextEntry outer_entry;
  {
    FreshContext inner;
    texts_heard = 0;
    outtextxy(100, 100, "Unheard");
    EXPECT_EQ(texts_heard, 0) << "the outer context's listener heard the inner one's text";
    EXPECT_FALSE(TextEntryOpen());
    EXPECT_EQ(getpixel(1, 1), BLACK);
    EXPECT_EQ(getcolor(), WHITE);
    EXPECT_EQ(context().drawing.text.horizontal, LEFT_TEXT);
    EXPECT_FALSE(PeekKey().has_value());
    EXPECT_FALSE(HasPointerEvents());
    EXPECT_FALSE(mouse_driver().PointerVisible());
    EXPECT_FALSE(HasBackend());
    EXPECT_STREQ(CurrentScreen(), "");
    EXPECT_EQ(context().console_colour, kConsoleNormalColour);
    EXPECT_EQ(platform::rand(), 346) << "the generator's first value";

    script::ScriptBackend other;
    ChangeEverything(other);
    const ScopedTextEntry inner_entry;
    putpixel(1, 1, GREEN);
  }
  texts_heard = 0;
  outtextxy(100, 100, "Heard");
  EXPECT_EQ(texts_heard, 1) << "the outer context lost its listener";
  EXPECT_TRUE(TextEntryOpen());
  EXPECT_EQ(getpixel(1, 1), RED);
  EXPECT_EQ(getcolor(), CYAN);
  EXPECT_EQ(context().drawing.text.horizontal, CENTER_TEXT);
  EXPECT_EQ(TakeKey(), 0x1E61);
  EXPECT_FALSE(PeekKey().has_value()) << "the inner context's key stayed there";
  EXPECT_TRUE(mouse_driver().PointerVisible());
  EXPECT_EQ(&ActiveBackend(), static_cast<Backend*>(&backend));
  EXPECT_STREQ(CurrentScreen(), "Somewhere");
  EXPECT_EQ(context().console_colour, 140);
  EXPECT_EQ(platform::rand(), 130) << "the generator's second value: the outer one drew once";
}

class DrawingSettingsGuardTest : public ScriptedTest {};

TEST_F(DrawingSettingsGuardTest, PutsBackColourFillAndTextButNotThePosition) {
  setcolor(YELLOW);
  setfillstyle(SOLID_FILL, BLUE);
  moveto(10, 10);
  {
    const ScopedDrawingSettings settings;
    setcolor(RED);
    setfillstyle(EMPTY_FILL, GREEN);
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 4);
    settextjustify(RIGHT_TEXT, BOTTOM_TEXT);
    lineto(20, 10);
  }
  lineto(30, 10);  // on from where the drawing ended, in the colour put back
  EXPECT_TRUE(RectIs(10, 10, 19, 10, RED));
  EXPECT_TRUE(RectIs(20, 10, 30, 10, YELLOW));
  bar(100, 100, 110, 110);
  EXPECT_TRUE(RectIs(100, 100, 110, 110, BLUE));
  outtextxy(200, 200, "Zandrel");  // the bitmap font again, top left at the point
  EXPECT_TRUE(TextIs(200, 200, "Zandrel", YELLOW, BLACK));
}

}  // namespace
