// Entering and leaving graphics mode, its error reports, the built-in driver and fonts, and
// the operations on the whole screen.
#include "platform/graph_mode.h"

#include <cstring>

#include "platform/backend.h"
#include "platform/context.h"
#include "platform/drawn_text.h"
#include "platform/graphics.h"

namespace platform {

const BuiltinDriver EGAVGA_driver{"EGAVGA"};
const BuiltinFont gothic_font{GOTHIC_FONT};
const BuiltinFont sansserif_font{SANS_SERIF_FONT};

namespace {

GraphMode& graph_mode() {
  return context().graph_mode;
}

}  // namespace

// Compares the name's text, not the object's address, so a copy of the driver is accepted too; a
// null name answers grNotDetected.
int registerbgidriver(const BuiltinDriver& driver) {
  // There is one driver, and it is always part of the program.
  const bool ours = driver.name != nullptr && std::strcmp(driver.name, EGAVGA_driver.name) == 0;
  return ours ? VGA : grNotDetected;
}

// DEFAULT_FONT (0) is refused like an unknown number. The error is only returned, not stored for
// graphresult.
int registerbgifont(const BuiltinFont& font) {
  if (font.number == SANS_SERIF_FONT || font.number == GOTHIC_FONT) {
    return font.number;
  }
  return grInvalidFont;
}

void initgraph(int* graphdriver, int* graphmode, const char* /*driver_path*/) {
  GraphMode& mode = graph_mode();
  // Opening comes first: on failure the drawing settings and the pixels stay as they were.
  const base::Result<void> opened = ActiveBackend().Open();
  if (!opened.ok()) {
    mode.result = grNotDetected;
    mode.backend_reason = opened.failure().message;
    if (graphdriver != nullptr) {
      *graphdriver = grNotDetected;
    }
    return;
  }
  mode.open = true;
  mode.result = grOk;
  if (graphdriver != nullptr) {
    *graphdriver = VGA;
  }
  if (graphmode != nullptr) {
    *graphmode = VGAHI;
  }
  // Filling also marks all 480 rows as changed, so the next TakeChangedRows answers the whole
  // screen.
  context().drawing = DrawingState{};
  screen().Fill(BLACK);
}

int graphresult() {
  // Reading resets the error, so a second call in a row answers grOk; keep the value to pass it to
  // grapherrormsg.
  const int result = graph_mode().result;
  graph_mode().result = grOk;
  return result;
}

const char* grapherrormsg(int errorcode) {
  switch (errorcode) {
    case grOk:
      return "No error";
    case grNotDetected:
      if (!graph_mode().backend_reason.empty()) {
        // The pointer reaches into the context's string: a later failed initgraph may invalidate
        // it.
        return graph_mode().backend_reason.c_str();
      }
      return "Graphics hardware not detected";
    case grInvalidFont:
      return "Invalid font file";
    default:
      return "Unknown graphics error";
  }
}

void closegraph() {
  if (!graph_mode().open) {
    return;
  }
  // Cleared before Close, so a repeated closegraph returns early.
  graph_mode().open = false;
  ActiveBackend().Close();
}

int getmaxx() {
  return kScreenWidth - 1;
}

int getmaxy() {
  return kScreenHeight - 1;
}

void cleardevice() {
  // Corners are inclusive, hence 639 and 479.
  ForgetTextsUnder(0, 0, kScreenWidth - 1, kScreenHeight - 1);
  screen().Fill(BLACK);
  // Only the position goes home; unlike initgraph, colours, fill and text style survive.
  context().drawing.x = 0;
  context().drawing.y = 0;
}

}  // namespace platform
