// Graphics mode: start-up settings, a backend that cannot open, driver and font
// registration, and that every drawing operation tells the backend which rows to present.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "support/colour_checks.h"
#include "support/scripted_test.h"

using namespace platform;

namespace {

using testing_support::Box;
using testing_support::BoxOf;

// Drives the graphics calls as a program would and checks the outcome through getters, screen
// pixels and the state of the scripted backend. The tests count on graphics being open when they
// begin, so those about a closed or failing backend call closegraph first. The last test works on
// the framebuffer's change marks, which drawing sets and taking clears, and compares them with a
// copy of the pixels made before each operation.
class GraphModeTest : public ScriptedTest {};

TEST_F(GraphModeTest, InitgraphClearsTheScreenAndRestoresTheStartSettings) {
  // Each setting is moved away from its start value before the close, so one that survived into
  // the next initgraph would show in the checks below.
  setcolor(RED);
  setfillstyle(SOLID_FILL, BLUE);
  settextstyle(GOTHIC_FONT, HORIZ_DIR, 6);
  settextjustify(CENTER_TEXT, CENTER_TEXT);
  moveto(300, 300);
  bar(0, 0, 639, 479);
  closegraph();

  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  ASSERT_EQ(graphresult(), grOk);
  EXPECT_EQ(driver, VGA);
  EXPECT_TRUE(RectIs(0, 0, 639, 479, BLACK));
  EXPECT_EQ(getcolor(), WHITE);

  lineto(5, 0);  // from the start position (0, 0), in white
  EXPECT_TRUE(RectIs(0, 0, 5, 0, WHITE));
  bar(10, 10, 12, 12);  // solid white fill
  EXPECT_TRUE(RectIs(10, 10, 12, 12, WHITE));
  // The bitmap font at size 1, left and top at the point: "g" spans columns 0..6 and, with
  // its descender, rows 2..7 of its cell.
  setcolor(YELLOW);
  outtextxy(100, 100, "g");
  const Box ink = BoxOf(YELLOW);
  EXPECT_EQ(ink.left, 100);
  EXPECT_EQ(ink.right, 106);
  EXPECT_EQ(ink.top, 102);
  EXPECT_EQ(ink.bottom, 107);
}

TEST_F(GraphModeTest, BackendThatCannotOpenGivesNotDetectedWithItsReason) {
  closegraph();
  script().FailOpen("no display available");
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  // Held in a variable because a second graphresult call already returns grOk, while the message
  // lookup still needs the code.
  const int result = graphresult();
  EXPECT_EQ(result, grNotDetected);
  EXPECT_EQ(driver, grNotDetected);
  EXPECT_STREQ(grapherrormsg(result), "no display available");
  EXPECT_EQ(graphresult(), grOk) << "reading the result clears it";
  EXPECT_FALSE(script().IsOpen());
}

TEST_F(GraphModeTest, ClosegraphClosesTheBackendOnce) {
  EXPECT_TRUE(script().IsOpen());
  closegraph();
  EXPECT_FALSE(script().IsOpen());
  closegraph();
  EXPECT_FALSE(script().IsOpen());
}

TEST_F(GraphModeTest, BuiltinDriverAndFontsRegister) {
  EXPECT_GE(registerbgidriver(EGAVGA_driver), 0);
  EXPECT_EQ(registerbgifont(gothic_font), GOTHIC_FONT);
  EXPECT_EQ(registerbgifont(sansserif_font), SANS_SERIF_FONT);
  EXPECT_LT(registerbgifont(BuiltinFont{7}), 0);
}

TEST_F(GraphModeTest, ScreenIs640By480AndCleardeviceBlanksIt) {
  EXPECT_EQ(getmaxx(), 639);
  EXPECT_EQ(getmaxy(), 479);
  setfillstyle(SOLID_FILL, YELLOW);
  bar(0, 0, 639, 479);
  moveto(200, 200);
  cleardevice();
  EXPECT_TRUE(RectIs(0, 0, 639, 479, BLACK));
  lineto(3, 0);
  EXPECT_TRUE(RectIs(0, 0, 3, 0, WHITE)) << "cleardevice moves the position home";
}

TEST_F(GraphModeTest, EveryDrawingOperationMarksTheScreenChanged) {
  // The corners are inclusive, so the buffer holds a 10 by 10 block, which putimage later copies
  // to (200, 200).
  std::vector<std::uint8_t> saved(imagesize(0, 0, 9, 9));
  getimage(0, 0, 9, 9, saved.data());
  const std::vector<std::pair<std::string, std::function<void()>>> operations = {
      {"cleardevice", [] { cleardevice(); }},
      {"putpixel", [] { putpixel(3, 3, RED); }},
      {"line", [] { line(0, 0, 10, 10); }},
      {"lineto", [] { lineto(20, 20); }},
      {"bar", [] { bar(5, 5, 8, 8); }},
      {"circle", [] { circle(50, 50, 10); }},
      {"arc", [] { arc(50, 50, 0, 90, 20); }},
      {"fillellipse", [] { fillellipse(80, 80, 5, 10); }},
      {"floodfill", [] { floodfill(300, 300, RED); }},
      {"outtextxy", [] { outtextxy(100, 100, "x"); }},
      {"putimage", [&saved] { putimage(200, 200, saved.data(), COPY_PUT); }},
  };
  for (const auto& [name, draw] : operations) {
    // Drops any mark left by the previous operation, so what is taken after draw() belongs to this
    // one alone.
    screen().TakeChanged();
    const Framebuffer::Pixels before = screen().pixels();
    draw();
    const RowSpan changed = screen().TakeChangedRows();
    EXPECT_FALSE(changed.empty()) << name;
    // A backend shows only the rows marked, so every row drawn on must be among them.
    for (int y = 0; y < kScreenHeight; ++y) {
      // Pixels lie row after row, so row y starts at y * 640, row 3 at 1920. An operation that
      // repaints a row in the colours it already had is not held to that row, only to a non-empty
      // span.
      const auto row = static_cast<std::ptrdiff_t>(y * kScreenWidth);
      if (!std::equal(before.begin() + row, before.begin() + row + kScreenWidth,
                      screen().pixels().begin() + row)) {
        EXPECT_TRUE(y >= changed.top && y < changed.bottom) << name << ": row " << y;
      }
    }
    EXPECT_FALSE(screen().TakeChanged()) << name << ": the mark is taken once";
  }
  // Row 7 comes before row 5, so the span also has to grow upward. Its bottom is exclusive: rows 5
  // to 7 give {5, 8}, and row 6 is included though nothing was drawn there.
  putpixel(3, 7, RED);
  putpixel(3, 5, RED);
  EXPECT_EQ(screen().TakeChangedRows(), (RowSpan{5, 8})) << "the rows between are marked";
}

}  // namespace
