// The 8x8 font over the whole of code page 437, as the text path draws it: every code its own
// picture, accented letters built on their plain letters, box drawing that joins from cell to
// cell, blocks and shades to the edges, and the printable characters as they always were.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "base/code_page.h"
#include "platform/bitmap_font.h"
#include "platform/graphics.h"
#include "support/colour_checks.h"
#include "support/scripted_test.h"

using namespace platform;

namespace {

using testing_support::CountOf;

// A code and the character it stands for, for messages.
std::string Name(int code) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", code);
  const std::string character =
      code == 0 ? "NUL" : base::Cp437ToUtf8(std::string(1, static_cast<char>(code)));
  return std::string(hex) + " " + character;
}

// The code of a character, named in UTF-8 so a test reads like the font it checks.
int CodeOf(std::string_view character) {
  const base::Result<std::string> bytes = base::Utf8ToCp437(character);
  if (!bytes.ok() || bytes->size() != 1) {
    ADD_FAILURE() << "no code for " << character;
    return 0;
  }
  return static_cast<unsigned char>(bytes->front());
}

using Cell = std::array<std::array<bool, 8>, 8>;  // [row][column]

bool RowHasInk(const Cell& cell, int row) {
  for (bool ink : cell[static_cast<std::size_t>(row)]) {
    if (ink) {
      return true;
    }
  }
  return false;
}

bool ColumnHasInk(const Cell& cell, int column) {
  for (const auto& row : cell) {
    if (row[static_cast<std::size_t>(column)]) {
      return true;
    }
  }
  return false;
}

int InkCount(const Cell& cell) {
  int count = 0;
  for (const auto& row : cell) {
    for (bool ink : row) {
      count += ink ? 1 : 0;
    }
  }
  return count;
}

class CodePageTest : public ScriptedTest {
 protected:
  // Every code 1..255 drawn by outtextxy on its own, 16 to a line with a blank cell between
  // neighbours, and read back from the screen; the gaps stay black, so nothing leaves its
  // cell. Code 0 ends a string and cannot be drawn: its cell stays empty.
  void SetUp() override {
    ScriptedTest::SetUp();
    int ink = 0;
    for (int code = 1; code < 256; ++code) {
      const char text[] = {static_cast<char>(code), '\0'};
      outtextxy(Left(code), Top(code), text);
    }
    for (int code = 0; code < 256; ++code) {
      Cell& cell = cells_[static_cast<std::size_t>(code)];
      for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
          const bool lit = Pixel(Left(code) + column, Top(code) + row) == WHITE;
          cell[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = lit;
          ink += lit ? 1 : 0;
        }
      }
    }
    ASSERT_EQ(CountOf(WHITE), ink) << "ink outside the glyphs' cells";
  }

  const Cell& Drawn(int code) const { return cells_[static_cast<std::size_t>(code)]; }
  const Cell& Drawn(std::string_view character) const { return Drawn(CodeOf(character)); }

 private:
  static int Left(int code) { return 16 + 16 * (code % 16); }
  static int Top(int code) { return 16 + 16 * (code / 16); }

  std::array<Cell, 256> cells_{};
};

TEST_F(CodePageTest, EveryCodeIsItsOwnPicture) {
  std::map<Cell, int> seen;
  for (int code = 1; code <= 254; ++code) {
    const Cell& cell = Drawn(code);
    if (code == ' ') {
      EXPECT_TRUE(InkCount(cell) == 0) << Name(code);
      continue;
    }
    EXPECT_FALSE(InkCount(cell) == 0) << Name(code) << " is blank";
    const auto [first, fresh] = seen.emplace(cell, code);
    EXPECT_TRUE(fresh) << Name(code) << " looks the same as " << Name(first->second);
  }
  EXPECT_TRUE(InkCount(Drawn(0xFF)) == 0) << "the no-break space";
  EXPECT_EQ(GlyphFor(0), BitmapGlyph{});
}

