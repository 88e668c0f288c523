// Copies of unsaved changes that cannot say what they removed: their note is missing, cut or
// of an older version, or the copy itself is damaged as a data file. A restore adds their
// records to the data file's and removes none, so what the data file gained since is kept.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "input/event.h"
#include "store/context.h"
#include "store/unsaved_changes.h"
#include "support/case_name.h"
#include "support/menu_session.h"
#include "support/store_files.h"
#include "support/text_check.h"

namespace {

using menu_session::Options;
using menu_session::RunMainMenu;
using menu_session::ScreenTrace;
using testing_support::MakeRecord;
using testing_support::ReadFileBytes;
using testing_support::RecordFileBytes;
using testing_support::WriteFileBytes;

const char* const kDataFile = "data/program.dat";
const char* const kCopy = "data/program.dat.unsaved-1";
const std::string kNote = std::string(kCopy) + ".base";

// The data file the copy started from, and what another program made of it since.
const std::string kBase = RecordFileBytes({MakeRecord("Alpha"), MakeRecord("Bravo")});
const std::string kGained =
    RecordFileBytes({MakeRecord("Alpha"), MakeRecord("Bravo"), MakeRecord("Yankee")});

// The copy of a run that removed Alpha and added Charlie, with its note.
void LeaveCopy() {
  testing_support::OwnedCatalogue catalogue({MakeRecord("Bravo"), MakeRecord("Charlie")});
  testing_support::OwnedCatalogue base({MakeRecord("Alpha"), MakeRecord("Bravo")});
  store::context().unsaved_copy_name = kCopy;
  const store::CopyBase copy_base{.records = store::DigestList(base.first()), .size = kBase.size()};
  ASSERT_TRUE(store::KeepUnsavedChanges(catalogue.first(), copy_base).kept());
  store::context().unsaved_copy_name = "data/program.dat.unsaved-run";
}

void Rewrite(const std::string& path, const std::function<void(std::string&)>& change) {
  std::string bytes = ReadFileBytes(path);
  change(bytes);
  WriteFileBytes(path, bytes);
}

// The first line of the box in front, out of `candidates`; "" when none is shown.
std::string ShownLine(const std::vector<std::string>& candidates) {
  for (const std::string& line : candidates) {
    if (testing_support::ShowsText(testing_support::CentredLeft(line), 220, line, platform::BLACK,
                                   platform::LIGHTGRAY)) {
      return line;
    }
  }
  return std::string();
}

const std::vector<std::string> kLines = {
    "Do you wish to restore the data",        "The unsaved data is cut short.",
    "The unsaved data has 1 damaged record.", "1 record of the unsaved data added;",
    "0 records of the unsaved data added;",
};

struct Untrusted {
  const char* name;
  std::function<void()> spoil;  // what happened to the copy or its note
  const char* question;         // the first line of the restore's question
  const char* told;             // the first line of the box after it
  std::string data_after;       // the data file after the restore and Quit→Yes
};

class UntrustedCopy : public MenuTest, public ::testing::WithParamInterface<Untrusted> {};

// The data file gained Yankee after the copy was made; whatever spoiled the copy or its note,
// Yankee and Alpha stay, and the copy's whole records are added to them.
TEST_P(UntrustedCopy, AddsItsRecordsAndRemovesNone) {
  const Untrusted& test = GetParam();
  WriteFileBytes(kDataFile, kBase);
  LeaveCopy();
  test.spoil();
  WriteFileBytes(kDataFile, kGained);
  std::vector<std::string> told;
  ScreenTrace trace([&told](const std::string& screen) {
    if (screen == "Unsaved Data") {
      told.push_back(ShownLine(kLines));
    }
  });
  script().Ctrl('Y').Key(input::kEnterKey).Ctrl('Q').Ctrl('Y');
  store::configure cfg = Options(false);
  RunMainMenu(cfg);

  EXPECT_EQ(trace.screens(),
            (std::vector<std::string>{"Unsaved Data", "Unsaved Data", "Main Menu", "Quit"}));
  EXPECT_EQ(told, (std::vector<std::string>{test.question, test.told}));
  EXPECT_EQ(ReadFileBytes(kDataFile), test.data_after);
  EXPECT_TRUE(store::FindKeptChanges().empty());
}

const std::string kWithCharlie = kGained + RecordFileBytes({MakeRecord("Charlie")});

// Charlie's record with a title that fills its field without a NUL.
std::string CharlieWithoutNul() {
  std::string record = RecordFileBytes({MakeRecord("Charlie")});
  record.replace(0, 20, std::string(20, 'C'));
  return record;
}

INSTANTIATE_TEST_SUITE_P(
    Spoiled, UntrustedCopy,
    ::testing::Values(Untrusted{"NoteRemoved", [] { std::filesystem::remove(kNote); },
                                "Do you wish to restore the data",
                                "1 record of the unsaved data added;", kWithCharlie},
                      Untrusted{"NoteCutShort", [] { ::truncate(kNote.c_str(), 60); },
                                "Do you wish to restore the data",
                                "1 record of the unsaved data added;", kWithCharlie},
                      Untrusted{"NoteOfAnOlderVersion",
                                [] { Rewrite(kNote, [](std::string& note) { note[21] = '1'; }); },
                                "Do you wish to restore the data",
                                "1 record of the unsaved data added;", kWithCharlie},
                      // Charlie is cut in half: Bravo is the copy's only whole record, and the data
                      // file holds it already.
                      Untrusted{"CopyCutShort", [] { ::truncate(kCopy, 115 + 50); },
                                "The unsaved data is cut short.",
                                "0 records of the unsaved data added;", kGained},
                      Untrusted{"FieldWithoutNul",
                                [] {
                                  Rewrite(kCopy, [](std::string& copy) {
                                    copy.replace(115, 115, CharlieWithoutNul());
                                  });
                                },
                                "The unsaved data has 1 damaged record.",
                                "1 record of the unsaved data added;",
                                kGained + CharlieWithoutNul()}),
    testing_support::CaseName{});

}  // namespace
