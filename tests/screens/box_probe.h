// What a user saw of the FileError box in a child process that has ended since: the probe
// stands in front of the script backend in the child and, when the program first waits for
// input, writes the caption and the screen to files the parent reads afterwards.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backends/script/script_backend.h"
#include "support/forwarding_backend.h"

namespace store_testing {

using Frame = std::vector<std::uint8_t>;

class BoxProbe : public testing_support::ForwardingBackend<> {
 public:
  // Installs itself as the active backend in front of `inner`; reports go to `folder`.
  BoxProbe(script::ScriptBackend& inner, std::string folder);

  void Close() override;
  void Wait(std::optional<std::uint64_t> deadline_ms) override;

 private:
  std::string folder_;
  bool reported_ = false;
};

struct SeenBox {
  bool waited = false;         // the program waited for the user at all
  std::string caption;         // the caption of the window it waited in
  Frame frame;                 // the screen while it waited
  bool left_graphics = false;  // graphics mode was closed afterwards
};

// Reads what the probe wrote into `folder`, then removes the reports.
SeenBox ReadSeenBox(const std::string& folder);

// The screen as the FileError box with `caption` draws it over the current one.
Frame ExpectedBox(const char* caption);

// How many pixels two frames differ in.
int DifferingPixels(const Frame& a, const Frame& b);

}  // namespace store_testing
