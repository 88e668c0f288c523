// Creating a new data file from the main menu's Create button (debug option only): what the
// file holds afterwards, whether the main menu loads it, and failures of the file's steps.
#include <functional>
#include <string>
#include <vector>

#include "input/event.h"
#include "platform/backend.h"
#include "support/case_name.h"
#include "support/menu_session.h"
#include "support/store_files.h"

namespace {

using menu_session::Options;
using menu_session::RunMainMenu;
using menu_session::RunMainMenuFailingCall;
using menu_session::ScreenTrace;
using menu_session::ShownTitle;
using testing_support::FolderEntries;
using testing_support::MakeRecord;
using testing_support::ReadFileBytes;
using testing_support::RecordFileBytes;
using testing_support::WriteFileBytes;

const char* const kDataFile = "data/program.dat";
const std::string kNoData = "Error, no data in memory.";

// The texts of one record in the order Create asks for them, and its media button.
struct Typed {
  const char* title;
  const char* publisher;
  const char* computer;
  char media;
  const char* type;
  const char* version;
  const char* copyright;
  const char* cost;
};

const Typed kTyped[] = {
    {"ABCDEFGHIJKLMNOPQRSTUVWXY", "Acme", "IBM", 'F', "Game", "1.0", "1990", "10"},
    {"Bravo", "Bits Inc", "Amiga", 'A', "Editor", "2.5", "1991", "20.50"},
    {"Charlie", "Code Co", "Atari ST", 'E', "Shell", "3.11", "1992", "157.25"},
};
const std::vector<std::string> kTitles = {"ABCDEFGHIJKLMNOPQRS", "Bravo", "Charlie"};

void TypeRecord(script::ScriptBackend& script, const Typed& record) {
  for (const char* text : {record.title, record.publisher, record.computer}) {
    script.Text(text).Key(input::kEnterKey);
  }
  script.Ctrl(record.media);
  for (const char* text : {record.type, record.version, record.copyright, record.cost}) {
    script.Text(text).Key(input::kEnterKey);
  }
}

// The file bytes of the typed records, the fields cut by the text-field rule.
std::string TypedFileBytes(int count) {
  const char* media[] = {"3.5 HD", "3.5 DD", "5.25 HD", "5.25 DD", "CD-ROM", "Hard Drive"};
  std::string bytes;
  for (int i = 0; i < count; ++i) {
    const Typed& t = kTyped[i];
    bytes += RecordFileBytes({MakeRecord(t.title, t.publisher, t.type, t.computer, t.version,
                                         media[t.media - 'A'], t.copyright, t.cost)});
  }
  return bytes;
}

struct EntryEnd {
  const char* name;
  int records;
  std::uint16_t last_key;  // at the program-name prompt: Enter on an empty name, or Escape
  bool loaded;             // the main menu replaced its catalogue with the new file
};

class CreateEntry : public MenuTest, public ::testing::WithParamInterface<EntryEnd> {};

TEST_P(CreateEntry, WritesTheTypedRecordsAndLoadsThemOnlyAfterOk) {
  const EntryEnd& test = GetParam();
  std::vector<std::size_t> file_sizes;  // at each wait in the main menu after Create
  std::vector<std::string> titles;
  bool created = false;
  ScreenTrace trace([&](const std::string& screen) {
    created = created || screen == "Create Record";
    if (created && screen == "Main Menu") {
      file_sizes.push_back(ReadFileBytes(kDataFile).size());
      if (file_sizes.size() == 1) {
        EXPECT_STREQ(platform::CurrentScreen(), "Accessing Disk");  // around the closing
      }
    }
    if (screen == "Program Record") {
      titles.push_back(ShownTitle(kTitles));
    }
  });

  script().Ctrl('C');
  for (int i = 0; i < test.records; ++i) {
    TypeRecord(script(), kTyped[i]);
  }
  script().Key(test.last_key);
  if (test.loaded) {
    script().Ctrl('V').Ctrl('N').Ctrl('N').Key(input::kEscapeKey);
  } else {
    script().Ctrl('V').Key(input::kEnterKey);
  }
  script().Ctrl('Q').Ctrl('N');
  store::configure cfg = Options(true);
  RunMainMenu(cfg);

  const std::size_t size = 115u * static_cast<std::size_t>(test.records);
  EXPECT_EQ(file_sizes, (std::vector<std::size_t>{size, size}));
  EXPECT_EQ(ReadFileBytes(kDataFile), TypedFileBytes(test.records));
  if (test.loaded) {
    EXPECT_EQ(titles, kTitles);
  } else {
    EXPECT_TRUE(titles.empty());
    EXPECT_EQ(trace.screens()[trace.screens().size() - 3], kNoData);
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, CreateEntry,
                         ::testing::Values(EntryEnd{"CancelAtOnce", 0, input::kEscapeKey, false},
                                           EntryEnd{"EmptyNameAtOnce", 0, input::kEnterKey, false},
                                           EntryEnd{"ThreeThenCancel", 3, input::kEscapeKey, false},
                                           EntryEnd{"ThreeThenEmptyName", 3, input::kEnterKey,
                                                    true}),
                         testing_support::CaseName{});

// Cancel leaves the catalogue in memory as it was, though the menu now counts it as no
// data: a Yes on Quit writes the old records back over the emptied file.
TEST_F(MenuTest, CancelledCreateKeepsTheOldCatalogueInMemory) {
  WriteFileBytes(kDataFile, RecordFileBytes({MakeRecord("Alpha"), MakeRecord("Bravo")}));
  const std::string old_bytes = ReadFileBytes(kDataFile);
  std::vector<std::size_t> sizes_at_no_data_box;
  ScreenTrace trace([&](const std::string& screen) {
    if (screen == kNoData) {
      sizes_at_no_data_box.push_back(ReadFileBytes(kDataFile).size());
    }
  });
  script().Ctrl('C').Key(input::kEscapeKey).Ctrl('V').Key(input::kEnterKey).Ctrl('Q').Ctrl('Y');
  store::configure cfg = Options(true);
  RunMainMenu(cfg);

  EXPECT_EQ(sizes_at_no_data_box, (std::vector<std::size_t>{0}));
  EXPECT_EQ(ReadFileBytes(kDataFile), old_bytes);
}

struct CreateFailure {
  const char* name;
  int failing_call;  // of the new file's operations, counted from 1
  const char* operation;
  const char* verb;
};

class CreateFileFailure : public MenuTest, public ::testing::WithParamInterface<CreateFailure> {};

TEST_P(CreateFileFailure, EndsTheRunThroughFileErrorAndKeepsThePreviousFile) {
  const CreateFailure& test = GetParam();
  WriteFileBytes(kDataFile, RecordFileBytes({MakeRecord("Alpha")}));
  const std::string old_bytes = ReadFileBytes(kDataFile);
  script().Ctrl('C');
  // The opening is three calls: the old file looked at, the new one made and given its mode.
  if (test.failing_call > 3) {  // the opening went well: one record, then the empty name
    TypeRecord(script(), kTyped[1]);
    script().Key(input::kEnterKey);
  }
  script().Key(input::kEnterKey);  // OK in the error box

  const std::string caption = std::string("Error ") + test.verb + "program.dat file.";
  EXPECT_EXIT(RunMainMenuFailingCall(test.failing_call, true), ::testing::ExitedWithCode(3),
              "waiting in \"" + caption + "\" after a failed " + test.operation +
                  "\nAbnormal program termination");

  EXPECT_EQ(ReadFileBytes(kDataFile), old_bytes);
  EXPECT_EQ(FolderEntries("data"), (std::vector<std::string>{"program.dat"}));
}

INSTANTIATE_TEST_SUITE_P(Steps, CreateFileFailure,
                         ::testing::Values(CreateFailure{"OpenExisting", 1, "open existing",
                                                         "opening "},
                                           CreateFailure{"Open", 2, "open", "opening "},
                                           CreateFailure{"SetMode", 3, "set mode", "opening "},
                                           CreateFailure{"Write", 4, "write", "writing "},
                                           CreateFailure{"Sync", 5, "sync", "writing "},
                                           CreateFailure{"Close", 6, "close", "closing "}),
                         testing_support::CaseName{});

}  // namespace
