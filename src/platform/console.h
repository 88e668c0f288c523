// The text console: coloured output (ANSI colours on a terminal, plain text otherwise) and
// a single-key read that never hangs without a user.
#pragma once

namespace platform {

inline constexpr int kConsoleNormalColour = 7;  // LIGHTGRAY: the console's own colour

void textcolor(int colour);  // 140 is blinking light red
int cprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Reads one key from the terminal in raw mode; without a terminal one byte of standard input.
// Answers EOF (-1) at the end of input, so it never waits where no user can answer.
int getch();

}  // namespace platform
