// The title screen: the shipped disk picture at its place, the two lines centred where they
// belong, the three-second wait, the text settings left as the windows expect them, and
// picture files that are missing or damaged, which leave only the two lines.
#include "screens/title_screen.h"

#include <cstdint>
#include <ostream>
#include <string>

#include "platform/graphics.h"
#include "support/case_name.h"
#include "support/colour_checks.h"
#include "support/probed_test.h"
#include "support/store_files.h"
#include "support/text_check.h"

namespace {

using platform::BLACK;
using platform::LIGHTGREEN;
using platform::WHITE;
using testing_support::Box;
using testing_support::BoxOf;
using testing_support::ReadFileBytes;
using testing_support::TempFolder;
using testing_support::TextIs;
using testing_support::WriteFileBytes;

constexpr int kPictureLeft = 239;
constexpr int kPictureTop = 154;

std::string ShippedPicture() {
  return ReadFileBytes(std::string(ZANDREL_BINARY_DIR) + "/grafx/disk.ima");
}

// A reading of the bit-image layout of our own, so the test does not lean on the decoder
// under test: width-1 and height-1 as little-endian words, then for each row the planes of
// colour bits 3, 2, 1, 0, ceil(width / 8) bytes each, the leftmost pixel in the top bit.
struct Picture {
  int width = 0;
  int height = 0;
  std::string bytes;

  int At(int x, int y) const {
    const int stride = (width + 7) / 8;
    int colour = 0;
    for (int plane = 0; plane < 4; ++plane) {
      const auto at = static_cast<std::size_t>(4 + (y * 4 + plane) * stride + x / 8);
      const auto byte = static_cast<std::uint8_t>(bytes[at]);
      colour |= ((byte >> (7 - x % 8)) & 1) << (3 - plane);
    }
    return colour;
  }
};

Picture ReadPicture(const std::string& bytes) {
  auto word = [&](std::size_t at) {
    return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8;
  };
  return Picture{word(0) + 1, word(2) + 1, bytes};
}

class TitleScreenTest : public ProbedTest {
 protected:
  // Runs the title screen on the black screen graphics mode starts with; answers how long
  // it kept the screen, in virtual milliseconds.
  std::uint64_t RunTitle() {
    const std::uint64_t start = script().NowMs();
    screens::TitleScreen("Zandrel v3.0");
    return script().NowMs() - start;
  }

  // The picture stands pixel for pixel at (239, 154), and only black is around it.
  static void ExpectPicture(const Picture& picture) {
    const int right = kPictureLeft + picture.width - 1;
    const int bottom = kPictureTop + picture.height - 1;
    EXPECT_TRUE(RectMatches(kPictureLeft, kPictureTop, right, bottom, PictureFrame(picture)));
    EXPECT_TRUE(RectIs(kPictureLeft - 1, kPictureTop - 1, right + 1, kPictureTop - 1, BLACK));
    EXPECT_TRUE(RectIs(kPictureLeft - 1, bottom + 1, right + 1, bottom + 1, BLACK));
    EXPECT_TRUE(RectIs(kPictureLeft - 1, kPictureTop, kPictureLeft - 1, bottom, BLACK));
    EXPECT_TRUE(RectIs(right + 1, kPictureTop, right + 1, bottom, BLACK));
  }

  // A screen that holds `picture` at its place, for RectMatches.
  static Frame PictureFrame(const Picture& picture) {
    Frame frame(platform::kScreenWidth * platform::kScreenHeight, 0);
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        frame[static_cast<std::size_t>((kPictureTop + y) * platform::kScreenWidth + kPictureLeft +
                                       x)] = static_cast<std::uint8_t>(picture.At(x, y));
      }
    }
    return frame;
  }

  // The pixels of `colour` in the band of rows make one line of text centred on (cx, cy)
  // and whole on the screen (clear of all four edges). Across, the letters are centred
  // within two pixels. Down, the graphics layer centres the line's box from the top of the
  // capitals to the bottom of the descenders, so a line without descenders stands up to
  // about a sixth of its capitals' height above the point: allow four pixels.
  static void ExpectCentredLine(int colour, int top, int bottom, int cx, int cy) {
    const Box box = BoxOf(colour, 0, top, platform::kScreenWidth - 1, bottom);
    ASSERT_FALSE(box.Empty()) << "no pixel of colour " << colour;
    EXPECT_NEAR((box.left + box.right) / 2.0, cx, 2.0) << box.left << ".." << box.right;
    EXPECT_NEAR((box.top + box.bottom) / 2.0, cy, 4.0) << box.top << ".." << box.bottom;
    EXPECT_GT(box.left, 0);
    EXPECT_LT(box.right, platform::kScreenWidth - 1);
    EXPECT_GT(box.top, 0);
    EXPECT_LT(box.bottom, platform::kScreenHeight - 1);
  }

  // Only the two lines: the maker's in light green at the top, the product line in white
  // below the picture's place, and nothing else anywhere.
  static void ExpectOnlyTheTwoLines() {
    ExpectCentredLine(LIGHTGREEN, 0, platform::kScreenHeight - 1, 319, 50);
    ExpectCentredLine(WHITE, 0, platform::kScreenHeight - 1, 319, 339);
    for (int y = 0; y < platform::kScreenHeight; ++y) {
      for (int x = 0; x < platform::kScreenWidth; ++x) {
        const int colour = Pixel(x, y);
        ASSERT_TRUE(colour == BLACK || colour == LIGHTGREEN || colour == WHITE)
            << "colour " << colour << " at (" << x << ", " << y << ")";
      }
    }
  }

  TempFolder folder_;
};

