// FreshStoreContext: the store's state made new for as long as the object lives: the real
// file operations, no node blocks held, no replacement under way and no new file named yet.
// The context that was current before comes back when it ends; nodes and replacements made
// meanwhile must be gone by then.
#pragma once

#include <memory>

#include "store/context.h"

class FreshStoreContext {
 public:
  FreshStoreContext() : context_(std::make_unique<store::Context>()) {
    store::SetContext(context_.get());
  }
  ~FreshStoreContext() { store::SetContext(previous_); }
  FreshStoreContext(const FreshStoreContext&) = delete;
  FreshStoreContext& operator=(const FreshStoreContext&) = delete;

 private:
  store::Context* previous_ = &store::context();
  std::unique_ptr<store::Context> context_;
};
