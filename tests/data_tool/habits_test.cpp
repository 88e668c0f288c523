// The habits of the tool: choosing and ordering fields, grouping a report by any field, a
// narrow terminal's layout, the version, and the bash completion script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tool_session.h"

namespace {

using namespace data_tool_testing;

// Runs the built tool on a small shelf and compares its exit status, output and messages with text
// written out in full, so a change of a single space or line ending in these formats fails a test.
// Most tests take these records through the Habits fixture, while the completion test drives a
// real bash instead. The values are uneven on purpose: "doom" and "id Software" start in lower
// case, two records share a type, a medium, a publisher or a year, and "$99" is a cost that is not
// a plain number. Changing or reordering a record changes the expected texts below.
const std::vector<store::program_info> kShelf = {
    MakeRecord("Windows", "Microsoft", "Operating System", "IBM", "3.11", "3.5 HD", "1992",
               "157.25"),
    MakeRecord("doom", "id Software", "Game", "IBM", "1.9", "CD-ROM", "1993", "40"),
    MakeRecord("Word", "Microsoft", "Word Processor", "Mac", "5.1", "3.5 DD", "1992", "$99"),
    MakeRecord("Arcade", "Taito", "Game", "IBM", "1.0", "CD-ROM", "1990", "9.5"),
};

class Habits : public ShelfTest {
 protected:
  Habits() : ShelfTest(kShelf) {}
};

TEST_F(Habits, FieldsAndSortChooseWhatIsShownAndInWhatOrder) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // The sorts ignore case, so id Software comes before Microsoft and doom between Arcade and
  // Windows. Records that tie keep their file order: both CD-ROM rows stay doom, then Arcade. The
  // # column still gives the record's place in the file, hence 3, 1, 2, 4 when sorted by media.
  const Case cases[] = {
      {{"list", "--format", "csv", "--fields", "cost,title"},
       "cost,title\r\n157.25,Windows\r\n40,doom\r\n$99,Word\r\n9.5,Arcade\r\n"},
      {{"list", "--format", "csv", "--fields", "title", "--sort", "title"},
       "title\r\nArcade\r\ndoom\r\nWindows\r\nWord\r\n"},
      // Plain-number costs by value, then the others.
      {{"list", "--format", "tsv", "--fields", "cost", "--sort", "cost"},
       "cost\n9.5\n40\n157.25\n$99\n"},
      {{"find", "--format", "jsonl", "--field", "type", "--fields", "title,copyright", "--sort",
        "copyright", "game"},
       "{\"title\": \"Arcade\", \"copyright\": \"1990\"}\n"
       "{\"title\": \"doom\", \"copyright\": \"1993\"}\n"},
      {{"export", "--fields", "publisher", "--sort", "publisher"},
       "publisher\r\nid Software\r\nMicrosoft\r\nMicrosoft\r\nTaito\r\n"},
      {{"list", "--fields", "media,title", "--sort", "media"},
       "#  media   title\n-  ------  -------\n3  3.5 DD  Word\n1  3.5 HD  Windows\n"
       "2  CD-ROM  doom\n4  CD-ROM  Arcade\n"},
  };
  for (const Case& c : cases) {
    ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.status, 0) << c.args[0] << ": " << run.err;
    EXPECT_EQ(run.out, c.out) << c.args[0];
  }
  struct Refused {
    std::vector<std::string> args;
    std::string said;
  };
  // Each of these must end with status 2, and the second text need only occur somewhere in the
  // error output. An empty list counts as naming one field with an empty name.
  const Refused refused[] = {
      {{"list", "--fields", "title,colour"}, "--fields: no field called 'colour'"},
      {{"list", "--fields", "title,title"}, "--fields names title twice"},
      {{"list", "--fields", ""}, "--fields: no field called ''"},
      {{"find", "--sort", "size", "x"}, "--sort: no field called 'size'"},
      {{"export", "--fields", "title", "-o", "shelf.sqlite"}, "holds every field"},
  };
  for (const Refused& r : refused) {
    ToolRun run = RunTool(r.args);
    EXPECT_EQ(run.status, 2) << r.said;
    EXPECT_NE(run.err.find(r.said), std::string::npos) << run.err;
  }
  // An export of some fields imports back with the others empty.
  ASSERT_EQ(RunTool({"export", "--fields", "title,media", "-o", "some.csv"}).status, 0);
  // This overwrites the shelf in the data file, so it has to stay after the cases that read the
  // four full records.
  ASSERT_EQ(RunTool({"import", "--replace", "some.csv"}).status, 0);
  // Comparing inside EXPECT_TRUE keeps the raw bytes of the data file out of a failure message.
  EXPECT_TRUE(ReadFileBytes(kDataFile) ==
              CatalogueBytes({MakeRecord("Windows", "", "", "", "", "3.5 HD"),
                              MakeRecord("doom", "", "", "", "", "CD-ROM"),
                              MakeRecord("Word", "", "", "", "", "3.5 DD"),
                              MakeRecord("Arcade", "", "", "", "", "CD-ROM")}));
}

