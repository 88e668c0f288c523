// FreshContext: the program's state made new for as long as the object lives. The platform's:
// a black screen, the starting drawing settings, empty input queues, a reset mouse driver, no
// backend, no screen name, no listener for drawn texts, no entry window reading text, the
// console's own colour and the random generator's first seed.
// And the store's (see fresh_store_context.h). The contexts that were current before come
// back when it ends.
#pragma once

#include "platform/context.h"
#include "support/fresh_context_of.h"
#include "support/fresh_store_context.h"

class FreshContext {
 private:
  FreshStoreContext store_;
  FreshContextOf<platform::Context, platform::context, platform::SetContext> platform_;
};
