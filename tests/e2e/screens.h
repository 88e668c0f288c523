// The program's screens as they look in the window, told apart by the frames, caption
// bars, buttons and text colours at their documented places on the 640x480 screen. Each
// predicate is for Session::WaitFor. The pointer must be parked out of the way (the
// harness's clicks do that), since its arrow covers what lies under it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "e2e/catalogue_file.h"
#include "e2e/harness.h"

namespace e2e::screens {

// A raised panel with the frame corners (x, y) and (x + width, y + height) and a caption bar.
bool CaptionedWindow(const Frame& frame, int x, int y, int width, int height);

bool TitleScreen(const Frame& frame);

// Starts the program without its title screen and waits for the main menu.
::testing::AssertionResult StartAtMainMenu(Session& session);
// Quits from the main menu, answers No to the save question and waits for the normal end.
::testing::AssertionResult QuitWithoutSaving(Session& session);
// The main menu without any window over it.
bool MainMenu(const Frame& frame);
bool QuitQuestion(const Frame& frame);
bool FarewellWindow(const Frame& frame);
// The yellow face, before and after its red mark, and with its trickle most of the way down
// (the window closes right after the last row, too soon to be sure of seeing it).
bool FaceWithoutMark(const Frame& frame);
bool FaceWithMark(const Frame& frame);
bool TrickleRunsDown(const Frame& frame);

bool AboutWindow(const Frame& frame);
bool EraMenu(const Frame& frame);
bool OptionsMenu(const Frame& frame);
bool MediaDialog(const Frame& frame);
bool FieldSelection(const Frame& frame);
bool RecordBrowser(const Frame& frame);
bool RecordPicker(const Frame& frame);
bool DeleteQuestion(const Frame& frame);
bool NotFoundBox(const Frame& frame);
// The question at Quit→Yes when another program changed the data file; the box that then
// tells what the merge brought, as wide as its longest line of `longest_line` characters.
bool MergeQuestion(const Frame& frame);
bool MergeReport(const Frame& frame, int longest_line);
// The question at a start that finds a sync folder's conflict copy beside the data file.
bool CopyQuestion(const Frame& frame);
// The notice of a toggled option ("Show title screen is now").
bool TitleToggleNotice(const Frame& frame);

// A centred text-entry window (any width) whose field is still empty, with no media dialog
// left above it; and one whose field shows typed text.
bool EmptyTextEntry(const Frame& frame);
bool TextEntryWithText(const Frame& frame);

// One text prompt: waits for its empty entry window, types `text` (Session::TypeUnmapped
// when it holds characters beyond ASCII), sees the text, presses Enter. With `type`, that
// types instead, and `text` only names it.
::testing::AssertionResult AnswerPrompt(Session& session, const std::string& text,
                                        const std::function<void()>& type = {});
// The add screen's prompts in their order, each typed as the record's text, the media
// dialog fourth; `choose_media` presses the media button. Waits for the E.R.A. menu after.
::testing::AssertionResult AnswerAddPrompts(Session& session, const Record& record,
                                            const std::function<void()>& choose_media);

// Whether the record page shows these values (code page 437): on each line RED pixels from
// the first to the last character cell of the value and nowhere else on the line, none when
// it is empty, and each character as the font's glyph.
::testing::AssertionResult ShowsRecord(const Frame& frame, const Record& record);

// The title picture as grafx/disk.ima holds it: its size and colour numbers, row by row.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> colours;
};
std::optional<Picture> ReadDiskPicture(const std::filesystem::path& path);
// Whether the frame shows the picture with its top left corner at (x, y), pixel for pixel.
::testing::AssertionResult ShowsPicture(const Frame& frame, const Picture& picture, int x, int y);

}  // namespace e2e::screens
