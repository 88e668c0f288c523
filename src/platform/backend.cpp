// The active backend and the name of the screen last drawn, kept in the context.
#include "platform/backend.h"

#include <cstdio>
#include <cstdlib>

#include "platform/context.h"

namespace platform {

void NoteScreen(const char* name) {
  context().current_screen = name;
}

const char* CurrentScreen() {
  return context().current_screen.c_str();
}

void SetBackend(Backend* backend) {
  context().backend = backend;
}

void PresentNow() {
  if (Backend* backend = context().backend) {
    backend->PresentChanges();
  }
}

bool HasBackend() {
  return context().backend != nullptr;
}

Backend& ActiveBackend() {
  Backend* backend = context().backend;
  if (backend == nullptr) {
    std::fputs("internal error: no display backend was set\n", stderr);
    std::exit(1);
  }
  return *backend;
}

}  // namespace platform
