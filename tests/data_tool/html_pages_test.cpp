// The HTML pages of export and report, read as a browser reads them: Python's html5lib
// parses each in strict mode, so any parse error fails the test, and prints what the
// parsed document holds (its tables row by row, its charts bar by bar, its scripts), which
// the tests compare with the records. Values built to break out of their element or
// attribute must come back as the same text.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tool_session.h"

namespace {

using namespace data_tool_testing;

// Prints the document's language, character set and title, how many script elements it
// has and how many elements load something (src, href, link, @import or url() in styles),
// then each table as "table NAME" and a "row ..." line a row, each list item as "item ...",
// and each bar of each chart as "bar LABEL|WIDTH|VALUE".
constexpr const char* kReader = R"(import sys, html5lib
parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False)
with open(sys.argv[1], 'rb') as page:
    doc = parser.parse(page)
svg = '{http://www.w3.org/2000/svg}'
print('lang', doc.get('lang'))
print('charset', ','.join(m.get('charset') for m in doc.iter('meta') if m.get('charset')))
print('title', doc.find('head/title').text)
print('scripts', len(list(doc.iter('script'))))
styles = ''.join(''.join(s.itertext()) for s in doc.iter('style'))
loads = [e for e in doc.iter() if e.get('src') or e.get('href') or e.tag == 'link']
print('loads', len(loads) + styles.count('@import') + styles.count('url('))
for table in doc.iter('table'):
    print('table', table.get('id') or table.get('class'))
    for row in table.iter('tr'):
        print('row', '|'.join(''.join(cell.itertext()) for cell in row))
for item in doc.iter('li'):
    print('item', ''.join(item.itertext()))
for chart in doc.iter(svg + 'svg'):
    print('chart', chart.get('aria-label'))
    parts = [e for e in chart if e.tag in (svg + 'text', svg + 'rect')]
    for label, bar, value in zip(parts[0::3], parts[1::3], parts[2::3]):
        print('bar', '|'.join((label.text, bar.get('width'), value.text)))
)";

// The Python that has html5lib: the first on the path, or the system's own where another
// one comes first.
std::optional<std::string> PythonWithHtml5lib() {
  for (const char* python : {"python3", "/usr/bin/python3"}) {
    if (RunShell(std::string(python) + " -c 'import html5lib'").status == 0) {
      return python;
    }
  }
  return std::nullopt;
}

// Records that try to leave their cell: an element split over two fields, quotes and an
// ampersand, a reference that must stay as typed, a media name that would close the chart.
std::vector<store::program_info> HostileRecords() {
  return {MakeRecord("<script>alert(1)", "</script>", "Game", "PC", "1", "</svg><x>", "", "10"),
          MakeRecord("\"&'", "&amp; Co", "<b>", "PC", "2", "3.5 DD", "", "<i>5</i>"),
          MakeRecord("Plain", "Quillbyte", "Tool", "PC", "3", "3.5 DD", "1991", "9")};
}

class HtmlShelf : public ShelfTest {
 protected:
  HtmlShelf() : ShelfTest(HostileRecords()) {}
};

class HtmlPages : public HtmlShelf {
 protected:
  // What the reader prints of the page `path`; a parse error fails the test.
  std::string Read(const std::string& path) {
    WriteFileBytes("read_page.py", kReader);
    ToolRun read = RunShell(*python_ + " read_page.py " + path);
    EXPECT_EQ(read.status, 0) << read.out;
    return read.out;
  }

  void SetUp() override {
    python_ = PythonWithHtml5lib();
    if (!python_) {
      GTEST_SKIP() << "no python3 with html5lib is installed (Debian: python3-html5lib)";
    }
  }

 private:
  std::optional<std::string> python_;
};

void ExpectHolds(const std::string& read, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    EXPECT_NE(read.find(line + "\n"), std::string::npos) << "no line: " << line << "\n" << read;
  }
}

TEST_F(HtmlPages, TheCatalogueIsValidAndHoldsEveryValueAsText) {
  ASSERT_EQ(RunTool({"export", "-o", "shelf.html"}).status, 0);
  const std::string read = Read("shelf.html");
  ExpectHolds(read, {"lang en", "charset utf-8", "title Zandrel catalogue",
                     "scripts 1",  // the page's own, which sorts and filters
                     "loads 0", "table records",
                     "row title|publisher|type|computer|version|media|copyright|cost",
                     "row <script>alert(1)|</script>|Game|PC|1|</svg><x>||10",
                     "row \"&'|&amp; Co|<b>|PC|2|3.5 DD||<i>5</i>",
                     "row Plain|Quillbyte|Tool|PC|3|3.5 DD|1991|9"});
  // The totals are report's, by media; the cost that is not a number is listed as text.
  ExpectHolds(read, {"table totals", "row Media|Records|Priced|Total", "row 3.5 DD|2|1|9",
                     "row </svg><x>|1|1|10"});
  ExpectHolds(read, {"item record 2, \"&': <i>5</i>"});
  // Quotes are escaped too, in text as in attributes, so no value can end an attribute.
  EXPECT_NE(ReadFileBytes("shelf.html").find("<td>&quot;&amp;&#39;</td>"), std::string::npos);
}

