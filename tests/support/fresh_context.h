// FreshContext: the program's state made new for as long as the object lives. The platform's:
// a black screen, the starting drawing settings, empty input queues, a reset mouse driver, no
// backend, no screen name, the console's own colour and the random generator's first seed.
// And the store's (see fresh_store_context.h). The contexts that were current before come
// back when it ends.
#pragma once

#include <memory>

#include "platform/context.h"
#include "support/fresh_store_context.h"

class FreshContext {
 public:
  FreshContext() : context_(std::make_unique<platform::Context>()) {
    platform::SetContext(context_.get());
  }
  ~FreshContext() { platform::SetContext(previous_); }
  FreshContext(const FreshContext&) = delete;
  FreshContext& operator=(const FreshContext&) = delete;

 private:
  FreshStoreContext store_;
  platform::Context* previous_ = &platform::context();
  std::unique_ptr<platform::Context> context_;
};
