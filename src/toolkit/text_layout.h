// Small text helpers of the toolkit: bounded copies into fixed character arrays, and the
// start of a string of the 8x8 font centred on a column.
#pragma once

#include <cstddef>
#include <cstring>

namespace toolkit {

// Copies `source` into `dest`, cut to the array's size less one and always terminated; a
// null source copies as the empty string.
template <std::size_t N>
void CopyBounded(char (&dest)[N], const char* source) {
  static_assert(N > 0);
  std::size_t length = 0;
  if (source != nullptr) {
    while (length < N - 1 && source[length] != '\0') {
      ++length;
    }
    std::memcpy(dest, source, length);
  }
  dest[length] = '\0';
}

// Where a string of the 8x8 font starts so that it is centred on `centre`: 4 pixels to the
// left for each character.
inline int CentredTextStart(int centre, const char* text) {
  return centre - 4 * static_cast<int>(std::strlen(text));
}

}  // namespace toolkit
