// The count of entry windows reading text now, kept in the platform's context.
#include "platform/text_entry.h"

#include "platform/context.h"

namespace platform {

ScopedTextEntry::ScopedTextEntry() {
  ++context().open_text_entries;
}

ScopedTextEntry::~ScopedTextEntry() {
  --context().open_text_entries;
}

bool TextEntryOpen() {
  return context().open_text_entries > 0;
}

}  // namespace platform
