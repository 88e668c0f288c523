// The canvas backend. The JavaScript half (browser_io.js) owns the canvas and the event
// queue; this half converts the frame through the palette into RGBA in the program's memory
// for one putImageData, and turns queued events into BIOS keys and pointer events.
#include "backends/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include "backends/web/key_mapping.h"
#include "platform/drawn_text.h"
#include "platform/framebuffer.h"
#include "platform/input_queue.h"
#include "platform/mouse_driver.h"
#include "platform/pointer_image.h"

namespace web {

namespace {

// Event kinds as browser_io.js numbers them.
constexpr int kNoEvent = 0;
constexpr int kKeyEvent = 1;
constexpr int kMoveEvent = 2;
constexpr int kButtonsEvent = 3;

constexpr int kTextSize = 32;

// The texts drawn since the program last waited for the user, one a line: what the user's
// last action put on the screen, for the page's live region. A full screen of them is far
// below this.
constexpr std::size_t kDrawnTextLimit = 4096;
std::string drawn_texts;

// Texts with neither letter nor digit (a cursor, a rule of dashes) say nothing to a reader.
void KeepDrawnText(const char* text) {
  const std::string_view view(text);
  const bool says_something = std::any_of(view.begin(), view.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
  });
  if (says_something && drawn_texts.size() + view.size() < kDrawnTextLimit) {
    drawn_texts.append(view).push_back('\n');
  }
}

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

// RGBA as the canvas stores it: red in the lowest byte of the little-endian word.
std::array<std::uint32_t, 256> MakeRgbaTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::size_t i = 0; i < platform::kPalette.size(); ++i) {
    const platform::Rgb& rgb = platform::kPalette[i];
    table[i] = 0xFF000000u | std::uint32_t{rgb.b} << 16 | std::uint32_t{rgb.g} << 8 | rgb.r;
  }
  return table;
}

}  // namespace

bool WebBackend::Open(std::string& reason) {
  if (zandrel_attach_canvas() == 0) {
    reason = "the page has no canvas to draw on";
    return false;
  }
  rgba_.assign(static_cast<std::size_t>(platform::kScreenWidth) * platform::kScreenHeight, 0);
  platform::SetDrawnTextListener(KeepDrawnText);
  open_ = true;
  present_requested_ = true;
  return true;
}

void WebBackend::Close() {
  platform::SetDrawnTextListener(nullptr);
  open_ = false;
}

std::uint64_t WebBackend::NowMs() {
  return static_cast<std::uint64_t>(emscripten_get_now());
}

void WebBackend::Wait(std::optional<std::uint64_t> deadline_ms) {
  if (open_) {
    PresentIfNeeded();
  }
  if (!deadline_ms && !drawn_texts.empty()) {
    zandrel_tell_screen_text(drawn_texts.c_str());
    drawn_texts.clear();
  }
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
  const platform::MouseDriver& driver = platform::mouse_driver();
  // A hidden pointer shows nowhere, so where it is makes no difference to the picture.
  const Pointer pointer =
      driver.PointerVisible() ? Pointer{true, driver.x(), driver.y()} : Pointer{};
  const bool picture_changed = platform::screen().TakeChanged();
  if (!picture_changed && !present_requested_ && pointer == presented_pointer_) {
    return;
  }
  static const std::array<std::uint32_t, 256> rgba_of = MakeRgbaTable();
  const platform::Framebuffer::Pixels& pixels = platform::screen().pixels();
  std::transform(pixels.begin(), pixels.end(), rgba_.begin(),
                 [](std::uint8_t colour) { return rgba_of[colour]; });
  if (pointer.visible) {
    platform::ForEachPointerPixel(pointer.x, pointer.y, [this](int x, int y, int colour) {
      rgba_[static_cast<std::size_t>(y * platform::kScreenWidth + x)] =
          rgba_of[static_cast<std::size_t>(colour)];
    });
  }
  zandrel_present(rgba_.data());
  presented_pointer_ = pointer;
  present_requested_ = false;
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
