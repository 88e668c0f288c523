// Keys and clicks given while the program reads a large catalogue reach it together at its
// first wait afterwards, as a window system hands over what queued up meanwhile; they must
// still do what they do given one at a time, in the order they were given.
#include <unistd.h>

#include <optional>
#include <string>

#include "input/event.h"
#include "platform/input_queue.h"
#include "support/case_name.h"
#include "support/field_dialog_clicks.h"
#include "support/menu_session.h"
#include "support/queued_input.h"
#include "support/store_files.h"

namespace {

using menu_session::Options;
using menu_session::RunMainMenu;
using menu_session::ScreenTrace;
using menu_session::ShownTitle;
using testing_support::FieldClickY;
using testing_support::kFieldClickX;
using testing_support::MakeRecord;
using testing_support::QueueClick;
using testing_support::QueueCtrl;
using testing_support::QueueText;
using testing_support::RecordFileBytes;
using testing_support::WriteFileBytes;

constexpr int kSearchButtonX = 226;  // inside the main menu's Search button
constexpr int kSearchButtonY = 156;

// A catalogue large enough to be read under the "Accessing Disk" notice: three records with
// titles, then empty ones up to the size that counts as a long read.
void WriteLargeCatalogue() {
  const char* const path = "data/program.dat";
  WriteFileBytes(
      path, RecordFileBytes({MakeRecord("Alpha"), MakeRecord("Bravo"), MakeRecord("Charlie")}));
  const off_t records = (off_t{16} << 20) / 115 + 1;
  ASSERT_EQ(::truncate(path, records * 115), 0);
}

struct TypedAhead {
  const char* name;
  void (*give)();  // what the user does while the catalogue is read
};

class TypedAheadDuringLoad : public MenuTest, public ::testing::WithParamInterface<TypedAhead> {};

// Either way in, the search by title for "Bravo" runs and its record is the first thing the
// program waits on: a key taken after the click that followed it, or a click after the
// keys that followed it, would leave the program in the field dialog or the text entry.
TEST_P(TypedAheadDuringLoad, IsAnsweredInTheOrderItWasGiven) {
  WriteLargeCatalogue();
  bool given = false;
  script().SetPresentWatcher([&given](const std::string& screen) {
    if (screen == "Accessing Disk" && !given) {
      GetParam().give();
      given = true;
    }
  });
  std::optional<std::string> first_title;  // the record shown at the first wait, if any
  const ScreenTrace trace([&first_title](const std::string&) {
    if (!first_title) {
      first_title = ShownTitle({"Alpha", "Bravo", "Charlie"});
    }
  });
  script().Key(input::kEscapeKey).Ctrl('Q').Ctrl('N');
  store::configure cfg = Options(false);
  RunMainMenu(cfg);
  script().SetPresentWatcher(nullptr);

  ASSERT_TRUE(given) << "the catalogue was not read under the notice";
  ASSERT_FALSE(trace.screens().empty());
  EXPECT_EQ(trace.screens().front(), "Program Record");
  EXPECT_EQ(first_title, std::optional<std::string>("Bravo"));
}

INSTANTIATE_TEST_SUITE_P(
    Orders, TypedAheadDuringLoad,
    ::testing::Values(
        // Ctrl+S opens the field dialog; the click that follows picks Title there.
        TypedAhead{"KeyThenClick",
                   [] {
                     QueueCtrl('S');
                     QueueClick(kFieldClickX, FieldClickY('T'));
                     QueueText("Bravo");
                     platform::PushKey(input::kEnterKey);
                   }},
        // The Search button opens it; the text that follows goes to the search's entry.
        TypedAhead{"ClickThenKeys",
                   [] {
                     QueueClick(kSearchButtonX, kSearchButtonY);
                     QueueClick(kFieldClickX, FieldClickY('T'));
                     QueueText("Bravo");
                     platform::PushKey(input::kEnterKey);
                   }}),
    testing_support::CaseName{});

}  // namespace
