// The scripted-session fixture: a fresh, open, headless screen for each test.
#include "support/scripted_test.h"

#include <filesystem>
#include <functional>
#include <sstream>

#include "input/mouse.h"
#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"

namespace {

// Compares each pixel of the rectangle with what `expected` answers for it.
::testing::AssertionResult CheckRect(int left, int top, int right, int bottom,
                                     const std::function<int(int, int)>& expected) {
  int differing = 0;
  std::ostringstream first;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      const int actual = platform::screen().Get(x, y);
      if (actual != expected(x, y)) {
        if (differing == 0) {
          first << "first at (" << x << ", " << y << ") is " << actual << ", expected "
                << expected(x, y);
        }
        ++differing;
      }
    }
  }
  if (differing == 0) {
    return ::testing::AssertionSuccess();
  }
  const int total = (right - left + 1) * (bottom - top + 1);
  return ::testing::AssertionFailure()
         << "rectangle (" << left << ", " << top << ")-(" << right << ", " << bottom
         << "): " << differing << " of " << total << " pixels differ; " << first.str();
}

}  // namespace

// The context is fresh already (a member); the global mouse is made again as before main,
// so it asks the fresh driver and forgets the last test's buttons and events.
void ScriptedTest::SetUp() {
  input::mouse = input::Mouse{};
  backend_ = std::make_unique<script::ScriptBackend>();
  platform::SetBackend(backend_.get());

  int driver = platform::DETECT, mode = 0;
  platform::initgraph(&driver, &mode, "");
  ASSERT_EQ(platform::graphresult(), platform::grOk);
}

void ScriptedTest::TearDown() {
  platform::closegraph();
  platform::SetBackend(nullptr);
  backend_.reset();
}

int ScriptedTest::Pixel(int x, int y) {
  return platform::screen().Get(x, y);
}

std::string ScriptedTest::SavePng(const std::string& name, bool with_pointer) const {
  const std::filesystem::path folder = std::filesystem::path(ZANDREL_BINARY_DIR) / "screens";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / (name + ".png")).string();
  EXPECT_TRUE(backend_->WritePng(path, with_pointer)) << "could not write " << path;
  return path;
}

ScriptedTest::Frame ScriptedTest::Snapshot() {
  const auto& pixels = platform::screen().pixels();
  return Frame(pixels.begin(), pixels.end());
}

::testing::AssertionResult ScriptedTest::RectIs(int left, int top, int right, int bottom,
                                                int colour) {
  return CheckRect(left, top, right, bottom, [colour](int, int) { return colour; });
}

::testing::AssertionResult ScriptedTest::RectMatches(int left, int top, int right, int bottom,
                                                     const Frame& saved) {
  return CheckRect(left, top, right, bottom, [&saved](int x, int y) -> int {
    if (x < 0 || y < 0 || x >= platform::kScreenWidth || y >= platform::kScreenHeight) {
      return 0;  // off the screen reads as colour 0, as the screen itself answers
    }
    return saved[static_cast<std::size_t>(y * platform::kScreenWidth + x)];
  });
}
