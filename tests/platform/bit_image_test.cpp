// Bit images: the size rule at its boundaries, a saved rectangle coming back exactly, the
// codec against files read by an independent decoder, and refusal of damaged picture data.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bit_image.h"
#include "platform/graphics.h"
#include "platform/runtime.h"
#include "support/scripted_test.h"

using namespace platform;

namespace {

class BitImageTest : public ScriptedTest {};

using Bytes = std::vector<std::uint8_t>;

struct SizeCase {
  int width, height;
  unsigned expected;
  const char* why;
};

// The expected sizes follow 6 + 4 * ceil(width / 8) * height, the 6 being header and trailer. For
// 9x1 that is 6 + 4 * 2 * 1 = 14; for 1016x129 it is 6 + 4 * 127 * 129 = 65538, which no longer
// fits 16 bits.
TEST(ImageSizeTest, FollowsTheRuleAndAnswersFFFFAbove65535) {
  const SizeCase cases[] = {
      {1, 1, 10, "one byte in each of four planes, header and trailer"},
      {8, 1, 10, "eight pixels still fit one byte a plane"},
      {9, 1, 14, "the ninth pixel takes a second byte a plane"},
      {429, 151, 32622, "the widest message box that can save its background"},
      {437, 151, 33226, "one character wider: too large for a signed 16-bit size"},
      {504, 130, 32766, "the largest size below 32768 (sizes are 2 more than a multiple of 4)"},
      {8, 8191, 32770, "the smallest size above 32768"},
      {16, 8191, 65534, "the largest size that is still answered as it is"},
      {1016, 129, 0xFFFF, "65538 bytes: too large"},
      {640, 480, 0xFFFF, "the whole screen"},
  };
  for (const SizeCase& c : cases) {
    // Corners are inclusive, hence the - 1: a width of 8 from x = 100 ends at 107.
    EXPECT_EQ(imagesize(100, 50, 100 + c.width - 1, 50 + c.height - 1), c.expected) << c.why;
    EXPECT_EQ(imagesize(100 + c.width - 1, 50 + c.height - 1, 100, 50), c.expected)
        << c.why << ", corners swapped";
    // 0xFFFF marks a picture as too large and is no byte count, so there is nothing to compare
    // with BitImageBytes.
    if (c.expected != 0xFFFF) {
      EXPECT_EQ(BitImageBytes(c.width, c.height), c.expected) << c.why;
    }
  }
  // Read as signed 16-bit numbers, 32766 stays positive while 32770 becomes -32766, so the sign
  // alone separates the two sizes.
  EXPECT_GE(static_cast<std::int16_t>(imagesize(0, 0, 503, 129)), 0);
  EXPECT_LT(static_cast<std::int16_t>(imagesize(0, 0, 7, 8190)), 0);
}

void DrawNoise(int left, int top, int right, int bottom) {
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      putpixel(x, y, platform::rand() % 16);
    }
  }
}

TEST_F(BitImageTest, SavedRectangleComesBackPixelForPixel) {
  DrawNoise(0, 0, 639, 479);
  const Frame original = Snapshot();
  // Odd sizes and positions, so rows end inside a byte and start off a byte boundary.
  const struct {
    int left, top, right, bottom;
  } rects[] = {{101, 57, 137, 67}, {0, 0, 0, 0}, {3, 400, 430, 470}, {632, 470, 639, 479}};
  for (const auto& r : rects) {
    // The first rectangle is 37x11, five bytes a row in each plane: 6 + 4 * 5 * 11 = 226 bytes,
    // with the trailer at 224 and 225.
    Bytes saved(imagesize(r.left, r.top, r.right, r.bottom));
    getimage(r.left, r.top, r.right, r.bottom, saved.data());
    EXPECT_EQ(saved[saved.size() - 2], 0);
    EXPECT_EQ(saved[saved.size() - 1], 0);
    // Painting the rectangle white destroys its pixels, so a putimage that did nothing would fail
    // the comparison.
    setfillstyle(SOLID_FILL, WHITE);
    bar(r.left, r.top, r.right, r.bottom);
    putimage(r.left, r.top, saved.data(), COPY_PUT);
    // The whole screen is compared, which also catches pixels changed outside the rectangle; the
    // next rectangle relies on the noise being intact again.
    EXPECT_TRUE(RectMatches(0, 0, 639, 479, original));
  }
}

TEST_F(BitImageTest, PutimageCopiesElsewhereAndClipsAtTheEdge) {
  DrawNoise(10, 10, 46, 20);
  Bytes saved(imagesize(10, 10, 46, 20));
  getimage(10, 10, 46, 20, saved.data());
  const Frame drawn = Snapshot();
  cleardevice();
  putimage(620, 475, saved.data(), COPY_PUT);
  for (int y = 475; y <= 479; ++y) {
    for (int x = 620; x <= 639; ++x) {
      // Maps a screen position back to the source in the row-major snapshot: (620, 475) came from
      // (10, 10), index 10 * 640 + 10 = 6410. Only 20 of the 37 columns and 5 of the 11 rows fit
      // on the screen.
      EXPECT_EQ(Pixel(x, y), drawn[static_cast<std::size_t>((y - 465) * 640 + x - 610)]);
    }
  }
  EXPECT_TRUE(RectIs(0, 0, 619, 474, BLACK)) << "nothing wraps round";
  EXPECT_TRUE(RectIs(0, 475, 619, 479, BLACK));
}

Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The colour numbers of a fixture's text, row by row, and its size.
BitImage ReadColours(const std::filesystem::path& path) {
  std::ifstream file(path);
  BitImage image;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') {
      continue;
    }
    std::istringstream row(line);
    int colour = 0;
    int width = 0;
    while (row >> colour) {
      image.pixels.push_back(static_cast<std::uint8_t>(colour));
      ++width;
    }
    // Each row overwrites the width, so the rows of a fixture must be equally long for the pixels
    // to line up.
    image.width = width;
    ++image.height;
  }
  return image;
}

