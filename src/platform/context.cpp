// The one pointer to the platform's state, and the program's own context behind it.
#include "platform/context.h"

namespace platform {

namespace {

Context* current = nullptr;

// Made on first use, so it exists when the global mouse asks for the driver before main
// runs, and outlives that mouse when the program ends.
Context& ProgramContext() {
  static Context own;
  return own;
}

}  // namespace

Context& context() {
  if (current == nullptr) {
    current = &ProgramContext();
  }
  return *current;
}

void SetContext(Context* next) {
  current = next;
}

}  // namespace platform
