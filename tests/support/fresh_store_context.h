// FreshStoreContext: the store's state made new for as long as the object lives: the real
// file operations, no node blocks held, no replacement under way and no new file named yet.
// The context that was current before comes back when it ends; nodes and replacements made
// meanwhile must be gone by then.
#pragma once

#include "store/context.h"
#include "support/fresh_context_of.h"

using FreshStoreContext = FreshContextOf<store::Context, store::context, store::SetContext>;