TEST_F(CodePageTest, PrintableCharactersAreTheOnesTheScreensWereDrawnWith) {
  // The FNV-1a digest of the rows of 32..126 (leftmost pixel the top bit), taken before the
  // rest of the code page was drawn: every screen's text depends on these pixels.
  std::uint64_t digest = 0xcbf29ce484222325u;
  for (int code = 32; code <= 126; ++code) {
    for (const auto& row : Drawn(code)) {
      std::uint8_t bits = 0;
      for (std::size_t column = 0; column < 8; ++column) {
        bits |= static_cast<std::uint8_t>(row[column] ? 0x80 >> column : 0);
      }
      digest = (digest ^ bits) * 0x100000001b3u;
    }
  }
  EXPECT_EQ(digest, 0x9e2280eebdef9c6u) << "a glyph of 32..126 changed";
}

TEST_F(CodePageTest, OnlyGraphicsReachTheGapColumnBetweenLetters) {
  for (int code = 1; code <= 255; ++code) {
    const bool graphic =
        (code >= 0xB0 && code <= 0xDF) || code == '_' || code == CodeOf("◘") || code == CodeOf("◙");
    if (!graphic) {
      EXPECT_FALSE(ColumnHasInk(Drawn(code), 7)) << Name(code);
    }
  }
}

// An accented letter is its plain letter's drawing with the mark in rows of its own: above
// (rows 0..1, the letter's ascender rows) or below (row 7, where the plain letter is empty).
enum class Mark { kAbove, kBelow };

struct MarkedLetter {
  const char* marked;
  char plain;
  Mark mark;
};

TEST_F(CodePageTest, AccentedLowerCaseIsItsLetterWithTheMark) {
  const MarkedLetter letters[] = {
      {"ü", 'u', Mark::kAbove}, {"é", 'e', Mark::kAbove}, {"â", 'a', Mark::kAbove},
      {"ä", 'a', Mark::kAbove}, {"à", 'a', Mark::kAbove}, {"å", 'a', Mark::kAbove},
      {"ç", 'c', Mark::kBelow}, {"ê", 'e', Mark::kAbove}, {"ë", 'e', Mark::kAbove},
      {"è", 'e', Mark::kAbove}, {"ï", 'i', Mark::kAbove}, {"î", 'i', Mark::kAbove},
      {"ì", 'i', Mark::kAbove}, {"ô", 'o', Mark::kAbove}, {"ö", 'o', Mark::kAbove},
      {"ò", 'o', Mark::kAbove}, {"û", 'u', Mark::kAbove}, {"ù", 'u', Mark::kAbove},
      {"ÿ", 'y', Mark::kAbove}, {"á", 'a', Mark::kAbove}, {"í", 'i', Mark::kAbove},
      {"ó", 'o', Mark::kAbove}, {"ú", 'u', Mark::kAbove}, {"ñ", 'n', Mark::kAbove},
      {"Ç", 'C', Mark::kBelow},
  };
  for (const MarkedLetter& letter : letters) {
    const std::string name = Name(CodeOf(letter.marked));
    const Cell& marked = Drawn(letter.marked);
    const Cell& plain = Drawn(letter.plain);
    const bool below = letter.mark == Mark::kBelow;
    const int first_letter_row = below ? 0 : 2;
    const int last_letter_row = below ? 6 : 7;
    for (int row = first_letter_row; row <= last_letter_row; ++row) {
      EXPECT_EQ(marked[static_cast<std::size_t>(row)], plain[static_cast<std::size_t>(row)])
          << name << " row " << row << " differs from " << letter.plain;
    }
    if (below) {
      EXPECT_TRUE(RowHasInk(marked, 7)) << name << " has no cedilla";
      EXPECT_FALSE(RowHasInk(plain, 7)) << letter.plain;
    } else {
      EXPECT_TRUE(RowHasInk(marked, 0) || RowHasInk(marked, 1)) << name << " has no accent";
    }
  }
}

