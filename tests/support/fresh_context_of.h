// FreshContextOf: a new context of one layer made current for as long as the object lives,
// through that layer's `current` and `set` routines; the one current before comes back when
// it ends.
#pragma once

#include <memory>

template <typename Context, Context& (*current)(), void (*set)(Context*)>
class FreshContextOf {
 public:
  FreshContextOf() : context_(std::make_unique<Context>()) { set(context_.get()); }
  ~FreshContextOf() { set(previous_); }
  FreshContextOf(const FreshContextOf&) = delete;
  FreshContextOf& operator=(const FreshContextOf&) = delete;

 private:
  Context* previous_ = &current();
  std::unique_ptr<Context> context_;
};
