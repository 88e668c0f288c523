// The text console. Colours become ANSI escape sequences only on a terminal, and line ends
// lose their carriage returns elsewhere, so output sent to a file or a pipe stays plain
// text; a key read never waits without a user.
#include "platform/console.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/context.h"

namespace platform {

namespace {

constexpr int kBlink = 128;

// The escape sequence that selects a console colour (0..15, plus 128 to blink).
std::string AnsiColour(int colour) {
  // Console colour bits are blue, green, red; ANSI numbers red, green, blue.
  static constexpr int kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  const int base = (colour & 8) != 0 ? 90 : 30;
  std::string sequence = "\x1b[";
  if ((colour & kBlink) != 0) {
    sequence += "5;";
  }
  sequence += std::to_string(base + kAnsiOf[colour & 7]);
  sequence += 'm';
  return sequence;
}

// Standard input in raw mode for as long as the object lives.
class RawTerminal {
 public:
  explicit RawTerminal(int fd) : fd_(fd) {
    if (tcgetattr(fd_, &saved_) != 0) {
      return;
    }
    termios raw = saved_;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    active_ = tcsetattr(fd_, TCSANOW, &raw) == 0;
  }
  ~RawTerminal() {
    if (active_) {
      tcsetattr(fd_, TCSANOW, &saved_);
    }
  }
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;

 private:
  int fd_;
  termios saved_{};
  bool active_ = false;
};

// Console text ends its lines with "\n\r", as a console in raw mode needs; a file or a pipe
// takes "\n" alone, so there the carriage returns beside a line feed are dropped.
std::string PlainLineEnds(const std::string& text) {
  std::string plain;
  plain.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool beside_line_feed =
        (i > 0 && text[i - 1] == '\n') || (i + 1 < text.size() && text[i + 1] == '\n');
    if (text[i] != '\r' || !beside_line_feed) {
      plain += text[i];
    }
  }
  return plain;
}

int ReadOneByte(int fd) {
  unsigned char byte = 0;
  ssize_t got;
  do {
    got = ::read(fd, &byte, 1);
  } while (got < 0 && errno == EINTR);
  return got == 1 ? byte : EOF;
}

}  // namespace

void textcolor(int colour) {
  context().console_colour = colour;
}

int cprintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list measure;
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (length < 0) {
    va_end(args);
    return length;
  }
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, args);
  va_end(args);
  text.resize(static_cast<std::size_t>(length));

  const bool terminal = isatty(STDOUT_FILENO) == 1;
  if (!terminal) {
    text = PlainLineEnds(text);
  }
  const int colour = context().console_colour;
  const bool coloured = colour != kConsoleNormalColour && terminal;
  if (coloured) {
    std::fputs(AnsiColour(colour).c_str(), stdout);
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (coloured) {
    std::fputs("\x1b[0m", stdout);
  }
  std::fflush(stdout);
  return static_cast<int>(text.size());
}

int getch() {
  std::fflush(stdout);
  if (isatty(STDIN_FILENO) == 1) {
    RawTerminal raw(STDIN_FILENO);
    return ReadOneByte(STDIN_FILENO);
  }
  return ReadOneByte(STDIN_FILENO);
}

}  // namespace platform
