// Text: the 8x8 bitmap font scaled by whole pixels, the stroked fonts drawn as one-pixel
// lines, and the justification that places either around the given point.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/bitmap_font.h"
#include "platform/context.h"
#include "platform/drawn_text.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/lines.h"
#include "platform/stroke_font.h"

namespace platform {

namespace {

int BitmapScale(int char_size) {
  return std::clamp(char_size, 1, 10);
}

const StrokeFont* StrokedFont(int font) {
  switch (font) {
    case SANS_SERIF_FONT:
      return &SansSerifFont();
    case GOTHIC_FONT:
      return &GothicFont();
    default:
      return nullptr;
  }
}

int StrokedUnits(const StrokeFont& font, const char* text) {
  int units = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    units += font.Glyph(static_cast<unsigned char>(*c)).Advance();
  }
  return units;
}

// Where text of this size starts so that the point is its left/centre/right edge and its
// top/centre/bottom edge.
int JustifiedStart(int point, int extent, int justification, int start_edge) {
  if (justification == CENTER_TEXT) {
    return point - extent / 2;
  }
  return justification == start_edge ? point : point - extent;
}

void DrawBitmapText(int left, int top, const char* text, int scale, int colour) {
  Framebuffer& framebuffer = screen();
  const int cell = kGlyphSize * scale;
  for (int i = 0; text[i] != '\0'; ++i) {
    const BitmapGlyph& glyph = GlyphFor(static_cast<unsigned char>(text[i]));
    for (int row = 0; row < kGlyphSize; ++row) {
      for (int column = 0; column < kGlyphSize; ++column) {
        if (!IsInk(glyph, row, column)) {
          continue;
        }
        const int x = left + i * cell + column * scale;
        const int y = top + row * scale;
        for (int dy = 0; dy < scale; ++dy) {
          for (int dx = 0; dx < scale; ++dx) {
            framebuffer.Set(x + dx, y + dy, colour);
          }
        }
      }
    }
  }
}

void DrawStrokedText(const StrokeFont& font, int left, int top, const char* text, double scale,
                     int colour) {
  int pen = 0;  // in font units from the start of the line
  for (const char* c = text; *c != '\0'; ++c) {
    const StrokeGlyph& glyph = font.Glyph(static_cast<unsigned char>(*c));
    const auto screen_x = [&](int x) {
      return left + static_cast<int>(std::lround((pen + x - glyph.left) * scale));
    };
    const auto screen_y = [&](int y) {
      return top + static_cast<int>(std::lround((y - font.top) * scale));
    };
    for (const auto& stroke : glyph.strokes) {
      for (std::size_t i = 0; i + 1 < stroke.size(); ++i) {
        DrawLine(screen(), screen_x(stroke[i].x), screen_y(stroke[i].y), screen_x(stroke[i + 1].x),
                 screen_y(stroke[i + 1].y), colour);
      }
      if (stroke.size() == 1) {
        screen().Set(screen_x(stroke[0].x), screen_y(stroke[0].y), colour);
      }
    }
    pen += glyph.Advance();
  }
}

}  // namespace

void settextstyle(int font, int direction, int char_size) {
  TextStyle& style = context().drawing.text;
  // A font the program does not hold falls back to the bitmap font.
  style.font = StrokedFont(font) != nullptr ? font : DEFAULT_FONT;
  style.direction = direction;
  style.char_size = char_size;
}

void settextjustify(int horizontal, int vertical) {
  context().drawing.text.horizontal = horizontal;
  context().drawing.text.vertical = vertical;
}

int textwidth(const char* text) {
  const TextStyle& style = context().drawing.text;
  if (const StrokeFont* font = StrokedFont(style.font)) {
    return static_cast<int>(std::lround(StrokedUnits(*font, text) * StrokeScale(style.char_size)));
  }
  return static_cast<int>(std::strlen(text)) * kGlyphSize * BitmapScale(style.char_size);
}

int textheight(const char* /*text*/) {
  const TextStyle& style = context().drawing.text;
  if (const StrokeFont* font = StrokedFont(style.font)) {
    return static_cast<int>(std::lround(font->Height() * StrokeScale(style.char_size)));
  }
  return kGlyphSize * BitmapScale(style.char_size);
}

// Text is always drawn along the line; the direction setting is kept but not used, since
// nothing writes upward.
void outtextxy(int x, int y, const char* text) {
  const DrawingState& state = context().drawing;
  const TextStyle& style = state.text;
  const int width = textwidth(text);
  const int height = textheight(text);
  const int left = JustifiedStart(x, width, style.horizontal, LEFT_TEXT);
  const int top = JustifiedStart(y, height, style.vertical, TOP_TEXT);
  TellDrawnText(text, left, top, left + width - 1, top + height - 1);
  if (const StrokeFont* font = StrokedFont(style.font)) {
    DrawStrokedText(*font, left, top, text, StrokeScale(style.char_size), state.colour);
  } else {
    DrawBitmapText(left, top, text, BitmapScale(style.char_size), state.colour);
  }
}

}  // namespace platform