TEST_F(HtmlPages, FieldsAndSortChooseTheColumnsAndTheOrder) {
  ASSERT_EQ(
      RunTool({"export", "--format", "html", "--fields", "cost,title", "--sort", "cost", "-o", "x"})
          .status,
      0);
  const std::string read = Read("x");
  // Plain-number costs by their value, before the others, as --sort orders every format.
  const std::size_t table = read.find("table records");
  const std::string rows = read.substr(table, read.find("item ") - table);
  EXPECT_EQ(rows,
            "table records\n"
            "row cost|title\n"
            "row 9|Plain\n"
            "row 10|<script>alert(1)\n"
            "row <i>5</i>|\"&'\n");
}

TEST_F(HtmlPages, TheReportChartsEachGroupingWithBarsToScale) {
  const ToolRun run = RunTool({"report", "--format", "html", "--by", "media", "--by", "type"});
  ASSERT_EQ(run.status, 0) << run.err;
  WriteFileBytes("report.html", run.out);
  const std::string read = Read("report.html");
  // The largest total takes the whole span and the others their share; a group with
  // nothing priced has no bar.
  ExpectHolds(read,
              {"scripts 0", "loads 0", "chart Cost total by media", "bar </svg><x>|224|10",
               "bar 3.5 DD|202|9", "chart Cost total by type", "bar <b>|0|0", "bar Game|224|10",
               "bar Tool|202|9", "row Type|Records|Priced|Total", "row <b>|1|0|0"});
}

// The page is chosen by --format, or by the file's extension in any case of letters, and
// goes to standard output without -o.
TEST_F(HtmlShelf, ExportWritesThePageWhereverItIsAsked) {
  struct Case {
    std::vector<std::string> args;
    std::string file;  // "" for standard output
  };
  for (const Case& test : {Case{{"--format", "html"}, ""}, Case{{"-o", "shelf.htm"}, "shelf.htm"},
                           Case{{"-o", "Shelf.HTML"}, "Shelf.HTML"}}) {
    std::vector<std::string> args = {"export"};
    args.insert(args.end(), test.args.begin(), test.args.end());
    const ToolRun run = RunTool(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string page = test.file.empty() ? run.out : ReadFileBytes(test.file);
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u) << test.file;
  }
}

// The document chromium holds once the page `path` has loaded and its scripts have run.
std::string LoadedDocument(const std::string& path) {
  const ToolRun dom = RunShell(
      "chromium --headless --no-sandbox --disable-gpu --user-data-dir=\"$PWD/profile\" "
      "--dump-dom \"file://$PWD/" +
      path + "\" 2>/dev/null");
  EXPECT_EQ(dom.status, 0) << dom.out;
  return dom.out;
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The page in a browser: its script shows the controls, sorts by a heading (plain-number
// costs by value, before the others) and filters; the hostile values made no element.
TEST_F(HtmlShelf, InChromiumTheScriptSortsAndFiltersAndNoOtherRuns) {
  if (!HaveProgram("chromium")) {
    GTEST_SKIP() << "chromium is not installed (scripts/install-deps --web-test installs it)";
  }
  ASSERT_EQ(RunTool({"export", "-o", "shelf.html"}).status, 0);
  const std::string loaded = LoadedDocument("shelf.html");
  EXPECT_NE(loaded.find("<div class=\"controls\" id=\"controls\">"), std::string::npos) << loaded;
  EXPECT_NE(loaded.find(">3 of 3 shown</output>"), std::string::npos);
  EXPECT_EQ(Occurrences(loaded, "<script"), 1u);
  EXPECT_NE(loaded.find("<td>&lt;script&gt;alert(1)</td>"), std::string::npos);

  // A user's two clicks on the cost heading, and then the filter, as a script after the
  // page's.
  std::string page = ReadFileBytes("shelf.html");
  page.insert(page.rfind("</body>"),
              "<script>var cost = document.querySelectorAll('#records th button')[7];"
              "cost.click(); cost.click();"
              "var filter = document.getElementById('filter'); filter.value = '&AMP; CO';"
              "filter.dispatchEvent(new Event('input'));</script>\n");
  WriteFileBytes("clicked.html", page);
  const std::string clicked = LoadedDocument("clicked.html");
  // The filter matches the text of a value, whatever its case, never the page's markup.
  const std::size_t first = clicked.find("<tr><td>\"&amp;'</td>");
  const std::size_t second = clicked.find("<tr hidden=\"\"><td>&lt;script&gt;alert(1)</td>");
  const std::size_t third = clicked.find("<tr hidden=\"\"><td>Plain</td>");
  EXPECT_TRUE(first < second && second < third && third != std::string::npos) << clicked;
  EXPECT_NE(clicked.find("aria-sort=\"descending\""), std::string::npos);
  EXPECT_NE(clicked.find(">1 of 3 shown</output>"), std::string::npos);
}

}  // namespace
