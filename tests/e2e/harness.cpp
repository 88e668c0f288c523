// The session's processes and the way from X screen pixels back to the program's screen.
#include "e2e/harness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "backends/common/png_writer.h"
#include "build_info/version.h"
#include "e2e/x_client.h"

namespace e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs the program under test on an Xvfb server of its own and turns what that screen shows back
// into the program's pixels. Session makes a temporary folder and starts the server, then the
// program; it finds the window by process and caption, and Key, Type and Click act on that window
// id. Capture dumps the X screen, and Frame samples it into numbers that index this palette, so
// the order of the entries matters. WaitFor repeats Capture until a condition holds. Start must
// succeed before the calls that use the window, and the destructor ends the processes with the
// server last.
const std::array<Rgb8, 16> kWindowPalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

namespace {

// The window's caption as xdotool's pattern: the whole title, its dots taken literally.
std::string WindowTitlePattern() {
  // The anchors keep a longer caption that merely contains the title from matching. A title "Tool
  // 1.2" gives "^Tool 1\.2$". Only dots are escaped, so other pattern characters in a title would
  // keep their special meaning.
  std::string pattern = "^";
  for (const char c : std::string_view(build_info::kTitle)) {
    if (c == '.') {
      pattern += '\\';
    }
    pattern += c;
  }
  return pattern + "$";
}

constexpr auto kPollInterval = 30ms;

// The match is exact: a shade one step away from a palette entry gives colour::kNone, as does a
// pixel that belongs to something else on the screen.
int ColourNumberOf(Rgb8 rgb) {
  for (std::size_t i = 0; i < kWindowPalette.size(); ++i) {
    if (kWindowPalette[i] == rgb) {
      return static_cast<int>(i);
    }
  }
  return colour::kNone;
}

// A file that cannot be opened gives an empty string, so failure messages can quote a log that was
// never written.
std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Reads the display number that Xvfb writes to -displayfd once it accepts connections.
std::string ReadDisplayNumber(int fd, std::chrono::milliseconds timeout) {
  // Answers an empty string on timeout or when the pipe ends early, which the constructor takes as
  // a failed start.
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd waiting{fd, POLLIN, 0};
    // Waits in slices of 100 ms, so the deadline is looked at again even when nothing arrives.
    if (poll(&waiting, 1, 100) <= 0) {
      continue;
    }
    char c = 0;
    // End of file means the server has gone. It is seen only because the constructor closes its
    // own copy of the write end first.
    if (read(fd, &c, 1) != 1) {
      break;
    }
    if (c == '\n') {
      // Only a number closed by its newline counts; "12" cut short after "1" would name another
      // display.
      return number;
    }
    number += c;
  }
  return {};
}

// Turns a description into one file name: "still running" becomes "still_running", and a slash
// cannot lead into another folder. The cast is needed because isalnum is undefined for negative
// char values.
std::string FileNameFor(const std::string& what) {
  std::string name;
  for (char c : what) {
    name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
  }
  return name;
}

}  // namespace

// Takes the largest whole scale that fits and centres the picture. If the screen were 100 by 50, a
// 250 by 120 window would give scale 2 and a 200 by 100 picture at (25, 10). Frame and ToXScreen
// both rely on this being where the program draws.
PixelRect PictureIn(int window_width, int window_height) {
  const int scale = std::min(window_width / kScreenWidth, window_height / kScreenHeight);
  PixelRect picture{0, 0, kScreenWidth * scale, kScreenHeight * scale};
  if (scale < 1) {
    // A window smaller than the screen in either direction has scale 0, so the picture shrinks in
    // proportion instead. Cross-multiplying finds the tighter side without rounding: for a 100 by
    // 50 screen, an 80 by 60 window compares 4000 with 6000 and gets an 80 by 40 picture.
    picture = window_width * kScreenHeight <= window_height * kScreenWidth
                  ? PixelRect{0, 0, window_width, window_width * kScreenHeight / kScreenWidth}
                  : PixelRect{0, 0, window_height * kScreenWidth / kScreenHeight, window_height};
  }
  picture.x = (window_width - picture.width) / 2;
  picture.y = (window_height - picture.height) / 2;
  return picture;
}

