// The one pointer to the store's state, and the store's own context behind it.
#include "store/context.h"

#include <atomic>

namespace store {

namespace {

// Atomic, since a thread that ends the run on a signal reads it while the program's thread
// may be naming another context.
std::atomic<Context*> current = nullptr;

// Made on first use, so it is there whenever the store is first used, even before main runs.
Context& OwnContext() {
  static Context own;
  return own;
}

}  // namespace

Context& context() {
  Context* const named = current.load(std::memory_order_acquire);
  return named != nullptr ? *named : OwnContext();
}

void SetContext(Context* next) {
  current.store(next, std::memory_order_release);
}

}  // namespace store
