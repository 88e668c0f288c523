// The formats that are files of their own: an SQLite database and the XLSX and ODS
// spreadsheets. Their exports are put in place by the same rules as the text exports, the
// files they make are read back by the programs people open them with, and import reads
// them (and refuses damaged ones) whatever the file is called.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/code_page.h"
#include "data_tool/formats/zip_archive.h"
#include "support/case_name.h"
#include "tool_session.h"

namespace {

using namespace data_tool_testing;

// Values a spreadsheet likes to change: numbers with zeros that matter, a formula, a date,
// spaces that XML folds, and the code page's symbols.
std::vector<store::program_info> SpreadsheetTraps() {
  // Four records, and other tests lean on that: the piped export counts 4 rows, and the sqlite3
  // edit expects "Windows" to be at position 1. The third record is empty in all eight fields, so
  // a writer or reader that drops blank rows fails the round trips.
  return {MakeRecord("Windows", "Microsoft", "Operating System", "IBM", "3.10", "3.5 HD", "007",
                     "=1+1"),
          MakeRecord("  two leading", "trailing  ", "in  between", " ", "1e5", "CD-ROM",
                     "1992-03-04", "-0"),
          MakeRecord("", "", "", "", "", "", "", ""),
          MakeRecord("\x01\x7F\xB0\xE1\xFF", "<&>\"'", "TRUE", "'quoted", "0x1F", "5.25 DD", "1,5",
                     "$12")};
}

// Gives the permission bits as a decimal string, so 0600 comes back as "384" and has to be
// compared with std::to_string(0600). lstat looks at the path itself, so a link reports its own
// mode, and a missing file gives "none".
std::string Mode(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 ? std::to_string(info.st_mode & 07777) : "none";
}

// Needs lstat: stat would follow the link and report the type of the file it leads to.
bool IsLink(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Each name serves both as the value of --format and as the file name's ending, which is what
// picks the format in the exports run without --format.
const char* const kFileFormats[] = {"sqlite", "xlsx", "ods"};

// Each export file is put in place as the text exports are: the mode kept, a link kept and
// its target replaced, a device written to and never replaced.
TEST(FileExport, KeepsTheModeAndTheLinksAndNeverReplacesADevice) {
  TempFolder folder;
  WriteCatalogue(SpreadsheetTraps());
  for (const std::string format : kFileFormats) {
    SCOPED_TRACE(format);
    const std::string kept = "kept." + format;
    WriteFileBytes(kept, "old");
    ::chmod(kept.c_str(), 0600);
    ToolRun run = RunTool({"export", "--format", format, "-o", kept});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Mode(kept), std::to_string(0600));
    EXPECT_NE(ReadFileBytes(kept), "old");

    const std::string target = "target." + format;
    const std::string link = "link." + format;
    WriteFileBytes(target, "old");
    std::filesystem::create_symlink(target, link);
    run = RunTool({"export", "-o", link});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(IsLink(link));
    // The link leads to the new file: read back, it is the catalogue (two spreadsheets made
    // in different seconds differ in the time they were made, so bytes are not compared).
    const std::string back = "back-" + format;
    std::filesystem::create_directory(back);
    run = RunTool({"-C", back, "import", link});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFileBytes(back + "/" + kDataFile), ReadFileBytes(kDataFile))
        << "the link leads to the new file";

    run = RunTool({"export", "--format", format, "-o", "/dev/null"});
    EXPECT_EQ(run.status, 0) << run.err;
    struct stat info;
    ASSERT_EQ(::stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
  }
  // No new file was left beside the targets.
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
  }
}

TEST(FileExport, ADeviceNodeInTheTargetsPlaceIsWrittenToNotReplaced) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "making a device node needs root";
  }
  TempFolder folder;
  WriteCatalogue(SpreadsheetTraps());
  ASSERT_EQ(::mknod("dev.sqlite", S_IFCHR | 0666, makedev(1, 3)), 0);  // as /dev/null
  ToolRun run = RunTool({"export", "-o", "dev.sqlite"});
  EXPECT_EQ(run.status, 0) << run.err;
  struct stat info;
  ASSERT_EQ(::lstat("dev.sqlite", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode)) << "the node is still a device";
}

// As root, the tool runs as the ordinary user nobody, whose own read-only file it is.
TEST(FileExport, AFileThisUserCannotWriteIsRefused) {
  const bool as_root = ::geteuid() == 0;
  if (as_root && !HaveProgram("runuser")) {
    GTEST_SKIP() << "root may write any file, and runuser is not there to run as nobody";
  }
  TempFolder folder;
  WriteCatalogue(SpreadsheetTraps());
  const uid_t nobody = 65534;
  if (as_root) {
    ::chmod(folder.path().c_str(), 0777);
    ::chmod("data", 0755);
    ::chmod(kDataFile, 0644);
  }
  for (const std::string format : kFileFormats) {
    const std::string locked = "locked." + format;
    WriteFileBytes(locked, "old");
    ::chmod(locked.c_str(), 0444);
    ToolRun run;
    if (as_root) {
      ASSERT_EQ(::chown(locked.c_str(), nobody, nobody), 0);
      run = RunShell("runuser -u nobody -- " + kTool + " export -o " + locked);
      run.err = run.out;
    } else {
      run = RunTool({"export", "-o", locked});
    }
    EXPECT_EQ(run.status, 1) << format;
    EXPECT_NE(run.err.find(locked), std::string::npos) << run.err;
    EXPECT_EQ(ReadFileBytes(locked), "old");
  }
}

