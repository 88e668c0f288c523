// The faults a user met, each retried as it was met: endless and huge inputs, huge values in
// warnings, regular expressions by characters and in linear time, a backup not made,
// outputs that are not regular files, formats by extension, imports that change nothing,
// exit statuses and output that cannot be written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <filesystem>
#include <string>
#include <vector>

#include "tool_session.h"

namespace {

using namespace data_tool_testing;

// "Café" and "Price £5" in code page 437, as the program stores them.
const std::vector<store::program_info> kShelf = {
    MakeRecord("Caf\x82", "Bistro", "Game", "IBM", "1.0", "CD-ROM", "1990", "5"),
    MakeRecord("Price \x9C"
               "5",
               "Shop", "Game", "IBM", "2.0", "3.5 HD", "1991", "7"),
    MakeRecord("aaaaaaaaaaaaaaaaaaa", "", "", "", "", "CD-ROM"),
};

class Faults : public ShelfTest {
 protected:
  Faults() : ShelfTest(kShelf) {
    WriteFileBytes(kBackupFile, CatalogueBytes({MakeRecord("Older")}));
  }

  // The data file and its backup are as the fixture made them.
  void ExpectUntouched() const {
    // Comparing inside EXPECT_TRUE keeps the binary content of the files out of a failure message.
    EXPECT_TRUE(ReadFileBytes(kDataFile) == CatalogueBytes(kShelf));
    EXPECT_TRUE(ReadFileBytes(kBackupFile) == CatalogueBytes({MakeRecord("Older")}));
    // The listing also catches a temporary file left in the folder.
    EXPECT_EQ(FolderEntries("data"), (std::vector<std::string>{"program.dat", "program.dat.bak"}));
  }
};

TEST_F(Faults, EndlessOrHugeInputsAreRefusedByLineWithTheDataFileUntouched) {
  // 17 << 20 is 17 MiB, just over the 16 MiB that a line or value may have.
  const std::string huge_value(17 << 20, 'a');
  WriteFileBytes("huge.json", "[{\"title\": \"" + huge_value + "\"}]");
  WriteFileBytes("huge.csv", "title\nfine\n" + huge_value + "\n");
  // 5000 commas separate 5001 values. The line is short in bytes, so it is the limit of 1000
  // values that stops it.
  WriteFileBytes("commas.csv", "title\n" + std::string(5000, ',') + "\n");
  WriteFileBytes("three.csv", "title,media\nA,CD-ROM\nB,CD-ROM\nC,CD-ROM\n");
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {{"import", "--format", "csv", "/dev/zero"}, {"/dev/zero: line 1", "longer than 16 MiB"}},
      {{"import", "--format", "json", "/dev/zero"}, {"/dev/zero: line 1, column 1", "array"}},
      {{"import", "--format", "jsonl", "/dev/zero"}, {"/dev/zero", "not an object"}},
      {{"import", "huge.json"}, {"huge.json: line 1, column 12", "longer than 16 MiB"}},
      {{"import", "huge.csv"}, {"huge.csv: line 3", "longer than 16 MiB"}},
      {{"import", "commas.csv"}, {"commas.csv: line 2", "more than 1000 values"}},
      {{"import", "--max-records", "2", "three.csv"},
       {"three.csv: line 4 (record 3)", "more than 2 records", "--max-records"}},
      {{"import", "--max-records", "none", "three.csv"}, {"--max-records needs a whole number"}},
  };
  for (const Case& c : cases) {
    ToolRun run = RunTool(c.args);
    EXPECT_NE(run.status, 0) << c.args.back();
    for (const std::string& part : c.said) {
      EXPECT_NE(run.err.find(part), std::string::npos) << part << " in " << run.err;
    }
    // Checked after each case, so that a change is blamed on the input that caused it.
    ExpectUntouched();
  }
  // The limit itself is allowed: three records pass with --max-records 3. This import succeeds and
  // changes the data file, so it comes after the last ExpectUntouched.
  ToolRun enough = RunTool({"import", "--max-records", "3", "three.csv"});
  EXPECT_EQ(enough.status, 0) << enough.err;
}

// The real program on /dev/urandom: it stops at the first byte that cannot start the array
// (on line 1, or later when the bytes happen to begin with blank space and line ends).
TEST_F(Faults, RandomBytesEndAtOnceWithAMessage) {
  ToolRun run = RunShell("\"" + kTool + "\" import --format json /dev/urandom");
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("/dev/urandom: line "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("expected an array of objects"), std::string::npos) << run.out;
  ExpectUntouched();
}

