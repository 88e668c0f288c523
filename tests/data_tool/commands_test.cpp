// What each command shows and does on a small catalogue: list's table and formats, find's
// matching, report's totals, check's findings, import's reports and modes, and the help and
// usage errors of the command line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tool_session.h"

namespace {

using namespace data_tool_testing;

// Runs the tool's commands through RunTool and compares exit status, output, messages and the
// files left behind with exact expectations. Most tests use the Commands fixture, whose data file
// starts with these four records; the others set up a folder themselves or need none. Many
// expected values are worked out from this shelf: row positions, matching titles, counts and sums.
// Changing, adding or reordering a record therefore means working out the list, find, report and
// check expectations again.
const std::vector<store::program_info> kShelf = {
    MakeRecord("Windows", "Microsoft", "Operating System", "IBM", "3.11", "3.5 HD", "1992",
               "157.25"),
    MakeRecord("Turbo C\x9B\x9B", "Borland", "Compiler", "IBM", "3.0", "5.25 HD", "1991", "$99"),
    MakeRecord("Word", "Microsoft", "Word Processor", "Mac", "5.1", "3.5 DD", "1992", "0.1"),
    MakeRecord("Doom", "id Software", "Game", "IBM", "1.9", "CD-ROM", "1993", "0.2"),
};

// Tests that need other contents overwrite the data file themselves, so a test must not count on
// what an earlier one left.
class Commands : public ShelfTest {
 protected:
  Commands() : ShelfTest(kShelf) {}
};

// Splits at '\n' and drops any text after the last one, so "a\nb" gives just "a". A '\r' stays at
// the end of its line, which lets a test see CSV's CRLF endings.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// Counts the bytes that do not have the form 10xxxxxx, which in valid UTF-8 is one a character.
// The cent sign is C2 A2: C2 counts and A2 does not, so the second title is 11 bytes but 9
// characters.
std::size_t Characters(const std::string& utf8) {
  std::size_t count = 0;
  for (char c : utf8) {
    count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }
  return count;
}

TEST_F(Commands, ListShowsOneRecordALineAndFitsTheTerminal) {
  ToolRun wide = RunTool({"list"});
  ASSERT_EQ(wide.status, 0) << wide.err;
  std::vector<std::string> lines = Lines(wide.out);
  // Two lines come before the records, so record 2 is at lines[3].
  ASSERT_EQ(lines.size(), 2 + kShelf.size());
  EXPECT_EQ(lines[0].substr(0, 10), "#  title  ");
  // The stored byte 9B is the cent sign in code page 437 and must come out as the UTF-8 pair C2
  // A2. The padding after it shows that widths are counted in characters, not bytes.
  EXPECT_EQ(
      lines[3],
      "2  Turbo C\xC2\xA2\xC2\xA2  Borland      Compiler          IBM       3.0      5.25 HD  "
      "1991       $99");

  // The 60 is the terminal width the command is to fit. The limit is checked in characters because
  // a line with cent signs has more bytes than columns.
  ToolRun narrow = RunTool({"list"}, "", 60);
  ASSERT_EQ(narrow.status, 0);
  for (const std::string& line : Lines(narrow.out)) {
    EXPECT_LE(Characters(line), 60u) << line;
  }
  // A value too long for its narrowed column ends in a tilde: "Operating System" becomes "Oper~".
  EXPECT_NE(narrow.out.find("  Oper~  "), std::string::npos) << narrow.out;
}

TEST_F(Commands, ListFormatsForOtherPrograms) {
  // One header line comes first, so index 2 is the second record. CSV rows end in CRLF, while the
  // TSV header below has no '\r'; the two calls also cover both spellings of the option, with a
  // space and with '='.
  EXPECT_EQ(Lines(RunTool({"list", "--format", "csv"}).out)[2],
            "Turbo C\xC2\xA2\xC2\xA2,Borland,Compiler,IBM,3.0,5.25 HD,1991,$99\r");
  EXPECT_EQ(Lines(RunTool({"list", "--format=tsv"}).out)[0],
            "title\tpublisher\ttype\tcomputer\tversion\tmedia\tcopyright\tcost");
  EXPECT_NE(RunTool({"list", "--format", "json"})
                .out.find(R"({"title": "Doom", "publisher": "id Software", "type": "Game", )"
                          R"("computer": "IBM", "version": "1.9", "media": "CD-ROM", )"
                          R"("copyright": "1993", "cost": "0.2"})"),
            std::string::npos);
}

TEST_F(Commands, FindMatchesEqualContainedOrPatternedFields) {
  struct Case {
    std::vector<std::string> args;
    std::string titles;  // of the records found, in file order
  };
  // Without an option the text must equal a whole field, ignoring case, so "micro" finds nothing
  // although it begins a publisher's name. --contains accepts a part, and --regex searches for the
  // pattern, with ^ and $ standing for the ends of a field. "^w" finds two titles until
  // --case-sensitive makes the capital W differ.
  const Case cases[] = {
      {{"find", "microsoft"}, "Windows,Word"},
      {{"find", "micro"}, ""},
      {{"find", "--contains", "SOFT"}, "Windows,Word,Doom"},
      {{"find", "--contains", "--field", "publisher", "soft"}, "Windows,Word,Doom"},
      {{"find", "--contains", "--field", "title", "soft"}, ""},
      {{"find", "--field", "computer", "mac"}, "Word"},
      {{"find", "--field", "media", "cd-rom"}, "Doom"},
      {{"find", "--regex", "^w"}, "Windows,Word"},
      {{"find", "--regex", "--case-sensitive", "^w"}, ""},
      {{"find", "--case-sensitive", "Microsoft"}, "Windows,Word"},
      {{"find", "--field", "title", "turbo c\xC2\xA2\xC2\xA2"}, "Turbo C\xC2\xA2\xC2\xA2"},
      {{"find", "--regex", "--field", "cost", "^0\\.[0-9]$"}, "Word,Doom"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    // The options go in after the command name, which has to stay first.
    args.insert(args.begin() + 1, {"--format", "csv"});
    ToolRun run = RunTool(args);
    std::string titles;
    std::vector<std::string> lines = Lines(run.out);
    for (std::size_t i = 1; i < lines.size(); ++i) {
      // The title is the first CSV column, so the text up to the first comma is the whole title as
      // long as no title on the shelf holds a comma or needs quotes.
      titles += (i > 1 ? "," : "") + lines[i].substr(0, lines[i].find(','));
    }
    EXPECT_EQ(titles, c.titles) << c.args.back();
    // Finding nothing is reported by status 1, so a script can tell it from a match without
    // reading the output.
    EXPECT_EQ(run.status, c.titles.empty() ? 1 : 0) << c.args.back();
  }
}

TEST_F(Commands, ReportTotalsPlainCostsExactlyAndListsTheOthers) {
  ToolRun run = RunTool({"report"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Records: 4\n"), std::string::npos) << run.out;
  // 157.25 + 0.1 + 0.2 = 157.55, and "$99" is left out because it is not a plain number. The group
  // rows follow the same rule: IBM has 3 records but 2 priced ones, 157.25 + 0.2 = 157.45.
  EXPECT_NE(run.out.find("Cost total: 157.55 (3 records"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("IBM                  3       2  157.45\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Microsoft          2       2  157.35\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("record 2, Turbo C\xC2\xA2\xC2\xA2: $99"), std::string::npos) << run.out;

  ToolRun json = RunTool({"report", "--format", "json"});
  ASSERT_EQ(json.status, 0);
  EXPECT_NE(json.out.find(R"("total": 157.55)"), std::string::npos) << json.out;
  // Totals are written with two decimals, so the single cost "0.2" becomes 0.20.
  EXPECT_NE(json.out.find(R"({"media": "CD-ROM", "records": 1, "priced": 1, "total": 0.20})"),
            std::string::npos)
      << json.out;
  // A raw string takes no \x escapes, so the cent signs stand here as themselves.
  EXPECT_NE(json.out.find(R"({"position": 2, "title": "Turbo C¢¢", "cost": "$99"})"),
            std::string::npos)
      << json.out;
}

TEST_F(Commands, CheckNamesEachProblemAndNeverChangesTheFile) {
  // Filling the whole array overwrites its terminating NUL too, which a value passed through
  // MakeRecord would keep.
  store::program_info no_nul = kShelf[0];
  for (char& c : no_nul.version) {
    c = '9';
  }
  store::program_info floppy = MakeRecord("Old", "", "", "", "", "Floppy");
  struct Case {
    const char* name;
    std::string bytes;
    int status;
    std::vector<std::string> said;
  };
  // A record takes 115 bytes, so the second one starts at byte 115, and 7 bytes after the fourth
  // cannot be a record. A file of no bytes is a sound catalogue of 0 records.
  const Case cases[] = {
      {"sound", CatalogueBytes(kShelf), 0, {"data/program.dat: 4 records, sound"}},
      {"empty", "", 0, {"0 records, sound"}},
      {"extra bytes",
       CatalogueBytes(kShelf) + "1234567",
       1,
       {"7 bytes after the last whole record", "4 records, 1 problem"}},
      {"no NUL",
       CatalogueBytes({kShelf[1], no_nul}),
       1,
       {"record 2 (at byte 115): the field version has no NUL within its 10 bytes"}},
      {"unknown media",
       CatalogueBytes({floppy}),
       1,
       {"record 1 (at byte 0): the media \"Floppy\" is not one of the six known names"}},
  };
  for (const Case& c : cases) {
    WriteFileBytes(kDataFile, c.bytes);
    // Taken after the test's own write, so that a rewrite by check shows in the modification time
    // even when it puts back the same bytes.
    struct stat before;
    ASSERT_EQ(::stat(kDataFile, &before), 0);
    ToolRun run = RunTool({"check"});
    EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.out;
    for (const std::string& part : c.said) {
      EXPECT_NE(run.out.find(part), std::string::npos) << c.name << ": " << run.out;
    }
    struct stat after;
    ASSERT_EQ(::stat(kDataFile, &after), 0);
    EXPECT_TRUE(ReadFileBytes(kDataFile) == c.bytes) << c.name;
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec) << c.name;
    EXPECT_EQ(FolderEntries("data"), std::vector<std::string>{"program.dat"}) << c.name;
  }
}

TEST_F(Commands, CheckListsTheUnsavedChangesSetAside) {
  WriteCatalogue({kShelf[0]});
  WriteFileBytes("data/program.dat.set-aside-20261225-101500-host-42", CatalogueBytes({kShelf[1]}));
  ToolRun run = RunTool({"check"});
  // Copies set aside are listed but are no problem of the catalogue, so the status stays 0.
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("data/program.dat.set-aside-20261225-101500-host-42: unsaved changes set "
                         "aside at a start, never offered again\n"),
            std::string::npos)
      << run.out;
}

// Copies in the state folder that no start offers (their notes are missing or name no full
// path) are listed with a command that the shell runs as it stands, from anywhere, to fold
// them into the catalogue checked.
TEST_F(Commands, CheckListsTheCopiesNoStartCanPlaceWithTheCommandThatFoldsThemIn) {
  const std::string here = std::filesystem::current_path().string();
  // The space and the apostrophe make the printed command fail in the shell unless its paths are
  // quoted properly.
  const std::string state = here + "/it's state";
  ::setenv("XDG_STATE_HOME", state.c_str(), 1);  // the folder restores it
  const std::string noteless = state + "/zandrel/program.dat.unsaved-1";
  const std::string relative = state + "/zandrel/program.dat.unsaved-2";
  // The first record is already in the catalogue. The final comparison expects it once, so folding
  // in must add just what is new.
  WriteFileBytes(noteless, CatalogueBytes({kShelf[0], MakeRecord("Yankee")}));
  WriteFileBytes(relative, CatalogueBytes({MakeRecord("Zulu")}));
  WriteFileBytes(relative + ".base",
                 "zandrel unsaved copy 2\ndata file: data/program.dat\nbased on: no data file\n");
  // From the root folder a relative path in the printed command would miss its file.
  ASSERT_EQ(::chdir("/"), 0);
  ToolRun run = RunTool({"-C", here, "check"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string said =
      ": unsaved changes that do not say which catalogue they belong to; "
      "fold them in with zandrel-data ";
  for (const std::string& copy : {noteless, relative}) {
    const std::size_t at = run.out.find(copy + said);
    ASSERT_NE(at, std::string::npos) << run.out;
    // The arguments run from the end of the fixed wording to the end of that line. They are run
    // with kTool in place of the printed name, so the tool need not be on the PATH.
    const std::size_t command = at + copy.size() + said.size();
    const std::string arguments = run.out.substr(command, run.out.find('\n', at) - command);
    EXPECT_EQ(RunShell(kTool + " " + arguments).status, 0);
  }
  // kDataFile is a relative path, so the test must be back in its folder before reading it.
  ASSERT_EQ(::chdir(here.c_str()), 0);
  std::vector<store::program_info> folded = kShelf;
  folded.push_back(MakeRecord("Yankee"));
  folded.push_back(MakeRecord("Zulu"));
  EXPECT_EQ(ReadFileBytes(kDataFile), CatalogueBytes(folded));
}

TEST_F(Commands, CheckNamesTheNewFilesACopyCutShortLeft) {
  const std::string left = "data/.program.dat.unsaved-20270104-080000-far-7.base.tmp";
  WriteFileBytes(left, "half");
  // This must follow the write, which sets the time to now; a file two hours old no longer looks
  // like a copy still being written.
  std::filesystem::last_write_time(
      left, std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
  ToolRun run = RunTool({"check"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find(left + ": a new file left by a copy of unsaved changes whose writing "
                                "was cut short; the next start removes it\n"),
            std::string::npos)
      << run.out;
}

TEST_F(Commands, ImportAppendsReportsCutValuesAndUnknownMediaAndKeepsTheBackup) {
  // The columns are in another order than the record's fields, so they must be matched by name.
  // The first title has 33 characters, and its first 19 are "A title much longer". In the last row
  // the doubled quote stands for one, giving the media Floppy 8 followed by a quote.
  WriteFileBytes("new.csv",
                 "cost,title,media\r\n"
                 "12,A title much longer than nineteen,CD-ROM\r\n"
                 "1,Short,\"Floppy 8\"\"\"\r\n");
  ToolRun run = RunTool({"import", "new.csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "zandrel-data: new.csv: line 2 (record 1), field title: \"A title much longer than "
            "nineteen\" is 33 characters long, cut to 19: \"A title much longer\"\n"
            "zandrel-data: new.csv: line 3 (record 2): media \"Floppy 8\"\" is not one of the "
            "six known names (kept as it is)\n");
  EXPECT_EQ(run.out,
            "Added 2 records to data/program.dat; it holds 6 records now. The previous file is "
            "kept as data/program.dat.bak.\n");
  std::vector<store::program_info> expected = kShelf;
  expected.push_back(MakeRecord("A title much longer", "", "", "", "", "CD-ROM", "", "12"));
  expected.push_back(MakeRecord("Short", "", "", "", "", "Floppy 8\"", "", "1"));
  EXPECT_TRUE(ReadFileBytes(kDataFile) == CatalogueBytes(expected));
  EXPECT_TRUE(ReadFileBytes(kBackupFile) == CatalogueBytes(kShelf));
}

TEST_F(Commands, ImportDryRunSaysWhatWouldChangeAndWritesNothing) {
  WriteFileBytes("new.json", R"([{"title": "One", "media": "CD-ROM"}, {"title": "Two"}])");
  // Both modes start from 4 records because the first run wrote nothing: appending would give 4 +
  // 2 = 6, replacing 2.
  for (const char* mode : {"--append", "--replace"}) {
    ToolRun run = RunTool({"import", "--dry-run", mode, "new.json"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(std::string(mode) == "--append"
                               ? "Would add 2 records to data/program.dat (4 now, 6 after)."
                               : "Would replace the 4 records of data/program.dat with 2 records."),
              std::string::npos)
        << run.out;
    // The second object has no media, and the empty value is reported like an unknown name.
    EXPECT_NE(run.err.find("record 2: media \"\""), std::string::npos) << run.err;
  }
  EXPECT_TRUE(ReadFileBytes(kDataFile) == CatalogueBytes(kShelf));
  // A real import would leave a lock file and a backup beside the data file.
  EXPECT_EQ(FolderEntries("data"), std::vector<std::string>{"program.dat"});
}

TEST(ImportIntoAFolder, WithoutACatalogueMakesTheDataFile) {
  TempFolder folder;
  WriteFileBytes("shelf/in.csv", "title,media\nDoom,CD-ROM\n");
  // -C moves the data folder but not the input file, whose path is still taken from the caller's
  // folder and so repeats "shelf".
  ToolRun run = RunTool({"-C", "shelf", "import", "shelf/in.csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(ReadFileBytes("shelf/data/program.dat") ==
              CatalogueBytes({MakeRecord("Doom", "", "", "", "", "CD-ROM")}));
  // There was no previous file to keep.
  EXPECT_FALSE(FileExists("shelf/data/program.dat.bak"));
}

TEST_F(Commands, WrongUsageExitsWithTwoAndSaysWhy) {
  struct Case {
    std::vector<std::string> args;
    std::string said;
  };
  // Status 2 sets wrong usage apart from a failed import's 1. The import files named here are
  // never created, so they are refused on the command line alone. The last row spells the data
  // file's path in a roundabout way, which must still be recognised, or the export would overwrite
  // the catalogue.
  const Case cases[] = {
      {{}, "no command given"},
      {{"lsit"}, "unknown command 'lsit'"},
      {{"list", "--colour"}, "unknown option '--colour' for list"},
      {{"list", "--format", "xml"}, "--format xml is not one of table, csv, tsv, json, jsonl"},
      {{"export", "--format", "table"},
       "--format table is not one of csv, tsv, json, jsonl, sqlite"},
      {{"export", "--format", "sqlite"}, "needs a file: -o FILE"},
      {{"find"}, "find needs one text"},
      {{"find", "--field", "colour", "x"}, "no field called 'colour'"},
      {{"find", "--regex", "(unclosed"}, "is not a regular expression"},
      {{"find", "--contains", "--regex", "x"}, "do not go together"},
      {{"import"}, "import needs one file"},
      {{"import", "--append", "--replace", "x.csv"}, "do not go together"},
      {{"import", "-"}, "cannot tell the format of standard input"},
      {{"import", "list.txt"}, "cannot tell the format of list.txt"},
      {{"-C"}, "option '-C' needs a value"},
      {{"check", "--format", "json"}, "unknown option '--format' for check"},
      {{"export", "--format", "csv", "-o", "data/../data/program.dat"}, "own data file"},
  };
  for (const Case& c : cases) {
    ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.status, 2) << c.said;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  EXPECT_TRUE(ReadFileBytes(kDataFile) == CatalogueBytes(kShelf));
}

TEST(Help, TheToolAndEachCommandHaveOne) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--help"},
                                             {"-h"},
                                             {"help"},
                                             {"help", "import"},
                                             {"list", "--help"},
                                             {"find", "-h"},
                                             {"export", "--help"},
                                             {"import", "--help"},
                                             {"report", "--help"},
                                             {"check", "--help"}}) {
    ToolRun run = RunTool(args);
    EXPECT_EQ(run.status, 0) << args[0];
    // The usage line names the command asked about: {"list", "--help"} gives list, {"help",
    // "import"} gives import, and a single argument gives the general COMMAND.
    const std::string command = args.size() > 1 && args[0] != "help" ? args[0]
                                : args.size() > 1                    ? args[1]
                                                                     : "COMMAND";
    // Searching backwards from position 0 can match only at the very start of the output.
    EXPECT_EQ(run.out.rfind("Usage: zandrel-data [-C DIR] " + command, 0), 0u) << run.out;
  }
}

// The help with each indented line joined to the one before, as a wrapped line is: directly
// after a comma, elsewhere by a space.
std::string Unwrapped(const std::string& help) {
  std::string joined;
  for (std::size_t at = 0; at < help.size(); ++at) {
    const std::size_t next = help.find_first_not_of(' ', at + 1);
    // Joins only when spaces follow the newline and text follows them. Unindented lines, blank
    // lines and the final newline are kept. For example, "title,\n  publisher" becomes
    // "title,publisher", and "row\n  and" becomes "row and".
    if (help[at] == '\n' && next != at + 1 && next != std::string::npos && help[next] != '\n') {
      joined += joined.ends_with(',') ? "" : " ";
      // The loop's own step then lands on the first character of the joined text.
      at = next - 1;
    } else {
      joined += help[at];
    }
  }
  return joined;
}

TEST_F(Commands, TheExportHelpNamesTheHeaderRowThatExportWrites) {
  const std::string csv = RunTool({"export"}).out;
  const std::string header = csv.substr(0, csv.find("\r\n"));
  // Stops here with the output shown if the export wrote no header, rather than looking for a
  // meaningless text in the help.
  ASSERT_NE(header.find("title,publisher"), std::string::npos) << csv;
  const std::string help = Unwrapped(RunTool({"export", "--help"}).out);
  EXPECT_NE(help.find("a header row " + header + " and a row a record"), std::string::npos) << help;
}

}  // namespace
