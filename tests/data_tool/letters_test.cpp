// Letters beyond ASCII in find and sort: the tool finds, ignoring case, exactly the records
// the program's search finds for the same key, accented letters included, and sorts by the
// same folding; a text the code page cannot hold is in no field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/code_page.h"
#include "screens/search.h"
#include "store/catalogue.h"
#include "tool_session.h"

namespace {

using namespace data_tool_testing;

// A record titled with the code page's bytes of a UTF-8 text.
store::program_info Titled(const char* utf8) {
  return MakeRecord(base::Utf8ToCp437(utf8)->c_str());
}

const std::vector<store::program_info> kAccented = {
    Titled("Café"),  Titled("CAFÉ"),   Titled("café"),    Titled("Cafe"),  Titled("Ärger"),
    Titled("ärger"), Titled("Straße"), Titled("STRASSE"), Titled("Σigma"), Titled("σigma"),
    Titled("Niño"),  Titled("NIÑO"),   Titled("ÿes"),
};

class Letters : public ShelfTest {
 protected:
  Letters() : ShelfTest(kAccented) {}
};

// The titles find --field title gives for `key`, in UTF-8, one a line.
std::vector<std::string> ToolFinds(const std::string& key) {
  const ToolRun run =
      RunTool({"find", "--format", "csv", "--fields", "title", "--field", "title", key});
  std::vector<std::string> titles;
  std::size_t start = run.out.find('\n');  // after the header
  for (std::size_t end;
       start != std::string::npos && (end = run.out.find('\n', start + 1)) != std::string::npos;
       start = end) {
    std::string line = run.out.substr(start + 1, end - start - 1);
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    titles.push_back(line);
  }
  return titles;
}

// The titles the program's search finds for the same key, in UTF-8.
std::vector<std::string> ProgramFinds(const std::string& key) {
  store::program_info* first = nullptr;
  {
    store::ListBuilder list(first);
    for (const store::program_info& record : kAccented) {
      list.AppendCopy(record);
    }
  }
  const store::program_info wanted = Titled(key.c_str());
  std::vector<std::string> titles;
  store::program_info* results = screens::FindMatches(first, 'T', wanted);
  for (const store::program_info* node = results; node != nullptr; node = node->next) {
    titles.push_back(base::Cp437ToUtf8(node->title));
  }
  store::Remove(results);
  store::Remove(first);
  return titles;
}

TEST_F(Letters, FindIgnoresCaseAsTheProgramsSearchDoes) {
  struct Case {
    std::string key;
    std::vector<std::string> titles;
  };
  const Case cases[] = {
      {"café", {"Café", "CAFÉ", "café"}},
      {"CAFÉ", {"Café", "CAFÉ", "café"}},
      {"cafe", {"Cafe"}},  // an accent is no case: e is not é
      {"ÄRGER", {"Ärger", "ärger"}},
      {"straße", {"Straße"}},  // ß has no capital here, and is not "ss"
      {"strasse", {"STRASSE"}},
      {"σIGMA", {"Σigma", "σigma"}},
      {"niño", {"Niño", "NIÑO"}},
      {"ÿES", {"ÿes"}},  // Ÿ is not in the code page; ÿ matches itself
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToolFinds(c.key), c.titles) << c.key;
    EXPECT_EQ(ProgramFinds(c.key), c.titles) << c.key;
  }
}

TEST_F(Letters, ContainsIgnoresTheCaseOfAccentedLettersAndCaseSensitiveKeepsIt) {
  ToolRun contains = RunTool({"find", "--contains", "--format", "csv", "--fields", "title", "É"});
  EXPECT_EQ(contains.status, 0);
  EXPECT_EQ(contains.out, "title\r\nCafé\r\nCAFÉ\r\ncafé\r\n");
  ToolRun exact =
      RunTool({"find", "--case-sensitive", "--format", "csv", "--fields", "title", "CAFÉ"});
  EXPECT_EQ(exact.out, "title\r\nCAFÉ\r\n");
}

// Titles that differ only in case keep their file order; the rest go by the code page's
// bytes, so the accented letters come after z.
TEST_F(Letters, SortIgnoresCaseAsFindDoes) {
  ToolRun run = RunTool({"list", "--format", "csv", "--fields", "title", "--sort", "title"});
  EXPECT_EQ(run.out,
            "title\r\nCafe\r\nCafé\r\nCAFÉ\r\ncafé\r\nNiño\r\nNIÑO\r\nSTRASSE\r\nStraße\r\n"
            "Ärger\r\närger\r\nÿes\r\nΣigma\r\nσigma\r\n");
}

TEST_F(Letters, ATextTheCodePageCannotHoldMatchesNothingAndSaysWhy) {
  for (const std::string key : {"Caf€", "smørrebrød"}) {
    ToolRun run = RunTool({"find", "--contains", key});
    EXPECT_EQ(run.status, 1) << key;
    EXPECT_EQ(run.out, "") << key;
    EXPECT_NE(run.err.find("no record matched"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("cannot be held in code page 437"), std::string::npos) << run.err;
  }
}

}  // namespace
