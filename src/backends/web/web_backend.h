// The browser page: shows the framebuffer on the page's canvas, takes the key and pointer
// events the page queued, and while the program waits, suspends it (through Asyncify) until
// the next event or the deadline, so the modal loops stay ordinary blocking code and an
// idle page uses no CPU.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "backends/common/presentation.h"
#include "platform/backend.h"

namespace web {

class WebBackend : public platform::Backend {
 public:
  // Opens on the page's canvas; without one, fails saying so.
  base::Result<void> Open() override;
  void Close() override;
  // Presents when the picture or the pointer changed, then suspends until an event arrives
  // or the deadline passes, and delivers every event queued by then.
  void Wait(std::optional<std::uint64_t> deadline_ms) override;
  // Puts a changed picture on the canvas now; the browser shows it as soon as the program
  // yields, which the file syncs after a save do.
  void PresentChanges() override;
  std::uint64_t NowMs() override;

 private:
  void PresentIfNeeded();
  void DeliverQueuedEvents();
  void TellNewScreenTexts();

  bool open_ = false;
  backends::Presentation presentation_;
  // The canvas's picture, kept between presents so that only changed rows are converted.
  std::vector<std::uint32_t> rgba_;
  // The count of texts shown when the page was last told what the screen says.
  std::uint64_t told_texts_ = 0;
};

}  // namespace web
