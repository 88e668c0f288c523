// The window itself: its whole-number scale on displays of three sizes with the pointer
// still hitting buttons to the pixel, full screen at a whole scale and back with Alt+Enter, the
// close request at the main menu, and the processor time of a program that waits for its user.
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <thread>

#include "e2e/harness.h"
#include "e2e/screens.h"
#include "support/case_name.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// How many blocks of scale x scale window pixels, one a screen pixel, are not of one colour.
int BlurredBlocks(const RgbImage& x_screen, const PixelRect& window, int scale) {
  int blurred = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const int left = window.x + x * scale, top = window.y + y * scale;
      const Rgb8 first = x_screen.At(left, top);
      bool uniform = true;
      for (int dy = 0; dy < scale && uniform; ++dy) {
        for (int dx = 0; dx < scale && uniform; ++dx) {
          uniform = x_screen.At(left + dx, top + dy) == first;
        }
      }
      blurred += uniform ? 0 : 1;
    }
  }
  return blurred;
}

struct DisplayCase {
  int width, height;
  int scale;  // the largest whole number keeping the window within 90% of the display
};

void PrintTo(const DisplayCase& display, std::ostream* out) {
  *out << display.width << "x" << display.height << " (scale " << display.scale << ")";
}

class WindowScale : public ::testing::TestWithParam<DisplayCase> {};

// The About button spans x 194..258, y 260..292; only pixels strictly inside press it.
constexpr struct {
  int x, y;
} kAboutEdges[] = {{194, 275}, {258, 275}, {226, 260}, {226, 292}},
  kAboutInside[] = {{195, 275}, {257, 275}, {226, 261}, {226, 291}};

TEST_P(WindowScale, WholeScaleSharpPixelsAndExactButtonEdges) {
  const DisplayCase display = GetParam();
  Session session(display.width, display.height);
  ASSERT_TRUE(screens::StartAtMainMenu(session));

  const PixelRect window = session.WindowRect();
  EXPECT_EQ(window.width, kScreenWidth * display.scale);
  EXPECT_EQ(window.height, kScreenHeight * display.scale);
  const Frame frame = session.Capture();
  EXPECT_EQ(frame.Count(0, 0, kScreenWidth - 1, kScreenHeight - 1, colour::kNone), 0)
      << "every pixel shows one of the sixteen colours";
  EXPECT_EQ(BlurredBlocks(session.CaptureXScreen(), window, display.scale), 0)
      << "each screen pixel is a sharp " << display.scale << "x" << display.scale << " block";

  // Clicks on the edges press nothing: had one opened the about window, Ctrl+Q would not
  // bring the save question.
  for (const auto& edge : kAboutEdges) {
    session.Click(edge.x, edge.y);
  }
  session.Key("ctrl+q");
  bool about_seen = false;
  ASSERT_TRUE(session.WaitFor("the save question after the edge clicks", [&](const Frame& f) {
    about_seen = about_seen || screens::AboutWindow(f);
    return screens::QuitQuestion(f) || about_seen;
  }));
  EXPECT_FALSE(about_seen) << "a click on the About button's edge pressed it";
  session.Key("Escape");
  ASSERT_TRUE(session.WaitFor("the main menu after Cancel", screens::MainMenu));

  for (const auto& inside : kAboutInside) {
    session.Click(inside.x, inside.y);
    ASSERT_TRUE(session.WaitFor("the about window after a click at (" + std::to_string(inside.x) +
                                    ", " + std::to_string(inside.y) + ")",
                                screens::AboutWindow));
    session.Key("Escape");
    ASSERT_TRUE(session.WaitFor("the main menu after About", screens::MainMenu));
  }
  ASSERT_TRUE(screens::QuitWithoutSaving(session));
}

INSTANTIATE_TEST_SUITE_P(Displays, WindowScale,
                         ::testing::Values(DisplayCase{1024, 768, 1}, DisplayCase{1600, 1200, 2},
                                           DisplayCase{2400, 1800, 3}),
                         [](const ::testing::TestParamInfo<DisplayCase>& param_info) {
                           return std::to_string(param_info.param.width) + "x" +
                                  std::to_string(param_info.param.height);
                         });

bool HasState(const std::vector<std::string>& states, const std::string& state) {
  return std::find(states.begin(), states.end(), state) != states.end();
}