TEST_F(CodePageTest, AccentedCapitalsStandOnTheBaselineWithTheAccentOnTop) {
  struct Capital {
    const char* marked;
    char plain;
  };
  const Capital capitals[] = {
      {"Ä", 'A'}, {"Å", 'A'}, {"É", 'E'}, {"Ö", 'O'}, {"Ü", 'U'}, {"Ñ", 'N'},
  };
  for (const Capital& capital : capitals) {
    const std::string name = Name(CodeOf(capital.marked));
    const Cell& marked = Drawn(capital.marked);
    const Cell& plain = Drawn(capital.plain);
    EXPECT_TRUE(RowHasInk(marked, 0)) << name << ": the accent on the top row";
    EXPECT_TRUE(RowHasInk(marked, 6)) << name << ": on the capitals' baseline";
    EXPECT_FALSE(RowHasInk(marked, 7)) << name << ": nothing below the baseline";
    for (int column = 0; column < 8; ++column) {
      EXPECT_EQ(ColumnHasInk(marked, column), ColumnHasInk(plain, column))
          << name << " column " << column << ": as wide as " << capital.plain;
    }
  }
}

enum Line { kNone, kSingle, kDouble };

struct BoxPiece {
  const char* piece;
  Line up, down, left, right;
};

std::array<bool, 8> Row(const Cell& cell, int row) {
  return cell[static_cast<std::size_t>(row)];
}

std::array<bool, 8> Column(const Cell& cell, int column) {
  std::array<bool, 8> pixels{};
  for (std::size_t row = 0; row < 8; ++row) {
    pixels[row] = cell[row][static_cast<std::size_t>(column)];
  }
  return pixels;
}

TEST_F(CodePageTest, BoxDrawingMeetsItsNeighboursAtTheCellEdges) {
  // The straight pieces run edge to edge along their own line and touch no other edge.
  for (const char* straight : {"│", "║"}) {
    const Cell& cell = Drawn(straight);
    EXPECT_TRUE(RowHasInk(cell, 0) && RowHasInk(cell, 7)) << straight;
    EXPECT_FALSE(ColumnHasInk(cell, 0) || ColumnHasInk(cell, 7)) << straight;
    EXPECT_EQ(Row(cell, 0), Row(cell, 7)) << straight;
  }
  for (const char* straight : {"─", "═"}) {
    const Cell& cell = Drawn(straight);
    EXPECT_TRUE(ColumnHasInk(cell, 0) && ColumnHasInk(cell, 7)) << straight;
    EXPECT_FALSE(RowHasInk(cell, 0) || RowHasInk(cell, 7)) << straight;
    EXPECT_EQ(Column(cell, 0), Column(cell, 7)) << straight;
  }
  EXPECT_NE(Row(Drawn("│"), 0), Row(Drawn("║"), 0));
  EXPECT_NE(Column(Drawn("─"), 0), Column(Drawn("═"), 0));

  // Every piece meets the cell above and below as │ or ║ does, and the cells beside it as ─
  // or ═ does, so any two pieces whose lines meet join without a step.
  const std::array<bool, 8> none{};
  const auto vertical = [&](Line line, int row) {
    return line == kNone ? none : Row(Drawn(line == kSingle ? "│" : "║"), row);
  };
  const auto horizontal = [&](Line line, int column) {
    return line == kNone ? none : Column(Drawn(line == kSingle ? "─" : "═"), column);
  };
  const BoxPiece pieces[] = {
      {"┤", kSingle, kSingle, kSingle, kNone},   {"╡", kSingle, kSingle, kDouble, kNone},
      {"╢", kDouble, kDouble, kSingle, kNone},   {"╖", kNone, kDouble, kSingle, kNone},
      {"╕", kNone, kSingle, kDouble, kNone},     {"╣", kDouble, kDouble, kDouble, kNone},
      {"╗", kNone, kDouble, kDouble, kNone},     {"╝", kDouble, kNone, kDouble, kNone},
      {"╜", kDouble, kNone, kSingle, kNone},     {"╛", kSingle, kNone, kDouble, kNone},
      {"┐", kNone, kSingle, kSingle, kNone},     {"└", kSingle, kNone, kNone, kSingle},
      {"┴", kSingle, kNone, kSingle, kSingle},   {"┬", kNone, kSingle, kSingle, kSingle},
      {"├", kSingle, kSingle, kNone, kSingle},   {"┼", kSingle, kSingle, kSingle, kSingle},
      {"╞", kSingle, kSingle, kNone, kDouble},   {"╟", kDouble, kDouble, kNone, kSingle},
      {"╚", kDouble, kNone, kNone, kDouble},     {"╔", kNone, kDouble, kNone, kDouble},
      {"╩", kDouble, kNone, kDouble, kDouble},   {"╦", kNone, kDouble, kDouble, kDouble},
      {"╠", kDouble, kDouble, kNone, kDouble},   {"╬", kDouble, kDouble, kDouble, kDouble},
      {"╧", kSingle, kNone, kDouble, kDouble},   {"╨", kDouble, kNone, kSingle, kSingle},
      {"╤", kNone, kSingle, kDouble, kDouble},   {"╥", kNone, kDouble, kSingle, kSingle},
      {"╙", kDouble, kNone, kNone, kSingle},     {"╘", kSingle, kNone, kNone, kDouble},
      {"╒", kNone, kSingle, kNone, kDouble},     {"╓", kNone, kDouble, kNone, kSingle},
      {"╫", kDouble, kDouble, kSingle, kSingle}, {"╪", kSingle, kSingle, kDouble, kDouble},
      {"┘", kSingle, kNone, kSingle, kNone},     {"┌", kNone, kSingle, kNone, kSingle},
  };
  for (const BoxPiece& piece : pieces) {
    const std::string name = Name(CodeOf(piece.piece));
    const Cell& cell = Drawn(piece.piece);
    EXPECT_EQ(Row(cell, 0), vertical(piece.up, 0)) << name << " at the top edge";
    EXPECT_EQ(Row(cell, 7), vertical(piece.down, 7)) << name << " at the bottom edge";
    EXPECT_EQ(Column(cell, 0), horizontal(piece.left, 0)) << name << " at the left edge";
    EXPECT_EQ(Column(cell, 7), horizontal(piece.right, 7)) << name << " at the right edge";
  }
}

