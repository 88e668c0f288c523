// The cost of presenting one frame: the palette conversion alone, and the whole present
// path of the SDL backend (conversion, texture upload, scaling, present). Runs on SDL's
// dummy video driver unless SDL_VIDEODRIVER names another (for example x11 under Xvfb).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "backends/sdl/frame_converter.h"
#include "backends/sdl/sdl_backend.h"
#include "platform/framebuffer.h"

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
  std::string reason;
  if (!backend.Open(reason)) {
    state.SkipWithError(("no window: " + reason).c_str());
    return false;
  }
  state.SetLabel(SDL_GetCurrentVideoDriver());
  DrawTestPattern();
  return true;
}

void BM_ConvertFrame(benchmark::State& state) {
  DrawTestPattern();
  std::vector<std::uint32_t> argb(640 * 480);
  const sdl::PointerState pointer{true, 320, 240};
  for (auto _ : state) {
    sdl::ConvertFrame(platform::screen().pixels(), pointer, argb.data(), 640 * 4);
    benchmark::DoNotOptimize(argb.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConvertFrame)->Unit(benchmark::kMicrosecond);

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

}  // namespace

BENCHMARK_MAIN();
