// The one pointer to the store's state, and the store's own context behind it.
#include "store/context.h"

namespace store {

namespace {

Context* current = nullptr;

// Made on first use, so it is there whenever the store is first used, even before main runs.
Context& OwnContext() {
  static Context own;
  return own;
}

}  // namespace

Context& context() {
  if (current == nullptr) {
    current = &OwnContext();
  }
  return *current;
}

void SetContext(Context* next) {
  current = next;
}

}  // namespace store
