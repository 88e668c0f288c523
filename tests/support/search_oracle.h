// What a search by one field must find, written apart from the search itself so the fuzz
// targets and the random sessions can judge its answers: a text field matches when it equals
// the key ignoring case as the C library folds it; the media field only when it is the same.
#pragma once

#include <cctype>
#include <cstddef>
#include <string_view>

#include "store/record_fields.h"

namespace testing_support {

inline bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

inline bool MatchesAsSearched(const store::RecordField& field, std::string_view value,
                              std::string_view key) {
  return field.is_media ? value == key : SameIgnoringCase(value, key);
}

}  // namespace testing_support