// A file with other names (hard links) is written over in place: every name shows the
// export, for the text formats and the files of their own alike.
TEST(FileExport, AFileWithOtherNamesIsWrittenOverSoEveryNameShowsTheExport) {
  TempFolder folder;
  WriteCatalogue(SpreadsheetTraps());
  for (const std::string format : {"csv", "json", "sqlite", "xlsx", "ods"}) {
    SCOPED_TRACE(format);
    const std::string mine = "mine." + format;
    const std::string other = "other." + format;
    WriteFileBytes(mine, std::string(100'000, 'o'));
    ::chmod(mine.c_str(), 0640);
    ASSERT_EQ(::link(mine.c_str(), other.c_str()), 0);
    ToolRun run = RunTool({"export", "-o", mine});
    ASSERT_EQ(run.status, 0) << run.err;
    struct stat a;
    struct stat b;
    ASSERT_EQ(::stat(mine.c_str(), &a), 0);
    ASSERT_EQ(::stat(other.c_str(), &b), 0);
    EXPECT_EQ(a.st_ino, b.st_ino) << "the names are still one file";
    EXPECT_EQ(a.st_nlink, 2u);
    EXPECT_EQ(Mode(mine), std::to_string(0640));
    const std::string back = "back-" + format;
    std::filesystem::create_directory(back);
    run = RunTool({"-C", back, "import", other});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFileBytes(back + "/" + kDataFile), ReadFileBytes(kDataFile));
  }
}

// On a full disk the room for the new content is not there: the file and its other name
// keep the old content, and the message says why.
TEST(FileExport, AFileWithOtherNamesOnAFullDiskIsLeftAsItWas) {
  if (RunShell("unshare -Urm true").status != 0) {
    GTEST_SKIP() << "no private mount namespace here (unshare -Urm)";
  }
  TempFolder folder;
  std::vector<store::program_info> many;
  for (int i = 0; i < 2000; ++i) {
    many.push_back(MakeRecord(("Program " + std::to_string(i)).c_str(), "Publisher", "Type of it"));
  }
  WriteCatalogue(many);
  const std::string script =
      "set -e; mkdir disk; mount -t tmpfs -o size=64k tmpfs disk; echo old > disk/mine.csv; "
      "ln disk/mine.csv disk/other.csv; set +e; \"" ZANDREL_DATA_TOOL
      "\" export -o disk/mine.csv 2>err.txt; echo status=$?; cat disk/other.csv; "
      "ls -A disk";
  ToolRun run = RunShell("unshare -Urm sh -c '" + script + "'");
  if (run.out.find("mount:") != std::string::npos) {
    GTEST_SKIP() << "tmpfs cannot be mounted here: " << run.out;
  }
  EXPECT_EQ(run.out, "status=1\nold\nmine.csv\nother.csv\n");
  EXPECT_EQ(ReadFileBytes("err.txt"),
            "zandrel-data: disk/mine.csv: has no room for the new content; the file is left as "
            "it was (No space left on device)\n");
}

// Standard output is written to as the shell opened it: appended to a log, passed down a
// pipe whole.
TEST(FileExport, StandardOutputIsWrittenToAndALogAppendedToIsKept) {
  if (!HaveProgram("sqlite3")) {
    GTEST_SKIP() << "the sqlite3 command is not installed";
  }
  TempFolder folder;
  WriteCatalogue(SpreadsheetTraps());
  WriteFileBytes("log", "kept\n");
  ToolRun run = RunShell(kTool + " export --format sqlite -o /dev/stdout >> log");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(ReadFileBytes("log").substr(0, 5), "kept\n");
  run = RunShell(kTool + " export --format sqlite -o /dev/stdout | cat > piped.sqlite && " +
                 "sqlite3 piped.sqlite 'SELECT count(*) FROM programs'");
  EXPECT_EQ(run.out, "4\n");
}

// Only the names of a process's own streams are written to as they are; a regular file
// elsewhere under /dev (in its memory file system) is replaced as any other.
TEST(FileExport, ARegularFileUnderDevIsReplacedNotAppendedTo) {
  if (!std::filesystem::is_directory("/dev/shm")) {
    GTEST_SKIP() << "there is no /dev/shm";
  }
  TempFolder folder;
  WriteCatalogue(SpreadsheetTraps());
  const std::string path = "/dev/shm/zandrel-export-" + std::to_string(::getpid()) + ".sqlite";
  WriteFileBytes(path, "old");
  ToolRun run = RunTool({"export", "-o", path});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFileBytes(path).substr(0, 16), std::string("SQLite format 3", 16));
  std::filesystem::remove(path);
}

