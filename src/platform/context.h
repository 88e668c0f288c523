// What the platform layer keeps while the program runs, in one object: the screen, the
// drawing settings, graphics mode, the input on its way in, the mouse driver, the backend
// that shows and delivers them, the name of the screen last drawn, the texts drawn on it
// for a listener, the entry windows reading text, the console's colour and the random
// generator's seed. All of it is reached through one pointer, so a new run (each test is
// one) starts from a fresh context instead of resetting pieces.
//
// Outside it: the termination signals' state (platform/termination.h), which belongs to
// the process, as signals do; what a backend keeps of its own; and the state of the layers
// above, among them the input layer's `input::mouse`, the program's one Mouse, a global
// made before main that copies the driver's state at each poll (a test makes it again after
// it makes a fresh context).
#pragma once

#include <cstdint>
#include <string>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/drawing_state.h"
#include "platform/drawn_text.h"
#include "platform/framebuffer.h"
#include "platform/graph_mode.h"
#include "platform/input_queue.h"
#include "platform/mouse_driver.h"
#include "platform/runtime.h"

namespace platform {

struct Context {
  Framebuffer framebuffer;
  DrawingState drawing;
  GraphMode graph_mode;
  InputQueues input;
  MouseDriver mouse_driver;
  Backend* backend = nullptr;
  std::string current_screen;  // the caption of the window last drawn
  DrawnTexts drawn_texts;
  int open_text_entries = 0;  // entry windows reading typed text now; they may nest
  int console_colour = kConsoleNormalColour;
  std::uint32_t random_seed = kInitialRandomSeed;
};

// The context the program runs on: its own, made on first use, until SetContext names
// another one.
Context& context();

// Runs the program on `next` from now on; nullptr goes back to the program's own context.
// `next` must outlive its use.
void SetContext(Context* next);

}  // namespace platform
