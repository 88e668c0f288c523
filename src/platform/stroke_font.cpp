// Parsing the embedded Hershey fonts into strokes, once, on first use.
#include "platform/stroke_font.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <optional>
#include <utility>

#include "platform/hershey_data.h"

namespace platform {

namespace {

// Walks the .jhf text, skipping the line ends that split long entries.
class JhfReader {
 public:
  explicit JhfReader(std::string_view text) : text_(text) {}

  // Number does not step over line ends, so this has to run before each entry head is read; a line
  // end left there would make the field fail.
  void SkipLineEnds() {
    while (position_ < text_.size() && IsLineEnd(text_[position_])) {
      ++position_;
    }
  }
  bool AtEnd() const { return position_ >= text_.size(); }

  // A fixed-width number field of the entry head, which never spans lines.
  std::optional<int> Number(std::size_t width) {
    // substr would quietly shorten a field cut off by the end of the text, so a partial field is
    // refused here.
    if (position_ + width > text_.size()) {
      return std::nullopt;
    }
    int value = 0;
    bool any_digit = false;
    for (char c : text_.substr(position_, width)) {
      if (std::isdigit(static_cast<unsigned char>(c))) {
        value = value * 10 + (c - '0');
        // Padding may only come before the digits: "  8" gives 8, while "8  " or an all-blank
        // field gives nothing.
        any_digit = true;
      } else if (c != ' ' || any_digit) {
        return std::nullopt;
      }
    }
    position_ += width;
    return any_digit ? std::optional<int>(value) : std::nullopt;
  }

  // The next coordinate character, wherever the entry was wrapped.
  std::optional<char> Coordinate() {
    // Only line ends are skipped; a space is data here, being the first half of a pen-up pair.
    while (position_ < text_.size() && IsLineEnd(text_[position_])) {
      ++position_;
    }
    if (position_ >= text_.size()) {
      return std::nullopt;
    }
    return text_[position_++];
  }

 private:
  static bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

  std::string_view text_;
  std::size_t position_ = 0;
};

constexpr char kOrigin = 'R';
constexpr char kPenUp = ' ';

std::optional<StrokeGlyph> ReadGlyph(JhfReader& reader) {
  // The entry's number is checked but not kept: a glyph's code follows from its place in the text.
  if (!reader.Number(5)) {
    return std::nullopt;
  }
  const std::optional<int> pairs = reader.Number(3);
  // The count includes the bearings pair, so 1 is a valid glyph with a width and no strokes, such
  // as a space.
  if (!pairs || *pairs < 1) {
    return std::nullopt;
  }
  StrokeGlyph glyph;
  bool pen_down = false;
  for (int i = 0; i < *pairs; ++i) {
    const std::optional<char> first = reader.Coordinate();
    const std::optional<char> second = reader.Coordinate();
    if (!first || !second) {
      return std::nullopt;
    }
    if (i == 0) {
      // Bearings "JZ" give 74 - 82 = -8 and 90 - 82 = 8, an advance of 16.
      glyph.left = *first - kOrigin;
      glyph.right = *second - kOrigin;
    } else if (*first == kPenUp && *second == kOrigin) {
      // The next point opens the new stroke, so repeated or trailing pen-ups leave no empty
      // strokes.
      pen_down = false;
    } else {
      if (!pen_down) {
        glyph.strokes.emplace_back();
        pen_down = true;
      }
      glyph.strokes.back().push_back({*first - kOrigin, *second - kOrigin});
    }
  }
  return glyph;
}

void MeasureLineBox(StrokeFont& font) {
  int top = INT_MAX;
  int bottom = INT_MIN;
  for (int code = StrokeFont::kFirstCode; code < StrokeFont::kFirstCode + StrokeFont::kGlyphCount;
       ++code) {
    if (!std::isalnum(code)) {
      continue;
    }
    for (const auto& stroke : font.Glyph(static_cast<unsigned char>(code)).strokes) {
      for (const StrokePoint& point : stroke) {
        top = std::min(top, point.y);
        bottom = std::max(bottom, point.y);
      }
    }
  }
  // Without a single point in the letters and digits, top stays above bottom and the box keeps its
  // zeros.
  if (top <= bottom) {
    font.top = top;
    font.bottom = bottom;
  }
}

}  // namespace

const StrokeGlyph& StrokeFont::Glyph(unsigned char code) const {
  // The subtraction is done in int, so code 10 gives -22 and falls back to slot 0, the space.
  const int index = code - kFirstCode;
  return glyphs[static_cast<std::size_t>(index >= 0 && index < kGlyphCount ? index : 0)];
}

StrokeFont ParseHersheyFont(std::string_view jhf) {
  StrokeFont font;
  JhfReader reader(jhf);
  for (StrokeGlyph& slot : font.glyphs) {
    reader.SkipLineEnds();
    if (reader.AtEnd()) {
      break;
    }
    std::optional<StrokeGlyph> glyph = ReadGlyph(reader);
    if (!glyph) {
      // An entry's length is known only from its own count, so after a damaged one the start of
      // the next cannot be found.
      break;
    }
    slot = std::move(*glyph);
  }
  MeasureLineBox(font);
  return font;
}

const StrokeFont& SansSerifFont() {
  static const StrokeFont font = ParseHersheyFont(kHersheySansSerif);
  return font;
}

const StrokeFont& GothicFont() {
  static const StrokeFont font = ParseHersheyFont(kHersheyGothic);
  return font;
}

double StrokeScale(int char_size) {
  // 0.3 pixels a unit per size step: the normal size 4 gives 1.2, so the 21-unit capitals
  // are 25 pixels high, and the largest size 10 gives 3.
  return 0.3 * std::clamp(char_size, 1, 10);
}

}  // namespace platform
