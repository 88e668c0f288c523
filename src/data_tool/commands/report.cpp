// report: how many records there are and what they cost, in all and by media, computer type
// and publisher, as a table, JSON or an HTML page with charts. Costs that are not plain
// numbers are listed, never guessed at.
#include "base/code_page.h"
#include "data_tool/commands.h"
#include "data_tool/excerpt.h"
#include "data_tool/fields.h"
#include "data_tool/formats/html_report.h"
#include "data_tool/formats/json.h"
#include "data_tool/report_totals.h"

namespace data_tool {

namespace {

// The options and formats of the command, which its help, the manual and the completion
// name too.
constexpr KnownOption kOptions[] = {{"--format", "FORMAT", Offer::kFormat},
                                    {"--by", "FIELD", Offer::kField}};
// ChosenFormat picks from these names, and Report writes the table for whatever is neither JSON
// nor HTML, so a name added here needs a branch there too.
constexpr std::string_view kFormats[] = {"table", "json", "html"};

// Text already as wide as the column comes back whole, never cut.
std::string Padded(std::string text, std::size_t width, bool right) {
  // Widths count characters; the UTF-8 bytes after the first of each do not show.
  std::size_t shown = 0;
  for (char c : text) {
    // In UTF-8 the later bytes of a character have 10 as their top two bits. "Café" is 5 bytes but
    // counts 4, so a width of 6 adds 2 spaces.
    shown += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }
  // The sizes are unsigned: without the test, a text wider than the column would wrap round to an
  // enormous padding.
  std::string padding(width > shown ? width - shown : 0, ' ');
  return right ? padding + text : text + padding;
}

// Goes over each grouping twice: once to measure the columns, once to print them.
void WriteTable(const Totals& totals, std::ostream& out) {
  const auto& [all, groupings, not_plain, without_cost] = totals;
  // The overall total knows the most decimals of any amount added in, so printing every total with
  // that many lines up the points and drops no digit. Costs of 12 and 157.25 give 2 decimals, and
  // a group holding just the first shows 12.00.
  const int decimals = all.total.Decimals();
  out << "Records: " << all.records << '\n'
      << "Cost total: " << all.total.ToString(decimals) << " ("
      << Counted(all.priced, "record", "records") << " with a plain-number cost)\n";
  for (const Grouping& grouping : groupings) {
    std::size_t width = grouping.heading.size();
    std::size_t total_width = 5;  // "Total"
    for (const auto& [name, tally] : grouping.groups) {
      // The name is still in code page 437 here, one byte to a character, so its size is the width
      // it has once converted. 6 is the length of "(none)", shown for an empty name.
      width = std::max(width, name.empty() ? 6 : name.size());
      total_width = std::max(total_width, tally.total.ToString(decimals).size());
    }
    out << '\n'
        << Padded(std::string(grouping.heading), width, false) << "  Records  Priced  "
        << Padded("Total", total_width, true) << '\n';
    for (const auto& [name, tally] : grouping.groups) {
      // Padded counts UTF-8 characters, so the name is converted before it is padded. 7 and 6 are
      // the lengths of the headings "Records" and "Priced".
      out << Padded(name.empty() ? "(none)" : base::Cp437ToUtf8(name), width, false) << "  "
          << Padded(std::to_string(tally.records), 7, true) << "  "
          << Padded(std::to_string(tally.priced), 6, true) << "  "
          << Padded(tally.total.ToString(decimals), total_width, true) << '\n';
    }
  }
  if (without_cost > 0) {
    out << '\n' << Counted(without_cost, "record has", "records have") << " no cost.\n";
  }
  if (!not_plain.empty()) {
    out << "\nCosts that are not plain numbers (not added up):\n";
    for (const NotPlain& entry : not_plain) {
      out << "  record " << entry.position << ", " << entry.title << ": " << entry.cost << '\n';
    }
  }
}

// Builds the whole object as one string, since AppendJsonString appends to a string, and writes it
// at the end. Totals go in unquoted, as JSON numbers.
void WriteJson(const Totals& totals, std::ostream& out) {
  const auto& [all, groupings, not_plain, without_cost] = totals;
  const int decimals = all.total.Decimals();
  std::string text = "{\n  \"records\": " + std::to_string(all.records) +
                     ",\n  \"priced\": " + std::to_string(all.priced) +
                     ",\n  \"total\": " + all.total.ToString(decimals) +
                     ",\n  \"without_cost\": " + std::to_string(without_cost);
  for (const Grouping& grouping : groupings) {
    text += ",\n  \"by_" + std::string(grouping.key) + "\": [";
    bool first = true;
    for (const auto& [name, tally] : grouping.groups) {
      // The comma goes before every group but the first, as JSON allows none after the last.
      text += first ? "\n    {" : ",\n    {";
      first = false;
      AppendJsonString(text, grouping.key);
      text += ": ";
      // An empty name stays an empty string here; "(none)" belongs to the table alone.
      AppendJsonString(text, base::Cp437ToUtf8(name));
      text += ", \"records\": " + std::to_string(tally.records) +
              ", \"priced\": " + std::to_string(tally.priced) +
              ", \"total\": " + tally.total.ToString(decimals) + "}";
    }
    // A grouping with no groups closes on the same line, as [].
    text += first ? "]" : "\n  ]";
  }
  text += ",\n  \"not_plain_costs\": [";
  for (std::size_t i = 0; i < not_plain.size(); ++i) {
    text += i == 0 ? "\n    {" : ",\n    {";
    text += "\"position\": " + std::to_string(not_plain[i].position) + ", \"title\": ";
    AppendJsonString(text, not_plain[i].title);
    text += ", \"cost\": ";
    AppendJsonString(text, not_plain[i].cost);
    text += "}";
  }
  text += not_plain.empty() ? "]\n}\n" : "\n  ]\n}\n";
  out << text;
}

// The groupings --by asks for (each a field, in the order given), or the usual three.
base::Result<std::vector<Grouping>> ChosenGroupings(const CommandLine& line, Io& io) {
  std::vector<Grouping> groupings;
  for (const auto& [option, value] : line.options) {
    if (option != "--by") {
      continue;
    }
    std::optional<std::size_t> field = FieldIndex(value);
    // The first unknown name ends the command, even when the other --by fields are good.
    if (!field) {
      return ReportedUsage(io,
                           "no field called '" + value + "'; the fields are " + FieldNameList(", "),
                           line.command);
    }
    groupings.push_back(GroupingBy(*field));
  }
  return groupings.empty() ? UsualGroupings() : groupings;
}

// Options and operands are checked before the catalogue is loaded, so a mistyped command fails
// without reading it. Each TRY hands a failure straight back, and nothing goes to io.out until all
// the totals are ready.
base::Result<void> Report(const CommandLine& line, Io& io) {
  const Format format = TRY(ChosenFormat(line, io, kFormats, Format::kTable));
  if (!line.operands.empty()) {
    return ReportedUsage(io, "report takes no operands", line.command);
  }
  std::vector<Grouping> groupings = TRY(ChosenGroupings(line, io));
  const LoadedCatalogue loaded = TRY(LoadForReading(line, io));
  // The groupings are moved into the call, so they must not be used after it; from here on they
  // are read from the totals.
  const Totals totals = TotalRecords(loaded.records, std::move(groupings));
  if (format == Format::kJson) {
    WriteJson(totals, io.out);
  } else if (format == Format::kHtml) {
    io.out << HtmlReport(totals);
  } else {
    WriteTable(totals, io.out);
  }
  return base::Ok();
}

}  // namespace

int RunReport(const CommandLine& line, Io& io) {
  return ExitStatus(Report(line, io));
}

namespace {

// This is manual page source: a line starting with .B is set in bold and \- is a minus sign, so
// the line breaks matter.
constexpr CommandForm kForms[] = {
    {true, "[--format FORMATS] [--by FIELD]...",
     R"(Shows the number of records and the total of their costs, for the whole
catalogue and by media, by computer type and by publisher (or by each field
.B \-\-by
names), with how many records
each group has and how many of them have a cost that was added up.
Only costs that are plain numbers (digits with at most one decimal point) are
added up, exactly; the others are listed with their records, never guessed.
.B \-\-format json
gives the same as a JSON object;
.B \-\-format html
as a page with a bar chart of each grouping's cost totals, drawn as inline SVG,
beside its table.)"},
};
// Says in plain text what kForms says with markup; a change to one belongs in the other.
constexpr std::string_view kDescription =
    R"(Counts the records and totals their costs, for the whole catalogue and by media,
by computer type and by publisher, or by each field --by names. Only costs that
are plain numbers (digits with at most one decimal point) are added up; the
others are listed, never guessed. The html format is a page with a bar chart of
the cost totals of each grouping beside its table.
)";

}  // namespace

const Command& ReportCommand() {
  // Built on the first call and kept until the program ends, so the reference stays valid. The
  // values are matched to the members by position.
  static const Command command{
      "report",        "count the records and total their costs by media, computer, publisher",
      kOptions,        kFormats,
      kForms,          kDescription,
      Offer::kNothing, RunReport,
  };
  return command;
}

}  // namespace data_tool