// Reads one X pixel for each program pixel, so a frame has the same size whatever the scale.
// PictureIn works from the window's corner; adding the window's position turns that into X screen
// coordinates.
Frame::Frame(const RgbImage& x_screen, const PixelRect& window)
    : window_(window), pixels_(static_cast<std::size_t>(kScreenWidth * kScreenHeight)) {
  picture_ = PictureIn(window.width, window.height);
  picture_.x += window.x;
  picture_.y += window.y;
  for (int y = 0; y < kScreenHeight; ++y) {
    // Samples the middle of the scaled pixel, away from its edges. At scale 3, row 0 reads offset
    // 3 / 2 = 1 and row 1 reads 9 / 2 = 4.
    const int source_y = picture_.y + (2 * y + 1) * picture_.height / (2 * kScreenHeight);
    for (int x = 0; x < kScreenWidth; ++x) {
      const int source_x = picture_.x + (2 * x + 1) * picture_.width / (2 * kScreenWidth);
      pixels_[static_cast<std::size_t>(y * kScreenWidth + x)] =
          ColourNumberOf(x_screen.At(source_x, source_y));
    }
  }
}

// Positions off the screen and empty frames answer kNone, so callers may probe past the edges.
int Frame::At(int x, int y) const {
  if (empty() || x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) {
    return colour::kNone;
  }
  return pixels_[static_cast<std::size_t>(y * kScreenWidth + x)];
}

// Both corners are included: a left and right of 3 cover one column.
int Frame::Count(int left, int top, int right, int bottom, int colour) const {
  int count = 0;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      count += At(x, y) == colour ? 1 : 0;
    }
  }
  return count;
}

// A rectangle reaching past the screen is false for a palette colour, since the pixels outside
// count as kNone.
bool Frame::RectIs(int left, int top, int right, int bottom, int colour) const {
  return Count(left, top, right, bottom, colour) == (right - left + 1) * (bottom - top + 1);
}

bool Frame::SavePng(const fs::path& path) const {
  std::vector<std::uint8_t> numbers;
  numbers.reserve(pixels_.size());
  for (int pixel : pixels_) {
    // The picture has only the 16 palette entries, so a negative number is saved as 0 and looks
    // black there.
    numbers.push_back(static_cast<std::uint8_t>(pixel < 0 ? 0 : pixel));
  }
  std::array<platform::Rgb, 16> palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    palette[i] = {kWindowPalette[i].r, kWindowPalette[i].g, kWindowPalette[i].b};
  }
  fs::create_directories(path.parent_path());
  return backends::WriteIndexedPng(path.string(), kScreenWidth, kScreenHeight, numbers, palette);
}

// A constructor cannot return a result, so each failure is recorded with the test and display_
// stays unset.
Session::Session(int screen_width, int screen_height) {
  std::string pattern = (fs::temp_directory_path() / "zandrel-e2e-XXXXXX").string();
  // mkdtemp fills in the X's in place. root_ is set only once the folder exists, and the
  // destructor takes an empty root_ as nothing to remove.
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "cannot make a temporary folder";
    return;
  }
  root_ = pattern;
  folder_ = root_ / "run";
  fs::create_directories(folder_);

  int pipe_fds[2];
  // Close-on-exec keeps both ends out of the children; ChildProcess lifts it for the write end
  // alone, through keep_fd.
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "cannot make a pipe for Xvfb";
    return;
  }
  const std::string screen =
      std::to_string(screen_width) + "x" + std::to_string(screen_height) + "x24";
  // The descriptor number is the same in the argument and in keep_fd, because the server inherits
  // it under that number.
  x_server_ = ChildProcess(ChildSetup{{"Xvfb", "-displayfd", std::to_string(pipe_fds[1]), "-screen",
                                       "0", screen, "-nolisten", "tcp", "-noreset"},
                                      root_,
                                      "",
                                      root_ / "xvfb.log",
                                      pipe_fds[1]});
  // Leaves the server as the holder of the write end, so its death ends the read below at once
  // rather than after 20 seconds.
  close(pipe_fds[1]);
  const std::string number = ReadDisplayNumber(pipe_fds[0], 20s);
  close(pipe_fds[0]);
  if (number.empty()) {
    ADD_FAILURE() << "Xvfb did not start:\n" << ReadWhole(root_ / "xvfb.log");
    return;
  }
  display_ = ":" + number;
}

