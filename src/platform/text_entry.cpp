// The count of entry windows reading text now.
#include "platform/text_entry.h"

namespace platform {

namespace {

int open_text_entries = 0;

}  // namespace

ScopedTextEntry::ScopedTextEntry() {
  ++open_text_entries;
}

ScopedTextEntry::~ScopedTextEntry() {
  --open_text_entries;
}

bool TextEntryOpen() {
  return open_text_entries > 0;
}

}  // namespace platform
