// The options file through the real window: the title turned off and saved in one run is
// read at the start of the next, which then opens straight on the main menu.
#include "e2e/harness.h"
#include "e2e/screens.h"

namespace e2e {
namespace {

// The options menu with no notice over it: the notices cover its "Save options." line.
bool OptionsMenuAlone(const Frame& frame) {
  return screens::OptionsMenu(frame) && frame.Count(294, 242, 400, 249, colour::kYellow) > 0;
}

TEST(Options, TitleTurnedOffAndSavedIsReadAtTheNextStart) {
  Session session;
  ASSERT_TRUE(session.ready());
  session.CopyDiskPicture();
  ASSERT_TRUE(session.Start());
  ASSERT_TRUE(session.WaitFor("the title screen", screens::TitleScreen));
  session.ParkPointer();
  ASSERT_TRUE(session.WaitFor("the main menu", screens::MainMenu));

  session.Key("ctrl+o");
  ASSERT_TRUE(session.WaitFor("the options menu", OptionsMenuAlone));
  session.Key("ctrl+t");
  ASSERT_TRUE(session.WaitFor("the title toggle notice", screens::TitleToggleNotice));
  session.Key("Return");
  ASSERT_TRUE(session.WaitFor("the options menu again", OptionsMenuAlone));
  EXPECT_FALSE(session.ReadFile("database.cfg").has_value()) << "a toggle alone writes nothing";
  // Save, then Menu: once the main menu shows, the save is done.
  session.Key("ctrl+s ctrl+m");
  ASSERT_TRUE(session.WaitFor("the main menu after the options", screens::MainMenu));
  EXPECT_EQ(session.ReadFile("database.cfg"), Bytes({0, 0, 0, 0, 0, 0}));
  ASSERT_TRUE(screens::QuitWithoutSaving(session));

  // The title is three seconds long, so a poll that never sees it proves it is off.
  ASSERT_TRUE(session.Start());
  session.ParkPointer();
  bool title_seen = false;
  ASSERT_TRUE(session.WaitFor("the main menu without a title", [&](const Frame& frame) {
    title_seen = title_seen || screens::TitleScreen(frame);
    return screens::MainMenu(frame);
  }));
  EXPECT_FALSE(title_seen);
  ASSERT_TRUE(screens::QuitWithoutSaving(session));
  EXPECT_EQ(session.ReadFile("database.cfg"), Bytes({0, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace e2e