// The widths, in X screen pixels, of the picture's strokes one screen pixel wide, with how
// many of each: across every screen pixel whose neighbours on both sides have another
// colour, the run of its colour through the middle of the place the frame read it from.
std::map<int, int> OnePixelStrokeWidths(const Frame& frame, const RgbImage& x_screen) {
  const PixelRect& picture = frame.picture();
  std::map<int, int> widths;
  const auto run_through = [&](int x, int y, int step_x, int step_y) {
    const Rgb8 colour = x_screen.At(x, y);
    const auto inside = [&](int px, int py) {
      return px >= picture.x && px < picture.x + picture.width && py >= picture.y &&
             py < picture.y + picture.height && x_screen.At(px, py) == colour;
    };
    int width = 1;
    for (int at_x = x - step_x, at_y = y - step_y; inside(at_x, at_y);
         at_x -= step_x, at_y -= step_y) {
      ++width;
    }
    for (int at_x = x + step_x, at_y = y + step_y; inside(at_x, at_y);
         at_x += step_x, at_y += step_y) {
      ++width;
    }
    ++widths[width];
  };
  for (int y = 1; y + 1 < kScreenHeight; ++y) {
    for (int x = 1; x + 1 < kScreenWidth; ++x) {
      const int colour = frame.At(x, y);
      const int middle_x = picture.x + (2 * x + 1) * picture.width / (2 * kScreenWidth);
      const int middle_y = picture.y + (2 * y + 1) * picture.height / (2 * kScreenHeight);
      if (frame.At(x - 1, y) != colour && frame.At(x + 1, y) != colour) {
        run_through(middle_x, middle_y, 1, 0);
      }
      if (frame.At(x, y - 1) != colour && frame.At(x, y + 1) != colour) {
        run_through(middle_x, middle_y, 0, 1);
      }
    }
  }
  return widths;
}

std::string Describe(const std::map<int, int>& widths) {
  std::ostringstream text;
  for (const auto& [width, count] : widths) {
    text << count << " of width " << width << "; ";
  }
  return text.str();
}

struct FullScreenCase {
  int width, height;
  int scale;  // the largest whole number at which the picture fits the display
  PixelRect picture;
};

void PrintTo(const FullScreenCase& display, std::ostream* out) {
  *out << display.width << "x" << display.height << " (scale " << display.scale << ")";
}

class WindowFullScreen : public ::testing::TestWithParam<FullScreenCase> {};

// Full screen is the window manager's to grant (without one, X leaves the window as it is),
// so a small one runs here. The picture keeps a whole scale, centred in black bars, so
// every stroke of one width is drawn one width: none of 1.6 at 1024x768 or 2.25 at
// 1920x1080, which would draw some one-pixel lines a window pixel wider than others.
TEST_P(WindowFullScreen, AltEnterKeepsAWholeScaleCentredAndGoesBack) {
  const FullScreenCase display = GetParam();
  Session session(display.width, display.height);
  ASSERT_TRUE(session.ready());
  ASSERT_TRUE(session.StartWindowManager());
  ASSERT_TRUE(screens::StartAtMainMenu(session));
  const PixelRect windowed = session.WindowRect();
  ASSERT_EQ(windowed.width, kScreenWidth * display.scale);
  ASSERT_EQ(windowed.height, kScreenHeight * display.scale);

  // The window grows under the pointer, whose arrow then lands on the picture: once the
  // window is full screen, the pointer is parked again.
  session.Key("alt+Return");
  ASSERT_TRUE(session.WaitFor("a full-screen window", [&](const Frame& f) {
    return f.window() == PixelRect{0, 0, display.width, display.height};
  }));
  session.ParkPointer();
  Frame full;
  ASSERT_TRUE(session.WaitFor("the main menu full screen", screens::MainMenu, &full));
  EXPECT_TRUE(HasState(session.WindowStates(), "_NET_WM_STATE_FULLSCREEN"));
  const RgbImage x_screen = session.CaptureXScreen();
  const PixelRect& picture = display.picture;
  EXPECT_EQ(full.picture(), picture);
  const std::map<int, int> widths = OnePixelStrokeWidths(full, x_screen);
  ASSERT_EQ(widths.size(), 1u) << Describe(widths);
  EXPECT_EQ(widths.begin()->first, display.scale) << Describe(widths);
  EXPECT_EQ(BlurredBlocks(x_screen, picture, display.scale), 0);
  int lit_bar_pixels = 0;
  for (int y = 0; y < display.height; ++y) {
    for (int x = 0; x < display.width; ++x) {
      const bool on_picture = x >= picture.x && x < picture.x + picture.width && y >= picture.y &&
                              y < picture.y + picture.height;
      lit_bar_pixels += on_picture || x_screen.At(x, y) == Rgb8{} ? 0 : 1;
    }
  }
  EXPECT_EQ(lit_bar_pixels, 0) << "the bars around the picture are black";
  // The pointer maps through the letterbox: one pixel inside About presses it.
  session.Click(195, 261);
  ASSERT_TRUE(session.WaitFor("the about window full screen", screens::AboutWindow));
  session.Key("Escape");
  ASSERT_TRUE(session.WaitFor("the main menu full screen again", screens::MainMenu));

  session.Key("alt+Return");
  ASSERT_TRUE(session.WaitFor("the window at its own size again", [&](const Frame& f) {
    return f.window().width == windowed.width && f.window().height == windowed.height;
  }));
  session.ParkPointer();
  ASSERT_TRUE(session.WaitFor("the main menu in a window again", screens::MainMenu));
  EXPECT_FALSE(HasState(session.WindowStates(), "_NET_WM_STATE_FULLSCREEN"));
  ASSERT_TRUE(screens::QuitWithoutSaving(session));
}

