// The shared generator: every item it scripts is logged first, so a failing session can be
// read back event by event.
#include "generator.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/bios_keys.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"

namespace monkey {

namespace {

// Function keys: no screen of the program takes them, and their character is none.
constexpr std::uint16_t kFunctionKeys[] = {0x3B00, 0x3C00, 0x3D00, 0x3E00, 0x3F00,
                                           0x4000, 0x4100, 0x4200, 0x4300, 0x4400};

// Places outside every window of the program (the pointer stays within 629x469).
constexpr std::pair<int, int> kOutside[] = {{2, 2}, {629, 2}, {2, 469}, {629, 469}, {100, 460}};

}  // namespace

// The log is opened by a relative name, so the process must already be in the session's folder.
// O_TRUNC starts it empty. A failed open leaves -1 in log_fd_, which Note treats as having no log,
// and the session still runs.
Generator::Generator(script::ScriptBackend& script, std::uint64_t seed)
    : script_(script),
      random_(seed),
      log_fd_(::open("events.log", O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644)) {}

// Both ends are included, and low must not exceed high. Every draw advances random_, so adding,
// dropping or reordering a draw changes the rest of the session for the same seed.
int Generator::Between(int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random_);
}

bool Generator::Chance(double probability) {
  return std::bernoulli_distribution(probability)(random_);
}

std::string Generator::Text(int low, int high) {
  std::string text(static_cast<std::size_t>(Between(low, high)), ' ');
  for (char& c : text) {
    c = static_cast<char>(Between(32, 126));
  }
  return text;
}

// Each line starts with the running event count, so callers raise events_ before they call this.
// The unbuffered write leaves the line in the file even if the process dies at the next step.
void Generator::Note(const std::string& line) {
  const std::string entry = std::to_string(events_) + " " + line + "\n";
  // One failed write closes the log for good; the script itself goes on unchanged.
  if (log_fd_ >= 0 && ::write(log_fd_, entry.data(), entry.size()) < 0) {
    ::close(log_fd_);
    log_fd_ = -1;
  }
}

void Generator::Key(std::uint16_t code, const char* name) {
  ++events_;
  Note(std::string("key ") + name);
  script_.Key(code);
}

// Each character counts as an event but the text gets one log line: typing "abc" at count 10 logs
// "13 text "abc"".
void Generator::Typed(const std::string& text) {
  events_ += static_cast<int>(text.size());
  Note("text \"" + text + "\"");
  script_.Text(text);
}

void Generator::Ctrl(char letter) {
  ++events_;
  Note(std::string("ctrl+") + letter);
  script_.Ctrl(letter);
}

void Generator::Click(int x, int y) {
  ++events_;
  Note("click " + std::to_string(x) + "," + std::to_string(y));
  script_.Click(x, y);
}

void Generator::Drag(int x0, int y0, int x1, int y1) {
  // Four events: the press, two moves and the release.
  events_ += 4;
  Note("drag " + std::to_string(x0) + "," + std::to_string(y0) + " to " + std::to_string(x1) + "," +
       std::to_string(y1));
  script_.Press(x0, y0).Move((x0 + x1) / 2, (y0 + y1) / 2).Move(x1, y1).Release(x1, y1);
}

void Generator::CloseRequest() {
  ++events_;
  Note("close request");
  script_.CloseRequest();
}

void Generator::Signal(int signal) {
  ++events_;
  Note("signal " + std::to_string(signal));
  script_.Signal(signal);
}

// The upper bounds 9 and 4 are the last indexes of kFunctionKeys and kOutside, and must follow any
// change to those tables.
void Generator::Noise() {
  if (Chance(0.5)) {
    const std::uint16_t code = kFunctionKeys[Between(0, 9)];
    ++events_;
    Note("noise key " + std::to_string(code));
    script_.Key(code);
  } else {
    const auto [x, y] = kOutside[Between(0, 4)];
    ++events_;
    Note("noise click " + std::to_string(x) + "," + std::to_string(y));
    script_.Click(x, y);
  }
}

std::vector<std::pair<int, int>> Generator::ButtonsOnScreen() const {
  std::vector<std::pair<int, int>> centres;
  const platform::Framebuffer& screen = platform::screen();
  for (int y = 1; y < platform::kScreenHeight; ++y) {
    for (int x = 1; x + 7 < platform::kScreenWidth; ++x) {
      // Both neighbours of the seven pixels must be light grey, so a longer black line is not
      // taken for an underline.
      if (screen.Get(x - 1, y) != platform::LIGHTGRAY ||
          screen.Get(x + 7, y) != platform::LIGHTGRAY) {
        continue;
      }
      bool underline = true;
      for (int i = 0; i < 7 && underline; ++i) {
        underline = screen.Get(x + i, y) == platform::BLACK;
      }
      if (underline) {
        // An underline on x 100 to 106 gives the centre x 103, five rows higher. The scan then
        // resumes at 108, since 107 is known to be grey.
        centres.emplace_back(x + 3, y - 5);
        x += 7;
      }
    }
  }
  return centres;
}

}  // namespace monkey
