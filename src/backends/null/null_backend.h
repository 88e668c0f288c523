// A backend with no picture: input is read from a file descriptor (standard input in the
// zandrel-null program) and time is virtual, so a whole run can be driven from a file or a
// pipe on a machine without a display, and it takes no time.
//
// One item a line; blank lines and lines that begin with '#' are skipped:
//   0x1C0D            a key by its BIOS code in hex (scan code in the high byte)
//   enter, esc, tab, backspace
//   ctrl-q            Ctrl and a letter
//   text Some words   each character after "text " (UTF-8) as typed text gives it: its
//                     code page 437 byte; a line with a character the code page lacks is
//                     not read
//   move 120 200      the pointer moved there, in 640x480 coordinates
//   click 120 200     the left button pressed and released there together
//   close             a window-close request, which the main menu takes as Quit
// Each key, move or click is delivered when the program waits for input, one a wait, as a
// user gives them; a wait for a time only moves the clock to its deadline.
//
// At the end of the input the backend asks once to close, as a closed window does; when the
// program waits for input again, it says on standard error in which screen, and ends the run
// as a hang-up does: unsaved changes kept, status 128 + SIGHUP. A line it cannot read ends
// the run at once with status 2, naming the line.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/backend.h"

namespace null {

class NullBackend : public platform::Backend {
 public:
  explicit NullBackend(int input_fd = 0) : input_fd_(input_fd) {}
  ~NullBackend() override;
  NullBackend(const NullBackend&) = delete;
  NullBackend& operator=(const NullBackend&) = delete;

  // Always opens: there is no display to miss.
  base::Result<void> Open() override;
  void Close() override;
  void Wait(std::optional<std::uint64_t> deadline_ms) override;
  void PresentChanges() override {}
  std::uint64_t NowMs() override { return now_ms_; }

 private:
  struct Item {
    enum class Kind { kKey, kMove, kClick, kClose } kind;
    std::uint16_t key = 0;
    int x = 0;
    int y = 0;
  };

  // Reads lines until one gives items; false at the end of the input.
  bool ReadItems();
  std::optional<std::string> ReadLine();
  // Sleeps until the input has bytes or a termination signal woke the wait.
  void AwaitInput();
  bool Parse(const std::string& line);
  void EndOfInput();

  int input_fd_;
  std::string unread_;  // bytes read past the last whole line
  bool input_ended_ = false;
  int line_number_ = 0;
  std::deque<Item> items_;
  bool asked_to_close_ = false;
  std::uint64_t now_ms_ = 0;
};

}  // namespace null
