// Every bad input is refused with a message that names the file and the reason, a non-zero
// exit, and a data file (and its backup) exactly as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/fail_nth_call.h"
#include "tool_session.h"

namespace {

using namespace data_tool_testing;

const std::string kCatalogue = CatalogueBytes(
    {MakeRecord("Windows", "Microsoft", "OS", "IBM", "3.11", "3.5 HD", "1992", "157.25"),
     MakeRecord("Doom", "id", "Game", "IBM", "1.9", "CD-ROM", "1993", "40")});
const std::string kBackup = CatalogueBytes({MakeRecord("Older")});

struct BadImport {
  const char* name;
  const char* file;               // the input's name, whose extension gives the format
  std::string content;            // what it holds
  std::vector<std::string> said;  // what the message must include
};

const BadImport kBadImports[] = {
    {"UnclosedQuote",
     "in.csv",
     "title,publisher\nA,B\nC,\"D\n",
     {"in.csv", "line 3", "not closed"}},
    {"QuoteInsideValue", "in.csv", "title,cost\nA,1\"2\n", {"in.csv", "line 2", "quote"}},
    {"TextAfterClosingQuote", "in.csv", "title\n\"A\"B\n", {"in.csv", "line 2", "after"}},
    {"TooFewValues",
     "in.csv",
     "title,publisher,cost\nA,B\n",
     {"in.csv", "line 2 (record 1)", "2 values", "3 fields"}},
    {"MissingHeader", "in.csv", "Windows,Microsoft,OS\n", {"in.csv", "line 1", "header"}},
    {"EmptyCsv", "in.csv", "", {"in.csv", "header"}},
    {"UnknownCsvField", "in.csv", "title,colour\nA,red\n", {"in.csv", "'colour'"}},
    {"FieldNamedTwice", "in.csv", "title,title\nA,B\n", {"in.csv", "title twice"}},
    {"FieldNamedTwiceInTwoCases", "in.csv", "Title,TITLE\nA,B\n", {"in.csv", "TITLE twice"}},
    {"JsonNotAnArray", "in.json", R"({"title": "A"})", {"in.json", "array of objects"}},
    {"JsonElementNotAnObject",
     "in.json",
     R"([{"title": "A"}, ["B"]])",
     {"in.json", "record 2 is an array, not an object"}},
    {"JsonValueAnArray",
     "in.json",
     R"([{"title": "A", "cost": [12.5]}])",
     {"in.json", "record 1", "\"cost\"", "an array, not a string, a number, true, false or null"}},
    {"JsonWordNotAValue", "in.json", R"([{"title": nil}])", {"in.json", "\"nil\" is not a value"}},
    {"JsonMalformedNumber", "in.json", R"([{"cost": 1.}])", {"in.json", "malformed"}},
    {"JsonTruncated", "in.json", R"([{"title": "A"},)", {"in.json", "record 2"}},
    {"JsonTrailingText", "in.json", R"([] x)", {"in.json", "after the end"}},
    {"UnknownJsonField", "in.json", R"([{"titel": "A"}])", {"in.json", "record 1", "\"titel\""}},
    {"OutsideCodePage437Csv",
     "in.csv",
     "title\nfine\n10 \xE2\x82\xAC\n",
     {"in.csv", "line 3 (record 2), field title", "U+20AC", "code page 437"}},
    {"OutsideCodePage437Json",
     "in.json",
     R"([{"publisher": "\u4e2d"}])",
     {"in.json", "record 1, field publisher", "U+4E2D"}},
    {"NotUtf8", "in.csv", "title\n\xFF\n", {"in.csv", "record 1", "not valid UTF-8"}},
    {"NulInValue", "in.json", R"([{"title": "a\u0000b"}])", {"in.json", "NUL"}},
};

class BadImportInput : public ::testing::TestWithParam<BadImport> {};

TEST_P(BadImportInput, IsRefusedAndTheDataFileIsUntouched) {
  TempFolder folder;
  WriteFileBytes(kDataFile, kCatalogue);
  WriteFileBytes(kBackupFile, kBackup);
  WriteFileBytes(GetParam().file, GetParam().content);
  for (const char* mode : {"--append", "--replace"}) {
    ToolRun run = RunTool({"import", mode, GetParam().file});
    EXPECT_EQ(run.status, 1) << mode;
    for (const std::string& part : GetParam().said) {
      EXPECT_NE(run.err.find(part), std::string::npos)
          << "missing \"" << part << "\" in " << run.err;
    }
    EXPECT_NE(run.err.find("the data file is unchanged"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  EXPECT_TRUE(ReadFileBytes(kDataFile) == kCatalogue);
  EXPECT_TRUE(ReadFileBytes(kBackupFile) == kBackup);
  EXPECT_EQ(FolderEntries("data"), (std::vector<std::string>{"program.dat", "program.dat.bak"}));
}

INSTANTIATE_TEST_SUITE_P(Inputs, BadImportInput, ::testing::ValuesIn(kBadImports),
                         testing_support::CaseName{});

// The data file itself may be what is wrong: every command says so and changes nothing.
struct BadDataFile {
  const char* name;
  void (*make)();
  const char* said;
};

const BadDataFile kBadDataFiles[] = {
    {"AFolder", [] { std::filesystem::create_directories(kDataFile); }, "is a folder"},
    {"AFifo",
     [] {
       std::filesystem::create_directories("data");
       ASSERT_EQ(::mkfifo(kDataFile, 0600), 0);
     },
     "not a regular file"},
    // Unreadable for root too, unlike a file without read permission.
    {"ASymbolicLinkLoop",
     [] {
       std::filesystem::create_directories("data");
       std::filesystem::create_symlink("program.dat", kDataFile);
     },
     "Too many levels of symbolic links"},
    {"Missing", [] { std::filesystem::create_directories("data"); }, "No such file"},
};

class BadDataFileTest : public ::testing::TestWithParam<BadDataFile> {};

TEST_P(BadDataFileTest, EveryReadingCommandAndImportSayWhatIsWrong) {
  TempFolder folder;
  GetParam().make();
  WriteFileBytes("in.csv", "title\nA\n");
  const auto before = FolderEntries("data");
  const bool missing = std::string(GetParam().name) == "Missing";
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"list"}, {"find", "x"}, {"export"}, {"report"}, {"check"}, {"import", "in.csv"}}) {
    if (missing && args[0] == "import") {
      continue;  // importing into a folder without a catalogue makes one
    }
    ToolRun run = RunTool(args);
    // find answers as grep does: 1 is "nothing matched", so trouble is 2.
    EXPECT_EQ(run.status, args[0] == "find" ? 2 : 1) << args[0];
    EXPECT_NE(run.err.find("data/program.dat: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(GetParam().said), std::string::npos) << run.err;
  }
  EXPECT_EQ(FolderEntries("data"), before);
}

INSTANTIATE_TEST_SUITE_P(DataFiles, BadDataFileTest, ::testing::ValuesIn(kBadDataFiles),
                         testing_support::CaseName{});

// Each file operation of the save failing in turn, as a full disk or a failing device does:
// the import either reports the failure with the old data file in place, or reports the new
// one in place with the step after it that failed (the backup's move or the folder's sync),
// or succeeds (when only a second name for the backup could not be made); no new file is
// left behind, and the replaced file is never lost before the backup holds it.
TEST(ImportFailure, AnyFailingFileStepLeavesTheOldDataFileOrTheNewOne) {
  TempFolder folder;
  WriteFileBytes("in.csv", "title,media\nNew,CD-ROM\n");
  const std::string imported = CatalogueBytes({MakeRecord("New", "", "", "", "", "CD-ROM")});
  int failures_reported = 0;
  int backup_failures_reported = 0;
  for (int fail_at = 1;; ++fail_at) {
    ASSERT_LT(fail_at, 50);
    // Fresh files: a failed save may leave the backup as a second name of the data file.
    std::filesystem::remove_all("data");
    WriteFileBytes(kDataFile, kCatalogue);
    WriteFileBytes(kBackupFile, kBackup);
    store::FailNthCall ops(fail_at);
    ToolRun run;
    {
      store::ScopedFileOps installed(ops);
      run = RunTool({"import", "--replace", "in.csv"});
    }
    SCOPED_TRACE(std::string("failing call ") + std::to_string(fail_at) + ", " +
                 (ops.Fired() ? ops.FailedOperation() : "none"));
    const std::string now = ReadFileBytes(kDataFile);
    if (run.status == 0) {
      EXPECT_TRUE(now == imported);
      EXPECT_EQ(run.err, "");
    } else {
      ++failures_reported;
      EXPECT_EQ(run.status, 1);
      EXPECT_NE(run.err.find("data/program.dat: "), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("Input/output error"), std::string::npos) << run.err;
      // Only the backup's move and the folder's sync come after the new file is in place.
      const std::string failed = ops.FailedOperation();
      if (failed == "sync folder" && now == imported) {
        EXPECT_NE(run.err.find("may not be on the disk yet"), std::string::npos) << run.err;
      } else if (failed == "rename" && now == imported) {
        EXPECT_NE(run.err.find("data/program.dat: the new data file is in place; the previous one "
                               "could not be kept as data/program.dat.bak: Input/output error"),
                  std::string::npos)
            << run.err;
        EXPECT_TRUE(ReadFileBytes(kBackupFile) == kBackup);
        ++backup_failures_reported;
      } else {
        EXPECT_TRUE(now == kCatalogue);
        EXPECT_NE(run.err.find("the data file is unchanged"), std::string::npos) << run.err;
      }
    }
    // No new file is left, and the replaced file is either the backup or, when it could not
    // be moved there, under its second name still; the writers' lock file stays, as after
    // any import that writes.
    std::vector<std::string> entries;
    for (const std::string& entry : FolderEntries("data")) {
      if (entry.starts_with(".program.dat.bak.tmp-")) {
        EXPECT_TRUE(ReadFileBytes("data/" + entry) == kCatalogue);
        EXPECT_NE(run.err.find("data/" + entry), std::string::npos) << run.err;
      } else {
        entries.push_back(entry);
      }
    }
    EXPECT_EQ(entries,
              (std::vector<std::string>{"program.dat", "program.dat.bak", "program.dat.lock"}));
    if (!ops.Fired()) {
      EXPECT_TRUE(ReadFileBytes(kBackupFile) == kCatalogue);
      break;
    }
  }
  EXPECT_GE(failures_reported, 4);
  EXPECT_EQ(backup_failures_reported, 1);
}

// Someone removes the writers' lock file while the import writes, and another writer makes
// a new one: the import no longer holds the lock, so its file is not put in place over
// whatever the other writer saves.
TEST(ImportFailure, ALockFileRemovedMeanwhileLeavesTheOldDataFile) {
  TempFolder folder;
  WriteFileBytes(kDataFile, kCatalogue);
  WriteFileBytes("in.csv", "title\nNew\n");
  class ReplacingTheLockFile : public store::PosixFileOps {
   public:
    bool Sync(int fd) override {
      std::filesystem::remove("data/program.dat.lock");
      WriteFileBytes("data/program.dat.lock", "");
      return PosixFileOps::Sync(fd);
    }
  } ops;
  ToolRun run;
  {
    store::ScopedFileOps installed(ops);
    run = RunTool({"import", "in.csv"});
  }
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("No locks available"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("the data file is unchanged"), std::string::npos) << run.err;
  EXPECT_TRUE(ReadFileBytes(kDataFile) == kCatalogue);
  EXPECT_EQ(FolderEntries("data"), (std::vector<std::string>{"program.dat", "program.dat.lock"}));
}

// A real full disk: a small tmpfs in a private mount namespace, filled by the import.
TEST(ImportFailure, AFullDiskLeavesTheOldDataFile) {
  if (RunShell("unshare -Urm true").status != 0) {
    GTEST_SKIP() << "no private mount namespace here (unshare -Urm)";
  }
  TempFolder folder;
  std::string csv = "title,publisher,type\n";
  for (int i = 0; i < 4000; ++i) {
    csv += "Program " + std::to_string(i) + ",Publisher,Type of it\n";
  }
  WriteFileBytes("big.csv", csv);
  WriteFileBytes("old.dat", kCatalogue);
  const std::string script =
      "set -e; mkdir disk; mount -t tmpfs -o size=64k tmpfs disk; mkdir disk/data; "
      "cp old.dat disk/data/program.dat; "
      "set +e; \"" ZANDREL_DATA_TOOL
      "\" -C disk import big.csv >out.txt 2>err.txt; "
      "echo status=$?; "
      "cmp -s old.dat disk/data/program.dat && echo UNCHANGED; ls -A disk/data";
  ToolRun run = RunShell("unshare -Urm sh -c '" + script + "'");
  if (run.out.find("mount:") != std::string::npos) {
    GTEST_SKIP() << "tmpfs cannot be mounted here: " << run.out;
  }
  EXPECT_EQ(run.out, "status=1\nUNCHANGED\nprogram.dat\nprogram.dat.lock\n");
  const std::string err = ReadFileBytes("err.txt");
  EXPECT_NE(err.find("disk/data/program.dat: "), std::string::npos) << err;
  EXPECT_NE(err.find("No space left on device"), std::string::npos) << err;
  EXPECT_NE(err.find("the data file is unchanged"), std::string::npos) << err;
}

}  // namespace
