// The manual page and the bash completion the build makes, read as a user meets them: the
// page through man, the completion in a real bash. They must name the commands, options and
// formats the tool's --help names, the page in the sources must be the one the build makes,
// and the page's examples must run, in order, on the example catalogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tool_session.h"

namespace {

using namespace data_tool_testing;

const std::string kBuiltPage = ZANDREL_BINARY_DIR "/man/zandrel-data.1";
const std::string kSourcePage = ZANDREL_SOURCE_DIR "/docs/man/zandrel-data.1";
const std::string kCompletion = ZANDREL_BINARY_DIR "/install/zandrel-data.bash";

using Words = std::set<std::string>;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

std::string Trimmed(const std::string& line) {
  const std::size_t start = line.find_first_not_of(' ');
  return start == std::string::npos ? "" : line.substr(start);
}

// The page as man shows it, in plain characters on lines too wide to break.
std::string ManText(const std::string& page) {
  return RunShell("MANWIDTH=1000 LC_ALL=C man --no-hyphenation --no-justification -l '" + page +
                  "' 2>/dev/null | col -bx")
      .out;
}

// The lines of the section `name` of a page man shows.
std::vector<std::string> SectionLines(const std::string& text, const std::string& name) {
  std::vector<std::string> section;
  bool inside = false;
  for (const std::string& line : Lines(text)) {
    if (!line.empty() && line[0] != ' ') {
      inside = line == name;
    } else if (inside) {
      section.push_back(line);
    }
  }
  return section;
}

// The options a usage line names (-C, which every command takes, left out), and the
// choices of its --format.
struct Usage {
  Words options;
  Words formats;
};

void AddUsage(const std::string& line, Usage& usage) {
  static const std::regex option(R"((^|[\[ |])(--?[A-Za-z][-A-Za-z]*))");
  for (std::sregex_iterator it(line.begin(), line.end(), option), end; it != end; ++it) {
    if ((*it)[2] != "-C") {
      usage.options.insert((*it)[2]);
    }
  }
  static const std::regex formats(R"(--format ([a-z|]+)\])");
  std::smatch match;
  if (std::regex_search(line, match, formats)) {
    std::istringstream choices(match[1].str());
    for (std::string choice; std::getline(choices, choice, '|');) {
      usage.formats.insert(choice);
    }
  }
}

// The command a synopsis line is about: the word after "zandrel-data" and any [-C dir].
std::string CommandOfLine(const std::string& line) {
  std::istringstream words(line);
  std::string word;
  words >> word;
  if (word != "zandrel-data") {
    return "";
  }
  words >> word;
  if (word == "[-C") {
    words >> word >> word;
  }
  return word;
}

// What the completion offers for the command line `words` (its last word being completed).
Words Offered(const std::string& words) {
  const std::string script = "source '" + kCompletion + "'; COMP_WORDS=(" + words +
                             "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _zandrel_data; "
                             "printf \"%s\\n\" \"${COMPREPLY[@]}\"";
  Words offered;
  for (const std::string& word : Lines(RunShell("bash -c '" + script + "'").out)) {
    if (!word.empty()) {
      offered.insert(word);
    }
  }
  return offered;
}

bool HaveManAndBash() {
  return HaveProgram("man") && HaveProgram("col") && HaveProgram("bash");
}

TEST(Manual, HelpCompletionAndManualPageNameTheSameCommandsOptionsAndFormats) {
  if (!HaveManAndBash()) {
    GTEST_SKIP() << "no man, col or bash here";
  }
  // The commands, as the tool's help lists them.
  Words commands;
  bool listed = false;
  for (const std::string& line : Lines(RunTool({"--help"}).out)) {
    if (line == "Commands:") {
      listed = true;
    } else if (listed && line.empty()) {
      break;
    } else if (listed) {
      std::string name;
      std::istringstream(line) >> name;
      commands.insert(name);
    }
  }
  ASSERT_TRUE(commands.contains("merge")) << RunTool({"--help"}).out;
  EXPECT_EQ(Offered("zandrel-data \"\""), commands);

  const std::string man = ManText(kBuiltPage);
  std::map<std::string, Usage> in_manual;
  for (const std::string& line : SectionLines(man, "SYNOPSIS")) {
    const std::string command = CommandOfLine(Trimmed(line));
    if (commands.contains(command)) {
      AddUsage(Trimmed(line), in_manual[command]);
    }
  }
  Words in_commands_section;
  for (const std::string& line : SectionLines(man, "COMMANDS")) {
    const std::string tag = line.rfind("       ", 0) == 0 && line[7] != ' ' ? line.substr(7) : "";
    in_commands_section.insert(tag.substr(0, tag.find(' ')));
  }
  Words in_formats_section;
  for (const std::string& line : SectionLines(man, "FORMATS")) {
    if (line.rfind("       ", 0) == 0 && line[7] != ' ') {
      in_formats_section.insert(line.substr(7, line.find(' ', 7) - 7));
    }
  }

  for (const std::string& command : commands) {
    Usage in_help;
    const std::string help = RunTool({command, "--help"}).out;
    for (const std::string& line : Lines(help.substr(0, help.find("\n\n")))) {
      AddUsage(line, in_help);
    }
    Words completed = Offered("zandrel-data " + command + " -");
    completed.erase("--help");
    EXPECT_EQ(completed, in_help.options) << command << ": the completion and --help";
    EXPECT_EQ(in_manual[command].options, in_help.options) << command << ": the manual and --help";
    if (in_help.options.contains("--format")) {
      EXPECT_EQ(Offered("zandrel-data " + command + " --format \"\""), in_help.formats)
          << command << ": the completion's formats and --help's";
    }
    EXPECT_EQ(in_manual[command].formats, in_help.formats)
        << command << ": the manual's formats and --help's";
    EXPECT_TRUE(in_commands_section.contains(command)) << command << " is not in COMMANDS";
    if (command != "diff") {  // diff's text and json are the forms of its report
      for (const std::string& format : in_help.formats) {
        EXPECT_TRUE(in_formats_section.contains(format)) << format << " is not in FORMATS";
      }
    }
  }
}

TEST(Manual, ThePageInTheSourcesIsTheOneTheBuildMakes) {
  const ToolRun made = RunShell("'" ZANDREL_DATA_REFERENCE "' man '" + kSourcePage + "'");
  ASSERT_EQ(made.status, 0) << made.out;
  EXPECT_TRUE(made.out == ReadFileBytes(kSourcePage))
      << "docs/man/zandrel-data.1 is behind the tool's tables: make it anew with\n  "
      << ZANDREL_DATA_REFERENCE << " man docs/man/zandrel-data.1 > page && mv page "
      << "docs/man/zandrel-data.1";
}

TEST(Manual, EveryExampleRunsInOrderOnTheExampleCatalogue) {
  if (!HaveManAndBash()) {
    GTEST_SKIP() << "no man, col or bash here";
  }
  TempFolder home;
  const std::string folder = ".local/share/zandrel";
  const std::string setup =
      "mkdir -p " + folder + "/data && cd " + folder + " && '" + kTool + "' import '" +
      ZANDREL_SOURCE_DIR "/dist/example.csv' >/dev/null && " +
      // The conflict copy a sync folder leaves beside the data file, for merge --sync.
      "cp data/program.dat 'data/program (conflicted copy 2026-12-25 101010).dat'";
  ASSERT_EQ(RunShell(setup).status, 0);
  const std::string tool_folder = kTool.substr(0, kTool.rfind('/'));
  std::vector<std::string> examples;
  for (const std::string& line : SectionLines(ManText(kBuiltPage), "EXAMPLES")) {
    if (!Trimmed(line).empty()) {
      examples.push_back(Trimmed(line));
    }
  }
  ASSERT_GE(examples.size(), 10u);
  for (const std::string& example : examples) {
    ToolRun run = RunShell("cd " + folder + " && HOME=\"$PWD/../../..\" PATH='" + tool_folder +
                           "':\"$PATH\" bash -c \"$(cat <<'EXAMPLE'\n" + example +
                           "\nEXAMPLE\n)\" </dev/null");
    // diff answers 1 for files that differ, as diff(1) does.
    const bool differs = example.rfind("zandrel-data diff", 0) == 0 && run.status == 1;
    EXPECT_TRUE(run.status == 0 || differs) << example << "\n" << run.out;
  }
}

}  // namespace
