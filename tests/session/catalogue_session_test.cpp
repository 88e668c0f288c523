// Whole sessions through the real main menu that change or read the catalogue, from keys
// and clicks to the bytes of data/program.dat after Quit.
#include <span>
#include <string>
#include <vector>

#include "input/event.h"
#include "input/mouse.h"
#include "menus/main_menu.h"
#include "session/catalogue_session.h"
#include "session/early_load.h"
#include "store/catalogue.h"
#include "store/record_digest.h"
#include "support/field_dialog_clicks.h"
#include "support/menu_session.h"
#include "support/store_files.h"

namespace {

using menu_session::Options;
using menu_session::RunMainMenu;
using menu_session::ScreenTrace;
using menu_session::ShownTitle;
using testing_support::FieldClickY;
using testing_support::kFieldClickX;
using testing_support::MakeRecord;
using testing_support::ReadFileBytes;
using testing_support::RecordFileBytes;
using testing_support::WriteFileBytes;

constexpr std::size_t kRecord = 115;
const char* const kDataFile = "data/program.dat";

// Puts `text` into a zero-filled record image at a field's offset.
void Put(std::string& record, std::size_t offset, const std::string& text) {
  record.replace(offset, text.size(), text);
}

// The titles the record browser showed, in order.
class BrowserTitles {
 public:
  explicit BrowserTitles(std::vector<std::string> candidates)
      : trace_([this, candidates = std::move(candidates)](const std::string& screen) {
          if (screen == "Program Record") {
            titles_.push_back(ShownTitle(candidates));
          }
        }) {}

  const std::vector<std::string>& titles() const { return titles_; }
  const std::vector<std::string>& screens() const { return trace_.screens(); }

