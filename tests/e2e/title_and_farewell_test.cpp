// A whole run in real time: the title screen with its picture for three seconds, the main
// menu, Quit without saving, the farewell window and the face with its mark and trickle.
#include <chrono>

#include "e2e/harness.h"
#include "e2e/screens.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(TitleAndFarewell, TitleThenMenuThenFaceWithJokesOn) {
  Session session;
  ASSERT_TRUE(session.ready());
  // show_title 1, show_joke 1, debug_mode 0.
  session.WriteFile("database.cfg", Bytes({1, 0, 1, 0, 0, 0}));
  session.CopyDiskPicture();
  const std::optional<screens::Picture> picture = screens::ReadDiskPicture(ZANDREL_DISK_PICTURE);
  ASSERT_TRUE(picture.has_value());

  ASSERT_TRUE(session.Start());
  Frame title;
  ASSERT_TRUE(session.WaitFor("the title screen", screens::TitleScreen, &title));
  const auto title_seen = Clock::now();
  EXPECT_TRUE(screens::ShowsPicture(title, *picture, 239, 154));
  // Nothing but the picture and the two lines: the corners stay black.
  EXPECT_TRUE(title.RectIs(0, 0, 100, 15, colour::kBlack));
  EXPECT_TRUE(title.RectIs(0, 400, 639, 479, colour::kBlack));

  ASSERT_TRUE(session.WaitFor("the main menu", screens::MainMenu));
  // The title stays for three seconds; the first sight of it came some time after it was
  // drawn (a screen dump of a busy machine can take over a second), so only a loose lower
  // bound is sure here. The headless suite checks the three seconds on its virtual clock.
  EXPECT_GE(Clock::now() - title_seen, 1s);

  session.ParkPointer();
  session.Key("ctrl+q");
  ASSERT_TRUE(session.WaitFor("the save question", screens::QuitQuestion));
  session.Key("ctrl+n");
  ASSERT_TRUE(session.WaitFor("the farewell window", screens::FarewellWindow));
  ASSERT_TRUE(session.WaitFor("the face without its mark", screens::FaceWithoutMark));
  const auto face_seen = Clock::now();
  ASSERT_TRUE(session.WaitFor("the face with its red mark", screens::FaceWithMark));
  EXPECT_GE(Clock::now() - face_seen, 1s);
  ASSERT_TRUE(session.WaitFor("the trickle down the face", screens::TrickleRunsDown));

  EXPECT_TRUE(session.ExitsWith(0));
  EXPECT_FALSE(session.ReadFile("data/program.dat").has_value()) << "No must not save";
}

}  // namespace
}  // namespace e2e
