// The null backend: items parsed from the input's lines, a clock that jumps to each
// deadline, and a wait for input that sleeps in poll on the input and on a wake pipe that the
// signal watcher writes to, so a termination signal also ends a run that waits on a pipe.
#include "backends/null/null_backend.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "backends/common/key_rules.h"
#include "platform/bios_keys.h"
#include "platform/input_queue.h"
#include "platform/termination.h"

namespace null {

namespace {

// The waker is a plain function called from the watcher's thread, so the pipe it writes to
// lives here, from Open to Close.
int wake_pipe[2] = {-1, -1};

void WakeWait() {
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = ::write(wake_pipe[1], &byte, 1);
}

struct NamedKey {
  const char* name;
  std::uint16_t code;
};
constexpr NamedKey kNamedKeys[] = {{"enter", platform::kEnterKey},
                                   {"esc", platform::kEscapeKey},
                                   {"tab", platform::kTabKey},
                                   {"backspace", platform::kBackspaceKey}};

// "0x1C0D" as its code; 0 for anything else.
std::uint16_t HexCode(const std::string& word) {
  unsigned value = 0;
  const char* end = word.data() + word.size();
  if (word.size() < 3 || word.compare(0, 2, "0x") != 0 ||
      std::from_chars(word.data() + 2, end, value, 16).ptr != end || value > 0xFFFF) {
    return 0;
  }
  return static_cast<std::uint16_t>(value);
}

// The code of a key's word: "enter", "ctrl-q", "0x1C0D"; 0 for none.
std::uint16_t KeyCode(const std::string& word) {
  for (const NamedKey& key : kNamedKeys) {
    if (word == key.name) {
      return key.code;
    }
  }
  if (word.size() == 6 && word.starts_with("ctrl-")) {
    return platform::BiosCodeForCtrl(word[5]);
  }
  return HexCode(word);
}

}  // namespace

NullBackend::~NullBackend() {
  Close();
}

base::Result<void> NullBackend::Open() {
  Close();
  if (::pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) == 0) {
    platform::SetTerminationWaker(WakeWait);
  }
  return base::Ok();
}

void NullBackend::Close() {
  platform::SetTerminationWaker(nullptr);
  for (int& fd : wake_pipe) {
    if (fd >= 0) {
      ::close(fd);
      fd = -1;
    }
  }
}

void NullBackend::Wait(std::optional<std::uint64_t> deadline_ms) {
  platform::EndIfTerminationRequested();
  if (deadline_ms) {
    now_ms_ = std::max(now_ms_, *deadline_ms);
    return;
  }
  if (items_.empty() && !ReadItems()) {
    EndOfInput();
    return;
  }
  const Item item = items_.front();
  items_.pop_front();
  switch (item.kind) {
    case Item::Kind::kKey:
      platform::PushKey(item.key);
      break;
    case Item::Kind::kMove:
      platform::PushPointerMove(item.x, item.y);
      break;
    case Item::Kind::kClick:
      platform::PushPointerButtons(item.x, item.y, 1);
      platform::PushPointerButtons(item.x, item.y, 0);
      break;
    case Item::Kind::kClose:
      platform::PushCloseRequest();
      break;
  }
}

// A close request first, which the main menu answers with its Quit question; a program that
// still waits can be given nothing more, so the run ends instead of waiting for ever.
void NullBackend::EndOfInput() {
  if (!std::exchange(asked_to_close_, true)) {
    platform::PushCloseRequest();
    return;
  }
  std::fprintf(stderr, "The input ended while the program waited in \"%s\".\n",
               platform::CurrentScreen());
  platform::RequestTermination(SIGHUP);
  platform::EndIfTerminationRequested();
}

bool NullBackend::ReadItems() {
  while (items_.empty()) {
    const std::optional<std::string> line = ReadLine();
    if (!line) {
      return false;
    }
    ++line_number_;
    if (!Parse(*line)) {
      std::fprintf(stderr, "Input line %d is no key, move, click or close: \"%s\"\n", line_number_,
                   line->c_str());
      std::exit(2);
    }
  }
  return true;
}

std::optional<std::string> NullBackend::ReadLine() {
  for (;;) {
    if (const std::size_t end = unread_.find('\n'); end != std::string::npos) {
      std::string line = unread_.substr(0, end);
      unread_.erase(0, end + 1);
      return line;
    }
    if (input_ended_) {
      return unread_.empty() ? std::nullopt : std::optional(std::exchange(unread_, {}));
    }
    AwaitInput();
    char buffer[4096];
    const ssize_t got = ::read(input_fd_, buffer, sizeof buffer);
    if (got > 0) {
      unread_.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
      input_ended_ = true;
    }
  }
}

void NullBackend::AwaitInput() {
  for (;;) {
    pollfd waits[2] = {{input_fd_, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
    if (::poll(waits, 2, -1) < 0 && errno != EINTR) {
      return;  // the read that follows fails and ends the input
    }
    if (waits[1].revents != 0) {
      char drained[16];
      while (::read(wake_pipe[0], drained, sizeof drained) > 0) {
      }
      platform::EndIfTerminationRequested();
    }
    if (waits[0].revents != 0) {
      return;
    }
  }
}

bool NullBackend::Parse(const std::string& line) {
  const std::string text = line.ends_with('\r') ? line.substr(0, line.size() - 1) : line;
  if (text.starts_with("text ")) {
    const std::optional<std::vector<std::uint16_t>> codes =
        backends::NamedTextCodes(std::string_view(text).substr(5));
    if (!codes) {
      return false;
    }
    for (const std::uint16_t code : *codes) {
      items_.push_back({Item::Kind::kKey, code});
    }
    return true;
  }
  std::istringstream words(text);
  std::string word, extra;
  words >> word;
  if (word.empty() || word.starts_with('#')) {
    return true;
  }
  if (word == "move" || word == "click") {
    Item item{word == "move" ? Item::Kind::kMove : Item::Kind::kClick};
    if (!(words >> item.x >> item.y) || (words >> extra)) {
      return false;
    }
    items_.push_back(item);
    return true;
  }
  if (words >> extra) {
    return false;
  }
  if (word == "close") {
    items_.push_back({Item::Kind::kClose});
    return true;
  }
  const std::uint16_t code = KeyCode(word);
  if (code != 0) {
    items_.push_back({Item::Kind::kKey, code});
  }
  return code != 0;
}

}  // namespace null
