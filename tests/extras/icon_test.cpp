// The menu icons the build makes from the disk picture: a square indexed PNG at every size of
// the hicolor theme, the picture on a clear background, its cut corner clear too, and the
// picture's own colours.
#include <gtest/gtest.h>

#include <string>

#include "platform/graphics.h"
#include "support/png_reader.h"

namespace {

constexpr int kClear = 16;

TEST(Icons, EverySizeIsTheDiskOnAClearSquare) {
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const std::string dimensions = std::to_string(size) + "x" + std::to_string(size);
    testing_support::DecodedPng icon;
    ASSERT_TRUE(testing_support::DecodePng(
        ZANDREL_BINARY_DIR "/icons/hicolor/" + dimensions + "/apps/org.zandrel.zandrel.png", icon))
        << dimensions;
    EXPECT_EQ(icon.width, static_cast<std::uint32_t>(size));
    EXPECT_EQ(icon.height, static_cast<std::uint32_t>(size));
    ASSERT_EQ(icon.palette.size(), 3u * (kClear + 1)) << dimensions;
    std::vector<std::uint8_t> opacity(kClear, 255);
    opacity.push_back(0);
    EXPECT_EQ(icon.opacity, opacity) << dimensions << ": only the extra entry is clear";

    EXPECT_EQ(icon.At(size - 1, 0), kClear) << dimensions << ": the cut corner";
    EXPECT_EQ(icon.At(size / 2, size * 7 / 8), platform::WHITE) << dimensions << ": the label";
    EXPECT_EQ(icon.At(size / 2, size / 8), platform::LIGHTGRAY) << dimensions << ": the shutter";
  }
}

TEST(Icons, TheCutCornerIsClearWhereTheDiskIsBlackElsewhere) {
  testing_support::DecodedPng icon;
  ASSERT_TRUE(testing_support::DecodePng(
      ZANDREL_BINARY_DIR "/icons/hicolor/256x256/apps/org.zandrel.zandrel.png", icon));
  EXPECT_EQ(icon.At(251, 6), kClear);               // inside the cut corner
  EXPECT_EQ(icon.At(128, 6), platform::LIGHTGRAY);  // the shutter beside it
  EXPECT_EQ(icon.At(255, 128), platform::BLACK);    // the shaded right edge stays
}

}  // namespace
