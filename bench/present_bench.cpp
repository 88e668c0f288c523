// The cost of presenting one frame: the conversion alone (palette, pointer, scaling) at the
// window's whole scales and letterboxed on a full-HD screen, and the whole present path of
// the SDL backend (conversion into the window surface and handing it to the window system),
// for a whole changed frame and for a pointer that moved. Runs on SDL's dummy video driver
// unless SDL_VIDEODRIVER names another (for example x11 under Xvfb).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "backends/common/frame_converter.h"
#include "backends/common/window_layout.h"
#include "backends/sdl/sdl_backend.h"
#include "platform/framebuffer.h"
#include "platform/input_queue.h"
#include "platform/mouse_driver.h"

namespace {

// A frame with every colour in use, so the lookup is not served by one cache line.
void DrawTestPattern() {
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      platform::screen().Set(x, y, (x / 8 + y / 8) % 16);
    }
  }
}

// Opens the window (on the dummy driver unless another is named) and draws the test
// pattern; when there is no window, marks the benchmark skipped and answers false.
bool OpenWithTestPattern(sdl::SdlBackend& backend, benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (const base::Result<void> opened = backend.Open(); !opened.ok()) {
    state.SkipWithError(("no window: " + opened.failure().message).c_str());
    return false;
  }
  state.SetLabel(SDL_GetCurrentVideoDriver());
  DrawTestPattern();
  return true;
}

// Arguments: the output's width and height.
void BM_ConvertFrame(benchmark::State& state) {
  DrawTestPattern();
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(width) *
                                  static_cast<std::size_t>(height));
  const backends::PointerState pointer{true, 320, 240};
  const backends::Viewport viewport = backends::Letterbox(width, height);
  for (auto _ : state) {
    backends::ConvertFrame(platform::screen().pixels(), pointer, viewport, argb.data(), width,
                           height, width * 4);
    benchmark::DoNotOptimize(argb.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConvertFrame)
    ->Args({640, 480})
    ->Args({1280, 960})
    ->Args({1920, 1440})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMicrosecond);

void BM_PresentFrame(benchmark::State& state) {
  sdl::SdlBackend backend;
  if (!OpenWithTestPattern(backend, state)) {
    return;
  }
  for (auto _ : state) {
    backend.Present();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMicrosecond);

// A wait that finds the screen changed: what each drawn screen costs when it is shown.
void BM_WaitWithChangedFrame(benchmark::State& state) {
  sdl::SdlBackend backend;
  if (!OpenWithTestPattern(backend, state)) {
    return;
  }
  for (auto _ : state) {
    platform::screen().MarkChanged();
    backend.Wait(backend.NowMs());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WaitWithChangedFrame)->Unit(benchmark::kMicrosecond);

// A wait after the pointer moved a little, the most frequent present: the rows it left and
// entered are shown again, and the rest of the window keeps what it shows.
void BM_WaitWithPointerMoved(benchmark::State& state) {
  sdl::SdlBackend backend;
  if (!OpenWithTestPattern(backend, state)) {
    return;
  }
  platform::MouseDriver& driver = platform::mouse_driver();
  int buttons = 0;
  driver.Reset(buttons);
  driver.Show();
  int step = 0;
  for (auto _ : state) {
    const int offset = (step++ % 2) * 4;
    platform::PushPointerMove(300 + offset, 200 + offset);
    driver.Poll();
    backend.Wait(backend.NowMs());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WaitWithPointerMoved)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
