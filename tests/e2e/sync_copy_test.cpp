// A catalogue in a sync folder that two machines saved while apart: this machine starts and
// finds the other's save beside the data file as a conflict copy, answers Yes in the real
// window, and the data file then holds every change of both.
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/catalogue_file.h"
#include "e2e/harness.h"
#include "e2e/sample_records.h"
#include "e2e/screens.h"

namespace e2e {
namespace {

const char* const kCopy = "data/program.sync-conflict-20270104-101010-ABCDEFG.dat";

// This machine's own save, by its data tool: it adds Sketch Pad to the version that came in.
::testing::AssertionResult ThisMachineAdds(const Session& session, const Record& record) {
  session.WriteFile("added.dat", CatalogueBytes({record}));
  const std::string command = "cd '" + session.folder().string() + "' && XDG_STATE_HOME='" +
                              session.StateFolder().string() + "' " + ZANDREL_DATA_TOOL +
                              " merge --union added.dat >/dev/null";
  if (std::system(command.c_str()) != 0) {
    return ::testing::AssertionFailure() << "the data tool could not save: " << command;
  }
  return ::testing::AssertionSuccess();
}

TEST(SyncFolder, AConflictCopyIsMergedAtTheStartOnYes) {
  Session session;
  session.WriteFile("data/program.dat", CatalogueBytes({kWriter, kPaint, kLedger}));
  ASSERT_TRUE(ThisMachineAdds(session, kSketch));
  // The other machine removed Paint Box, gave Ledger a new version and added Note Book.
  Record ledger_by_them = kLedger;
  ledger_by_them.version = "3.1";
  session.WriteFile(kCopy, CatalogueBytes({kWriter, ledger_by_them, kNotes}));

  ASSERT_TRUE(session.Start({"notitle"}));
  session.ParkPointer();
  ASSERT_TRUE(session.WaitFor("the question about the copy", screens::CopyQuestion));
  session.Key("ctrl+y");
  const std::string kept_both = "0 records were kept in both versions.";
  ASSERT_TRUE(session.WaitFor("the merge report", [&](const Frame& frame) {
    return screens::MergeReport(frame, static_cast<int>(kept_both.size()));
  }));
  session.Key("Return");
  ASSERT_TRUE(session.WaitFor("the main menu", screens::MainMenu));
  ASSERT_TRUE(screens::QuitWithoutSaving(session));

  EXPECT_EQ(session.ReadFile("data/program.dat"),
            CatalogueBytes({kWriter, ledger_by_them, kNotes, kSketch}));
  EXPECT_FALSE(session.ReadFile(kCopy).has_value());
  EXPECT_TRUE(session.ReadFile(std::string(kCopy) + ".merged").has_value());
}

}  // namespace
}  // namespace e2e
