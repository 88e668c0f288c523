// When a backend presents and which rows: what was drawn, joined with the rows the pointer
// left and entered, the whole screen when asked, and nothing when nothing changed; and the
// palette in each pixel format a backend writes.
#include "backends/common/presentation.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backends/common/pixel_format.h"
#include "platform/framebuffer.h"
#include "platform/input_queue.h"
#include "platform/mouse_driver.h"
#include "support/fresh_context.h"

namespace {

using platform::RowSpan;

// The push only queues the move; the poll makes the driver take it, so the new position counts by
// the next TakeChanges.
void MovePointer(int x, int y) {
  platform::PushPointerMove(x, y);
  platform::mouse_driver().Poll();
}

// One Presentation runs through all the steps, so each expected span depends on the steps before
// it. A span ends one past its last row: a pixel on row 100 gives {100, 101}.
TEST(Presentation, PresentsTheDrawnRowsJoinedWithThePointersOrTheWholeScreenWhenAsked) {
  FreshContext fresh;
  platform::MouseDriver& driver = platform::mouse_driver();
  backends::Presentation presentation;
  struct Step {
    std::string what;
    std::function<void()> act;
    std::optional<RowSpan> rows;  // nothing: no present
  };
  // The arrow is 17 rows tall.
  const std::vector<Step> steps = {
      {"the first present", [] {}, RowSpan::Whole()},
      {"nothing changed", [] {}, std::nullopt},
      {"a pixel drawn", [] { platform::screen().Set(5, 100, 15); }, RowSpan{100, 101}},
      {"the hidden pointer moved", [] { MovePointer(50, 200); }, std::nullopt},
      {"the pointer shown", [&] { driver.Show(); }, RowSpan{200, 217}},
      {"the pointer moved along its rows", [] { MovePointer(90, 200); }, RowSpan{200, 217}},
      {"the pointer moved up, with a drawing below",
       [] {
         // The pointer leaves rows 200 to 216 and enters 150 to 166, and the pixel adds row 300; a
         // single span covers them all, untouched rows between included. In the next step the
         // arrow at 475 ends at 492, so the span is not cut at the screen's 480 rows.
         MovePointer(90, 150);
         platform::screen().Set(5, 300, 15);
       },
       RowSpan{150, 301}},
      {"the pointer at the bottom edge", [] { MovePointer(10, 475); }, RowSpan{150, 492}},
      {"the pointer hidden", [&] { driver.Hide(); }, RowSpan{475, 492}},
      {"the output was lost", [&] { presentation.RequestWhole(); }, RowSpan::Whole()},
  };
  for (const Step& step : steps) {
    step.act();
    const std::optional<backends::Frame> frame = presentation.TakeChanges();
    // A mismatch ends the test here, because step.rows is dereferenced below and is empty when no
    // present is expected.
    ASSERT_EQ(frame.has_value(), step.rows.has_value()) << step.what;
    if (frame) {
      EXPECT_EQ(frame->rows, *step.rows) << step.what;
      EXPECT_EQ(frame->pointer, backends::DriverPointer()) << step.what;
    }
  }
}

TEST(Presentation, AWholePresentShowsThePointerWhereItIsAndLeavesNothingToPresent) {
  FreshContext fresh;
  backends::Presentation presentation;
  platform::mouse_driver().Show();
  MovePointer(30, 40);
  const backends::Frame whole = presentation.TakeWhole();
  EXPECT_EQ(whole.rows, RowSpan::Whole());
  EXPECT_EQ(whole.pointer, (backends::PointerState{true, 30, 40}));
  // Empties the framebuffer's own record of drawn rows, so a frame from TakeChanges could then
  // come only from the pointer or a whole screen still owed.
  platform::screen().TakeChangedRows();
  EXPECT_FALSE(presentation.TakeChanges().has_value());
}

// Alpha is the top byte in both formats, while red and blue trade places: colour 4 is 0xFFAA0000
// in one and 0xFF0000AA in the other. Indices from 16 up to 255 must still be readable and give
// opaque black.
TEST(PixelFormat, EachFormatHoldsThePaletteOpaqueAndShowsUnknownColoursBlack) {
  struct Case {
    backends::PixelFormat format;
    int colour;
    std::uint32_t pixel;
  };
  const Case cases[] = {
      {backends::PixelFormat::kArgb, 0, 0xFF000000u},
      {backends::PixelFormat::kArgb, 4, 0xFFAA0000u},   // red
      {backends::PixelFormat::kArgb, 6, 0xFFAA5500u},   // brown
      {backends::PixelFormat::kArgb, 9, 0xFF5555FFu},   // light blue
      {backends::PixelFormat::kArgb, 16, 0xFF000000u},  // no such colour
      {backends::PixelFormat::kRgba, 4, 0xFF0000AAu},
      {backends::PixelFormat::kRgba, 6, 0xFF0055AAu},
      {backends::PixelFormat::kRgba, 9, 0xFFFF5555u},
      {backends::PixelFormat::kRgba, 15, 0xFFFFFFFFu},
      {backends::PixelFormat::kRgba, 255, 0xFF000000u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(backends::PixelsOf(c.format)[static_cast<std::size_t>(c.colour)], c.pixel)
        << "colour " << c.colour << (c.format == backends::PixelFormat::kRgba ? " RGBA" : " ARGB");
  }
}

}  // namespace
