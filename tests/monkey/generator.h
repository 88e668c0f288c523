// What both kinds of session share: a seeded random source, the event log, the keys and
// places of the program, and finding buttons on the screen.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "backends/script/script_backend.h"

namespace monkey {

class Generator {
 public:
  Generator(script::ScriptBackend& script, std::uint64_t seed);

  // A number in [low, high].
  int Between(int low, int high);
  bool Chance(double probability);
  template <typename T>
  const T& OneOf(const std::vector<T>& choices) {
    return choices[static_cast<std::size_t>(Between(0, static_cast<int>(choices.size()) - 1))];
  }
  // Printable text of `low` to `high` characters.
  std::string Text(int low, int high);

  // Script items that are also written to the event log.
  void Key(std::uint16_t code, const char* name);
  void Typed(const std::string& text);
  void Ctrl(char letter);
  void Click(int x, int y);
  void Drag(int x0, int y0, int x1, int y1);
  void CloseRequest();
  void Signal(int signal);
  // A key no screen takes or a click outside every window, which every screen must ignore.
  void Noise();
  void Note(const std::string& line);

  // Centres of the buttons on the screen now: the underline of a button's hotkey is seven
  // black pixels on the light grey face, one row below its caption.
  std::vector<std::pair<int, int>> ButtonsOnScreen() const;

  script::ScriptBackend& script() { return script_; }
  int events() const { return events_; }

 private:
  script::ScriptBackend& script_;
  std::mt19937_64 random_;
  int events_ = 0;
  int log_fd_;
};

}  // namespace monkey
