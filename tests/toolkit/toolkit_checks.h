// Checks shared by the toolkit tests: panel edges and 8x8 text at exact pixels, a pattern to
// draw windows over, and a way to look at the screen while the program waits for input.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "platform/backend.h"

namespace toolkit_checks {

// The two-pixel edges of a panel from (left, top) to (right, bottom): `light` along the top
// and left, `dark` along the bottom and right. Raised is (15, 8), pressed (8, 15).
::testing::AssertionResult EdgesAre(int left, int top, int right, int bottom, int light, int dark);

// Whether the 8x8 font's `text` is drawn with its top left corner at (x, y) in `colour` over
// `background`, every pixel of its 8n x 8 box compared.
::testing::AssertionResult TextIsAt(int x, int y, const char* text, int colour, int background);

// A 64-wide button drawn raised at (x, y) showing `shown` with its first letter underlined.
::testing::AssertionResult ButtonAt(int x, int y, const char* shown);

// Covers the screen with a pattern of all 16 colours, so a restored background is told from
// a cleared one.
void DrawPattern();

// How many pixels differ from `before` outside the rectangle (left, top)-(right, bottom).
int ChangedOutside(const std::vector<std::uint8_t>& before, int left, int top, int right,
                   int bottom);

// While alive, calls `on_wait` each time the program waits for input (before the next
// script item is delivered), then lets the test's backend go on as usual.
class WaitObserver : public platform::Backend {
 public:
  explicit WaitObserver(std::function<void()> on_wait);
  ~WaitObserver() override;

  bool Open(std::string& reason) override { return inner_.Open(reason); }
  void Close() override { inner_.Close(); }
  void Wait(std::optional<std::uint64_t> deadline_ms) override;
  std::uint64_t NowMs() override { return inner_.NowMs(); }

 private:
  platform::Backend& inner_;
  std::function<void()> on_wait_;
};

}  // namespace toolkit_checks