 private:
  std::vector<std::string> titles_;
  ScreenTrace trace_;
};

TEST_F(MenuTest, RecordAddedThroughTheEraMenuIsSavedOnYes) {
  // E.R.A. and Add by mouse, the text prompts by keys, Hard Drive by its button.
  script().Click(226, 196).Click(286, 256);
  script().Text("ABCDEFGHIJKLMNOPQRSTUVWXY").Key(input::kEnterKey);
  script().Text("Tarvik Systems").Key(input::kEnterKey);
  script().Text("IBM PC/AT XT").Key(input::kEnterKey);
  script().Click(419, 246);
  script().Text("Word Processor").Key(input::kEnterKey);
  script().Text("3.11").Key(input::kEnterKey);
  script().Text("19934").Key(input::kEnterKey);
  script().Text("157.25").Key(input::kEnterKey);
  script().Ctrl('M').Ctrl('Q').Ctrl('Y');
  store::configure cfg = Options(false);
  RunMainMenu(cfg);

  std::string expected(kRecord, '\0');
  Put(expected, 0, "ABCDEFGHIJKLMNOPQRS");  // 19 of the 25 characters
  Put(expected, 20, "Tarvik Systems");
  Put(expected, 40, "Word Processor");
  Put(expected, 60, "IBM PC/AT");
  Put(expected, 70, "3.11");
  Put(expected, 80, "Hard Drive");
  Put(expected, 92, "1993");
  Put(expected, 97, "157.25");
  EXPECT_EQ(ReadFileBytes(kDataFile), expected);
}

TEST_F(MenuTest, NoLeavesTheDataFileAsItWas) {
  WriteFileBytes(kDataFile, RecordFileBytes({MakeRecord("Alpha")}));
  const std::string before = ReadFileBytes(kDataFile);
  script().Ctrl('E').Ctrl('A');
  for (int prompt = 0; prompt < 3; ++prompt) {
    script().Text("x").Key(input::kEnterKey);
  }
  script().Ctrl('A');
  for (int prompt = 0; prompt < 4; ++prompt) {
    script().Text("x").Key(input::kEnterKey);
  }
  script().Ctrl('M').Ctrl('Q').Ctrl('N');
  store::configure cfg = Options(false);
  RunMainMenu(cfg);
  EXPECT_EQ(ReadFileBytes(kDataFile), before);
}

TEST_F(MenuTest, EditingOneFieldOfTheSecondRecordChangesOnlyThatField) {
  WriteFileBytes(
      kDataFile,
      RecordFileBytes({
          MakeRecord("Alpha", "Pub A", "Game", "IBM", "1.0", "3.5 HD", "1990", "10"),
          MakeRecord("Bravo", "Pub B", "Editor", "Amiga", "2.0", "CD-ROM", "1991", "20"),
          MakeRecord("Charlie", "Pub C", "Shell", "Atari", "3.0", "3.5 DD", "1992", "30"),
      }));
  const std::string before = ReadFileBytes(kDataFile);

  // Edit, Next to the second record, Select, Publisher in the field dialog, the new value.
  script().Ctrl('E').Ctrl('E').Ctrl('N').Ctrl('S').Click(kFieldClickX, FieldClickY('L'));
  script().Text("NewPub").Key(input::kEnterKey);
  script().Ctrl('M').Ctrl('Q').Ctrl('Y');
  store::configure cfg = Options(false);
  RunMainMenu(cfg);

  std::string expected = before;
  std::string publisher(20, '\0');
  Put(publisher, 0, "NewPub");
  expected.replace(kRecord + 20, 20, publisher);
  EXPECT_EQ(ReadFileBytes(kDataFile), expected);
}

TEST_F(MenuTest, RemovingTheFirstAMiddleAndTheLastRecordKeepsTheRestInOrder) {
  const std::vector<std::string> titles = {"Alpha", "Bravo", "Charlie", "Delta", "Echo"};
  WriteFileBytes(kDataFile,
                 RecordFileBytes({MakeRecord("Alpha"), MakeRecord("Bravo"), MakeRecord("Charlie"),
                                  MakeRecord("Delta"), MakeRecord("Echo")}));
  BrowserTitles browser(titles);

  script().Ctrl('E');
  script().Ctrl('R').Ctrl('S').Ctrl('Y');                      // Alpha, the first
  script().Ctrl('R').Ctrl('N').Ctrl('S').Ctrl('Y');            // Charlie, in the middle
  script().Ctrl('R').Ctrl('N').Ctrl('N').Ctrl('S').Ctrl('Y');  // Echo, the last
  script().Ctrl('M');
  // Browse forwards past the end and backwards past the start.
  script().Ctrl('V').Ctrl('N').Ctrl('N').Ctrl('P').Ctrl('P').Key(input::kEscapeKey);
  script().Ctrl('Q').Ctrl('Y');
  store::configure cfg = Options(false);
  RunMainMenu(cfg);

  EXPECT_EQ(browser.titles(),
            (std::vector<std::string>{"Bravo", "Delta", "Delta", "Bravo", "Bravo"}));
  EXPECT_EQ(ReadFileBytes(kDataFile), RecordFileBytes({MakeRecord("Bravo"), MakeRecord("Delta")}));
}

TEST_F(MenuTest, SearchBrowsesTheMatchesAndLeavesTheCatalogueAlone) {
  WriteFileBytes(kDataFile,
                 RecordFileBytes({MakeRecord("Alpha", "Acme"), MakeRecord("Bravo", "Other"),
                                  MakeRecord("Charlie", "ACME")}));
  const std::string before = ReadFileBytes(kDataFile);
  BrowserTitles browser({"Alpha", "Bravo", "Charlie"});

  // Search by publisher, ignoring case; browse the two matches both ways.
  script().Ctrl('S').Click(kFieldClickX, FieldClickY('L')).Text("acme").Key(input::kEnterKey);
  script().Ctrl('N').Ctrl('N').Ctrl('P').Key(input::kEscapeKey);
  script().Ctrl('Q').Ctrl('Y');
  store::configure cfg = Options(false);
  RunMainMenu(cfg);

  EXPECT_EQ(browser.titles(), (std::vector<std::string>{"Alpha", "Charlie", "Charlie", "Alpha"}));
  EXPECT_EQ(browser.screens().back(), "Quit");
  EXPECT_EQ(ReadFileBytes(kDataFile), before);
}

}  // namespace