TEST_F(CodePageTest, BlocksAndShadesFillTheCellToItsEdges) {
  EXPECT_EQ(InkCount(Drawn("█")), 64);
  struct Half {
    const char* block;
    int first_row, last_row, first_column, last_column;
  };
  for (const Half half : {Half{"▀", 0, 3, 0, 7}, Half{"▄", 4, 7, 0, 7}, Half{"▌", 0, 7, 0, 3},
                          Half{"▐", 0, 7, 4, 7}}) {
    const Cell& cell = Drawn(half.block);
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        const bool inside = row >= half.first_row && row <= half.last_row &&
                            column >= half.first_column && column <= half.last_column;
        EXPECT_EQ(cell[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)], inside)
            << half.block << " at row " << row << ", column " << column;
      }
    }
  }
  // Light, medium and dark shades darken in turn; each is a small tile repeated (every 4
  // columns and every 2 rows) with ink on every row, so a run of them continues its pattern
  // across cells without a seam or a band.
  int previous = 0;
  for (const char* shade : {"░", "▒", "▓"}) {
    const Cell& cell = Drawn(shade);
    EXPECT_GT(InkCount(cell), previous) << shade;
    EXPECT_LT(InkCount(cell), 64) << shade;
    previous = InkCount(cell);
    for (std::size_t row = 0; row < 8; ++row) {
      EXPECT_TRUE(RowHasInk(cell, static_cast<int>(row))) << shade << " row " << row;
      for (std::size_t column = 0; column < 8; ++column) {
        EXPECT_EQ(cell[row][column], cell[(row + 2) % 8][column])
            << shade << " at row " << row << ", column " << column;
        EXPECT_EQ(cell[row][column], cell[row][(column + 4) % 8])
            << shade << " at row " << row << ", column " << column;
      }
    }
  }
  EXPECT_EQ(InkCount(Drawn("▒")), 32);
}

}  // namespace
