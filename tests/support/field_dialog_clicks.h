// Where the tests click to pick a field in the field selection dialog: inside the field's
// name, whose rows stand 15 pixels apart from y 135, the names starting at x 225.
// Header-only, for the headless tests, the monkey and the window tests alike.
#pragma once

#include <stdexcept>

namespace testing_support {

// The dialog's rows from the top, by the letter that names each field.
inline constexpr char kFieldDialogRows[] = "TLCVYMRS";

inline constexpr int kFieldClickX = 230;

// The row to click for the field with `letter`; a letter no row has fails to compile where
// it is a constant, and throws where it is not.
constexpr int FieldClickY(char letter) {
  for (int row = 0; kFieldDialogRows[row] != '\0'; ++row) {
    if (kFieldDialogRows[row] == letter) {
      return 140 + 15 * row;
    }
  }
  throw std::invalid_argument("no row of the field dialog has this letter");
}

}  // namespace testing_support