// Clients go before the server they are connected to, so their logs are not filled with lost
// connections.
Session::~Session() {
  program_.Kill();
  window_manager_.Stop(SIGTERM, 2s);
  // Xvfb removes its lock file and socket when asked to end.
  x_server_.Stop(SIGTERM, 5s);
  if (root_.empty()) {
    return;
  }
  // A failed test keeps its folder, with the logs and saved frames in it.
  if (::testing::Test::HasFailure()) {
    std::cout << "[ e2e ] kept for a look: " << root_.string() << " (folder run/, logs, frames)\n";
  } else {
    // The overload with an error code does not throw when removal fails, which in a destructor
    // would end the test run.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
}

// The path is relative to the folder the program runs in; missing parent folders are made and an
// old file is replaced whole.
void Session::WriteFile(const std::string& relative, std::string_view bytes) const {
  const fs::path path = folder_ / relative;
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Nothing means there is no such regular file; an empty file gives an empty string.
std::optional<std::string> Session::ReadFile(const std::string& relative) const {
  const fs::path path = folder_ / relative;
  if (!fs::is_regular_file(path)) {
    return std::nullopt;
  }
  return ReadWhole(path);
}

void Session::CopyDiskPicture() const {
  fs::create_directories(folder_ / "grafx");
  fs::copy_file(ZANDREL_DISK_PICTURE, folder_ / "grafx" / "disk.ima",
                fs::copy_options::overwrite_existing);
}

::testing::AssertionResult Session::StartWindowManager() {
  // "fixed" is built into every X server; evilwm's default font needs font packages that a
  // fresh machine does not have, and without a font it does not start.
  window_manager_ =
      ChildProcess(ChildSetup{{"evilwm", "-fn", "fixed"}, root_, display_, root_ / "wm.log", -1});
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < deadline) {
    // Polls the display itself, since a started process may not be managing windows yet.
    if (WindowManagerRunning(display_)) {
      return ::testing::AssertionSuccess();
    }
    if (!window_manager_.Running()) {
      break;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  return ::testing::AssertionFailure() << "the window manager did not start:\n"
                                       << ReadWhole(root_ / "wm.log");
}

::testing::AssertionResult Session::Start(const std::vector<std::string>& arguments) {
  if (!ready()) {
    return ::testing::AssertionFailure() << "no X server";
  }
  std::vector<std::string> argv = {ZANDREL_EXECUTABLE};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  // Under the sanitizers the window's system libraries (D-Bus, the X libraries SDL loads
  // and unloads) leave allocations behind at exit that are none of the program's; its own
  // leaks are the headless suites' to find.
  // The user's state folder is the session's own, as a user's is theirs: what the program
  // keeps there (the versions of the catalogue it knows) never reaches the suite's home.
  program_ = ChildProcess(
      ChildSetup{argv,
                 folder_,
                 display_,
                 root_ / "zandrel.log",
                 -1,
                 {"ASAN_OPTIONS=detect_leaks=0", "XDG_STATE_HOME=" + StateFolder().string()}});
  // An ended program is reported as -1, so the search stops at once with the log instead of
  // waiting out its time.
  return FindWindowOf([this] { return program_.Running() ? program_.pid() : -1; },
                      root_ / "zandrel.log");
}

::testing::AssertionResult Session::FindWindowOf(const std::function<pid_t()>& program,
                                                 const std::filesystem::path& log) {
  // Forgets the earlier window, so a failed search leaves no stale id. The callback answers a
  // process id, 0 while it is not known yet, or a negative number once the program has ended.
  window_id_.clear();
  const auto deadline = std::chrono::steady_clock::now() + kScreenWait;
  while (std::chrono::steady_clock::now() < deadline) {
    const pid_t pid = program();
    if (pid < 0) {
      return ::testing::AssertionFailure() << "zandrel ended before showing its window:\n"
                                           << ReadWhole(log);
    }
    // --all demands that process and caption both match. For pid 0 the default result has status
    // -1, so the loop simply tries again.
    const ToolResult found = pid == 0
                                 ? ToolResult{}
                                 : RunTool({"xdotool", "search", "--all", "--onlyvisible", "--pid",
                                            std::to_string(pid), "--name", WindowTitlePattern()},
                                           display_);
    if (found.status == 0 && !found.output.empty()) {
      // xdotool prints one id per line; the first is used.
      window_id_ = found.output.substr(0, found.output.find('\n'));
      return ::testing::AssertionSuccess();
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  return ::testing::AssertionFailure() << "no window \"" << build_info::kTitle << "\" appeared";
}

::testing::AssertionResult Session::ExitsWith(int status, std::chrono::milliseconds timeout) {
  // WaitForExit answers a raw wait status, so death by a signal has to be told apart from an exit
  // before the codes are compared.
  const std::optional<int> ended = program_.WaitForExit(timeout);
  if (!ended) {
    KeepForInspection(Capture(), "still running");
    return ::testing::AssertionFailure() << "zandrel is still running";
  }
  if (!WIFEXITED(*ended) || WEXITSTATUS(*ended) != status) {
    return ::testing::AssertionFailure()
           << "zandrel ended with wait status " << *ended << ", not exit status " << status << ":\n"
           << ReadWhole(root_ / "zandrel.log");
  }
  return ::testing::AssertionSuccess();
}

PixelRect Session::WindowRect() const {
  const ToolResult geometry =
      RunTool({"xdotool", "getwindowgeometry", "--shell", window_id_}, display_);
  PixelRect rect;
  std::istringstream lines(geometry.output);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) {
      continue;
    }
    const std::string name = line.substr(0, equals);
    // For "WIDTH=640" the equals sign is at 5 and the number is read from 6 on.
    const int value = std::atoi(line.c_str() + equals + 1);
    if (name == "X") {
      rect.x = value;
    } else if (name == "Y") {
      rect.y = value;
    } else if (name == "WIDTH") {
      rect.width = value;
    } else if (name == "HEIGHT") {
      rect.height = value;
    }
  }
  return rect;
}

std::vector<std::string> Session::WindowStates() const {
  // stoul throws on an empty id, so the window must have been found before.
  return NetWmState(display_, std::stoul(window_id_));
}

RgbImage Session::CaptureXScreen() const {
  // Dumps the root window, so whatever lies over the program's window is in the picture too. A
  // dump that cannot be decoded becomes an empty image, and Capture then answers an empty frame.
  const ToolResult dump = RunTool({"xwd", "-root", "-silent"}, display_);
  return DecodeXwd(dump.output).value_or(RgbImage());
}

Frame Session::Capture() const {
  const PixelRect window = WindowRect();
  const RgbImage x_screen = CaptureXScreen();
  if (window.width <= 0 || window.height <= 0 || x_screen.width() == 0) {
    return Frame();
  }
  return Frame(x_screen, window);
}

::testing::AssertionResult Session::WaitFor(const std::string& what,
                                            const FrameCondition& condition, Frame* seen,
                                            std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  Frame frame;
  // The condition is tried at least once, even with a timeout of zero.
  do {
    frame = Capture();
    if (!frame.empty() && condition(frame)) {
      // The caller's frame is written on success only, and is the very one that met the condition.
      if (seen != nullptr) {
        *seen = frame;
      }
      return ::testing::AssertionSuccess();
    }
    // Checked after the capture, so a crash is reported with its log straight away.
    if (!program_.Running()) {
      return ::testing::AssertionFailure() << "zandrel ended while waiting for " << what << ":\n"
                                           << ReadWhole(root_ / "zandrel.log");
    }
    std::this_thread::sleep_for(kPollInterval);
  } while (std::chrono::steady_clock::now() < deadline);
  KeepForInspection(frame, what);
  return ::testing::AssertionFailure()
         << "the window never showed " << what << " within " << timeout.count() << " ms";
}

void Session::KeepForInspection(const Frame& last, const std::string& what) const {
  if (!last.empty()) {
    last.SavePng(root_ / ("last_frame_waiting_for_" + FileNameFor(what) + ".png"));
  }
}

// Names are split at blanks and pressed in order by a single xdotool call: "Down Down Return" is
// three presses.
void Session::Key(const std::string& keys) const {
  std::vector<std::string> argv = {"xdotool", "key", "--window", window_id_};
  std::istringstream names(keys);
  for (std::string name; names >> name;) {
    argv.push_back(name);
  }
  RunTool(argv, display_);
}

// The text is one argument and passes through no shell, so blanks and quotes need no escaping.
void Session::Type(const std::string& text) const {
  RunTool({"xdotool", "type", "--window", window_id_, text}, display_);
}

void Session::TypeUnmapped(const std::string& text) const {
  // xdotool types a character the layout lacks by remapping a key for it; the slower pace gives
  // the program time to see each mapping.
  RunTool({"xdotool", "type", "--delay", "150", "--window", window_id_, text}, display_);
}

::testing::AssertionResult Session::UseKeyboardLayout(const std::string& layout) const {
  const ToolResult set = RunTool({"setxkbmap", "-layout", layout}, display_);
  if (set.status != 0) {
    return ::testing::AssertionFailure() << "setxkbmap -layout " << layout << " failed";
  }
  return ::testing::AssertionSuccess();
}

// Uses the same centre formula as Frame, so a click lands on the X pixel that a capture reads for
// (x, y).
std::pair<int, int> Session::ToXScreen(int x, int y) const {
  const PixelRect window = WindowRect();
  const PixelRect picture = PictureIn(window.width, window.height);
  return {window.x + picture.x + (2 * x + 1) * picture.width / (2 * kScreenWidth),
          window.y + picture.y + (2 * y + 1) * picture.height / (2 * kScreenHeight)};
}

void Session::MoveTo(int x, int y) const {
  const auto [screen_x, screen_y] = ToXScreen(x, y);
  RunTool({"xdotool", "mousemove", "--sync", std::to_string(screen_x), std::to_string(screen_y)},
          display_);
}

void Session::ParkPointer() const {
  // Going to a neighbouring pixel first makes the last step a real movement even when the pointer
  // already rests in the corner.
  MoveTo(kScreenWidth - 2, kScreenHeight - 2);
  MoveTo(kScreenWidth - 1, kScreenHeight - 1);
}

void Session::Click(int x, int y) const {
  const auto [screen_x, screen_y] = ToXScreen(x, y);
  // Move and click are one command, so the button goes down only after --sync has seen the pointer
  // arrive.
  RunTool({"xdotool", "mousemove", "--sync", std::to_string(screen_x), std::to_string(screen_y),
           "click", "1"},
          display_);
  ParkPointer();
}

::testing::AssertionResult Session::RequestClose() const {
  // Only asks the window to close, as a close button would; success means the message was sent,
  // not that the program ended.
  if (!SendDeleteWindow(display_, std::stoul(window_id_))) {
    return ::testing::AssertionFailure() << "could not send WM_DELETE_WINDOW";
  }
  return ::testing::AssertionSuccess();
}

void Session::DestroyWindow() const {
  // Destroys the window from outside, without the request that RequestClose sends.
  RunTool({"xdotool", "windowclose", window_id_}, display_);
}

std::string Bytes(std::initializer_list<std::uint8_t> bytes) {
  // Built from a range, so zero bytes are kept: {0x41, 0x00, 0x42} gives a string of length 3.
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace e2e