TEST_F(Habits, ReportGroupsByTheFieldsAsked) {
  ToolRun run = RunTool({"report", "--by", "type", "--by", "copyright"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Game adds 40 and 9.5 to 49.50. Word's "$99" is counted as a record but not as priced, so its
  // group totals 0.00.
  EXPECT_NE(run.out.find("Type              Records  Priced   Total\n"
                         "Game                    2       2   49.50\n"
                         "Operating System        1       1  157.25\n"
                         "Word Processor          1       0    0.00\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("Copyright  Records"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Media"), std::string::npos) << run.out;

  ToolRun json = RunTool({"report", "--format", "json", "--by", "version"});
  EXPECT_NE(json.out.find(R"("by_version": [)"), std::string::npos) << json.out;
  EXPECT_EQ(RunTool({"report", "--by", "size"}).status, 2);
}

TEST_F(Habits, ANarrowTerminalGetsAFieldALine) {
  ToolRun run = RunTool({"list", "--fields", "title,type,cost"}, "", 20);
  ASSERT_EQ(run.status, 0) << run.err;
  // The labels take 9 of the 20 columns, which leaves 11 for a value: "Operating System" is cut to
  // ten characters and a ~. The 73 characters compared end just after the heading of record 2.
  EXPECT_EQ(run.out.substr(0, 73),
            "record 1\n  title  Windows\n  type   Operating ~\n  cost   157.25\n\nrecord 2\n");
  for (std::size_t start = 0, end; (end = run.out.find('\n', start)) != std::string::npos;
       start = end + 1) {
    EXPECT_LE(end - start, 20u) << run.out.substr(start, end - start);
  }
  // At 50 columns and more, the table.
  EXPECT_EQ(RunTool({"list"}, "", 50).out.rfind("#  ", 0), 0u);
}

TEST(Completion, BashCompletesCommandsOptionsFieldsAndFormats) {
  if (RunShell("command -v bash >/dev/null").status != 0) {
    GTEST_SKIP() << "no bash here";
  }
  struct Case {
    std::string words;  // the command line so far; the last word is being completed
    std::string offered;
  };
  // A comma list is one word to bash, so each offer for "title,co" repeats the "title," already
  // typed.
  const Case cases[] = {
      {"zandrel-data ex", "export"},
      {"zandrel-data import --sk", "--skip-duplicates"},
      {"zandrel-data list --sort pub", "publisher"},
      {"zandrel-data list --fields title,co", "title,computer title,copyright title,cost"},
      {"zandrel-data export --format js", "json jsonl"},
      {"zandrel-data help fi", "find"},
  };
  for (const Case& c : cases) {
    // COMP_WORDS and COMP_CWORD are what bash sets before it calls a completion function; the
    // index is the count less one, so "zandrel-data ex" gives 1. The offers are joined by spaces,
    // which makes their order part of the test.
    const std::string script =
        "source '" ZANDREL_BINARY_DIR "/install/zandrel-data.bash'; COMP_WORDS=(" + c.words +
        "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); " + "_zandrel_data; echo \"${COMPREPLY[*]}\"";
    // The single quotes keep the outer shell from expanding the $ expressions, which only the
    // inner bash can fill.
    ToolRun run = RunShell("bash -c '" + script + "'");
    EXPECT_EQ(run.out, c.offered + "\n") << c.words;
  }
}

}  // namespace
