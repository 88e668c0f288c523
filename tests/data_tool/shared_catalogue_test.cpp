// The commands that bring versions of a catalogue together: diff between two data files,
// the three-way merge (also as git's merge driver, with list as its textconv) and the union
// that folds sync folders' conflict copies back in.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tool_session.h"
#include "version_records.h"

namespace {

using namespace data_tool_testing;

TEST(Diff, ListsChangedRemovedAndAddedRecordsByTheirPlaces) {
  TempFolder folder;
  WriteFileBytes("old.dat", CatalogueBytes({kAlpha, kBeta, kGamma}));
  WriteFileBytes("new.dat", CatalogueBytes({kBetaByMe, kGamma, kMine}));
  const ToolRun run = RunTool({"diff", "old.dat", "new.dat"});
  EXPECT_EQ(run.status, 1) << run.err;
  // Gamma is the unchanged anchor, third in the old file and second in the new. Of the two records
  // before it, the first is paired by place with the edited Beta and the second is left over as
  // removed. A removed record carries its old place and an added one its new place.
  EXPECT_EQ(run.out,
            "changed 1: title \"Alpha\" -> \"Beta\" publisher \"Northwind\" -> \"Southwind\" "
            "type \"Editor\" -> \"Game\" version \"\" -> \"2.0\"\n"
            "removed 2: title=\"Beta\" publisher=\"Southwind\" type=\"Game\" computer=\"\" "
            "version=\"\" media=\"\" copyright=\"\" cost=\"\"\n"
            "added 3: title=\"Mine only\" publisher=\"\" type=\"\" computer=\"\" version=\"\" "
            "media=\"\" copyright=\"\" cost=\"\"\n");

  const ToolRun json = RunTool({"diff", "--format", "json", "old.dat", "new.dat"});
  EXPECT_NE(json.out.find("{\"change\": \"added\", \"position\": 3, \"record\": {\"title\": "
                          "\"Mine only\""),
            std::string::npos)
      << json.out;
}

TEST(Diff, AnswersAsDiffDoes) {
  TempFolder folder;
  WriteFileBytes("a.dat", CatalogueBytes({kAlpha}));
  WriteFileBytes("b.dat", CatalogueBytes({kAlpha}));
  const ToolRun same = RunTool({"diff", "a.dat", "b.dat"});
  // The statuses follow the diff command: 0 for no difference, 1 for some, 2 for trouble such as a
  // file that cannot be read.
  EXPECT_EQ(same.status, 0);
  EXPECT_EQ(same.out, "");
  const ToolRun missing = RunTool({"diff", "a.dat", "nowhere.dat"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("nowhere.dat"), std::string::npos) << missing.err;
}

TEST(Merge, KeepsBothSidesWorkAndBothVersionsOfARecordBothEdited) {
  TempFolder folder;
  WriteFileBytes("base.dat", CatalogueBytes({kAlpha, kBeta, kGamma}));
  WriteFileBytes("mine.dat", CatalogueBytes({kAlpha, kBetaByMe, kGamma, kMine}));
  WriteFileBytes("theirs.dat", CatalogueBytes({kTheirs, kAlpha, kBetaByThem, kGamma}));
  const ToolRun run = RunTool({"merge", "mine.dat", "base.dat", "theirs.dat"});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(ReadFileBytes("mine.dat"),
            CatalogueBytes({kTheirs, kAlpha, kBetaByThem, kBetaByMe, kGamma, kMine}));
  EXPECT_EQ(run.out,
            "mine.dat: 6 records; 2 changes of theirs.dat came in; 2 records were kept in both "
            "versions\n");
}

// A catalogue that holds each of 100 packages 11 times: two edits of one version and one of
// the other are two changes to diff and three to merge, whatever the runs of repeats.
TEST(Merge, RepeatedRecordsAreEditedWhereTheyStand) {
  TempFolder folder;
  std::vector<store::program_info> base;
  for (int copy = 0; copy < 11; ++copy) {
    for (int package = 0; package < 100; ++package) {
      base.push_back(MakeRecord(("Package " + std::to_string(package)).c_str()));
    }
  }
  std::vector<store::program_info> mine = base;
  mine[3] = kBetaByMe;
  mine[1096] = kMine;
  std::vector<store::program_info> theirs = base;
  theirs[550] = kTheirs;
  WriteFileBytes("base.dat", CatalogueBytes(base));
  WriteFileBytes("mine.dat", CatalogueBytes(mine));
  WriteFileBytes("theirs.dat", CatalogueBytes(theirs));

  const ToolRun diff = RunTool({"diff", "base.dat", "mine.dat"});
  EXPECT_EQ(diff.out.substr(0, diff.out.find(':')), "changed 4") << diff.out;
  EXPECT_EQ(std::count(diff.out.begin(), diff.out.end(), '\n'), 2) << diff.out;

  const ToolRun merge = RunTool({"merge", "mine.dat", "base.dat", "theirs.dat"});
  EXPECT_EQ(merge.status, 0) << merge.err;
  EXPECT_EQ(merge.out,
            "mine.dat: 1100 records; 1 change of theirs.dat came in; 0 records were kept in both "
            "versions\n");
  mine[550] = kTheirs;
  EXPECT_EQ(ReadFileBytes("mine.dat"), CatalogueBytes(mine));
}

TEST(Merge, FoldsCopiesBackInAsAUnion) {
  TempFolder folder;
  WriteCatalogue({kAlpha, kBeta});
  WriteFileBytes("copies/one.dat", CatalogueBytes({kAlpha, kBeta, kMine}));
  WriteFileBytes("copies/two.dat", CatalogueBytes({kAlpha, kTheirs, kTheirs}));
  const ToolRun run = RunTool({"merge", "--union", "copies/one.dat", "copies/two.dat"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFileBytes(kDataFile), CatalogueBytes({kAlpha, kBeta, kMine, kTheirs, kTheirs}));
  EXPECT_EQ(ReadFileBytes("copies/one.dat"), CatalogueBytes({kAlpha, kBeta, kMine}));
  EXPECT_NE(run.out.find("Added 2 records from copies/two.dat"), std::string::npos) << run.out;

  const ToolRun again = RunTool({"merge", "--union", "copies/one.dat", "copies/two.dat"});
  EXPECT_EQ(again.status, 0);
  EXPECT_NE(again.out.find("nothing changed"), std::string::npos) << again.out;
}

// check names the conflict copies of every sync folder's kind, with a command that folds
// them in, valid shell from any folder.
TEST(Merge, CheckNamesSyncFolderConflictCopiesWithTheCommandThatFoldsThem) {
  TempFolder folder;
  WriteCatalogue({kAlpha, kBeta});
  const std::string syncthing = "data/program.sync-conflict-20261225-101010-ABCDEFG.dat";
  const std::string nextcloud = "data/program (conflicted copy 2026-12-25 101010).dat";
  WriteFileBytes(syncthing, CatalogueBytes({kAlpha, kBeta, kMine}));
  WriteFileBytes(nextcloud, CatalogueBytes({kAlpha, kTheirs, kTheirs}));

  const ToolRun checked = RunTool({"check"});
  for (const std::string& copy : {syncthing, nextcloud}) {
    EXPECT_NE(checked.out.find(copy + ": a conflict copy of the data file"), std::string::npos)
        << checked.out;
  }
  const std::string said = checked.out.substr(checked.out.find(nextcloud + ": a conflict"));
  const std::size_t command = said.find("zandrel-data -C ");
  ASSERT_NE(command, std::string::npos) << said;
  const std::string arguments =
      said.substr(command + 13, said.find('\n') - command - 13);  // after "zandrel-data "
  EXPECT_EQ(RunShell("cd / && " + kTool + " " + arguments).status, 0) << arguments;
  // This machine never wrote the catalogue, so nothing is removed: both copies join it.
  EXPECT_EQ(ReadFileBytes(kDataFile), CatalogueBytes({kAlpha, kBeta, kTheirs, kTheirs, kMine}));
  EXPECT_EQ(RunTool({"check"}).out.find("conflict copy"), std::string::npos);
}

// Another writer holds the writers' lock past the tool's patience: the union and import,
// the two commands that write the data file, give up alike, with status 1, and write nothing.
TEST(Merge, AUnionThatCannotHaveTheLockFailsAsAnImportDoes) {
  TempFolder folder;
  WriteCatalogue({kAlpha});
  WriteFileBytes("copy.dat", CatalogueBytes({kAlpha, kMine}));
  WriteFileBytes("more.csv", "title\nTheirs only\n");
  const int held = ::open("data/program.dat.lock", O_CREAT | O_RDWR, 0644);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  const ToolRun merged = RunTool({"merge", "--union", "copy.dat"});
  const ToolRun imported = RunTool({"import", "more.csv"});
  ::close(held);
  EXPECT_EQ(merged.status, 1) << merged.err;
  EXPECT_EQ(imported.status, merged.status) << imported.err;
  EXPECT_NE(merged.err.find("kept the catalogue locked"), std::string::npos) << merged.err;
  EXPECT_EQ(ReadFileBytes(kDataFile), CatalogueBytes({kAlpha}));
}

// A catalogue kept in git: two branches that each add and edit records merge through the
// driver with no conflict, and git diff shows records through list as the textconv.
TEST(Merge, WorksAsGitsMergeDriverAndListAsItsTextconv) {
  if (!HaveProgram("git")) {
    GTEST_SKIP() << "git is not installed";
  }
  TempFolder folder;
  const std::string tool = std::string(ZANDREL_BINARY_DIR) + "/zandrel-data";
  WriteCatalogue({kAlpha, kBeta, kGamma});
  WriteFileBytes(".gitattributes", "*.dat merge=zandrel diff=zandrel\n");
  const std::string git = "git -c user.name=T -c user.email=t@example.org ";
  const std::string setup = "git init -q -b main . && git config merge.zandrel.driver '" + tool +
                            " merge %A %O %B -o %A' && git config diff.zandrel.textconv '" + tool +
                            " list --format tsv' && " + git + "add -A && " + git +
                            "commit -qm base";
  ASSERT_EQ(RunShell(setup).status, 0);
  WriteCatalogue({kAlpha, kBetaByThem, kGamma, kTheirs});
  ASSERT_EQ(RunShell("git checkout -qb other && " + git + "commit -qam other").status, 0);
  ASSERT_EQ(RunShell("git checkout -q main").status, 0);
  WriteCatalogue({kMine, kAlpha, kBeta, kGamma});
  ASSERT_EQ(RunShell(git + "commit -qam mine").status, 0);

  const ToolRun merged = RunShell(git + "merge -q other -m merged");
  EXPECT_EQ(merged.status, 0) << merged.out;
  EXPECT_EQ(ReadFileBytes(kDataFile),
            CatalogueBytes({kMine, kAlpha, kBetaByThem, kGamma, kTheirs}));

  const ToolRun shown = RunShell("git diff HEAD~1 HEAD -- " + std::string(kDataFile));
  EXPECT_NE(shown.out.find("+Theirs only"), std::string::npos) << shown.out;
}

}  // namespace
