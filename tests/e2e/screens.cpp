// Each screen is recognised by the few pixels that only it has: a window's frame edges and
// caption bar at its own rectangle, its buttons' white left edges, the colour of its text.
#include "e2e/screens.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "platform/bitmap_font.h"

namespace e2e::screens {

namespace {

using namespace colour;

// A button's left edge column is white from its top to its bottom.
bool ButtonAt(const Frame& frame, int x, int y) {
  return frame.At(x, y + 16) == kWhite && frame.At(x + 32, y) == kWhite &&
         frame.At(x + 32, y + 32) == kDarkGray;
}

// A centred message box: 150 high at y 164, as wide as its texts need.
bool MessageBox(const Frame& frame, int width) {
  return CaptionedWindow(frame, 320 - width / 2, 164, width, 150);
}

struct PageLine {
  int value_x;
  int y;
  const std::string Record::*field;
  const char* label;
};

// The record page's lines: where each value starts and which field it shows.
constexpr PageLine kPageLines[] = {
    {296, 135, &Record::title, "Title"},         {327, 150, &Record::publisher, "Publisher"},
    {289, 165, &Record::type, "Type"},           {312, 180, &Record::version, "Version"},
    {320, 195, &Record::computer, "Computer"},   {327, 210, &Record::media, "Disk Type"},
    {327, 225, &Record::copyright, "Copyright"}, {309, 240, &Record::cost, "Cost"},
};

// The page lies between the label column and the browser's right frame.
constexpr int kPageLeft = 242;
constexpr int kPageRight = 450;

// The first character of `value` (code page 437) starting at (x, y) that is not drawn in
// red as the font draws it: every pixel its glyph sets red, every other pixel of its cell
// not. Cells reaching past the page's right edge are clipped there, so they are not looked
// at.
std::optional<std::size_t> FirstMisdrawnCharacter(const Frame& frame, int x, int y,
                                                  std::string_view value) {
  for (std::size_t i = 0; i < value.size(); ++i) {
    const int left = x + 8 * static_cast<int>(i);
    if (left + 7 > kPageRight) {
      break;
    }
    const platform::BitmapGlyph& glyph = platform::GlyphFor(static_cast<unsigned char>(value[i]));
    for (int row = 0; row < platform::kGlyphSize; ++row) {
      for (int column = 0; column < platform::kGlyphSize; ++column) {
        if (platform::IsInk(glyph, row, column) != (frame.At(left + column, y + row) == kRed)) {
          return i;
        }
      }
    }
  }
  return std::nullopt;
}

}  // namespace

bool CaptionedWindow(const Frame& frame, int x, int y, int width, int height) {
  const int left = x, top = y, right = x + width, bottom = y + height;
  const int middle_x = (left + right) / 2, middle_y = (top + bottom) / 2;
  const bool raised =
      frame.At(left, middle_y) == kWhite && frame.At(left + 1, middle_y) == kWhite &&
      frame.At(middle_x, top) == kWhite && frame.At(right, middle_y) == kDarkGray &&
      frame.At(middle_x, bottom) == kDarkGray && frame.At(left + 4, bottom - 4) == kLightGray;
  const bool caption_bar =
      frame.At(left + 20, top + 30) == kWhite && frame.At(right - 20, top + 30) == kBlack &&
      frame.At(left + 22, top + 22) == kDarkGray && frame.At(right - 22, top + 38) == kDarkGray &&
      frame.Count(left + 21, top + 21, right - 21, top + 39, kWhite) > 0;
  return raised && caption_bar;
}

bool TitleScreen(const Frame& frame) {
  // The gothic maker's line round y 50 and the product line round y 339.
  return frame.Count(0, 20, 639, 80, kLightGreen) > 300 &&
         frame.Count(0, 315, 639, 365, kWhite) > 100;
}

bool MainMenu(const Frame& frame) {
  return CaptionedWindow(frame, 169, 50, 245, 350) && ButtonAt(frame, 194, 100) &&
         ButtonAt(frame, 194, 340) && frame.Count(279, 102, 400, 109, kYellow) > 0 &&
         frame.RectIs(416, 40, 560, 440, kBlack);
}

bool QuitQuestion(const Frame& frame) {
  return MessageBox(frame, 230) && ButtonAt(frame, 215, 272) && ButtonAt(frame, 288, 272) &&
         ButtonAt(frame, 361, 272);
}

bool FarewellWindow(const Frame& frame) {
  return CaptionedWindow(frame, 186, 164, 268, 150) && frame.Count(200, 210, 440, 245, kBlack) > 0;
}

bool FaceWithoutMark(const Frame& frame) {
  // Centre (319, 239), radius 100; eyes at 25 to either side, 25 up.
  return frame.At(319, 239) == kYellow && frame.At(319, 179) == kYellow &&
         frame.At(239, 239) == kYellow && frame.At(399, 239) == kYellow &&
         frame.At(319, 149) == kYellow && frame.At(319, 329) == kYellow &&
         frame.At(294, 214) == kBlack && frame.At(344, 214) == kBlack &&
         frame.At(319, 345) == kBlack && frame.At(425, 239) == kBlack &&
         frame.Count(210, 130, 430, 350, kRed) == 0;
}

bool FaceWithMark(const Frame& frame) {
  // The disc of radius 10 at (319, 179) holds this square whole; the trickle runs down the
  // middle, so the yellow is checked beside it.
  return frame.At(279, 259) == kYellow && frame.At(239, 239) == kYellow &&
         frame.RectIs(312, 172, 326, 186, kRed) && frame.At(319, 166) == kYellow;
}

bool TrickleRunsDown(const Frame& frame) {
  // From row 190, just below the disc, each row gets five red pixels within 10 of the
  // centre; by row 259 the trickle has passed the eyes.
  if (!FaceWithMark(frame)) {
    return false;
  }
  for (int y = 190; y <= 259; ++y) {
    if (frame.Count(305, y, 333, y, kRed) < 5) {
      return false;
    }
  }
  return true;
}

bool AboutWindow(const Frame& frame) {
  return CaptionedWindow(frame, 200, 80, 300, 200) && frame.Count(225, 135, 420, 142, kBlue) > 0 &&
         ButtonAt(frame, 318, 230);
}

bool EraMenu(const Frame& frame) {
  return CaptionedWindow(frame, 219, 110, 250, 240) && ButtonAt(frame, 254, 160) &&
         ButtonAt(frame, 254, 280) && frame.RectIs(0, 0, 200, 479, kBlack);
}

bool OptionsMenu(const Frame& frame) {
  return CaptionedWindow(frame, 169, 110, 265, 265) && ButtonAt(frame, 209, 160) &&
         ButtonAt(frame, 294, 320) && frame.Count(294, 162, 420, 169, kYellow) > 0 &&
         frame.RectIs(0, 0, 160, 479, kBlack);
}

bool MediaDialog(const Frame& frame) {
  return CaptionedWindow(frame, 249, 100, 250, 190) && ButtonAt(frame, 274, 150) &&
         ButtonAt(frame, 379, 230);
}

bool FieldSelection(const Frame& frame) {
  return CaptionedWindow(frame, 200, 80, 180, 225) && ButtonAt(frame, 225, 250) &&
         frame.Count(225, 135, 265, 142, kBlue) > 0 && frame.Count(225, 240, 260, 247, kBlue) > 0;
}

bool RecordBrowser(const Frame& frame) {
  // 236 wide: buttons at 230, 303 and 376, 200 below the top.
  return CaptionedWindow(frame, 217, 80, 236, 250) && ButtonAt(frame, 230, 280) &&
         ButtonAt(frame, 376, 280) && frame.Count(242, 135, 287, 142, kBlack) > 0;
}

bool RecordPicker(const Frame& frame) {
  return CaptionedWindow(frame, 217, 80, 250, 250) && ButtonAt(frame, 237, 280) &&
         ButtonAt(frame, 383, 280) && frame.Count(242, 135, 287, 142, kBlack) > 0;
}

bool DeleteQuestion(const Frame& frame) {
  // "Are you sure you wish to" makes it 252 wide; Yes at 250, No at 326.
  return MessageBox(frame, 252) && ButtonAt(frame, 250, 272) && ButtonAt(frame, 326, 272);
}

bool NotFoundBox(const Frame& frame) {
  return MessageBox(frame, 230) && ButtonAt(frame, 288, 272) && frame.At(215, 288) == kLightGray;
}

bool MergeQuestion(const Frame& frame) {
  // "Another program changed the data." makes it 324 wide; Yes at 250, No at 326.
  return MessageBox(frame, 324) && ButtonAt(frame, 250, 272) && ButtonAt(frame, 326, 272);
}

bool CopyQuestion(const Frame& frame) {
  // "Another copy of the catalogue was found." makes it 380 wide; the buttons stand as above.
  return MessageBox(frame, 380) && ButtonAt(frame, 250, 272) && ButtonAt(frame, 326, 272);
}

bool MergeReport(const Frame& frame, int longest_line) {
  return MessageBox(frame, 8 * longest_line + 60) && ButtonAt(frame, 288, 272);
}

bool TitleToggleNotice(const Frame& frame) {
  return MessageBox(frame, 252) && ButtonAt(frame, 288, 272) && frame.At(250, 288) == kLightGray;
}

namespace {

// Every entry window is centred at y 164 and at least 230 wide, so its frame, caption bar
// and field cover these points whatever its width.
bool TextEntryFrame(const Frame& frame) {
  return frame.At(320, 164) == kWhite && frame.At(320, 314) == kDarkGray &&
         frame.At(228, 187) == kDarkGray && frame.At(412, 187) == kDarkGray &&
         frame.At(490, 150) == kBlack;
}

}  // namespace

bool EmptyTextEntry(const Frame& frame) {
  return TextEntryFrame(frame) && frame.RectIs(220, 249, 420, 263, kBlack);
}

bool TextEntryWithText(const Frame& frame) {
  return TextEntryFrame(frame) && frame.Count(220, 252, 420, 259, kWhite) > 0;
}

::testing::AssertionResult StartAtMainMenu(Session& session) {
  if (!session.ready()) {
    return ::testing::AssertionFailure() << "no X server";
  }
  if (auto started = session.Start({"notitle"}); !started) {
    return started;
  }
  session.ParkPointer();
  return session.WaitFor("the main menu", MainMenu);
}

::testing::AssertionResult QuitWithoutSaving(Session& session) {
  session.Key("ctrl+q");
  if (auto asked = session.WaitFor("the save question", QuitQuestion); !asked) {
    return asked;
  }
  session.Key("ctrl+n");
  return session.ExitsWith(0);
}

::testing::AssertionResult AnswerPrompt(Session& session, const std::string& text,
                                        const std::function<void()>& type) {
  if (auto open = session.WaitFor("an empty text entry for \"" + text + "\"", EmptyTextEntry);
      !open) {
    return open;
  }
  const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
  if (type) {
    type();
  } else if (ascii) {
    session.Type(text);
  } else {
    session.TypeUnmapped(text);
  }
  if (auto typed = session.WaitFor("the typed \"" + text + "\"", TextEntryWithText); !typed) {
    return typed;
  }
  session.Key("Return");
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult AnswerAddPrompts(Session& session, const Record& record,
                                            const std::function<void()>& choose_media) {
  for (const std::string* text : {&record.title, &record.publisher, &record.computer}) {
    if (auto answered = AnswerPrompt(session, *text); !answered) {
      return answered;
    }
  }
  if (auto media = session.WaitFor("the media dialog", MediaDialog); !media) {
    return media;
  }
  choose_media();
  for (const std::string* text : {&record.type, &record.version, &record.copyright, &record.cost}) {
    if (auto answered = AnswerPrompt(session, *text); !answered) {
      return answered;
    }
  }
  return session.WaitFor("the E.R.A. menu after adding", EraMenu);
}

::testing::AssertionResult ShowsRecord(const Frame& frame, const Record& record) {
  for (const PageLine& line : kPageLines) {
    const std::string& value = record.*line.field;
    const int first = line.value_x;
    const int last = line.value_x + 8 * static_cast<int>(value.size()) - 1;
    const int bottom = line.y + 7;
    const int all_red = frame.Count(kPageLeft, line.y, kPageRight, bottom, kRed);
    const int red_in_value = value.empty() ? 0 : frame.Count(first, line.y, last, bottom, kRed);
    const bool ends_drawn =
        value.empty() || (frame.Count(first, line.y, first + 7, bottom, kRed) > 0 &&
                          frame.Count(last - 7, line.y, last, bottom, kRed) > 0);
    if (all_red != red_in_value || !ends_drawn || (!value.empty() && red_in_value == 0)) {
      return ::testing::AssertionFailure()
             << line.label << " line: expected \"" << value << "\" in red at x " << first << ".."
             << last << ", y " << line.y << "; red pixels on the line " << all_red
             << ", within the value " << red_in_value;
    }
    if (const std::optional<std::size_t> wrong =
            FirstMisdrawnCharacter(frame, first, line.y, value)) {
      return ::testing::AssertionFailure()
             << line.label << " line: character " << *wrong << " (code "
             << static_cast<int>(static_cast<unsigned char>(value[*wrong]))
             << ") is not drawn as the font's glyph at x " << first + 8 * static_cast<int>(*wrong);
    }
  }
  return ::testing::AssertionSuccess();
}

std::optional<Picture> ReadDiskPicture(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  if (bytes.size() < 4) {
    return std::nullopt;
  }
  Picture picture;
  picture.width = (byte(0) | byte(1) << 8) + 1;
  picture.height = (byte(2) | byte(3) << 8) + 1;
  // Each row: four planes of whole bytes, intensity, red, green, blue; leftmost pixel in the
  // top bit.
  const std::size_t plane = static_cast<std::size_t>(picture.width + 7) / 8;
  if (bytes.size() < 4 + plane * 4 * static_cast<std::size_t>(picture.height)) {
    return std::nullopt;
  }
  for (int y = 0; y < picture.height; ++y) {
    const std::size_t row = 4 + static_cast<std::size_t>(y) * plane * 4;
    for (int x = 0; x < picture.width; ++x) {
      const std::size_t column = static_cast<std::size_t>(x) / 8;
      const int bit = 7 - x % 8;
      int colour_number = 0;
      for (std::size_t p = 0; p < 4; ++p) {
        const int set = (byte(row + p * plane + column) >> bit) & 1;
        colour_number |= set << (3 - p);
      }
      picture.colours.push_back(static_cast<std::uint8_t>(colour_number));
    }
  }
  return picture;
}

::testing::AssertionResult ShowsPicture(const Frame& frame, const Picture& picture, int x, int y) {
  int differing = 0;
  std::string first;
  for (int row = 0; row < picture.height; ++row) {
    for (int column = 0; column < picture.width; ++column) {
      const int expected = picture.colours[static_cast<std::size_t>(row * picture.width + column)];
      const int shown = frame.At(x + column, y + row);
      if (shown != expected && differing++ == 0) {
        first = "(" + std::to_string(x + column) + ", " + std::to_string(y + row) + ") shows " +
                std::to_string(shown) + ", the picture has " + std::to_string(expected);
      }
    }
  }
  if (differing > 0) {
    return ::testing::AssertionFailure()
           << differing << " pixels of the picture differ; the first: " << first;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace e2e::screens
