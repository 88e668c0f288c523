// The screenshot key in the real window: F12 over an open window saves, in the program's
// folder, a PNG of the 640x480 screen itself (not the scaled window), pixel for pixel what
// the window shows, in a few kilobytes; the screen does not change and the next key still
// reaches that window.
#include <filesystem>
#include <optional>
#include <regex>
#include <thread>

#include "e2e/harness.h"
#include "e2e/screens.h"
#include "support/png_reader.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The one screenshot in the folder, once it is there.
std::optional<fs::path> AwaitScreenshot(const fs::path& folder) {
  const auto deadline = std::chrono::steady_clock::now() + kScreenWait;
  while (std::chrono::steady_clock::now() < deadline) {
    if (fs::is_directory(folder)) {
      for (const auto& entry : fs::directory_iterator(folder)) {
        return entry.path();
      }
    }
    std::this_thread::sleep_for(50ms);
  }
  return std::nullopt;
}

// The pointer is parked at the bottom right corner: the window shows its arrow's tip there,
// which is no part of the screen.
bool UnderParkedPointer(int x, int y) {
  return x >= kScreenWidth - 16 && y >= kScreenHeight - 16;
}

TEST(WindowScreenshot, F12OverTheAboutWindowSavesTheScreenAndChangesNothing) {
  Session session(1600, 1200);  // a window at scale 2
  ASSERT_TRUE(screens::StartAtMainMenu(session));
  session.Click(226, 275);  // About
  Frame before;
  ASSERT_TRUE(session.WaitFor("the about window", screens::AboutWindow, &before));

  session.Key("F12");
  const std::optional<fs::path> shot = AwaitScreenshot(session.folder() / "screenshots");
  ASSERT_TRUE(shot.has_value()) << "F12 saved no screenshot";
  EXPECT_TRUE(
      std::regex_match(shot->filename().string(), std::regex(R"(zandrel-\d{8}-\d{6}\.png)")))
      << *shot;
  EXPECT_LT(fs::file_size(*shot), 10'000u) << "a screenshot of a menu and a window";
  testing_support::DecodedPng png;
  ASSERT_TRUE(testing_support::DecodePng(shot->string(), png));
  ASSERT_EQ(png.width, static_cast<std::uint32_t>(kScreenWidth));
  ASSERT_EQ(png.height, static_cast<std::uint32_t>(kScreenHeight));

  // A screen dump of a busy machine can come back empty; the next one is waited for.
  Frame after;
  ASSERT_TRUE(session.WaitFor("the about window after F12", screens::AboutWindow, &after));
  int unlike_window = 0, changed = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      changed += after.At(x, y) == before.At(x, y) ? 0 : 1;
      if (!UnderParkedPointer(x, y)) {
        unlike_window += png.At(x, y) == before.At(x, y) ? 0 : 1;
      }
    }
  }
  EXPECT_EQ(unlike_window, 0) << "pixels of the screenshot unlike the window";
  EXPECT_EQ(changed, 0) << "pixels of the window that F12 changed";

  session.Key("Escape");
  ASSERT_TRUE(
      session.WaitFor("the main menu after Escape closed the about window", screens::MainMenu));
  ASSERT_TRUE(screens::QuitWithoutSaving(session));
}

}  // namespace
}  // namespace e2e
