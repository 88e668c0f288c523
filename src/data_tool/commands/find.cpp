// find: the records whose field equals, contains or matches a text. A plain text is taken
// into code page 437 and compared with the fields' bytes through the program's search's own
// comparison (store/field_match.h), so that find finds what the search finds; a text
// the code page cannot hold is in no field. Regular expressions work on the fields as UTF-8
// (ignoring case for every letter RE2 knows the case of) and go through RE2 rather than
// std::regex: RE2 matches in time linear in the text whatever the pattern, works on UTF-8
// characters rather than bytes, and refuses a pattern too large or too deeply nested with a
// message instead of exhausting the stack.
#include <re2/re2.h>

#include <memory>

#include "base/code_page.h"
#include "data_tool/commands.h"
#include "data_tool/excerpt.h"
#include "data_tool/fields.h"
#include "data_tool/help_text.h"
#include "store/field_match.h"

namespace data_tool {

namespace {

// The options and formats of the command, which its help, the manual and the completion
// name too.
constexpr KnownOption kOptions[] = {{"--format", "FORMAT", Offer::kFormat},
                                    {"--field", "NAME", Offer::kField},
                                    {"--contains", ""},
                                    {"--regex", ""},
                                    {"--fields", "NAMES", Offer::kFieldList},
                                    {"--sort", "FIELD", Offer::kField},
                                    {"--case-sensitive", ""}};
constexpr std::string_view kFormats[] = {"table", "csv", "tsv", "json", "jsonl"};

enum class Match { kEquals, kContains, kRegex };

// The compiled pattern, or a usage error saying why RE2 refused it. Its memory is bounded,
// so a huge pattern is refused rather than built.
base::Result<std::unique_ptr<RE2>> CompiledPattern(const CommandLine& line, bool ignore_case,
                                                   Io& io) {
  RE2::Options options;
  options.set_encoding(RE2::Options::EncodingUTF8);
  options.set_case_sensitive(!ignore_case);
  options.set_log_errors(false);
  options.set_max_mem(64 << 20);
  const std::string& text = line.operands.front();
  auto pattern = std::make_unique<RE2>(text, options);
  if (!pattern->ok()) {
    // RE2's message ends with the part of the pattern it refused, which may be all of it.
    std::string reason = pattern->error();
    const std::string& part = pattern->error_arg();
    if (!part.empty() && reason.size() >= part.size() + 2 && reason.ends_with(": " + part)) {
      reason = reason.substr(0, reason.size() - part.size() - 2) + ": " + Excerpt(part);
    }
    return ReportedUsage(
        io, Excerpt(text) + " is not a regular expression find can use (" + reason + ")",
        line.command);
  }
  return pattern;
}

// The one field --field names to look in, or none for all of them.
base::Result<std::optional<std::size_t>> OnlyField(const CommandLine& line, Io& io) {
  std::optional<std::string> name = line.Value("--field");
  if (!name || *name == "all") {
    return std::optional<std::size_t>();
  }
  std::optional<std::size_t> field = FieldIndex(*name);
  if (!field) {
    return ReportedUsage(
        io, "no field called '" + *name + "'; the fields are " + FieldNameList(", ") + " (or all)",
        line.command);
  }
  return field;
}

// What find looks for, and where.
struct Search {
  Match match = Match::kEquals;
  bool ignore_case = true;
  std::string wanted;                     // code page 437
  std::unique_ptr<RE2> pattern;           // for Match::kRegex
  std::optional<std::size_t> only_field;  // none for every field
};

bool Matches(const Search& search, const store::program_info& record, std::size_t field) {
  const std::string_view bytes = FieldValue(record, field);
  const store::ByteTable& table = search.ignore_case ? store::CaseFolding() : store::SameBytes();
  switch (search.match) {
    case Match::kRegex:
      return RE2::PartialMatch(base::Cp437ToUtf8(bytes), *search.pattern);
    case Match::kContains:
      return store::HoldsText(bytes, search.wanted, table);
    case Match::kEquals:
      return store::SameText(bytes, search.wanted, table);
  }
  return false;
}

// The places of the records with a field that matches, in file order.
std::vector<std::size_t> MatchingPositions(const Search& search,
                                           const std::vector<store::program_info>& records) {
  std::vector<std::size_t> positions;
  for (std::size_t at = 0; at < records.size(); ++at) {
    for (std::size_t field = 0; field < kFieldCount; ++field) {
      if ((!search.only_field || field == *search.only_field) &&
          Matches(search, records[at], field)) {
        positions.push_back(at);
        break;
      }
    }
  }
  return positions;
}

base::Result<int> Find(const CommandLine& line, Io& io) {
  const Format format = TRY(ChosenFormat(line, io, kFormats, Format::kTable));
  if (line.operands.size() != 1) {
    return ReportedUsage(io, "find needs one text to look for", line.command);
  }
  if (line.Has("--contains") && line.Has("--regex")) {
    return ReportedUsage(io, "--contains and --regex do not go together", line.command);
  }
  Search search;
  search.only_field = TRY(OnlyField(line, io));
  search.match = line.Has("--regex")      ? Match::kRegex
                 : line.Has("--contains") ? Match::kContains
                                          : Match::kEquals;
  search.ignore_case = !line.Has("--case-sensitive");
  const std::vector<std::size_t> fields = TRY(ChosenFields(line, io));
  const SortChoice sort = TRY(ChosenSort(line, io));
  if (search.match == Match::kRegex) {
    search.pattern = TRY(CompiledPattern(line, search.ignore_case, io));
  }
  const LoadedCatalogue loaded = TRY(AsTrouble(LoadForReading(line, io)));
  if (search.match != Match::kRegex) {
    base::Result<std::string> wanted = base::Utf8ToCp437(line.operands.front());
    if (!wanted.ok()) {
      io.err << "zandrel-data: no record matched: no field can hold "
             << Excerpt(line.operands.front()) << " (" << wanted.failure().message << ")\n";
      return kExitUnsound;
    }
    search.wanted = wanted.TakeValue();
  }
  std::vector<std::size_t> positions = MatchingPositions(search, loaded.records);
  if (positions.empty()) {
    io.err << "zandrel-data: no record matched\n";
    return kExitUnsound;
  }
  SortPositions(sort, loaded.records, positions);
  TRY(AsTrouble(ShowRecords(format, loaded.records, positions, fields, io)));
  return kExitDone;
}

}  // namespace

int RunFind(const CommandLine& line, Io& io) {
  return ExitStatus(Find(line, io));
}

namespace {

// The help's line on --field names every field of the table, in its order.
std::string_view FindDescription() {
  static const std::string text = [] {
    constexpr std::string_view kFieldOption = "  --field NAME       ";
    std::string names = FieldNameList(", ");
    names.replace(names.rfind(", "), 2, " or ");
    return "Shows the records whose field equals TEXT, ignoring the case of letters.\n" +
           Wrapped(
               std::string(kFieldOption) + "look in one field only: " + names + " (default: all)",
               kFieldOption.size()) +
           R"(  --contains         the field contains TEXT somewhere
  --regex            the field matches the regular expression TEXT (RE2
                     syntax, by UTF-8 characters, anywhere in the field)
  --case-sensitive   tell capital letters from small ones
  --format, --fields, --sort   as for list
Exits as grep: 0 when a record matched, 1 when none did, 2 for any trouble.
)";
  }();
  return text;
}

constexpr CommandForm kForms[] = {
    {true,
     "[--field NAME] [--contains | --regex] [--case-sensitive] [--format FORMATS] [--fields NAMES] "
     "[--sort FIELD] TEXT",
     R"(Shows the records whose field equals
.IR text ,
ignoring the case of the letters A to Z.
.B \-\-field
names the one field to look in:
.BR title ,
.BR publisher ,
.BR computer ,
.BR version ,
.BR type ,
.BR media ,
.B copyright
or
.B cost
(default: any field,
.BR all ).
.B \-\-contains
finds the text anywhere in the field;
.B \-\-regex
takes
.I text
as a regular expression in RE2's syntax that may match anywhere in the field.
It is matched by UTF-8 characters (so
.B .
matches one character, an accented letter too) and in time linear in the text whatever the pattern; a pattern RE2 cannot
take is refused with its reason.
.B \-\-case\-sensitive
tells capital letters from small ones.
Exits as
.BR grep (1)
does: 0 when a record matched, 1 when none did, 2 for any trouble.)"},
};

}  // namespace

const Command& FindCommand() {
  static const Command command{
      "find",          "show the records whose field equals, contains or matches a text",
      kOptions,        kFormats,
      kForms,          FindDescription(),
      Offer::kNothing, RunFind,
  };
  return command;
}

}  // namespace data_tool