INSTANTIATE_TEST_SUITE_P(Displays, WindowFullScreen,
                         ::testing::Values(FullScreenCase{1024, 768, 1, {192, 144, 640, 480}},
                                           FullScreenCase{1920, 1080, 2, {320, 60, 1280, 960}}),
                         [](const ::testing::TestParamInfo<FullScreenCase>& param_info) {
                           return std::to_string(param_info.param.width) + "x" +
                                  std::to_string(param_info.param.height);
                         });

// A close request from the window manager's close box is the Quit button: Cancel goes back
// to the menu, a second request asks again, Yes saves and ends.
TEST(WindowClose, AtTheMainMenuAsksTheSaveQuestion) {
  Session session;
  ASSERT_TRUE(screens::StartAtMainMenu(session));
  EXPECT_TRUE(session.RequestClose());
  ASSERT_TRUE(session.WaitFor("the save question", screens::QuitQuestion));
  session.Key("Escape");
  ASSERT_TRUE(session.WaitFor("the main menu after Cancel", screens::MainMenu));
  EXPECT_TRUE(session.RequestClose());
  ASSERT_TRUE(session.WaitFor("the save question again", screens::QuitQuestion));
  session.Key("ctrl+y");
  ASSERT_TRUE(session.ExitsWith(0));
  EXPECT_EQ(session.ReadFile("data/program.dat"), "") << "Yes saves the empty catalogue";
}

// A termination signal is no close request: the run ends at once with 128 + the signal,
// at the menu as in the middle of a question nobody answers.
class WindowSignal : public ::testing::TestWithParam<int> {};

TEST_P(WindowSignal, EndsTheRunWithoutAQuestion) {
  Session session;
  ASSERT_TRUE(screens::StartAtMainMenu(session));
  session.Key("ctrl+q");
  ASSERT_TRUE(session.WaitFor("the save question", screens::QuitQuestion));
  session.program().Signal(GetParam());
  EXPECT_TRUE(session.ExitsWith(128 + GetParam(), std::chrono::milliseconds(1000)));
}

INSTANTIATE_TEST_SUITE_P(Signals, WindowSignal, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const ::testing::TestParamInfo<int>& param_info) {
                           return std::string("SIG") + sigabbrev_np(param_info.param);
                         });

// User plus system time of a process, in seconds, from /proc/<pid>/stat.
double ProcessorSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The fields after the command's closing parenthesis start with the third, the state;
  // utime and stime are the 14th and 15th.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long long ticks = 0;
  for (int number = 3; number <= 15 && fields >> field; ++number) {
    if (number >= 14) {
      ticks += std::stoll(field);
    }
  }
  return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Measured, not tuned for: it must be close to zero, and the bound is only generous enough
// that a loaded machine does not make it fail.
TEST(WindowIdle, MainMenuUsesAlmostNoProcessorTime) {
  constexpr auto kMeasured = 10s;
  Session session;
  ASSERT_TRUE(screens::StartAtMainMenu(session));
  const pid_t pid = session.program().pid();
  const double before = ProcessorSeconds(pid);
  std::this_thread::sleep_for(kMeasured);
  const double used = ProcessorSeconds(pid) - before;
  const double percent = 100.0 * used / std::chrono::duration<double>(kMeasured).count();
  ::testing::Test::RecordProperty("idle_cpu_percent", std::to_string(percent));
  std::cout << "[ e2e ] idle main menu: " << used << " s of processor time in " << kMeasured.count()
            << " s = " << percent << " % (counted in ticks of "
            << 1.0 / static_cast<double>(sysconf(_SC_CLK_TCK)) << " s)\n";
  EXPECT_LT(percent, 5.0);
  ASSERT_TRUE(screens::QuitWithoutSaving(session));
}

}  // namespace
}  // namespace e2e