TEST_F(Faults, CutValuesAreShownByTheirStartAndManyWarningsAreSummarised) {
  // Ten million characters stay below the 16 MiB limit, so the value is read and then cut instead
  // of refused.
  WriteFileBytes("big.csv", "title,media\n" + std::string(10'000'000, 'x') + ",CD-ROM\n");
  ToolRun big = RunTool({"import", "--dry-run", "big.csv"});
  ASSERT_EQ(big.status, 0) << big.err.substr(0, 500);
  // The message is compared whole: it may show the first 40 characters of the value and its
  // length, but not the ten million characters.
  EXPECT_EQ(big.err, "zandrel-data: big.csv: line 2 (record 1), field title: \"" +
                         std::string(40, 'x') + "\"... is 10000000 characters long, cut to 19: \"" +
                         std::string(19, 'x') + "\"\n");

  std::string many = "title,media\n";
  // Each of these records earns two warnings, one for a title over 19 characters and one for the
  // unknown media Floppy.
  for (int i = 0; i < 100; ++i) {
    many += "A title of more than nineteen characters " + std::to_string(i) + ",Floppy\n";
  }
  WriteFileBytes("many.csv", many);
  ToolRun summarised = RunTool({"import", "--dry-run", "many.csv"});
  ASSERT_EQ(summarised.status, 0);
  const std::string err = summarised.err;
  // Ten cut values, ten unknown media names and one summary line for each kind make 22 lines.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 22) << err;
  EXPECT_NE(err.find("line 11 (record 10), field title"), std::string::npos) << err;
  EXPECT_EQ(err.find("line 12 (record 11), field title"), std::string::npos) << err;
  EXPECT_NE(err.find("100 values were cut in all, 90 of them not shown"), std::string::npos) << err;
  EXPECT_NE(err.find("100 media names are unknown in all, 90 of them not shown"), std::string::npos)
      << err;

  ToolRun quiet = RunTool({"import", "--quiet", "--dry-run", "many.csv"});
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "");

  for (const char* file : {"many.csv", "big.csv"}) {
    // With --strict a warning becomes a refusal. big.csv has a known media, so its cut title alone
    // must be enough, and --quiet must not hide the reason for the failure.
    ToolRun strict = RunTool({"import", "--strict", "--quiet", file});
    EXPECT_EQ(strict.status, 1) << file;
    EXPECT_NE(strict.err.find("--strict"), std::string::npos) << strict.err;
    EXPECT_NE(strict.err.find("the data file is unchanged"), std::string::npos) << strict.err;
    ExpectUntouched();
  }
  WriteFileBytes("clean.csv", "title,media\nShort,CD-ROM\n");
  // Without a cut value or an unknown media --strict lets the import through. It changes the
  // catalogue, so it runs last.
  EXPECT_EQ(RunTool({"import", "--strict", "clean.csv"}).status, 0);
}

