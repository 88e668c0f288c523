// The text console: plain text when standard output is no terminal, ANSI colours when it
// is one, and getch that returns at the end of input instead of waiting.
#include "platform/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Makes `fd` read from or write to `replacement` for the object's life.
class RedirectedFd {
 public:
  RedirectedFd(int fd, int replacement) : fd_(fd), saved_(dup(fd)) { dup2(replacement, fd_); }
  ~RedirectedFd() {
    dup2(saved_, fd_);
    close(saved_);
  }
  RedirectedFd(const RedirectedFd&) = delete;
  RedirectedFd& operator=(const RedirectedFd&) = delete;

 private:
  int fd_;
  int saved_;
};

int GetchWithStdin(const std::string& input) {
  int pipe_fds[2];
  EXPECT_EQ(pipe(pipe_fds), 0);
  EXPECT_EQ(write(pipe_fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  close(pipe_fds[1]);
  RedirectedFd stdin_from_pipe(STDIN_FILENO, pipe_fds[0]);
  close(pipe_fds[0]);
  return platform::getch();
}

TEST(ConsoleGetch, ReadsOneByteOfStandardInputOrEofAtItsEnd) {
  EXPECT_EQ(GetchWithStdin("xy"), 'x');
  EXPECT_EQ(GetchWithStdin("\r"), '\r');
  EXPECT_EQ(GetchWithStdin(""), EOF);
}

TEST(ConsoleGetch, ReturnsAtOnceWhenStandardInputIsEmpty) {
  const int null_fd = open("/dev/null", O_RDONLY);
  ASSERT_GE(null_fd, 0);
  RedirectedFd stdin_from_null(STDIN_FILENO, null_fd);
  close(null_fd);
  EXPECT_EQ(platform::getch(), EOF);
}

TEST(ConsoleCprintf, WritesPlainTextWithPlainLineEndsWhenStandardOutputIsNoTerminal) {
  ::testing::internal::CaptureStdout();
  platform::textcolor(140);
  const int written = platform::cprintf("Invalid parameter.\n\r");
  platform::textcolor(7);
  platform::cprintf("%s %d\r\n", "code", 42);
  platform::cprintf("50%%\rdone");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Invalid parameter.\ncode 42\n50%\rdone");
  EXPECT_EQ(written, 19);
}

// Runs cprintf with standard output on a pseudo-terminal and answers what arrived there.
std::string CprintfOnTerminal(int colour, const char* text) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    return "no pseudo-terminal";
  }
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  {
    std::fflush(stdout);
    RedirectedFd stdout_to_terminal(STDOUT_FILENO, slave);
    platform::textcolor(colour);
    platform::cprintf("%s", text);
    platform::textcolor(7);
  }
  close(slave);
  std::string seen;
  char buffer[256];
  fcntl(master, F_SETFL, O_NONBLOCK);
  for (ssize_t got; (got = read(master, buffer, sizeof buffer)) > 0;) {
    seen.append(buffer, static_cast<std::size_t>(got));
  }
  close(master);
  return seen;
}

TEST(ConsoleCprintf, ColoursTextWithAnsiSequencesOnATerminal) {
  struct Case {
    int colour;
    const char* expected;
  };
  const Case cases[] = {
      {140, "\x1b[5;91mX\x1b[0m"},  // blinking light red
      {12, "\x1b[91mX\x1b[0m"},     // light red
      {1, "\x1b[34mX\x1b[0m"},      // blue
      {14, "\x1b[93mX\x1b[0m"},     // yellow
      {6, "\x1b[33mX\x1b[0m"},      // brown
      {7, "X"},                     // the console's own colour
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CprintfOnTerminal(c.colour, "X"), c.expected) << "colour " << c.colour;
  }
}

TEST(ConsoleCprintf, KeepsTheCarriageReturnOfALineEndOnATerminal) {
  EXPECT_EQ(CprintfOnTerminal(7, "a\n\rb"), "a\r\n\rb");
}

}  // namespace
