// What a search by one field must find, written apart from the search itself so the fuzz
// targets and the random sessions can judge its answers: a text field matches when it equals
// the key with case ignored byte by byte (base::FoldCase, whose own tests check it letter by
// letter); the media field only when it is the same.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/code_page.h"
#include "store/record_fields.h"

namespace testing_support {

inline bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  return base::FoldCase(a) == base::FoldCase(b);
}

inline bool MatchesAsSearched(const store::RecordField& field, std::string_view value,
                              std::string_view key) {
  return field.is_media ? value == key : SameIgnoringCase(value, key);
}

}  // namespace testing_support
