// The stroked fonts (3 sans-serif, 4 gothic), read from the Hershey font text embedded in the
// program, and their scale for each character size.
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace platform {

struct StrokePoint {
  int x;
  int y;  // grows downward, as on the screen
};

struct StrokeGlyph {
  int left = 0;  // the glyph's extent along the line, in font units around its centre
  int right = 0;
  std::vector<std::vector<StrokePoint>> strokes;  // each one a pen-down polyline

  int Advance() const { return right - left; }
};

struct StrokeFont {
  static constexpr int kFirstCode = 32;
  static constexpr int kGlyphCount = 96;  // codes 32..127

  std::array<StrokeGlyph, kGlyphCount> glyphs;
  // The line's box in font units: from the top of the capitals and ascenders to the bottom
  // of the descenders, measured over the letters and digits.
  int top = 0;
  int bottom = 0;

  int Height() const { return bottom - top; }
  // The glyph of a code; codes the font lacks are drawn as its space.
  const StrokeGlyph& Glyph(unsigned char code) const;
};

// Reads the Hershey .jhf text: one glyph an entry, for the codes from 32 in order. An entry
// is a 5-character number, a 3-character count of coordinate pairs, the pair of left and
// right bearings and the coordinate pairs, each coordinate a character minus 'R', " R"
// lifting the pen. Long entries may go on over following lines. A damaged or short text
// gives the glyphs it holds whole; the rest stay empty.
StrokeFont ParseHersheyFont(std::string_view jhf);

const StrokeFont& SansSerifFont();
const StrokeFont& GothicFont();

// Pixels per font unit at a character size (1..10); size 4 is the fonts' normal size.
double StrokeScale(int char_size);

}  // namespace platform
