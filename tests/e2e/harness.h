// The window suite's harness: one Session is one private X server (Xvfb on a free display)
// and a fresh folder, in which the real zandrel executable runs in its real SDL window.
// The harness finds the window, reads back what it shows as the program's 640x480 colour
// numbers (undoing the scale and the letterbox), types keys and clicks at 640x480
// positions through xdotool, and waits for screen states by polling screenshots. Typical
// use:
//
//   Session session;
//   ASSERT_TRUE(session.Start({"notitle"}));
//   ASSERT_TRUE(session.WaitFor("the main menu", screens::MainMenu));
//   session.Click(226, 275);                       // About
//   ASSERT_TRUE(session.WaitFor("the about window", screens::AboutWindow));
//
// A session's processes are all killed when it ends, and its folder removed, unless the
// test failed: then the folder, the logs and the last frame seen stay for a look, and the
// test's output names them.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/child_process.h"
#include "e2e/xwd_image.h"

namespace e2e {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

// The colour numbers of the program's screen.
namespace colour {
inline constexpr int kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5,
                     kBrown = 6, kLightGray = 7, kDarkGray = 8, kLightBlue = 9, kLightGreen = 10,
                     kLightCyan = 11, kLightRed = 12, kLightMagenta = 13, kYellow = 14, kWhite = 15;
// A window pixel whose colour is none of the sixteen.
inline constexpr int kNone = -1;
}  // namespace colour

// The sixteen colours as the window must show them, by colour number.
extern const std::array<Rgb8, 16> kWindowPalette;

// A rectangle in X screen pixels: the window's, or the picture's inside it.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PixelRect&) const = default;
};

// Where the 640x480 picture lies in a window of this size: scaled by the largest whole
// number that fits (or, in a window smaller than that, the largest 4:3 rectangle that
// fits), centred, with black bars around it. Relative to the window.
PixelRect PictureIn(int window_width, int window_height);

// What the window shows, mapped back to 640x480 colour numbers: each screen pixel is read
// at the centre of the block of window pixels that shows it.
class Frame {
 public:
  Frame() = default;
  Frame(const RgbImage& x_screen, const PixelRect& window);

  bool empty() const { return pixels_.empty(); }
  const PixelRect& window() const { return window_; }
  // The picture's rectangle in X screen pixels.
  const PixelRect& picture() const { return picture_; }

  // The colour number at (x, y), colour::kNone when the window shows no palette colour
  // there (or outside the screen).
  int At(int x, int y) const;
  // How many pixels of the rectangle, corners included, have `colour`.
  int Count(int left, int top, int right, int bottom, int colour) const;
  bool RectIs(int left, int top, int right, int bottom, int colour) const;

  // Writes the frame as an indexed PNG (pixels of no palette colour as black).
  bool SavePng(const std::filesystem::path& path) const;

 private:
  PixelRect window_;
  PixelRect picture_;
  std::vector<int> pixels_;
};

using FrameCondition = std::function<bool(const Frame&)>;

inline constexpr std::chrono::milliseconds kScreenWait{20000};

class Session {
 public:
  // A private X server with one screen of this size (24-bit colour).
  explicit Session(int screen_width = 1024, int screen_height = 768);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  bool ready() const { return !display_.empty(); }

  // The program's folder and its files; paths relative to it, '/' separated.
  const std::filesystem::path& folder() const { return folder_; }
  // Where the session keeps its logs, beside the folder.
  const std::filesystem::path& root() const { return root_; }
  // The user's state folder (XDG_STATE_HOME) of the programs the session starts.
  std::filesystem::path StateFolder() const { return root_ / "state"; }
  const std::string& display() const { return display_; }
  // Runs the program in the folder of `other` from now on, so two copies, each in its own
  // window, share one catalogue. `other` must outlive this session.
  void ShareFolderOf(const Session& other) { folder_ = other.folder_; }
  void WriteFile(const std::string& relative, std::string_view bytes) const;
  std::optional<std::string> ReadFile(const std::string& relative) const;
  // Puts the shipped title picture in place as grafx/disk.ima.
  void CopyDiskPicture() const;

  // Runs a small window manager on the display, for what only a window manager does
  // (full screen); without one the window keeps the size it asks for.
  ::testing::AssertionResult StartWindowManager();

  // Starts zandrel in the folder with these arguments and waits until its window is shown.
  ::testing::AssertionResult Start(const std::vector<std::string>& arguments = {});
  // Waits until the window of a zandrel started otherwise is shown, and works on it from
  // then on. `program` answers its process id, 0 while it is not known yet, -1 once it is
  // known to have ended; `log` is where its output goes, for the failure's message.
  ::testing::AssertionResult FindWindowOf(const std::function<pid_t()>& program,
                                          const std::filesystem::path& log);
  ChildProcess& program() { return program_; }
  // The X server the window is on, to end it as a logout does.
  ChildProcess& x_server() { return x_server_; }
  // The program's exit status once it has ended by itself within `timeout`.
  ::testing::AssertionResult ExitsWith(int status, std::chrono::milliseconds timeout = kScreenWait);

  // The window's place and size on the X screen, as the X server says now.
  PixelRect WindowRect() const;
  // The window's _NET_WM_STATE atoms, by name.
  std::vector<std::string> WindowStates() const;
  RgbImage CaptureXScreen() const;
  Frame Capture() const;

  // Polls the window until `condition` holds for what it shows; the frame that satisfied
  // it goes to `seen`. On time-out the last frame is saved beside the logs.
  ::testing::AssertionResult WaitFor(const std::string& what, const FrameCondition& condition,
                                     Frame* seen = nullptr,
                                     std::chrono::milliseconds timeout = kScreenWait);

  // Keys by xdotool's names ("ctrl+q", "Return", "Escape", "alt+Return"), sent to the
  // window in order.
  void Key(const std::string& keys) const;
  // Text typed into the window as the characters' own keys.
  void Type(const std::string& text) const;
  // The same for characters the layout has no key for, which xdotool types by giving a
  // spare key each in turn for a moment: a key a time with a pause, so that the program has
  // read each key's character before the key is taken back.
  void TypeUnmapped(const std::string& text) const;
  // Sets the X server's keyboard layout ("de"), as a user choosing theirs; answers whether
  // setxkbmap took it.
  ::testing::AssertionResult UseKeyboardLayout(const std::string& layout) const;
  // A left click at the 640x480 position: the pointer goes there, presses and releases, and
  // is parked again.
  void Click(int x, int y) const;
  void MoveTo(int x, int y) const;
  // The pointer to the bottom right corner, where its arrow covers nothing under test. It
  // moves there even from there, so a program started since sees it arrive.
  void ParkPointer() const;
  // What a window manager sends when the user clicks the close box: WM_DELETE_WINDOW.
  ::testing::AssertionResult RequestClose() const;
  // Another X client destroying the window (xdotool windowclose), as no window manager does
  // on a close request.
  void DestroyWindow() const;

 private:
  std::pair<int, int> ToXScreen(int x, int y) const;
  void KeepForInspection(const Frame& last, const std::string& what) const;

  std::filesystem::path root_;    // holds the folder and the logs
  std::filesystem::path folder_;  // the program's current directory
  std::string display_;
  ChildProcess x_server_;
  ChildProcess window_manager_;
  ChildProcess program_;
  std::string window_id_;
};

// Bytes of a file as a string (for comparing with what a test expects).
std::string Bytes(std::initializer_list<std::uint8_t> bytes);

}  // namespace e2e
