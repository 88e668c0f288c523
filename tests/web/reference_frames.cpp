// Writes the frames the script backend shows for a sequence of keys and clicks, for the
// browser tests to compare the page's canvas with. Run in the folder the program is to use:
//
//   reference_frames OUTDIR STEP... [-- PROGRAM OPTION...]
//
// Steps, in order: key:1C0D (a BIOS code), text:abc, ctrl:Q, click:X,Y, frame:NAME (the frame
// shown when the program next waits for input), shown:NAME (at its next wait of any kind).
// A frame is 640x480 colour numbers, a byte each, row by row, the pointer drawn in when it
// shows, in OUTDIR/NAME.frame. The run ends when the steps do.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "backends/script/script_backend.h"
#include "menus/startup.h"
#include "platform/framebuffer.h"
#include "platform/mouse_driver.h"
#include "platform/pointer_image.h"
#include "support/forwarding_backend.h"

namespace {

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "reference_frames: %s\n", why.c_str());
  std::exit(2);
}

void WriteFrame(const std::string& path) {
  const platform::Framebuffer::Pixels& pixels = platform::screen().pixels();
  std::vector<char> frame(pixels.begin(), pixels.end());
  const platform::MouseDriver& driver = platform::mouse_driver();
  if (driver.PointerVisible()) {
    platform::ForEachPointerPixel(driver.x(), driver.y(), [&frame](int x, int y, int colour) {
      frame[static_cast<std::size_t>(y * platform::kScreenWidth + x)] = static_cast<char>(colour);
    });
  }
  std::ofstream out(path, std::ios::binary);
  out.write(frame.data(), static_cast<std::streamsize>(frame.size()));
  if (!out.flush()) {
    Fail("cannot write " + path);
  }
}

// Stands in front of a script backend: takes the frames the steps ask for when the program
// waits, and hands the other steps to the script one at a time.
class FrameTaker : public testing_support::ForwardingBackend<script::ScriptBackend> {
 public:
  FrameTaker(script::ScriptBackend& script, std::string folder, std::deque<std::string> steps)
      : ForwardingBackend(script), folder_(std::move(folder)), steps_(std::move(steps)) {}

  void Wait(std::optional<std::uint64_t> deadline_ms) override {
    TakeFrames(deadline_ms.has_value());
    if (!deadline_ms && inner().Pending() == 0) {
      if (steps_.empty()) {
        std::exit(0);
      }
      Schedule(steps_.front());
      steps_.pop_front();
    }
    inner().Wait(deadline_ms);
  }

 private:
  void TakeFrames(bool timed) {
    while (!steps_.empty()) {
      const std::string& step = steps_.front();
      const bool shown = step.starts_with("shown:");
      if (!(shown || (!timed && step.starts_with("frame:")))) {
        return;
      }
      WriteFrame(folder_ + "/" + step.substr(step.find(':') + 1) + ".frame");
      steps_.pop_front();
    }
  }

  void Schedule(const std::string& step) {
    const std::string value = step.substr(step.find(':') + 1);
    if (step.starts_with("key:")) {
      inner().Key(static_cast<std::uint16_t>(std::stoul(value, nullptr, 16)));
    } else if (step.starts_with("text:")) {
      inner().Text(value);
    } else if (step.starts_with("ctrl:") && value.size() == 1) {
      inner().Ctrl(value[0]);
    } else if (step.starts_with("click:") && value.find(',') != std::string::npos) {
      inner().Click(std::stoi(value), std::stoi(value.substr(value.find(',') + 1)));
    } else {
      Fail("unknown step " + step);
    }
  }

  std::string folder_;
  std::deque<std::string> steps_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    Fail("usage: reference_frames OUTDIR STEP... [-- PROGRAM OPTION...]");
  }
  std::deque<std::string> steps;
  std::vector<char*> program_args{argv[0]};
  bool options = false;
  for (int i = 2; i < argc; ++i) {
    if (!options && std::string(argv[i]) == "--") {
      options = true;
    } else if (options) {
      program_args.push_back(argv[i]);
    } else {
      steps.emplace_back(argv[i]);
    }
  }
  script::ScriptBackend script_backend;
  FrameTaker backend(script_backend, argv[1], std::move(steps));
  platform::SetBackend(&backend);
  return menus::ZandrelMain(static_cast<int>(program_args.size()), program_args.data());
}