// The database and the spreadsheets give the data file back byte for byte, however the
// file is named.
TEST(FileImport, EachFormatIsKnownByWhatTheFileHolds) {
  TempFolder folder;
  const std::string original = CatalogueBytes(SpreadsheetTraps());
  WriteFileBytes(kDataFile, original);
  for (const std::string format : kFileFormats) {
    SCOPED_TRACE(format);
    ASSERT_EQ(RunTool({"export", "--format", format, "-o", "out." + format}).status, 0);
    for (const std::string name : {"shelf", "shelf.csv", "shelf.JSON"}) {
      std::filesystem::copy_file("out." + format, name,
                                 std::filesystem::copy_options::overwrite_existing);
      WriteCatalogue({MakeRecord("something else")});
      ToolRun run = RunTool({"import", "--replace", name});
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_TRUE(ReadFileBytes(kDataFile) == original) << name;
    }
  }
}

TEST(FileImport, AnEditMadeWithTheSqlite3CommandComesBack) {
  if (!HaveProgram("sqlite3")) {
    GTEST_SKIP() << "the sqlite3 command is not installed";
  }
  TempFolder folder;
  WriteCatalogue(SpreadsheetTraps());
  ASSERT_EQ(RunTool({"export", "-o", "shelf.sqlite"}).status, 0);
  // An edit, a number stored as a number, and the first record moved to the end.
  ToolRun edit = RunShell(
      "sqlite3 shelf.sqlite \"UPDATE programs SET title = 'Windows 3.1', cost = 99 WHERE "
      "position = 1; UPDATE programs SET position = 10 WHERE position = 1\"");
  ASSERT_EQ(edit.status, 0) << edit.out;
  ToolRun run = RunTool({"import", "--replace", "shelf.sqlite"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<store::program_info> expected = SpreadsheetTraps();
  store::program_info moved = expected.front();
  store::StoreField(moved.title, "Windows 3.1");
  store::StoreField(moved.cost, "99");
  expected.erase(expected.begin());
  expected.push_back(moved);
  EXPECT_TRUE(ReadFileBytes(kDataFile) == CatalogueBytes(expected));
}

// LibreOffice opens each spreadsheet and saves it in the same format; the import of what
// it saved gives the catalogue back byte for byte, every value kept as text.
TEST(FileImport, ASpreadsheetSavedAgainByLibreOfficeGivesTheCatalogueBack) {
  if (!HaveProgram("soffice")) {
    GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  }
  TempFolder folder;
  const std::string original = CatalogueBytes(SpreadsheetTraps());
  WriteFileBytes(kDataFile, original);
  const std::string profile = "file://" + folder.path() + "/profile";
  for (const std::string format : {"xlsx", "ods"}) {
    SCOPED_TRACE(format);
    ASSERT_EQ(RunTool({"export", "-o", "out." + format}).status, 0);
    ToolRun saved =
        RunShell("soffice -env:UserInstallation=" + profile + " --headless --convert-to " + format +
                 " --outdir saved out." + format);
    ASSERT_EQ(saved.status, 0) << saved.out;
    ASSERT_NE(ReadFileBytes("saved/out." + format), ReadFileBytes("out." + format))
        << "LibreOffice wrote a file of its own";
    WriteCatalogue({MakeRecord("something else")});
    ToolRun run = RunTool({"import", "--replace", "saved/out." + format});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(ReadFileBytes(kDataFile) == original);
  }
}

// Lines "field=hex of the UTF-8 value" of each record, as the check scripts print them.
std::string ExpectedValues(const std::vector<store::program_info>& records) {
  std::string lines;
  for (const store::program_info& r : records) {
    for (std::string_view field :
         {store::FieldText(r.title), store::FieldText(r.publisher), store::FieldText(r.type),
          store::FieldText(r.computer), store::FieldText(r.version), store::FieldText(r.media),
          store::FieldText(r.copyright), store::FieldText(r.cost)}) {
      for (char c : base::Cp437ToUtf8(field)) {
        static const char* digits = "0123456789abcdef";
        const auto byte = static_cast<unsigned char>(c);
        lines += digits[byte >> 4];
        lines += digits[byte & 0xF];
      }
      lines += ' ';
    }
    lines += '\n';
  }
  return lines;
}

// The Python that has pandas and its readers of both spreadsheets: the first on the path,
// or the system's own where another one comes first.
std::optional<std::string> PythonWithPandas() {
  for (const char* python : {"python3", "/usr/bin/python3"}) {
    // pandas needs openpyxl to read XLSX and odf to read ODS, so one import tries all three. The
    // status is not 0 when a module is missing, and also when the interpreter itself is.
    if (RunShell(std::string(python) + " -c 'import pandas, openpyxl, odf'").status == 0) {
      return python;
    }
  }
  return std::nullopt;
}

TEST(FileExport, PandasReadsEveryValueAsText) {
  const std::optional<std::string> python = PythonWithPandas();
  if (!python) {
    GTEST_SKIP() << "no python3 with pandas, openpyxl and odfpy is installed";
  }
  TempFolder folder;
  WriteCatalogue(SpreadsheetTraps());
  for (const std::string format : {"xlsx", "ods"}) {
    SCOPED_TRACE(format);
    ASSERT_EQ(RunTool({"export", "-o", "out." + format}).status, 0);
    ToolRun read = RunShell(
        *python +
        " -c \"import pandas\n"
        "frame = pandas.read_excel('out." +
        format +
        "', dtype=str, keep_default_na=False)\n"
        "assert list(frame.columns) == ['title', 'publisher', 'type', 'computer', 'version', "
        "'media', 'copyright', 'cost'], list(frame.columns)\n"
        "for row in frame.itertuples(index=False):\n"
        "    print(''.join(value.encode().hex() + ' ' for value in row))\"");
    ASSERT_EQ(read.status, 0) << read.out;
    EXPECT_EQ(read.out, ExpectedValues(SpreadsheetTraps()));
  }
}

// What the spreadsheet files hold: text cells only, the header frozen, widths that fit the
// longest value (the title, cut to the 19 characters its field keeps) or the field's name.
TEST(FileExport, SpreadsheetsHoldTextCellsAFrozenHeaderAndFittingWidths) {
  TempFolder folder;
  WriteCatalogue(
      {MakeRecord("A title of thirty characters..", "Id", "", "", "3.10", "", "", "=1+1")});
  ASSERT_EQ(RunTool({"export", "-o", "out.xlsx"}).status, 0);
  ASSERT_EQ(RunTool({"export", "-o", "out.ods"}).status, 0);
  auto xlsx = data_tool::ZipReader::OpenFile("out.xlsx");
  auto ods = data_tool::ZipReader::OpenFile("out.ods");
  ASSERT_TRUE(xlsx.ok() && ods.ok());
  auto entry = [](const data_tool::ZipReader& archive, const std::string& name) {
    base::Result<std::string> read = archive.ReadSmall(name, 1 << 20);
    EXPECT_TRUE(read.ok()) << name << ": " << (read.ok() ? "" : read.failure().message);
    return read.ok() ? *read : std::string();
  };
  const std::string sheet = entry(**xlsx, "xl/worksheets/sheet1.xml");
  const std::string styles = entry(**xlsx, "xl/styles.xml");
  const std::string content = entry(**ods, "content.xml");
  const std::string settings = entry(**ods, "settings.xml");
  const std::string mimetype = entry(**ods, "mimetype");

  EXPECT_NE(
      sheet.find(R"(<pane ySplit="1" topLeftCell="A2" activePane="bottomLeft" state="frozen"/>)"),
      std::string::npos);
  EXPECT_NE(sheet.find(R"(<col min="1" max="1" width="21.)"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find(R"(<col min="2" max="2" width="11.)"), std::string::npos)
      << "a short column is as wide as its name";
  EXPECT_NE(sheet.find(R"(t="inlineStr"><is><t>3.10</t></is>)"), std::string::npos);
  EXPECT_NE(sheet.find(R"(t="inlineStr"><is><t>=1+1</t></is>)"), std::string::npos);
  EXPECT_EQ(sheet.find("<v>"), std::string::npos) << "no cell holds a number";
  EXPECT_EQ(sheet.find("<f>"), std::string::npos) << "no cell holds a formula";
  EXPECT_NE(styles.find(R"(numFmtId="49")"), std::string::npos) << "the text format @";

  EXPECT_EQ(mimetype, "application/vnd.oasis.opendocument.spreadsheet");
  EXPECT_NE(content.find(R"(office:value-type="string"><text:p>3.10</text:p>)"), std::string::npos);
  EXPECT_NE(content.find(R"(office:value-type="string"><text:p>=1+1</text:p>)"), std::string::npos);
  EXPECT_EQ(content.find("office:value-type=\"float\""), std::string::npos);
  // Every column's cells have the text data style, so what is typed in later stays text.
  EXPECT_NE(content.find(R"(<number:text-style style:name="N100"><number:text-content/>)"),
            std::string::npos);
  EXPECT_NE(content.find(R"(style:name="ce1" style:family="table-cell" )"
                         R"(style:parent-style-name="Default" style:data-style-name="N100"/>)"),
            std::string::npos);
  std::size_t text_columns = 0;
  for (std::size_t at = 0;
       (at = content.find(R"(table:default-cell-style-name="ce1")", at)) != std::string::npos;
       ++at) {
    ++text_columns;
  }
  EXPECT_EQ(text_columns, 8u);
  EXPECT_EQ(content.find("table:formula"), std::string::npos);
  EXPECT_NE(content.find(R"(style:column-width="4.290cm")"), std::string::npos) << content;
  EXPECT_NE(settings.find(R"(config:name="VerticalSplitMode" config:type="short">2<)"),
            std::string::npos);
  EXPECT_NE(settings.find(R"(config:name="VerticalSplitPosition" config:type="int">1<)"),
            std::string::npos);
}

// Damaged and foreign files are refused with a message, and the data file stays as it was.
struct BadFile {
  const char* name;
  std::vector<std::pair<std::string, std::string>> parts;  // zip entries; empty for SQL
  std::string sql;                                         // a database made of this
  std::vector<std::string> said;
  std::vector<std::string> options = {};  // given to the import besides the file
};

// The sheet names rId1, and the relationships below turn that into worksheets/sheet1.xml, relative
// to xl/. A case that is to fail later than this needs both parts.
const std::string kWorkbook =
    R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>)";
// rId2 names a shared strings part that only SharedStringNotThere supplies. The other cases using
// these relationships must still reach their own message without it.
const std::string kRelationships =
    R"(<Relationships><Relationship Id="rId1" Type="x/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="x/sharedStrings" Target="sharedStrings.xml"/></Relationships>)";

