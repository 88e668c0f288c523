// Input typed ahead through the real window: keys and clicks given while the program starts
// with a catalogue of a million records are answered in the order they were given. The
// program is held stopped from the moment its window shows until all of it is given, so it
// all reaches the program at once, as it would after a long load.
#include <signal.h>

#include <string>

#include "e2e/catalogue_file.h"
#include "e2e/harness.h"
#include "e2e/screens.h"
#include "support/field_dialog_clicks.h"

namespace e2e {
namespace {

using testing_support::FieldClickY;
using testing_support::kFieldClickX;

constexpr int kRecords = 1'000'000;

const Record kFiller{"Filler", "Nobody", "Game", "PC", "1.0", "3.5 DD", "1990", "1"};
const Record kSought{"Word Writer", "Acme Soft",  "Word Processor", "IBM",
                     "2.1",         "Hard Drive", "1993",           "49.95"};

// A million records, the one searched for last.
std::string LargeCatalogue() {
  const std::string filler = CatalogueBytes({kFiller});
  std::string bytes;
  bytes.reserve(kRecords * kRecordSize);
  for (int i = 1; i < kRecords; ++i) {
    bytes += filler;
  }
  return bytes + CatalogueBytes({kSought});
}

// Ctrl+S, a click on Title in the field dialog, the title and Return: one at a time they
// search by title, so together they must too, neither taking the click first, on the main
// menu, nor losing it to the window's gaining the focus in the same moment.
TEST(TypedAhead, SearchGivenWhileALargeCatalogueLoadsRunsAsGiven) {
  Session session;
  ASSERT_TRUE(session.ready()) << "no X server";
  session.WriteFile("data/program.dat", LargeCatalogue());
  ASSERT_TRUE(session.Start({"notitle"}));
  session.program().Signal(SIGSTOP);
  session.Key("ctrl+s");
  session.Click(kFieldClickX, FieldClickY('T'));
  session.Type(kSought.title);
  session.Key("Return");
  session.program().Signal(SIGCONT);

  ASSERT_TRUE(session.WaitFor("the browser on the record found", [](const Frame& frame) {
    return screens::RecordBrowser(frame) && screens::ShowsRecord(frame, kSought);
  }));
  session.Key("Escape");
  ASSERT_TRUE(session.WaitFor("the main menu after the search", screens::MainMenu));
  ASSERT_TRUE(screens::QuitWithoutSaving(session));
}

}  // namespace
}  // namespace e2e
