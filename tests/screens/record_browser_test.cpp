// The record browser and picker: the record page at its pixels and colours, stepping at
// both ends of the list, the ways out of each, and values that would run past the window.
#include "screens/record_browser.h"

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "input/event.h"
#include "screens/record_screen_test.h"
#include "support/case_name.h"
#include "support/store_files.h"

namespace {

using platform::BLACK;
using platform::RED;
using testing_support::MakeRecord;
using testing_support::OwnedCatalogue;

struct PageLine {
  const char* label;
  int y;
  int value_x;
};

constexpr PageLine kLines[] = {
    {"Title:", 135, 296},     {"Publisher:", 150, 327}, {"Type:", 165, 289},
    {"Version:", 180, 312},   {"Computer:", 195, 320},  {"Disk Type:", 210, 327},
    {"Copyright:", 225, 327}, {"Cost: $", 240, 309},
};

// The values of MakeRecord's fields in the order of the page lines.
std::vector<std::string> PageValues(const store::program_info& r) {
  return {r.title, r.publisher, r.type, r.version, r.computer, r.media, r.copyright, r.cost};
}

class RecordBrowserTest : public RecordScreenTest {
 protected:
  // The page shows the labels in black at x 242 and these values in red at their x.
  void ExpectPage(const std::vector<std::string>& values) const {
    for (std::size_t i = 0; i < std::size(kLines); ++i) {
      EXPECT_TRUE(TextIs(242, kLines[i].y, kLines[i].label, BLACK));
      EXPECT_TRUE(TextIs(kLines[i].value_x, kLines[i].y, values[i], RED));
    }
  }
  void ExpectTitle(const char* title) const { EXPECT_TRUE(TextIs(296, 135, title, RED)); }
};

TEST_F(RecordBrowserTest, PageShowsEveryLabelAndValueAtItsPixels) {
  const store::program_info record = MakeRecord("Windows", "Microsoft", "Operating System", "IBM",
                                                "3.11", "3.5 HD", "1993", "107.25");
  OwnedCatalogue catalogue({record});
  WhenWaiting([&] {
    ExpectPage(PageValues(record));
    EXPECT_TRUE(PointerVisible());
    SavePng("browser_record", false);
  });
  script().Key(input::kEscapeKey);

  screens::ViewAll(catalogue.first());

  ExpectScreenAsBefore();
  EXPECT_TRUE(PointerVisible());
}

TEST_F(RecordBrowserTest, EmptyRecordShowsTheLabelsAlone) {
  OwnedCatalogue catalogue({MakeRecord("")});
  WhenWaiting([&] { ExpectPage({"", "", "", "", "", "", "", ""}); });
  WhenWaiting([&] {
    // Nothing red after any label: the value column up to the face's edge is plain face.
    EXPECT_TRUE(NoPixelOf(242, 135, 451, 247, RED));
  });
  script().Key(input::kEscapeKey);

  screens::ViewAll(catalogue.first());

  ExpectScreenAsBefore();
}

TEST_F(RecordBrowserTest, NextAndPrevStopAtBothEndsOfTheList) {
  OwnedCatalogue catalogue({MakeRecord("First"), MakeRecord("Middle"), MakeRecord("Last")});
  WhenWaiting([&] { ExpectTitle("First"); });
  script().Ctrl('P');
  WhenWaiting([&] { ExpectTitle("First"); });
  script().Ctrl('N');
  WhenWaiting([&] { ExpectTitle("Middle"); });
  script().Click(260, 295);  // the Next button
  WhenWaiting([&] { ExpectTitle("Last"); });
  script().Ctrl('N');
  WhenWaiting([&] { ExpectTitle("Last"); });
  script().Click(333, 295);  // the Prev button
  WhenWaiting([&] { ExpectTitle("Middle"); });
  script().Click(406, 295);  // the Cancel button

  screens::ViewAll(catalogue.first());

  EXPECT_EQ(script().Pending(), 0u);
  ExpectScreenAsBefore();
}

TEST_F(RecordBrowserTest, EscapeEndsTheBrowser) {
  OwnedCatalogue catalogue({MakeRecord("Only")});
  script().Key(input::kEscapeKey);

  screens::ViewAll(catalogue.first());

  EXPECT_EQ(script().Pending(), 0u);
  ExpectScreenAsBefore();
}

TEST_F(RecordBrowserTest, PickerIgnoresEscapeAndReturnsTheNodeShown) {
  OwnedCatalogue catalogue({MakeRecord("First"), MakeRecord("Middle"), MakeRecord("Last")});
  script().Key(input::kEscapeKey).Ctrl('N').Ctrl('N');
  WhenWaiting([&] { ExpectTitle("Last"); });
  script().Key(input::kEscapeKey);
  WhenWaiting([&] { ExpectTitle("Last"); });
  script().Click(340, 295);  // the picker's Prev button
  WhenWaiting([&] {
    ExpectTitle("Middle");
    EXPECT_TRUE(TextIs(242, 150, "Publisher:", BLACK));
  });
  script().Ctrl('S');

  store::program_info* chosen = nullptr;
  screens::View2Pick("Edit Record", catalogue.first(), chosen);

  EXPECT_EQ(chosen, catalogue.Nodes()[1]);
  EXPECT_STREQ(chosen->title, "Middle");
  ExpectScreenAsBefore();
  EXPECT_TRUE(PointerVisible());
}

TEST_F(RecordBrowserTest, PickerOnOneRecordReturnsIt) {
  OwnedCatalogue catalogue({MakeRecord("Only")});
  script().Ctrl('N').Ctrl('P');
  WhenWaiting([&] { ExpectTitle("Only"); });
  script().Click(413, 295);  // the Select button

  store::program_info* chosen = nullptr;
  screens::View2Pick("Remove Record", catalogue.first(), chosen);

  EXPECT_EQ(chosen, catalogue.first());
  ExpectScreenAsBefore();
}

// A 19-character publisher drawn from x 327 would reach x 478, past the right edge of both
// windows. Only whole characters that end inside the window's face are drawn, so nothing
// is left behind when the window closes.
struct ClipCase {
  const char* name;
  bool picker;
  int face_right;     // last column inside the raised border
  std::size_t shown;  // whole characters of the publisher that fit
};

void PrintTo(const ClipCase& c, std::ostream* out) {
  *out << c.name;
}

class RecordBrowserClipTest : public RecordBrowserTest,
                              public ::testing::WithParamInterface<ClipCase> {};

TEST_P(RecordBrowserClipTest, LongPublisherIsClippedAtTheWindowEdge) {
  const ClipCase& c = GetParam();
  const char* publisher = "ABCDEFGHIJKLMNOPQRS";
  OwnedCatalogue catalogue({MakeRecord("Title", publisher)});
  WhenWaiting([&] {
    EXPECT_TRUE(TextIs(327, 150, std::string(publisher, c.shown), RED, kAnyPaper));
    EXPECT_TRUE(NoPixelOf(327 + 8 * static_cast<int>(c.shown), 150, c.face_right + 2, 157, RED));
    EXPECT_TRUE(RectMatches(c.face_right + 3, 150, 479, 157, before_));
  });
  store::program_info* chosen = nullptr;
  if (c.picker) {
    script().Ctrl('S');
    screens::View2Pick("Edit Record", catalogue.first(), chosen);
  } else {
    script().Key(input::kEscapeKey);
    screens::ViewAll(catalogue.first());
  }

  ExpectScreenAsBefore();
}

INSTANTIATE_TEST_SUITE_P(BothWindows, RecordBrowserClipTest,
                         ::testing::Values(ClipCase{"Browser", false, 451, 15},
                                           ClipCase{"Picker", true, 465, 17}),
                         testing_support::CaseName{});

// A record read from a damaged file may hold fields without a NUL: each shows only up to its
// own width, never the bytes of the field after it.
TEST_F(RecordBrowserTest, FieldsWithoutNulShowOnlyTheirWidth) {
  store::program_info record;
  std::memset(record.type, 'Y', sizeof record.type);
  std::memset(record.computer, 'C', sizeof record.computer);
  std::memset(record.version, 'V', sizeof record.version);
  std::memset(record.copyright, '9', sizeof record.copyright);
  std::memset(record.cost, '$', sizeof record.cost);
  OwnedCatalogue catalogue({record});
  WhenWaiting([&] {
    EXPECT_TRUE(TextIs(289, 165, std::string(20, 'Y'), RED, kAnyPaper));
    EXPECT_TRUE(NoPixelOf(449, 165, 453, 172, RED));
    EXPECT_TRUE(TextIs(320, 195, std::string(10, 'C') + "    ", RED));
    EXPECT_TRUE(TextIs(312, 180, std::string(10, 'V') + "    ", RED));
    EXPECT_TRUE(TextIs(327, 225, std::string(5, '9') + "    ", RED));
    EXPECT_TRUE(TextIs(309, 240, std::string(10, '$') + "    ", RED));
  });
  script().Key(input::kEscapeKey);

  screens::ViewAll(catalogue.first());

  ExpectScreenAsBefore();
}

}  // namespace
