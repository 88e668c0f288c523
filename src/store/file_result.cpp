// The failure letters of the file steps.
#include "store/file_result.h"

namespace store {

namespace {

// Turns a failed step into its letter and back through one table, so both directions agree while
// no step or letter repeats.
struct StepLetter {
  FileStep step;
  char letter;
};

constexpr StepLetter kLetters[] = {
    {FileStep::kOpen, 'O'},
    {FileStep::kRead, 'R'},
    {FileStep::kWrite, 'W'},
    {FileStep::kClose, 'C'},
};

}  // namespace

char FailureLetter(FileStep step) {
  for (const StepLetter& entry : kLetters) {
    if (entry.step == step) {
      return entry.letter;
    }
  }
  // kNone has no row, so it gives '\0', which StepOfLetter turns back into kNone.
  return '\0';
}

FileStep StepOfLetter(char letter) {
  for (const StepLetter& entry : kLetters) {
    if (entry.letter == letter) {
      return entry.step;
    }
  }
  return FileStep::kNone;
}

}  // namespace store
