// The table of formats and the look-ups over it.
#include "data_tool/formats/format.h"

#include <algorithm>

namespace data_tool {

namespace {

// The choices by name and by extension, and the list of formats with their extensions, are linear
// scans of this one constant array, and the first row that fits wins. Row order is therefore also
// the order of that list. Each row fills its extension slots from the front, and the slots left
// over are empty views: the list stops at the first empty slot, so an extension placed after a gap
// would not be shown there.
constexpr FormatEntry kFormats[] = {
    {Format::kTable, "table", {}, R"(For people: columns fitted to the terminal.)"},
    {Format::kCsv,
     "csv",
     {"csv"},
     R"(RFC 4180: UTF-8, CR LF line ends, values quoted where they hold a comma, a quote
or a line end, and the header row
.BR FIELDS .)"},
    {Format::kTsv,
     "tsv",
     {"tsv", "tab"},
     R"(The same names and values separated by tabs, a line a record.
The catalogue's texts never hold tabs or line ends (its control codes are written
as the symbols code page 437 shows for them), so the only escape written is \e\e
for a backslash; on reading, \et, \en, \er and \e\e stand for a tab, a line end,
a carriage return and a backslash, and any other backslash for itself.
A value in double quotes, as Python's csv module and pandas write one that holds
a tab, a quote or a line end, is read as they mean it: a quote at its start, the
closing quote just before a tab or the line's end, and any quote inside doubled;
the value is what is between, a doubled quote as one, a backslash as itself.
A value that starts with a quote is written so:
.B \(dqHi\(dq
as
.BR \(dq\(dq\(dqHi\(dq\(dq\(dq .
Any other quote is part of the value.)"},
    {Format::kJson,
     "json",
     {"json"},
     R"(An array of objects with the same keys and string values.)"},
    {Format::kJsonLines, "jsonl", {"jsonl", "ndjson"}, R"(JSON Lines: one such object a line.)"},
    {Format::kSqlite, "sqlite", {"sqlite", "sqlite3", "db"}, R"(A database with one table,
.BR programs ,
with a text column a field and
.BR position ,
the record's place in the data file from 1.)"},
    {Format::kXlsx,
     "xlsx",
     {"xlsx"},
     R"(A spreadsheet of one sheet: a header row of the field names, frozen so that it
stays in view, then a record a row, each column as wide as its longest value and
every cell typed as text (see
.BR export ).)"},
    {Format::kOds, "ods", {"ods"}, R"(The same as an OpenDocument spreadsheet.)"},
    {Format::kHtml,
     "html",
     {"html", "htm"},
     R"(One page to read in a browser, print or publish, that loads nothing from
outside: the totals by media as
.B report
adds them up, then the records as a table headed by the field names (on a phone
each record a block of name and value lines). A small script sorts by a heading
and filters; the page reads the same without it, and prints without the
controls. Every value is escaped.)"},
};

// Only `a` is lowered, so `b` has to be lower case already, as the table's extensions are: "CSV"
// equals "csv", but swapped round they would differ. The sizes are compared first because
// std::equal is given no end for `b` and would read past a shorter one. Only the letters A to Z
// are folded.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == y; });
}

}  // namespace

std::span<const FormatEntry> FormatTable() {
  return kFormats;
}

// The comparison is exact, so "csv" is found and "CSV" is not, unlike the look-up by extension.
std::optional<Format> FormatNamed(std::string_view name) {
  for (const FormatEntry& entry : kFormats) {
    if (entry.name == name) {
      return entry.format;
    }
  }
  return std::nullopt;
}

// The empty result is reached only for a value that has no row in the table.
std::string_view NameOfFormat(Format format) {
  for (const FormatEntry& entry : kFormats) {
    if (entry.format == format) {
      return entry.name;
    }
  }
  return "";
}

std::optional<Format> FormatOfExtension(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.rfind('/');
  // A dot before the last slash belongs to a directory: in "out.d/list" the dot is at 3 and the
  // slash at 5, so the path has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return std::nullopt;
  }
  // Only what follows the last dot counts, so "a.b.CSV" gives "CSV". A path ending in a dot gives
  // an empty view, since substr may start at the very end.
  const std::string_view extension = path.substr(dot + 1);
  for (const FormatEntry& entry : kFormats) {
    for (std::string_view known : entry.extensions) {
      // Without the check for empty, a path such as "list." would match the unused slots of the
      // first row and come out as the table format.
      if (!known.empty() && SameIgnoringCase(extension, known)) {
        return entry.format;
      }
    }
  }
  return std::nullopt;
}

std::string FormatsWithExtensions(std::span<const Format> allowed) {
  std::string list;
  for (const FormatEntry& entry : kFormats) {
    // A format without extensions is left out even when it is in `allowed`, whose own order and
    // duplicates have no effect on the list.
    if (entry.extensions[0].empty() ||
        std::find(allowed.begin(), allowed.end(), entry.format) == allowed.end()) {
      continue;
    }
    list += list.empty() ? "" : ", ";
    list += std::string(entry.name) + " (";
    // The bound is tested before the slot is read, which matters for a row using all three slots.
    // The tsv row comes out as "tsv (.tsv .tab)".
    for (std::size_t i = 0; i < entry.extensions.size() && !entry.extensions[i].empty(); ++i) {
      list.append(i > 0 ? " ." : ".").append(entry.extensions[i]);
    }
    list += ")";
  }
  return list;
}

}  // namespace data_tool
