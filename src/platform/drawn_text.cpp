// One listener for the drawn texts; without one, drawing text costs one test more.
#include "platform/drawn_text.h"

namespace platform {

namespace {

DrawnTextListener drawn_text_listener = nullptr;

}  // namespace

void SetDrawnTextListener(DrawnTextListener listener) {
  drawn_text_listener = listener;
}

void TellDrawnText(const char* text) {
  if (drawn_text_listener != nullptr) {
    drawn_text_listener(text);
  }
}

}  // namespace platform
