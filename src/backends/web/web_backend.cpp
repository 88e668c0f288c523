// The canvas backend. The JavaScript half (browser_io.js) owns the canvas and the event
// queue; this half converts the changed rows through the palette into RGBA in the program's
// memory for one putImageData, and turns queued events into BIOS keys and pointer events.
#include "backends/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <string>

#include "backends/common/frame_converter.h"
#include "backends/web/key_mapping.h"
#include "backends/web/screen_reading.h"
#include "platform/drawn_text.h"
#include "platform/framebuffer.h"
#include "platform/input_queue.h"
#include "platform/termination.h"
#include "platform/text_entry.h"

namespace web {

namespace {

// Event kinds as browser_io.js numbers them.
constexpr int kNoEvent = 0;
constexpr int kKeyEvent = 1;
constexpr int kMoveEvent = 2;
constexpr int kButtonsEvent = 3;

constexpr int kTextSize = 32;

// Only that the texts on the screen are followed matters here; which are new is read from
// the screen when the program waits for the user.
void FollowDrawnText(const char*) {}

// clang-format off
EM_JS(int, zandrel_attach_canvas, (), {
  const canvas = Module['canvas'];
  if (!canvas || !canvas.getContext) {
    return 0;
  }
  Module['zandrelIo'].attach(canvas);
  return 1;
});

EM_ASYNC_JS(void, zandrel_wait, (double timeout_ms), {
  await Module['zandrelIo'].wait(timeout_ms);
});

EM_JS(void, zandrel_present, (const std::uint32_t* rgba), {
  Module['zandrelIo'].present(rgba);
});

EM_JS(void, zandrel_tell_screen_text, (const char* text), {
  if (Module['onScreenText']) {
    Module['onScreenText'](UTF8ToString(text));
  }
});

// Tells the page whether an entry window reads typed text, before the wait for it: a touch
// screen then brings up the phone's keyboard, and puts it away when the entry ends.
EM_JS(void, zandrel_tell_text_entry, (int open), {
  Module['zandrelIo'].textEntry(open !== 0);
});

// Takes the oldest queued event into `fields` (three numbers) and, for a key, its key and
// code names; answers its kind, or 0 when none waits.
EM_JS(int, zandrel_take_event, (int* fields, char* key, char* code, int text_size), {
  const event = Module['zandrelIo'].take();
  if (event === undefined) {
    return 0;
  }
  for (let i = 0; i < 3; ++i) {
    HEAP32[(fields >> 2) + i] = event[i + 1];
  }
  if (event.length > 4) {
    stringToUTF8(event[4], key, text_size);
    stringToUTF8(event[5], code, text_size);
  }
  return event[0];
});
// clang-format on

}  // namespace

base::Result<void> WebBackend::Open() {
  if (zandrel_attach_canvas() == 0) {
    return base::Fail("the page has no canvas to draw on");
  }
  rgba_.assign(static_cast<std::size_t>(platform::kScreenWidth) * platform::kScreenHeight, 0);
  platform::SetDrawnTextListener(FollowDrawnText);
  told_texts_ = 0;
  open_ = true;
  presentation_.RequestWhole();
  return base::Ok();
}

void WebBackend::Close() {
  platform::SetDrawnTextListener(nullptr);
  open_ = false;
}

std::uint64_t WebBackend::NowMs() {
  return static_cast<std::uint64_t>(emscripten_get_now());
}

void WebBackend::Wait(std::optional<std::uint64_t> deadline_ms) {
  platform::EndIfTerminationRequested();
  if (open_) {
    PresentIfNeeded();
  }
  if (!deadline_ms) {
    TellNewScreenTexts();
  }
  zandrel_tell_text_entry(platform::TextEntryOpen() ? 1 : 0);
  double timeout = -1;
  if (deadline_ms) {
    const std::uint64_t now = NowMs();
    timeout = *deadline_ms > now ? static_cast<double>(*deadline_ms - now) : 0;
  }
  zandrel_wait(timeout);
  DeliverQueuedEvents();
}

void WebBackend::PresentChanges() {
  if (open_) {
    PresentIfNeeded();
  }
}

void WebBackend::PresentIfNeeded() {
  const std::optional<backends::Frame> frame = presentation_.TakeChanges();
  if (!frame) {
    return;
  }
  backends::ConvertRows(platform::screen().pixels(), frame->pointer,
                        backends::Viewport{0, 0, platform::kScreenWidth, platform::kScreenHeight},
                        rgba_.data(), platform::kScreenWidth, platform::kScreenWidth * 4,
                        frame->rows, backends::PixelFormat::kRgba);
  zandrel_present(rgba_.data());
}

// What the user's last action put on the screen and is still seen, for the page's live
// region; nothing when it put nothing new there.
void WebBackend::TellNewScreenTexts() {
  const std::vector<platform::ShownText>& on_screen = platform::TextsOnScreen();
  std::uint64_t newest = told_texts_;
  for (const platform::ShownText& text : on_screen) {
    newest = std::max(newest, text.shown);
  }
  if (newest == told_texts_) {
    return;
  }
  const std::string said = NewScreenTexts(on_screen, told_texts_);
  told_texts_ = newest;
  if (!said.empty()) {
    zandrel_tell_screen_text(said.c_str());
  }
}

void WebBackend::DeliverQueuedEvents() {
  std::array<int, 3> fields{};
  char key[kTextSize] = {};
  char code[kTextSize] = {};
  for (int kind; (kind = zandrel_take_event(fields.data(), key, code, kTextSize)) != kNoEvent;) {
    switch (kind) {
      case kKeyEvent:
        if (std::optional<std::uint16_t> bios = KeyCode(
                {.key = key, .code = code, .ctrl = fields[0] != 0, .alt = fields[1] != 0})) {
          platform::PushKey(*bios);
        }
        break;
      case kMoveEvent:
        platform::PushPointerMove(fields[0], fields[1]);
        break;
      case kButtonsEvent:
        platform::PushPointerButtons(fields[0], fields[1], fields[2]);
        break;
      default:
        break;
    }
  }
}

}  // namespace web