// Control characters, which nobody types into the program's entry windows, are kept with a
// warning that shows them as the program does, and refused under --strict.
TEST_F(Faults, ControlCharactersAreKeptWithAWarningOrRefusedUnderStrict) {
  struct Case {
    const char* file;
    std::string content;
    std::string warning;
  };
  const Case cases[] = {
      {"c.csv",
       "title,media\nA\x01"
       "B,CD-ROM\n",
       "zandrel-data: c.csv: line 2 (record 1), field title: \"A☺B\" holds the control "
       "character U+0001, kept as it is (the program shows it as ☺)\n"},
      {"c.json", R"([{"media": "CD-ROM", "publisher": "\u001b[31mRed"}])",
       "zandrel-data: c.json: record 1, field publisher: \"←[31mRed\" holds the control "
       "character U+001B, kept as it is (the program shows it as ←)\n"},
      {"c.tsv", "title\tmedia\nA\\tB\tCD-ROM\n",
       "zandrel-data: c.tsv: line 2 (record 1), field title: \"A○B\" holds the control "
       "character U+0009, kept as it is (the program shows it as ○)\n"},
  };
  for (const Case& c : cases) {
    WriteFileBytes(c.file, c.content);
    ToolRun dry = RunTool({"import", "--dry-run", c.file});
    EXPECT_EQ(dry.status, 0) << c.file;
    EXPECT_EQ(dry.err, c.warning);
    ToolRun strict = RunTool({"import", "--strict", "--quiet", c.file});
    EXPECT_EQ(strict.status, 1) << c.file;
    EXPECT_NE(strict.err.find(c.file + std::string(": values hold control characters, which "
                                                   "--strict refuses")),
              std::string::npos)
        << strict.err;
    ExpectUntouched();
  }
  // The symbol itself is the program's own text, as export writes the byte: no warning.
  WriteFileBytes("symbol.csv", "title,media\nA☺B,CD-ROM\n");
  ToolRun symbol = RunTool({"import", "--strict", "symbol.csv"});
  EXPECT_EQ(symbol.status, 0) << symbol.err;
  EXPECT_EQ(symbol.err, "");
  // Either way the record holds the byte the program shows as the symbol.
  EXPECT_EQ(RunTool({"import", "--quiet", "c.csv"}).status, 0);
  std::vector<store::program_info> expected = kShelf;
  expected.insert(expected.end(), 2,
                  MakeRecord("A\x01"
                             "B",
                             "", "", "", "", "CD-ROM"));
  EXPECT_TRUE(ReadFileBytes(kDataFile) == CatalogueBytes(expected));
}

TEST_F(Faults, RegularExpressionsWorkOnCharactersAndNeverHang) {
  struct Case {
    std::string pattern;
    int status;
    std::string found;  // the title found, as the CSV shows it
  };
  // The é is two bytes in UTF-8, so "^Caf.$" matches just when the dot takes a whole character. ½
  // and £ share their first byte C2, so "[½]" would wrongly find Price £5 if bytes were compared.
  // "(a*)*b" against nineteen letters a takes a backtracking matcher exponential time. The pattern
  // of 100,000 letters is longer than a title can be and simply finds nothing.
  const Case cases[] = {
      {"^Caf.$", 0, "Café"},
      {"[½]", 1, ""},
      {"£", 0, "Price £5"},
      {"^CAFÉ$", 0, "Café"},
      {"(a*)*b", 1, ""},
      {"(x+x+)+y", 1, ""},
      {std::string(100'000, 'a'), 1, ""},
      {std::string(20'000, '(') + "a" + std::string(20'000, ')'), 0, "aaaaaaaaaaaaaaaaaaa"},
  };
  for (const Case& c : cases) {
    ToolRun run = RunTool({"find", "--regex", "--field", "title", "--format", "csv", c.pattern});
    EXPECT_EQ(run.status, c.status) << c.pattern.substr(0, 20) << ": " << run.err.substr(0, 300);
    if (!c.found.empty()) {
      // The line end before the title and the comma after it make sure that a row starts with
      // exactly this title.
      EXPECT_NE(run.out.find("\r\n" + c.found + ","), std::string::npos) << run.out;
    }
  }
  // Patterns RE2 refuses: a usage error that names the fault and stays short.
  for (const std::string& refused :
       {std::string("(unclosed"), std::string("a{1001}"), std::string(100'000, '(')}) {
    ToolRun run = RunTool({"find", "--regex", refused});
    EXPECT_EQ(run.status, 2) << refused.substr(0, 20);
    EXPECT_NE(run.err.find("is not a regular expression find can use"), std::string::npos)
        << run.err.substr(0, 300);
    // One of the refused patterns is 100,000 characters long, so the size limit proves that the
    // message does not repeat it whole.
    EXPECT_LT(run.err.size(), 400u) << run.err.substr(0, 400);
  }
}

// A folder in the backup's place: the import is in the data file, the previous file is
// still there under its second name, and the user hears both, with a failing status.
TEST_F(Faults, ABackupThatCouldNotBeMadeIsReportedAndThePreviousFileKept) {
  std::filesystem::remove(kBackupFile);
  std::filesystem::create_directories(std::string(kBackupFile) + "/inside");
  WriteFileBytes("new.csv", "title,media\nNew,CD-ROM\n");
  ToolRun run = RunTool({"import", "new.csv"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out.find("is kept as"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("data/program.dat: the new data file is in place; the previous one "
                         "could not be kept as data/program.dat.bak: Is a directory"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(ReadFileBytes(kDataFile).size(), (kShelf.size() + 1) * store::kRecordSize);
  std::vector<std::string> previous;
  for (const std::string& entry : FolderEntries("data")) {
    if (entry.starts_with(".program.dat.bak.tmp-")) {
      previous.push_back(entry);
      EXPECT_NE(run.err.find("data/" + entry), std::string::npos) << run.err;
    }
  }
  ASSERT_EQ(previous.size(), 1u);
  EXPECT_TRUE(ReadFileBytes("data/" + previous[0]) == CatalogueBytes(kShelf));
}

TEST_F(Faults, OutputsThatAreNotRegularFilesAreWrittenInPlace) {
  // The plain export to standard output is what the redirected ones are compared with.
  const std::string csv = RunTool({"export"}).out;
  ASSERT_NE(csv, "");
  WriteFileBytes("log.csv", "kept line\n");
  // The shell appends to a file that already has a line. Replacing that file, or writing from its
  // start, would lose "kept line", so the output has to follow what is there.
  ToolRun appended = RunShell("\"" + kTool + "\" export -o /dev/stdout >> log.csv");
  EXPECT_EQ(appended.status, 0) << appended.out;
  EXPECT_EQ(ReadFileBytes("log.csv"), "kept line\n" + csv);
  // The same through a link of the user's own to standard output.
  std::filesystem::create_symlink("/dev/stdout", "to-output.csv");
  ToolRun linked = RunShell("\"" + kTool + "\" export -o to-output.csv >> log.csv");
  EXPECT_EQ(linked.status, 0) << linked.out;
  EXPECT_EQ(ReadFileBytes("log.csv"), "kept line\n" + csv + csv);
  // Removed so that the listing at the end shows just the files the exports should leave.
  std::filesystem::remove("to-output.csv");

  ASSERT_EQ(::mkfifo("pipe.json", 0600), 0);
  // Opening a named pipe for writing waits for a reader, so cat is started in the background
  // first. The final wait lets cat finish got.json before the test reads it.
  ToolRun piped =
      RunShell("cat pipe.json > got.json & \"" + kTool + "\" export -o pipe.json; wait");
  EXPECT_EQ(piped.status, 0) << piped.out;
  // No --format was given for the pipe: its name ending in .json chose the format.
  EXPECT_EQ(ReadFileBytes("got.json"), RunTool({"export", "--format", "json"}).out);
  struct stat info;
  ASSERT_EQ(::lstat("pipe.json", &info), 0);
  // Still a pipe: a temporary file renamed onto the name would have turned it into a regular file.
  // The check of /dev/null below looks for the same mistake with a device.
  EXPECT_TRUE(S_ISFIFO(info.st_mode));

  ToolRun device = RunTool({"export", "-o", "/dev/null"});
  EXPECT_EQ(device.status, 0) << device.err;
  ASSERT_EQ(::stat("/dev/null", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
  EXPECT_EQ(FolderEntries("."),
            (std::vector<std::string>{"data", "got.json", "log.csv", "pipe.json"}));
}

TEST_F(Faults, TheFormatComesFromTheExtensionInAnyCaseOrIsAskedFor) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string starts;  // what the file starts with, or the message
  };
  const Case cases[] = {
      {{"export", "-o", "shelf.JSON"}, 0, "[\n  {\"title\": \"Café\""},
      {{"export", "-o", "shelf.Csv"}, 0, "title,publisher"},
      {{"export", "-o", "shelf.TSV"}, 0, "title\tpublisher"},
      {{"export", "-o", "shelf.jsonl"}, 0, "{\"title\": \"Café\""},
      {{"export", "-o", "shelf.txt"}, 2, "cannot tell the format of shelf.txt from its name"},
      {{"export", "-o", "shelf"}, 2, "cannot tell the format of shelf from its name"},
      {{"export", "--format", "json", "-o", "shelf"}, 0, "[\n  {\"title\": \"Café\""},
      {{"export", "-o", "out.csv/"}, 2, "out.csv/ names a folder"},
      // A mistyped folder is not made: the export is refused for every format.
      {{"export", "-o", "typo_dir/x.xlsx"},
       1,
       "typo_dir/x.xlsx: cannot be written in typo_dir (No such file or directory); no folder "
       "is made for it, so nothing was written"},
      {{"export", "-o", "typo_dir/x.csv"}, 1, "cannot be written in typo_dir"},
      {{"export", "-o", "data/program.dat/x.json"},
       1,
       "cannot be written in data/program.dat (Not a directory)"},
  };
  for (const Case& c : cases) {
    const std::string& file = c.args[c.args.size() - 1];
    ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.status, c.status) << file << ": " << run.err;
    if (c.status == 0) {
      EXPECT_EQ(ReadFileBytes(file).rfind(c.starts, 0), 0u) << file;
      std::filesystem::remove(file);
    } else {
      EXPECT_NE(run.err.find(c.starts), std::string::npos) << run.err;
      if (c.status == 2 && file != "out.csv/") {
        EXPECT_NE(run.err.find("csv (.csv), tsv (.tsv .tab), json (.json)"), std::string::npos)
            << run.err;
      }
    }
    EXPECT_FALSE(std::filesystem::exists("out.csv")) << file;
    EXPECT_FALSE(std::filesystem::exists("typo_dir")) << file;
  }
  ToolRun merged = RunTool({"merge", "-o", "typo_dir/m.dat", kDataFile, kBackupFile, kBackupFile});
  EXPECT_EQ(merged.status, 2);
  EXPECT_NE(merged.err.find("typo_dir/m.dat: cannot be written in typo_dir"), std::string::npos)
      << merged.err;
  EXPECT_FALSE(std::filesystem::exists("typo_dir"));
  // import reads what export writes, whatever the case of the extension.
  for (const char* name : {"back.CSV", "back.Json", "back.tsv", "back.JSONL"}) {
    ASSERT_EQ(RunTool({"export", "-o", name}).status, 0) << name;
    ToolRun run = RunTool({"import", "--replace", name});
    EXPECT_EQ(run.status, 0) << name << ": " << run.err;
    EXPECT_TRUE(ReadFileBytes(kDataFile) == CatalogueBytes(kShelf)) << name;
  }
}

TEST_F(Faults, AnImportSaysWhatItChangesAndWritesNothingWhenNothingChanges) {
  ASSERT_EQ(RunTool({"export", "-o", "shelf.csv"}).status, 0);
  // more.csv is the three records already stored and one new one, so that both kinds of line
  // appear in the dry run's list.
  WriteFileBytes("more.csv", ReadFileBytes("shelf.csv") + "New one,,,,,CD-ROM,,\r\n");
  WriteFileBytes("empty.json", "[]");

  ToolRun dry = RunTool({"import", "--dry-run", "more.csv"});
  ASSERT_EQ(dry.status, 0) << dry.err;
  // Without --skip-duplicates a known record is marked "again" yet still counts as added: 3 + 4 =
  // 7. With the option, below, just the new one is added: 3 + 1 = 4.
  EXPECT_EQ(dry.out,
            "Would add 4 records to data/program.dat (3 now, 7 after).\n"
            "  again line 2 (record 1): \"Café\", already record 1\n"
            "  again line 3 (record 2): \"Price £5\", already record 2\n"
            "  again line 4 (record 3): \"aaaaaaaaaaaaaaaaaaa\", already record 3\n"
            "  add   line 5 (record 4): \"New one\"\n"
            "Nothing was written (--dry-run).\n");
  ToolRun skipping = RunTool({"import", "--dry-run", "--skip-duplicates", "more.csv"});
  EXPECT_NE(skipping.out.find("Would add 1 record to data/program.dat (3 now, 4 after).\n"
                              "  skip  line 2 (record 1): \"Café\", already record 1\n"),
            std::string::npos)
      << skipping.out;
  ExpectUntouched();

  // Three ways to end up with the same catalogue: nothing to add, everything skipped as a
  // duplicate, and a replacement by equal records. ExpectUntouched also compares the backup, which
  // a needless save would have overwritten.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"import", "empty.json"},
                                             {"import", "--skip-duplicates", "shelf.csv"},
                                             {"import", "--replace", "shelf.csv"}}) {
    ToolRun run = RunTool(args);
    EXPECT_EQ(run.status, 0) << args.back() << run.err;
    EXPECT_EQ(run.out,
              "Nothing to change: data/program.dat holds the same 3 records and was "
              "not written.\n");
    ExpectUntouched();
  }

  // The same file without --skip-duplicates does add the records a second time, with a warning. It
  // comes last because it changes the data file.
  ToolRun again = RunTool({"import", "shelf.csv"});
  ASSERT_EQ(again.status, 0);
  EXPECT_NE(again.err.find("shelf.csv: 3 records were in the catalogue already and added again "
                           "(--skip-duplicates leaves them out)"),
            std::string::npos)
      << again.err;
}

// A quote that opened no value is read again as text: the CR LF pairs it read past count one
// line each the second time too, so later messages name the right line.
TEST_F(Faults, LinesAreCountedOnceAfterAQuoteThatOpenedNoValue) {
  WriteFileBytes("in.tsv", "title\tmedia\r\n\"a\tX\r\nb\tFloppy\r\n");
  const ToolRun run = RunTool({"import", "--dry-run", "in.tsv"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("in.tsv: line 3 (record 2): media \"Floppy\""), std::string::npos)
      << run.err;
}

// TSV from other programs: its escapes stand for what they name, any other backslash for
// itself; values in quotes, as Python's csv module and pandas write them, without their
// quotes; a quote that does not open such a value is a character.
TEST_F(Faults, TsvEscapesAndQuotesAreReadAsTheirWritersMeanThem) {
  struct Case {
    std::string content;
    std::vector<store::program_info> records;
  };
  const Case cases[] = {
      {"title\tpublisher\tversion\nC:\\dos\\\\x\tA\\tB\t\\q\n",
       {MakeRecord("C:\\dos\\x", "A\tB", "", "", "\\q")}},
      // As csv.writer(delimiter="\t") writes them, line ends CR LF.
      {"title\tpublisher\tversion\r\n\"Say \"\"hi\"\"\"\t\"a\tb\"\t\"C:\\x\"\r\n\"\"\tplain\t1\r\n",
       {MakeRecord("Say \"hi\"", "a\tb", "", "", "C:\\x"), MakeRecord("", "plain", "", "", "1")}},
      // A quoted value over two lines, as pandas writes one holding a line end.
      {"title\tversion\n\"two\nlines\"\t1\n", {MakeRecord("two\nlines", "", "", "", "1")}},
      // Quotes that open no quoted value: text after the closing one, or none to close.
      {"title\tpublisher\n\"Hello\" world\t\"a\n\"b\"\ta\"b\n",
       {MakeRecord("\"Hello\" world", "\"a"), MakeRecord("b", "a\"b")}},
  };
  for (const Case& c : cases) {
    WriteFileBytes("in.tsv", c.content);
    ToolRun run = RunTool({"import", "--replace", "--quiet", "in.tsv"});
    ASSERT_EQ(run.status, 0) << c.content << run.err;
    EXPECT_TRUE(ReadFileBytes(kDataFile) == CatalogueBytes(c.records)) << c.content;
  }
  // Titles that start with a quote are written quoted, so they come back as they were, and
  // Python's reader reads the same values.
  const std::vector<store::program_info> quoted = {
      MakeRecord("\"Hi\""), MakeRecord("\"Hello\" world"), MakeRecord("\"\""), MakeRecord("a\"b")};
  WriteCatalogue(quoted);
  ASSERT_EQ(RunTool({"export", "-o", "out.tsv"}).status, 0);
  EXPECT_EQ(ReadFileBytes("out.tsv").substr(ReadFileBytes("out.tsv").find('\n') + 1),
            "\"\"\"Hi\"\"\"\t\t\t\t\t\t\t\n\"\"\"Hello\"\" world\"\t\t\t\t\t\t\t\n"
            "\"\"\"\"\"\"\t\t\t\t\t\t\t\na\"b\t\t\t\t\t\t\t\n");
  ASSERT_EQ(RunTool({"import", "--replace", "--quiet", "out.tsv"}).status, 0);
  EXPECT_TRUE(ReadFileBytes(kDataFile) == CatalogueBytes(quoted));
  if (HaveProgram("python3")) {
    ToolRun python = RunShell(
        "python3 -c 'import csv, sys\n"
        "for row in list(csv.reader(open(\"out.tsv\", newline=\"\"), delimiter=\"\\t\"))[1:]: "
        "print(row[0])'");
    EXPECT_EQ(python.out, "\"Hi\"\n\"Hello\" world\n\"\"\na\"b\n");
  }
}

TEST_F(Faults, APositionColumnOrdersTheRecordsAndIsNotStored) {
  struct Case {
    const char* file;
    std::string content;
    int status;
    std::string said;
  };
  const Case cases[] = {
      {"p.csv", "position,title,media\n3,C,CD-ROM\n1,A,CD-ROM\n2,B,CD-ROM\n", 0, ""},
      {"p.json",
       R"([{"title": "C", "media": "CD-ROM", "position": "3"},
           {"position": "1", "title": "A", "media": "CD-ROM"},
           {"title": "B", "position": "2", "media": "CD-ROM"}])",
       0, ""},
      {"p.tsv", "title\tmedia\tposition\nB\tCD-ROM\t2\nC\tCD-ROM\t3\nA\tCD-ROM\t1\n", 0, ""},
      // As database tools write rows: the position a number.
      {"rows.jsonl",
       "{\"position\": 2, \"title\": \"B\", \"media\": \"CD-ROM\"}\n"
       "{\"position\": 3, \"title\": \"C\", \"media\": \"CD-ROM\"}\n"
       "{\"position\": 1, \"title\": \"A\", \"media\": \"CD-ROM\"}\n",
       0, ""},
      // Names in another case of letters, as a spreadsheet's or a data frame's header has
      // them.
      {"cased.csv", "Position,Title,MEDIA\n3,C,CD-ROM\n1,A,CD-ROM\n2,B,CD-ROM\n", 0, ""},
      {"cased.jsonl",
       "{\"Position\": 2, \"Title\": \"B\", \"Media\": \"CD-ROM\"}\n"
       "{\"Position\": 3, \"Title\": \"C\", \"Media\": \"CD-ROM\"}\n"
       "{\"Position\": 1, \"Title\": \"A\", \"Media\": \"CD-ROM\"}\n",
       0, ""},
      {"bad.jsonl", "{\"position\": 1.5, \"title\": \"A\"}\n", 1, "the position \"1.5\""},
      {"bad.csv", "position,title\nfirst,A\n", 1, "line 2 (record 1): the position \"first\""},
      {"bad.json", R"([{"position": "-1", "title": "A"}])", 1, "record 1: the position \"-1\""},
  };
  const std::string ordered = CatalogueBytes({MakeRecord("A", "", "", "", "", "CD-ROM"),
                                              MakeRecord("B", "", "", "", "", "CD-ROM"),
                                              MakeRecord("C", "", "", "", "", "CD-ROM")});
  for (const Case& c : cases) {
    WriteFileBytes(c.file, c.content);
    ToolRun run = RunTool({"import", "--replace", c.file});
    EXPECT_EQ(run.status, c.status) << c.file << ": " << run.err;
    if (c.status == 0) {
      EXPECT_TRUE(ReadFileBytes(kDataFile) == ordered) << c.file;
    } else {
      EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
  }
}

// What the sqlite3 command prints of an export, SELECT * with its position column, imports
// back as CSV and as JSON, in the order of the positions.
TEST_F(Faults, SqliteRowsImportBack) {
  if (!data_tool_testing::HaveProgram("sqlite3")) {
    GTEST_SKIP() << "no sqlite3 command here";
  }
  ASSERT_EQ(RunTool({"export", "-o", "shelf.sqlite"}).status, 0);
  for (const char* mode : {"-csv -header", "-json"}) {
    // The file's ending tells the import which format to read, so it has to follow the mode.
    const std::string file = std::string(mode) == "-json" ? "rows.json" : "rows.csv";
    // The rows are asked for in reverse, 3, 2, 1. The import finds nothing to change just when it
    // puts them back by position; taking them in file order would count as a change.
    ToolRun rows =
        RunShell("sqlite3 " + std::string(mode) +
                 " shelf.sqlite 'SELECT * FROM programs ORDER BY position DESC' > " + file);
    ASSERT_EQ(rows.status, 0) << rows.out;
    ToolRun run = RunTool({"import", "--replace", file});
    EXPECT_EQ(run.status, 0) << file << ": " << run.err;
    EXPECT_EQ(run.out.rfind("Nothing to change", 0), 0u) << run.out;
    ExpectUntouched();
  }
}

// A database exported, edited with sqlite3, and read back as sqlite-utils prints its rows
// (JSON, with the position column): the edit is in the catalogue.
TEST_F(Faults, AnEditMadeInTheDatabaseComesBackThroughSqliteUtils) {
  if (!data_tool_testing::HaveProgram("sqlite3") ||
      !data_tool_testing::HaveProgram("sqlite-utils")) {
    GTEST_SKIP() << "no sqlite3 or sqlite-utils command here";
  }
  ASSERT_EQ(RunTool({"export", "-o", "shelf.sqlite"}).status, 0);
  // The && keeps a failed update from going unnoticed, as its status then becomes that of the
  // whole command. The quotes around 1.00 make it text, so its two decimals survive.
  ToolRun edited = RunShell(
      "sqlite3 shelf.sqlite \"UPDATE programs SET cost = '1.00' WHERE position = 1\" && "
      "sqlite-utils rows shelf.sqlite programs > rows.json");
  ASSERT_EQ(edited.status, 0) << edited.out;
  ToolRun run = RunTool({"import", "--replace", "rows.json"});
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<store::program_info> expected = kShelf;
  // Position 1 is Café, the first record; its cost goes from "5" to "1.00" and the other records
  // stay as they were.
  store::StoreField(expected[0].cost, "1.00");
  EXPECT_TRUE(ReadFileBytes(kDataFile) == CatalogueBytes(expected));
}

TEST_F(Faults, ExitStatusesAndMessagesSayWhatHappened) {
  const std::string kFull =
      "zandrel-data: standard output: writing failed (No space left on device)\n";
  struct Case {
    std::string command;  // run in a shell, the tool as $Z
    int status;
    std::string said;
  };
  const Case cases[] = {
      {"$Z find Bistro --field publisher >/dev/null", 0, ""},
      {"$Z find nothing", 1, "no record matched"},
      {"$Z -C /nonexistent find x", 2, "-C /nonexistent: there is no such folder"},
      {"$Z -C /nonexistent list", 1, "-C /nonexistent: there is no such folder"},
      {"{ $Z check > /dev/full; }", 1, kFull},
      {"{ $Z --help > /dev/full; }", 1, kFull},
      {"{ $Z find Bistro > /dev/full; }", 2, kFull},
      {"{ $Z export > /dev/full; }", 1, kFull},
      {"{ $Z list --format json > /dev/full; }", 1, kFull},
      {"$Z --version", 0, "zandrel-data "},
      {"$Z help list find", 0, "Usage: zandrel-data [-C DIR] find"},
      {"$Z help list nosuch", 2, "no command called 'nosuch'"},
  };
  for (const Case& c : cases) {
    ToolRun run = RunShell("Z=\"" + kTool + "\"; " + c.command);
    EXPECT_EQ(run.status, c.status) << c.command << "\n" << run.out;
    EXPECT_NE(run.out.find(c.said), std::string::npos) << c.command << "\n" << run.out;
    // A failure of the output is told once.
    if (c.said == kFull) {
      EXPECT_EQ(run.out, kFull) << c.command;
    }
  }
  EXPECT_NE(RunTool({"help", "list", "find"}).out.find("Usage: zandrel-data [-C DIR] list"),
            std::string::npos);
}

TEST_F(Faults, CountsAreWordedForOne) {
  WriteFileBytes(kDataFile, CatalogueBytes({kShelf[0]}) + "x");
  WriteFileBytes("one.csv", "title,media\nA,CD-ROM,extra\n");
  EXPECT_NE(RunTool({"list"}).err.find("the last byte is not a whole record"), std::string::npos);
  EXPECT_NE(RunTool({"check"}).out.find("1 byte after the last whole record"), std::string::npos);
  EXPECT_NE(RunTool({"import", "one.csv"}).err.find("3 values, but the header names 2 fields"),
            std::string::npos);
  WriteCatalogue({kShelf[0]});
  EXPECT_NE(RunTool({"report"}).out.find("(1 record with a plain-number cost)"), std::string::npos);
}

// A save stopped by Ctrl+C leaves no new file behind, and check tells of one left by a save
// that was killed outright.
TEST_F(Faults, AnInterruptedImportEndsAsTheSignalSaysAndChangesNothing) {
  // The sleep before echo keeps the input open, so the tool is still waiting for data when the
  // signal comes after 0.1 seconds. A shell without job control gives a background command
  // /dev/null as its input; the pipe is therefore saved as descriptor 3 and handed over with <&3.
  ToolRun run = RunShell("(sleep 0.3; echo 'title') | { \"" + kTool +
                         "\" import --format csv - <&3 & pid=$!; sleep 0.1; kill -TERM $pid; "
                         "wait $pid; echo status=$?; } 3<&0");
  // A shell reports a process ended by a signal as 128 plus the signal's number: 128 + 15 for TERM
  // is 143.
  EXPECT_NE(run.out.find("status=143"), std::string::npos) << run.out;
  ExpectUntouched();

  // A leftover made by hand, named like the temporary file of a save. check tells of it, but the
  // catalogue itself is sound, so the status is 0.
  WriteFileBytes("data/.program.dat.tmp-99-1", "half");
  ToolRun check = RunTool({"check"});
  EXPECT_EQ(check.status, 0);
  EXPECT_NE(check.out.find("data/.program.dat.tmp-99-1: a new data file left by a save that was "
                           "stopped"),
            std::string::npos)
      << check.out;
}

// A signal that arrives once the data file is replaced, while the import's result is not yet
// told (its standard output is a full pipe), waits for the result: the run ends with the
// import's own status, which says the records were written.
TEST_F(Faults, ASignalAfterTheDataFileIsReplacedWaitsForTheResultAndItsStatus) {
  WriteFileBytes("more.csv", "title,media\nZork,CD-ROM\n");
  std::vector<store::program_info> expected = kShelf;
  expected.push_back(MakeRecord("Zork", "", "", "", "", "CD-ROM"));
  int output[2];
  ASSERT_EQ(::pipe(output), 0);
  ::fcntl(output[1], F_SETFL, O_NONBLOCK);
  const std::string filler(4096, 'x');
  while (::write(output[1], filler.data(), filler.size()) > 0) {
  }
  ::fcntl(output[1], F_SETFL, 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(output[1], STDOUT_FILENO);
    ::close(output[0]);
    ::execl(kTool.c_str(), kTool.c_str(), "import", "more.csv", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(output[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (ReadFileBytes(kDataFile) != CatalogueBytes(expected) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(ReadFileBytes(kDataFile) == CatalogueBytes(expected));
  ::kill(child, SIGTERM);
  std::string said;
  char buffer[4096];
  for (ssize_t n; (n = ::read(output[0], buffer, sizeof buffer)) > 0;) {
    said.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(output[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
  EXPECT_NE(said.find("it holds 4 records now"), std::string::npos)
      << said.substr(said.find_first_not_of('x'));
}

}  // namespace
