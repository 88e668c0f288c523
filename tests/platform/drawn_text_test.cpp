// The drawn texts told to their listener: each text as it is drawn, and the texts of a
// screen put back from a saved image, though nothing draws them again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/drawn_text.h"
#include "platform/graphics.h"
#include "support/scripted_test.h"

using namespace platform;

namespace {

std::vector<std::string> heard;

void Hear(const char* text) {
  heard.emplace_back(text);
}

class DrawnTextTest : public ScriptedTest {
 protected:
  void SetUp() override {
    ScriptedTest::SetUp();
    heard.clear();
    SetDrawnTextListener(Hear);
  }
  void TearDown() override {
    SetDrawnTextListener(nullptr);
    ScriptedTest::TearDown();
  }
};

struct SavedImage {
  explicit SavedImage(int left, int top, int right, int bottom)
      : bytes(static_cast<unsigned char*>(std::malloc(imagesize(left, top, right, bottom)))) {
    getimage(left, top, right, bottom, bytes);
  }
  ~SavedImage() { std::free(bytes); }
  SavedImage(const SavedImage&) = delete;
  SavedImage& operator=(const SavedImage&) = delete;
  unsigned char* bytes;
};

// A window opened over two lines of a screen and closed again: the screen put back tells
// the lines it covered, not the one beside it, nor the window's own.
TEST_F(DrawnTextTest, AScreenPutBackTellsTheTextsItShowsAgain) {
  setcolor(WHITE);
  outtextxy(100, 100, "Main Menu");
  outtextxy(100, 140, "View all");
  outtextxy(400, 300, "Beside");
  EXPECT_EQ(heard, (std::vector<std::string>{"Main Menu", "View all", "Beside"}));

  const SavedImage under(80, 80, 300, 200);
  setfillstyle(SOLID_FILL, LIGHTGRAY);
  bar(80, 80, 300, 200);
  outtextxy(90, 90, "Record");
  heard.clear();
  putimage(80, 80, under.bytes, COPY_PUT);
  EXPECT_EQ(heard, (std::vector<std::string>{"Main Menu", "View all"}));

  // An image saved from elsewhere brings back nothing it was not saved with.
  heard.clear();
  const SavedImage empty(0, 400, 60, 450);
  putimage(80, 80, empty.bytes, COPY_PUT);
  EXPECT_TRUE(heard.empty());
}

// An entry field drawn again, one character longer each time, a text painted over and one
// only grazed, and a screen cleared: what a screen put back tells is what it showed, once.
TEST_F(DrawnTextTest, TextsDrawnOverOrClearedAreNotToldAgain) {
  setcolor(WHITE);
  outtextxy(100, 100, "W");
  outtextxy(100, 100, "Wo");
  outtextxy(100, 100, "Word");
  outtextxy(100, 200, "Gone");
  outtextxy(100, 300, "Grazed");
  setfillstyle(SOLID_FILL, BLACK);
  bar(90, 190, 200, 215);
  bar(90, 306, 200, 320);  // its last row only
  const SavedImage whole(0, 0, 320, 340);
  cleardevice();
  heard.clear();
  putimage(0, 0, whole.bytes, COPY_PUT);
  EXPECT_EQ(heard, (std::vector<std::string>{"Word", "Grazed"}));
}

}  // namespace