TEST_F(TitleScreenTest, ShowsTheShippedPictureBetweenTheTwoLinesForThreeSeconds) {
  const std::string shipped = ShippedPicture();
  ASSERT_FALSE(shipped.empty()) << "the build draws grafx/disk.ima";
  WriteFileBytes("grafx/disk.ima", shipped);

  EXPECT_EQ(RunTitle(), 3000u);

  const Picture picture = ReadPicture(shipped);
  ExpectPicture(picture);
  // The maker's line above the picture, the product line below it, neither touching it.
  const int picture_bottom = kPictureTop + picture.height - 1;
  ExpectCentredLine(LIGHTGREEN, 0, kPictureTop - 1, 319, 50);
  ExpectCentredLine(WHITE, picture_bottom + 1, platform::kScreenHeight - 1, 319, 339);
  EXPECT_TRUE(BoxOf(LIGHTGREEN, 0, kPictureTop, 639, 479).Empty());
  SavePng("title_screen");
}

TEST_F(TitleScreenTest, LeavesTheDefaultFontAndTopLeftJustification) {
  RunTitle();
  platform::cleardevice();
  platform::setcolor(WHITE);
  platform::outtextxy(100, 100, "W");

  EXPECT_EQ(platform::textwidth("Zandrel"), 56);
  EXPECT_EQ(platform::textheight("Zandrel"), 8);
  EXPECT_TRUE(TextIs(100, 100, "W", WHITE, BLACK));
}

struct PictureFileCase {
  const char* name;
  bool present;
  // The file's length: the shipped picture cut there, or padded with zero bytes.
  long length;
  bool relative;  // the length is counted from the shipped picture's own
  bool drawn;
};

void PrintTo(const PictureFileCase& file, std::ostream* out) {
  *out << file.name;
}

class PictureFileTest : public TitleScreenTest,
                        public ::testing::WithParamInterface<PictureFileCase> {};

TEST_P(PictureFileTest, DrawsOnlyAWholePictureOfLessThan64K) {
  const PictureFileCase& param = GetParam();
  std::string bytes = ShippedPicture();
  ASSERT_FALSE(bytes.empty());
  const Picture shipped = ReadPicture(bytes);
  if (param.present) {
    const long length =
        param.relative ? static_cast<long>(bytes.size()) + param.length : param.length;
    bytes.resize(static_cast<std::size_t>(length), '\0');
    WriteFileBytes("grafx/disk.ima", bytes);
  }

  EXPECT_EQ(RunTitle(), 3000u);

  if (param.drawn) {
    ExpectPicture(shipped);
  } else {
    ExpectOnlyTheTwoLines();
  }
}

// The two trailing bytes are not needed; every pixel byte is, and the file must be shorter
// than 65,536 bytes.
INSTANTIATE_TEST_SUITE_P(
    Files, PictureFileTest,
    ::testing::Values(PictureFileCase{"Missing", false, 0, false, false},
                      PictureFileCase{"Empty", true, 0, false, false},
                      PictureFileCase{"HeaderOnly", true, 4, false, false},
                      PictureFileCase{"WithoutTrailer", true, -2, true, true},
                      PictureFileCase{"OneByteShort", true, -3, true, false},
                      PictureFileCase{"Of65535Bytes", true, 65535, false, true},
                      PictureFileCase{"Of65536Bytes", true, 65536, false, false}),
    testing_support::CaseName{});

}  // namespace