namespace {

std::vector<store::RecordDigest> DigestsOf(std::span<const store::RecordDigest> digests) {
  return {digests.begin(), digests.end()};
}

std::vector<store::RecordDigest> DigestsOfFile(const std::string& bytes) {
  return store::DigestRecords(bytes);
}

// The session keeps the digests of the records as they were loaded or last saved: the base a
// merge with another program's save starts from. A change leaves them; a save renews them.
TEST_F(MenuTest, SessionKeepsTheDigestsOfTheRecordsLastLoadedOrSaved) {
  WriteFileBytes(kDataFile, RecordFileBytes({MakeRecord("Alpha"), MakeRecord("Beta")}));
  session::CatalogueSession catalogue;
  const std::vector<store::RecordDigest> loaded = DigestsOfFile(ReadFileBytes(kDataFile));
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(DigestsOf(catalogue.matched_digests()), loaded);

  catalogue.catalogue().Append(MakeRecord("Gamma"));
  EXPECT_TRUE(catalogue.catalogue().saved().HasUnsavedChanges());
  EXPECT_EQ(DigestsOf(catalogue.matched_digests()), loaded);

  EXPECT_TRUE(catalogue.Save());
  const std::vector<store::RecordDigest> saved = DigestsOfFile(ReadFileBytes(kDataFile));
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_EQ(DigestsOf(catalogue.matched_digests()), saved);
}

}  // namespace

namespace {

// The reading started before the window opens gives the session the same catalogue and the
// same digests as a load of its own; it does not start while kept unsaved changes wait to be
// offered, nor without a data file.
TEST_F(MenuTest, EarlyReadingGivesTheSessionTheDataFile) {
  const std::string bytes = RecordFileBytes({MakeRecord("Alpha"), MakeRecord("Beta")});
  WriteFileBytes(kDataFile, bytes);
  session::EarlyLoad early;
  ASSERT_TRUE(early.pending());
  session::CatalogueSession catalogue(&early);
  catalogue.FinishLoading();
  EXPECT_FALSE(early.pending());
  std::vector<std::string> titles;
  for (const store::program_info* node = catalogue.catalogue().first(); node != nullptr;
       node = node->next) {
    titles.emplace_back(store::FieldText(node->title));
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"Alpha", "Beta"}));
  EXPECT_TRUE(catalogue.catalogue().DataPresent());
  EXPECT_EQ(DigestsOf(catalogue.matched_digests()), store::DigestRecords(bytes));
}

// With the reading of the data file still to come, the menu and the search's dialogs take
// input at once; only the search's walk needs the records and takes them: a data file that
// another writer replaced while the field dialog waited is the one searched.
TEST_F(MenuTest, TheSearchsDialogsComeBeforeTheCatalogueIsRead) {
  WriteFileBytes(kDataFile, RecordFileBytes({MakeRecord("Alpha")}));
  session::EarlyLoad early;  // prepared and not started, so it reads when it is taken
  ASSERT_TRUE(early.pending());
  bool replaced = false;
  std::vector<std::string> shown;
  ScreenTrace trace([&](const std::string& screen) {
    if (screen == "Field Selection" && !replaced) {
      ASSERT_TRUE(early.pending()) << "the catalogue was read before the field dialog";
      WriteFileBytes(kDataFile, RecordFileBytes({MakeRecord("Bravo")}));
      replaced = true;
    }
    if (screen == "Program Record") {
      shown.push_back(ShownTitle({"Alpha", "Bravo"}));
    }
  });
  script().Ctrl('S').Click(kFieldClickX, FieldClickY('T')).Text("bravo").Key(input::kEnterKey);
  script().Key(input::kEscapeKey).Ctrl('Q').Ctrl('N');
  store::configure cfg = Options(false);
  input::mouse.ShowMouse();
  menus::MainMenu(cfg, &early);

  EXPECT_TRUE(replaced);
  EXPECT_FALSE(early.pending());
  EXPECT_EQ(shown, std::vector<std::string>{"Bravo"});
  EXPECT_EQ(trace.screens().front(), "Main Menu");
}

TEST_F(MenuTest, EarlyReadingWaitsForKeptChangesAndNeedsADataFile) {
  EXPECT_FALSE(session::EarlyLoad().pending());
  WriteFileBytes(kDataFile, RecordFileBytes({MakeRecord("Alpha")}));
  WriteFileBytes("data/program.dat.unsaved", RecordFileBytes({MakeRecord("Beta")}));
  EXPECT_FALSE(session::EarlyLoad().pending());
}

}  // namespace
