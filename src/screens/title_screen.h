// The title screen that opens a run: the disk picture from grafx/disk.ima when there is one,
// the maker's line and the product line.
#pragma once

#include <cstdint>
#include <vector>

namespace screens {

// Draws the title screen with `heading` as the product line and waits three seconds. Leaves
// the text settings at the default font, size 1, left and top justification.
void TitleScreen(const char* heading);

// Draws the disk picture at (239, 154) when grafx/disk.ima exists and holds a whole picture.
void DisplayDisk();

// Reads the whole of grafx/disk.ima into `picture`. Answers false when the file cannot be
// read or is 65,536 bytes or more, too long for the picture's 16-bit size.
bool LoadImage(std::vector<std::uint8_t>& picture);

}  // namespace screens