class BitImageFixtureTest : public BitImageTest, public ::testing::WithParamInterface<const char*> {
 protected:
  std::filesystem::path Fixture(const char* extension) const {
    return std::filesystem::path(ZANDREL_TEST_FIXTURES) / "bitimage" /
           (std::string(GetParam()) + extension);
  }
};

INSTANTIATE_TEST_SUITE_P(Files, BitImageFixtureTest,
                         ::testing::Values("single1x1", "stripes9x3", "ramp16x2", "random37x11"),
                         [](const ::testing::TestParamInfo<const char*>& param_info) {
                           // The file's name becomes the test's suffix, so names must be unique
                           // and hold only letters, digits and underscores.
                           return std::string(param_info.param);
                         });

TEST_P(BitImageFixtureTest, DecodesToTheColoursAnIndependentDecoderRead) {
  const Bytes file = ReadFile(Fixture(".ima"));
  const BitImage expected = ReadColours(Fixture(".txt"));
  // These two checks stop the test when a fixture could not be read, before empty data reaches the
  // decoder.
  ASSERT_FALSE(file.empty());
  ASSERT_GT(expected.height, 0);
  BitImage decoded;
  ASSERT_TRUE(DecodeBitImage(file, decoded));
  EXPECT_EQ(decoded.width, expected.width);
  EXPECT_EQ(decoded.height, expected.height);
  EXPECT_EQ(decoded.pixels, expected.pixels);
}

TEST_P(BitImageFixtureTest, GetimageOfTheDrawnColoursWritesTheFileBytes) {
  const Bytes file = ReadFile(Fixture(".ima"));
  const BitImage colours = ReadColours(Fixture(".txt"));
  for (int y = 0; y < colours.height; ++y) {
    for (int x = 0; x < colours.width; ++x) {
      // Column 203 is 25 * 8 + 3, off a byte boundary, so the saved bytes must not depend on where
      // the picture stood.
      putpixel(203 + x, 91 + y, colours.At(x, y));
    }
  }
  Bytes saved(imagesize(203, 91, 203 + colours.width - 1, 91 + colours.height - 1));
  getimage(203, 91, 203 + colours.width - 1, 91 + colours.height - 1, saved.data());
  EXPECT_EQ(saved, file);

  // The file drawn with putimage and with the decoder gives the same picture.
  cleardevice();
  putimage(7, 9, file.data(), COPY_PUT);
  const Frame put = Snapshot();
  cleardevice();
  BitImage decoded;
  ASSERT_TRUE(DecodeBitImage(file, decoded));
  PutBitImage(7, 9, decoded);
  EXPECT_TRUE(RectMatches(0, 0, 639, 479, put));
}

TEST_F(BitImageTest, DecodeRefusesDataItCannotDrawAndLeavesTheImageAlone) {
  // A 37x11 picture all of colour 5, as getimage saves it.
  for (int y = 20; y <= 30; ++y) {
    for (int x = 10; x <= 46; ++x) {
      putpixel(x, y, 5);
    }
  }
  Bytes picture(imagesize(10, 20, 46, 30));
  getimage(10, 20, 46, 30, picture.data());
  // Leaves out the two trailer bytes: 226 - 2 = 224. The cases below cut at 223, which is refused,
  // and at 224, which is enough.
  const auto pixel_data_end = static_cast<std::ptrdiff_t>(picture.size()) - 2;
  Bytes huge(65536, 0);  // a 1x1 header, but too long a file for a 16-bit length
  Bytes largest(65535, 0);
  const struct {
    Bytes data;
    bool accepted;
    const char* why;
  } cases[] = {
      {{}, false, "empty"},
      {{0, 0, 0}, false, "shorter than the header"},
      {Bytes(picture.begin(), picture.begin() + 4), false, "header only"},
      {Bytes(picture.begin(), picture.begin() + pixel_data_end - 1), false, "one byte short"},
      {Bytes(picture.begin(), picture.begin() + pixel_data_end), true, "no trailing bytes"},
      {picture, true, "whole"},
      {huge, false, "65,536 bytes"},
      {largest, true, "65,535 bytes"},
  };
  for (const auto& c : cases) {
    // Starts with recognisable contents, so a refused decode that had already written to the image
    // would show.
    BitImage image{2, 1, {9, 9}};
    EXPECT_EQ(DecodeBitImage(c.data, image), c.accepted) << c.why;
    if (!c.accepted) {
      EXPECT_EQ(image.width, 2) << c.why;
      EXPECT_EQ(image.pixels, (Bytes{9, 9})) << c.why;
    }
  }
  BitImage decoded;
  ASSERT_TRUE(DecodeBitImage(picture, decoded));
  // Each row is stored as 40 bits for 37 pixels; exactly 407 pixels may come out, without the
  // three padding bits.
  EXPECT_EQ(decoded.pixels, Bytes(37 * 11, 5));
}

}  // namespace