// Wraps rows in the least XML a sheet needs, so each case shows only the rows that matter to it.
std::string Sheet(const std::string& rows) {
  return "<worksheet><sheetData>" + rows + "</sheetData></worksheet>";
}
// The prefixes are bound to one-letter names and not to the OpenDocument URIs, so these cases
// count on a reader that does not insist on the standard ones.
std::string Content(const std::string& rows) {
  return "<office:document-content xmlns:office=\"o\" xmlns:table=\"t\" xmlns:text=\"x\">"
         "<office:body><office:spreadsheet><table:table>" +
         rows + "</table:table></office:spreadsheet></office:body></office:document-content>";
}

std::string Repeated(const std::string& piece, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) {
    all += piece;
  }
  return all;
}

const std::string kTitleRow =
    R"(<table:table-row><table:table-cell><text:p>title</text:p></table:table-cell></table:table-row>)";
// A cell of a million spaces, written in a few bytes.
const std::string kMillionSpaces = R"(<text:p><text:s text:c="1000000"/></text:p>)";

const BadFile kBadFiles[] = {
    {"ZipOfNeither", {{"readme.txt", "hello"}}, "", {"neither an XLSX nor an ODS"}},
    {"SharedStringNotThere",
     {{"xl/workbook.xml", kWorkbook},
      {"xl/_rels/workbook.xml.rels", kRelationships},
      {"xl/sharedStrings.xml", "<sst><si><t>title</t></si></sst>"},
      {"xl/worksheets/sheet1.xml",
       Sheet(
           R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row><row r="2"><c r="A2" t="s"><v>7</v></c></row>)")}},
     "",
     {"row 2", "shared string \"7\""}},
    {"XlsxUnknownField",
     {{"xl/workbook.xml", kWorkbook},
      {"xl/_rels/workbook.xml.rels", kRelationships},
      {"xl/worksheets/sheet1.xml",
       Sheet(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>title</t></is></c>)"
             R"(<c r="B1" t="inlineStr"><is><t>colour</t></is></c></row>)")}},
     "",
     {"'colour'"}},
    {"XlsxMalformedXml",
     {{"xl/workbook.xml", kWorkbook},
      {"xl/_rels/workbook.xml.rels", kRelationships},
      {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row>"}},
     "",
     {"xl/worksheets/sheet1.xml", "malformed"}},
    {"OdsEntityExpansion",
     {{"content.xml",
       "<!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>" +
           Content("<table:table-row><table:table-cell><text:p>&b;</text:p></table:table-cell>"
                   "</table:table-row>")}},
     "",
     {"document type"}},
    {"OdsRowsRepeatedPastASheet",
     {{"content.xml",
       Content(
           R"(<table:table-row><table:table-cell><text:p>title</text:p></table:table-cell></table:table-row>)"
           R"(<table:table-row table:number-rows-repeated="4000000000"><table:table-cell><text:p>x</text:p></table:table-cell></table:table-row>)")}},
     "",
     {"beyond the rows a sheet has"}},
    {"OdsSpacesPastACell",
     {{"content.xml",
       Content(
           R"(<table:table-row><table:table-cell><text:p>title</text:p></table:table-cell></table:table-row>)"
           R"(<table:table-row><table:table-cell><text:p><text:s text:c="999999999"/></text:p></table:table-cell></table:table-row>)")}},
     "",
     {"more than 1048576 bytes"}},
    {"OdsEmpty", {{"content.xml", Content("")}}, "", {"the sheet is empty"}},
    // Files of a few hundred bytes that stand for terabytes of cells: each is refused as
    // soon as its rows arrive.
    {"OdsBigRowRepeated",
     {{"content.xml", Content(kTitleRow +
                              R"(<table:table-row table:number-rows-repeated="1000000">)"
                              "<table:table-cell>" +
                              kMillionSpaces + "</table:table-cell></table:table-row>")}},
     "",
     {"row 2", "more than 48 MiB of cells"}},
    {"OdsBigCellAcrossASheet",
     {{"content.xml",
       Content(kTitleRow +
               R"(<table:table-row><table:table-cell table:number-columns-repeated="16384">)" +
               kMillionSpaces + "</table:table-cell></table:table-row>")}},
     "",
     {"row 2", "more than 48 MiB of cells"}},
    {"OdsRowRepeatedPastMaxRecords",
     {{"content.xml",
       Content(kTitleRow + R"(<table:table-row table:number-rows-repeated="1000000">)"
                           "<table:table-cell><text:p><text:s text:c=\"1000\"/>x</text:p>"
                           "</table:table-cell>"
                           "</table:table-row>")}},
     "",
     {"row 12 (record 11)", "more than 10 records", "--max-records"},
     {"--max-records", "10"}},
    {"XlsxBigSharedStringInEveryRow",
     {{"xl/workbook.xml", kWorkbook},
      {"xl/_rels/workbook.xml.rels", kRelationships},
      {"xl/sharedStrings.xml",
       "<sst><si><t>title</t></si><si><t>" + std::string(512 * 1024, 'a') + "</t></si></sst>"},
      {"xl/worksheets/sheet1.xml", Sheet(R"(<row><c t="s"><v>0</v></c></row>)" +
                                         Repeated(R"(<row><c t="s"><v>1</v></c></row>)", 1000))}},
     "",
     {"row 97", "more than 48 MiB of cells"}},
    // Every row as wide as a sheet, though it holds two letters.
    {"XlsxRowsAsWideAsASheet",
     {{"xl/workbook.xml", kWorkbook},
      {"xl/_rels/workbook.xml.rels", kRelationships},
      {"xl/worksheets/sheet1.xml",
       Sheet(R"(<row><c t="inlineStr"><is><t>title</t></is></c></row>)" +
             Repeated(R"(<row><c><v>1</v></c><c r="XFD1"><v>2</v></c></row>)", 1000))}},
     "",
     {"more than 48 MiB of cells"}},
    {"TruncatedZip", {{"", "PK\3\4\x14\0\0\0"}}, "", {"not a zip archive"}},
    {"SqliteWithoutPrograms", {}, "CREATE TABLE other (title TEXT)", {"no table named programs"}},
    {"SqliteOnlyAPosition",
     {},
     "CREATE TABLE programs (position INTEGER); INSERT INTO programs VALUES (1)",
     {"no column but position"}},
    {"SqliteUnknownColumn",
     {},
     "CREATE TABLE programs (position INTEGER, title TEXT, colour TEXT);"
     "INSERT INTO programs VALUES (1, 'A', 'red')",
     {"the table programs has a column 'colour' that records do not have"}},
    {"SqliteNoColumnAField",
     {},
     "CREATE TABLE programs (name TEXT); INSERT INTO programs VALUES ('A')",
     {"the table programs has no column named as a field (the fields are title,"}},
    // A view is a query of the file's own, here one that never ends.
    {"SqliteProgramsAView",
     {},
     "CREATE VIEW programs AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) "
     "SELECT 'a'||x AS title FROM c",
     {"programs is a view, not a table"}},
    {"SqliteRowsPastMaxRecords",
     {},
     "CREATE TABLE programs (title TEXT); INSERT INTO programs VALUES ('A'), ('B'), ('C')",
     {"row 3 in position order", "more than 2 rows", "--max-records"},
     {"--max-records", "2"}},
    {"SqliteOutsideCodePage437",
     {},
     "CREATE TABLE programs (title TEXT); INSERT INTO programs VALUES ('10 ' || char(8364))",
     {"row 1 in position order, column title: the character U+20AC"}},
};

void MakeFile(const BadFile& bad, const std::string& path) {
  if (bad.parts.empty()) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, bad.sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
  } else if (bad.parts.front().first.empty()) {
    WriteFileBytes(path, bad.parts.front().second);
  } else {
    auto zip = data_tool::ZipWriter::Create(path);
    ASSERT_TRUE(zip.ok()) << zip.failure().message;
    for (const auto& [name, bytes] : bad.parts) {
      ASSERT_TRUE((*zip)->AddBytes(name, bytes));
    }
    ASSERT_TRUE((*zip)->Finish().ok());
  }
}

// A refusal needs far less than this; a reader that copies a file's repeats fails at it.
constexpr std::size_t kChildMemory = std::size_t{256} << 20;
// AddressSanitizer and ThreadSanitizer reserve terabytes of address space for their shadow
// memory, so a child under either cannot have its address space bounded.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kShadowMemory = true;
#else
constexpr bool kShadowMemory = false;
#endif
// The peak resident memory a refusal may reach: a sanitizer's shadow (and AddressSanitizer's
// quarantine) take a few times what the tool itself does, still far below a copied bomb's
// gigabytes.
constexpr std::size_t kChildPeak = kShadowMemory ? 4 * kChildMemory : kChildMemory;

struct BoundedRun {
  int status = -1;  // the exit status, -1 when a signal ended it
  int signal = 0;
  long peak_kib = 0;
};

// Runs the tool as a child with its output dropped, its address space bounded by
// kChildMemory (unless a sanitizer with shadow memory is built in) and
// its time by an alarm; answers how it ended and its peak resident memory.
BoundedRun RunToolBounded(const std::vector<std::string>& args) {
  std::vector<std::string> words = {kTool};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    if (!kShadowMemory) {
      const rlimit memory{kChildMemory, kChildMemory};
      ::setrlimit(RLIMIT_AS, &memory);
    }
    ::alarm(30);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  BoundedRun run;
  int status = 0;
  rusage usage{};
  if (child > 0 && ::wait4(child, &status, 0, &usage) == child) {
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    run.peak_kib = usage.ru_maxrss;
  }
  return run;
}

class BadFileImport : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadFileImport, IsRefusedAndTheDataFileIsUntouched) {
  TempFolder folder;
  const std::string catalogue = CatalogueBytes(SpreadsheetTraps());
  WriteFileBytes(kDataFile, catalogue);
  MakeFile(GetParam(), "in.file");
  const std::string format = GetParam().parts.empty()                          ? "sqlite"
                             : GetParam().parts.front().first == "content.xml" ? "ods"
                                                                               : "xlsx";
  for (std::vector<std::string> args :
       {std::vector<std::string>{"import", "in.file"},
        std::vector<std::string>{"import", "--replace", "--format", format, "in.file"}}) {
    args.insert(args.end() - 1, GetParam().options.begin(), GetParam().options.end());
    ToolRun run = RunTool(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("in.file: "), std::string::npos) << run.err;
    for (const std::string& part : GetParam().said) {
      EXPECT_NE(run.err.find(part), std::string::npos)
          << "missing \"" << part << "\" in " << run.err;
    }
    EXPECT_NE(run.err.find("the data file is unchanged"), std::string::npos) << run.err;
  }
  EXPECT_TRUE(ReadFileBytes(kDataFile) == catalogue);
  EXPECT_FALSE(std::filesystem::exists(kBackupFile));
  // The real tool, with little memory and time to spare, refuses it the same way.
  std::vector<std::string> args = {"import", "--dry-run"};
  args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
  args.push_back("in.file");
  const BoundedRun bounded = RunToolBounded(args);
  EXPECT_EQ(bounded.status, 1) << "exit " << bounded.status << ", signal " << bounded.signal;
  EXPECT_LT(bounded.peak_kib, kChildPeak >> 10);
}

// GoogleTest needs the names of the cases to be unique and made of letters, digits and
// underscores, so a new entry's name should keep to that.
INSTANTIATE_TEST_SUITE_P(Files, BadFileImport, ::testing::ValuesIn(kBadFiles),
                         testing_support::CaseName{});

// A spreadsheet formats rows and cells to the edges of its sheet, as repeats of empty ones:
// they are no records and cost nothing, even in a child with little memory.
TEST(FileImport, EmptyRowsAndCellsRepeatedToTheEdgesOfASheetCostNothing) {
  TempFolder folder;
  const std::string empty_cells = R"(<table:table-cell table:number-columns-repeated="16383"/>)";
  MakeFile({"",
            {{"content.xml",
              Content(R"(<table:table-row><table:table-cell><text:p>title</text:p>)"
                      "</table:table-cell>" +
                      empty_cells +
                      R"(</table:table-row><table:table-row><table:table-cell>)"
                      "<text:p>A</text:p></table:table-cell>" +
                      empty_cells +
                      R"(</table:table-row><table:table-row table:number-rows-repeated="1048574">)"
                      R"(<table:table-cell table:number-columns-repeated="16384"/>)"
                      "</table:table-row>")}},
            "",
            {}},
           "in.ods");
  const BoundedRun bounded = RunToolBounded({"import", "in.ods"});
  EXPECT_EQ(bounded.status, 0) << "signal " << bounded.signal;
  EXPECT_LT(bounded.peak_kib, kChildPeak >> 10);
  EXPECT_TRUE(ReadFileBytes(kDataFile) == CatalogueBytes({MakeRecord("A")}));
}

// The example catalogue as JSON from a data-frame library, whose numbers are numbers, and
// as sqlite3 -json prints a table whose columns have types: each value a file holds as a
// number, a truth value or nothing comes as the same text whatever the format.
TEST(TypedValues, NumbersTruthValuesAndNullsGiveTheSameTextInEveryFormat) {
  TempFolder folder;
  const std::string example = ZANDREL_SOURCE_DIR "/dist/example.csv";
  ASSERT_EQ(RunTool({"import", example}).status, 0);
  const std::string from_csv = ReadFileBytes(kDataFile);
  WriteFileBytes("records.json", R"([
{"title":"Quillwrite","publisher":"Quillbyte","type":"Word Processor","computer":"PC","version":"2.1","media":"3.5 HD","copyright":1993,"cost":89.95},
{"title":"Ledgerly","publisher":"Harrow Soft","type":"Spreadsheet","computer":"PC","version":"4.0","media":"3.5 HD","copyright":1994,"cost":129.00},
{"title":"Orbitrack","publisher":"Ninefold","type":"Astronomy","computer":"PC","version":"1.2","media":"5.25 HD","copyright":1991,"cost":39.50},
{"title":"Fernfile","publisher":"Quillbyte","type":"Database","computer":"Portable","version":"3.0","media":"3.5 DD","copyright":1992,"cost":149.00},
{"title":"Pebble Paint","publisher":"Otterline","type":"Graphics","computer":"PC","version":"1.0","media":"3.5 HD","copyright":1995,"cost":59.00},
{"title":"Gridwell","publisher":"Harrow Soft","type":"Project Planner","computer":"PC","version":"2.5","media":"CD-ROM","copyright":1996,"cost":210.00},
{"title":"Mossmail","publisher":"Bramblecode","type":"Communications","computer":"PC","version":"1.4","media":"3.5 DD","copyright":1993,"cost":24.95},
{"title":"Tallow Term","publisher":"Bramblecode","type":"Terminal","computer":"Portable","version":"0.9","media":"5.25 DD","copyright":1990,"cost":15.00},
{"title":"Brassboard","publisher":"Lindqvist Works","type":"Music","computer":"PC","version":"6.2","media":"CD-ROM","copyright":1997,"cost":75.00},
{"title":"Kestrel Chess","publisher":"Otterline","type":"Game","computer":"PC","version":"1.1","media":"3.5 HD","copyright":1994,"cost":29.99},
{"title":"Hollow Type","publisher":"Lindqvist Works","type":"Font Editor","computer":"PC","version":"2.0","media":"3.5 HD","copyright":1995,"cost":45.00},
{"title":"Skein Backup","publisher":"Ninefold","type":"Utility","computer":"PC","version":"5.0","media":"Hard Drive","copyright":1998,"cost":35.00}
])");
  ToolRun run = RunTool({"import", "--replace", "records.json"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(ReadFileBytes(kDataFile) == from_csv);

  WriteFileBytes("typed.jsonl",
                 R"({"title":"T","type":true,"computer":false,"version":null,"cost":1e3})"
                 "\n");
  ASSERT_EQ(RunTool({"import", "--replace", "typed.jsonl"}).status, 0);
  EXPECT_EQ(
      RunTool({"export"}).out,
      "title,publisher,type,computer,version,media,copyright,cost\r\nT,,true,false,,,,1e3\r\n");

  // A spreadsheet's truth values, whatever it shows them as.
  MakeFile({"",
            {{"xl/workbook.xml", kWorkbook},
             {"xl/_rels/workbook.xml.rels", kRelationships},
             {"xl/worksheets/sheet1.xml",
              Sheet(R"(<row><c t="inlineStr"><is><t>title</t></is></c>)"
                    R"(<c t="inlineStr"><is><t>type</t></is></c>)"
                    R"(<c t="inlineStr"><is><t>computer</t></is></c></row>)"
                    R"(<row><c t="inlineStr"><is><t>T</t></is></c><c t="b"><v>1</v></c>)"
                    R"(<c t="b"><v>0</v></c></row>)")}},
            "",
            {}},
           "typed.xlsx");
  const std::string cell = "<table:table-cell><text:p>";
  MakeFile(
      {"",
       {{"content.xml",
         Content("<table:table-row>" + cell + "title</text:p></table:table-cell>" + cell +
                 "type</text:p></table:table-cell>" + cell +
                 "computer</text:p></table:table-cell></table:table-row><table:table-row>" + cell +
                 "T</text:p></table:table-cell>"
                 R"(<table:table-cell office:value-type="boolean" office:boolean-value="true">)"
                 "<text:p>VRAI</text:p></table:table-cell>"
                 R"(<table:table-cell office:value-type="boolean" office:boolean-value="false">)"
                 "<text:p>FAUX</text:p></table:table-cell></table:table-row>")}},
       "",
       {}},
      "typed.ods");
  for (const char* sheet : {"typed.xlsx", "typed.ods"}) {
    ASSERT_EQ(RunTool({"import", "--replace", sheet}).status, 0) << sheet;
    EXPECT_EQ(RunTool({"export"}).out,
              "title,publisher,type,computer,version,media,copyright,cost\r\nT,,true,false,,,,\r\n")
        << sheet;
  }

  if (!HaveProgram("sqlite3")) {
    GTEST_SKIP() << "the sqlite3 command is not installed";
  }
  // A whole-number column and a value NULL. (The cost stays text: sqlite3 -json prints a
  // real to twenty digits, 128.99999999999999999 for 129.)
  ToolRun made = RunShell(
      "sqlite3 typed.sqlite \"CREATE TABLE programs (title TEXT, publisher TEXT, type TEXT, "
      "computer TEXT, version TEXT, media TEXT, copyright INTEGER, cost TEXT)\" "
      "'.import --csv --skip 1 " +
      example +
      " programs' \"UPDATE programs SET computer = NULL WHERE title = 'Fernfile'\" && "
      "sqlite3 -json typed.sqlite 'SELECT * FROM programs' > typed.json");
  ASSERT_EQ(made.status, 0) << made.out;
  ASSERT_EQ(RunTool({"import", "--replace", "typed.sqlite"}).status, 0);
  const std::string from_sqlite = ReadFileBytes(kDataFile);
  const std::string shown = RunTool({"export"}).out;
  EXPECT_NE(shown.find("Ledgerly,Harrow Soft,Spreadsheet,PC,4.0,3.5 HD,1994,129.00\r\n"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("Fernfile,Quillbyte,Database,,3.0,3.5 DD,1992,149.00\r\n"),
            std::string::npos)
      << shown;
  run = RunTool({"import", "--replace", "typed.json"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(ReadFileBytes(kDataFile) == from_sqlite);
}

// A database or a spreadsheet is read from a regular file: standard input is a usage error,
// and a FIFO is refused at once instead of waiting for a writer.
TEST(FileImport, ADatabaseOrSpreadsheetIsReadOnlyFromARegularFile) {
  TempFolder folder;
  // No data file is written here: both refusals have to come from the input alone.
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  for (const std::string format : kFileFormats) {
    // The "x" is what the tool would find on standard input. The status is 2 because the command
    // itself is wrong, while the FIFO below is a proper argument that turns out to be unusable,
    // which gives 1.
    ToolRun run = RunTool({"import", "--format", format, "-"}, "x");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("read from a file"), std::string::npos) << run.err;
    run = RunTool({"import", "--format", format, "pipe"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("pipe: is not a regular file"), std::string::npos) << run.err;
  }
}

}  // namespace
