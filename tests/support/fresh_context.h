// FreshContext: the program's platform state made new for as long as the object lives: a
// black screen, the starting drawing settings, empty input queues, a reset mouse driver, no
// backend, no screen name, the console's own colour and the random generator's first seed.
// The context that was current before comes back when it ends.
#pragma once

#include <memory>

#include "platform/context.h"

class FreshContext {
 public:
  FreshContext() : context_(std::make_unique<platform::Context>()) {
    platform::SetContext(context_.get());
  }
  ~FreshContext() { platform::SetContext(previous_); }
  FreshContext(const FreshContext&) = delete;
  FreshContext& operator=(const FreshContext&) = delete;

 private:
  platform::Context* previous_ = &platform::context();
  std::unique_ptr<platform::Context> context_;
};
