// The headless backend the tests drive: input comes from a script, time is virtual, and the
// framebuffer can be read at any moment or written out as a PNG for a person to look at.
//
// Each script item is delivered when the program waits for input, one item a wait, so a
// test describes what a user does in order and the program meets it through its real loops.
// When the program waits for input and the script is empty, Wait throws ScriptExhausted
// naming the screen the program was in, so the test fails instead of hanging.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "backends/common/presentation.h"
#include "platform/backend.h"

namespace script {

class ScriptExhausted : public std::runtime_error {
 public:
  explicit ScriptExhausted(const std::string& screen);
};

class ScriptBackend : public platform::Backend {
 public:
  // Script items, in the order the user gives them. Each answers the backend, so a script
  // reads as one chain: script().Text("abc").Key(kEnterKey).Click(100, 200).
  ScriptBackend& Key(std::uint16_t bios_code);
  // UTF-8 text, one key item a character, as a window's text input gives it: code page 437.
  ScriptBackend& Text(std::string_view text);
  ScriptBackend& Ctrl(char letter);  // Ctrl and a letter, 'A'..'Z' or 'a'..'z'
  ScriptBackend& Move(int x, int y);
  ScriptBackend& Press(int x, int y, int mask = 1);
  ScriptBackend& Release(int x, int y);
  // A press and its release arriving together in one item, as a quick click does.
  ScriptBackend& Click(int x, int y);
  ScriptBackend& CloseRequest();
  // A termination signal arriving (SIGTERM and the like): the run ends at its next wait.
  ScriptBackend& Signal(int signal);

  // Items not yet delivered.
  std::size_t Pending() const { return items_.size(); }

  // Called when the program waits for input and no item is left, so a script can follow
  // what the program shows (a fuzzer, a random session): it may add items and answer true,
  // or answer false to end the run with ScriptExhausted.
  void SetRefill(std::function<bool(ScriptBackend&)> refill) { refill_ = std::move(refill); }

  // Makes the next Open fail with `reason`, as a machine without a display would.
  void FailOpen(std::string reason) { open_failure_ = base::Fail(std::move(reason)); }
  bool IsOpen() const { return open_; }

  // Presents counted so far: waits and PresentChanges calls that found the picture or the
  // pointer changed; and the window drawn last when the latest of them happened.
  int presents() const { return presents_; }
  const std::string& presented_screen() const { return presented_screen_; }
  // Called with the window drawn last at every present, for a test that follows what was
  // shown while the program did not wait (a notice over disk work); nullptr for none.
  void SetPresentWatcher(std::function<void(const std::string& screen)> watcher) {
    present_watcher_ = std::move(watcher);
  }

  // Writes the framebuffer through the palette as a PNG, with the mouse pointer drawn on
  // top when the driver shows it and `with_pointer` is set. Answers false on a write error.
  bool WritePng(const std::string& path, bool with_pointer = true) const;

  base::Result<void> Open() override;
  void Close() override;
  void Wait(std::optional<std::uint64_t> deadline_ms) override;
  void PresentChanges() override;
  std::uint64_t NowMs() override { return now_ms_; }

 private:
  enum class ItemKind { kKey, kMove, kButtons, kClick, kCloseRequest, kSignal };
  struct Item {
    ItemKind kind;
    std::uint16_t key = 0;
    int x = 0;
    int y = 0;
    int mask = 0;
  };

  ScriptBackend& Add(Item item);
  void Deliver(const Item& item);

  std::deque<Item> items_;
  std::function<bool(ScriptBackend&)> refill_;
  std::optional<base::Failure> open_failure_;
  bool open_ = false;
  backends::Presentation presentation_;
  int presents_ = 0;
  std::string presented_screen_;
  std::function<void(const std::string&)> present_watcher_;
  std::uint64_t now_ms_ = 0;
};

}  // namespace script
