// The active backend.
#include "platform/backend.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {

namespace {
Backend* active_backend = nullptr;
std::string current_screen;
}  // namespace

void NoteScreen(const char* name) {
  current_screen = name;
}

const char* CurrentScreen() {
  return current_screen.c_str();
}

void SetBackend(Backend* backend) {
  active_backend = backend;
}

bool HasBackend() {
  return active_backend != nullptr;
}

Backend& ActiveBackend() {
  if (active_backend == nullptr) {
    std::fputs("internal error: no display backend was set\n", stderr);
    std::exit(1);
  }
  return *active_backend;
}

}  // namespace platform
