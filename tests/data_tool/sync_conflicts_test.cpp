// merge --sync: the conflict copies a sync folder leaves when two machines saved while apart,
// folded in three ways against the version this machine last took in from elsewhere. Each
// test is one machine (its own state folder); the other machine's saves arrive as files, as
// a sync folder brings them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tool_session.h"
#include "version_records.h"

namespace {

using namespace data_tool_testing;

const std::string kCopy = "data/program.sync-conflict-20270104-101010-ABCDEFG.dat";

// This machine saves `records` as the catalogue, the way any of its writers would.
void ThisMachineSaves(const std::vector<store::program_info>& records) {
  WriteFileBytes("scratch/data/program.dat", CatalogueBytes(records));
  ASSERT_EQ(RunTool({"-C", "scratch", "export", "--format", "csv", "-o", "saved.csv"}).status, 0);
  const ToolRun saved = RunTool({"import", "--replace", "saved.csv"});
  ASSERT_EQ(saved.status, 0) << saved.err;
  ASSERT_EQ(ReadFileBytes(kDataFile), CatalogueBytes(records));
}

struct SyncCase {
  const char* name;
  std::vector<store::program_info> mine;    // this machine's save, from the shared version
  std::vector<store::program_info> theirs;  // the other machine's, now the conflict copy
  std::vector<store::program_info> merged;
  int status;
  const char* said;
};

// The shared version both machines started from came in from elsewhere (a copy brought in,
// or the other machine's save); each machine then saved its own changes.
TEST(MergeSync, FoldsTheOtherMachinesChangesThreeWays) {
  const std::vector<SyncCase> cases = {
      {"edits and removals of both carry, nothing comes back",
       {kAlpha, kBeta, kMine},
       {kBetaByThem, kGamma, kTheirs},
       {kBetaByThem, kMine, kTheirs},
       0,
       ": 3 changes came in; 0 records were kept in both versions"},
      {"one record edited differently on each keeps both versions, theirs first",
       {kAlpha, kBetaByMe, kGamma},
       {kAlpha, kBetaByThem, kGamma},
       {kAlpha, kBetaByThem, kBetaByMe, kGamma},
       1,
       ": 1 change came in; 2 records were kept in both versions"},
      {"the same addition on both is kept once",
       {kAlpha, kBeta, kGamma, kMine},
       {kAlpha, kBeta, kGamma, kMine},
       {kAlpha, kBeta, kGamma, kMine},
       0,
       ": 0 changes came in"},
      {"a record edited here and removed there keeps the edit",
       {kAlpha, kBetaByMe, kGamma},
       {kAlpha, kGamma, kTheirs},
       {kAlpha, kBetaByMe, kGamma, kTheirs},
       1,
       ": 1 change came in; 1 record was kept in both versions"},
  };
  for (const SyncCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    WriteFileBytes(kDataFile, CatalogueBytes({kAlpha, kBeta, kGamma}));
    ThisMachineSaves(c.mine);
    WriteFileBytes(kCopy, CatalogueBytes(c.theirs));

    const ToolRun run = RunTool({"merge", "--sync"});
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    EXPECT_NE(run.out.find("Merged " + kCopy + c.said), std::string::npos) << run.out;
    EXPECT_EQ(ReadFileBytes(kDataFile), CatalogueBytes(c.merged));
    EXPECT_FALSE(FileExists(kCopy));
    EXPECT_EQ(ReadFileBytes(kCopy + ".merged"), CatalogueBytes(c.theirs));
    EXPECT_EQ(RunTool({"merge", "--sync"}).out,
              "No conflict copy stands beside data/program.dat; nothing was merged\n");
  }
}

// After a fold, this machine's writes start from the version that came in with the copy:
// the next conflict of the same two machines merges against it, so the first round's changes
// are neither doubled nor undone.
TEST(MergeSync, TheNextRoundMergesAgainstTheVersionTakenIn) {
  TempFolder folder;
  WriteFileBytes(kDataFile, CatalogueBytes({kAlpha, kBeta, kGamma}));
  ThisMachineSaves({kAlpha, kBetaByMe, kGamma});
  WriteFileBytes(kCopy, CatalogueBytes({kAlpha, kBeta, kGamma, kTheirs}));
  ASSERT_EQ(RunTool({"merge", "--sync"}).status, 0);
  ASSERT_EQ(ReadFileBytes(kDataFile), CatalogueBytes({kAlpha, kBetaByMe, kGamma, kTheirs}));

  // The other machine had not seen the fold yet: it removed Alpha from its own version.
  ThisMachineSaves({kAlpha, kBetaByMe, kTheirs});
  WriteFileBytes(kCopy, CatalogueBytes({kBeta, kGamma, kTheirs}));
  const ToolRun run = RunTool({"merge", "--sync"});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(ReadFileBytes(kDataFile), CatalogueBytes({kBetaByMe, kTheirs}));
  EXPECT_EQ(ReadFileBytes(kCopy + ".merged-2"), CatalogueBytes({kBeta, kGamma, kTheirs}));
}

// Nobody knows what a copy started from on a machine that never wrote the catalogue: its
// records join the catalogue and nothing is removed, as the union does.
TEST(MergeSync, WithoutAKnownVersionAddsAndRemovesNothing) {
  TempFolder folder;
  WriteFileBytes(kDataFile, CatalogueBytes({kAlpha, kBeta}));
  WriteFileBytes(kCopy, CatalogueBytes({kBeta, kTheirs}));
  const ToolRun run = RunTool({"merge", "--sync"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Added 1 record from " + kCopy + " (no version common to both"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(ReadFileBytes(kDataFile), CatalogueBytes({kAlpha, kBeta, kTheirs}));
}

// What the machine keeps is its own: the versions folder and its files are the user's alone.
TEST(MergeSync, TheVersionsKeptAreTheUsersAlone) {
  TempFolder folder;
  WriteFileBytes(kDataFile, CatalogueBytes({kAlpha}));
  ThisMachineSaves({kAlpha, kMine});
  const std::vector<std::string> kept = FolderEntries(folder.path() + "/state/zandrel/versions");
  ASSERT_EQ(kept.size(), 2u);
  for (const std::string& name : kept) {
    struct stat info;
    ASSERT_EQ(::stat((folder.path() + "/state/zandrel/versions/" + name).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
  }
}

}  // namespace
