// Writing records as a table, CSV, JSON or TSV. CSV and JSON name the fields as the record
// does; every text goes out as UTF-8.
#include "data_tool/record_output.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "base/code_page.h"
#include "data_tool/formats/csv.h"
#include "data_tool/formats/json.h"
#include "data_tool/record_values.h"

namespace data_tool {

namespace {

using Fields = std::vector<std::size_t>;

std::vector<std::string> HeaderRow(const Fields& fields) {
  std::vector<std::string> names;
  for (std::size_t field : fields) {
    names.emplace_back(kFields[field].name);
  }
  return names;
}

void WriteCsv(const std::vector<store::program_info>& records,
              const std::vector<std::size_t>& positions, const Fields& fields, Output& out) {
  AppendCsvRow(out.Text(), HeaderRow(fields));
  std::vector<std::string> row(fields.size());
  for (std::size_t at : positions) {
    FieldValues values = ExportValues(records[at]);
    for (std::size_t i = 0; i < fields.size(); ++i) {
      row[i] = std::move(values[fields[i]]);
    }
    AppendCsvRow(out.Text(), row);
    out.Flush();
  }
}

void AppendJsonObject(std::string& text, const store::program_info& record, const Fields& fields) {
  FieldValues values = ExportValues(record);
  text += '{';
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) {
      text += ", ";
    }
    AppendJsonString(text, kFields[fields[i]].name);
    text += ": ";
    AppendJsonString(text, values[fields[i]]);
  }
  text += '}';
}

void WriteJson(const std::vector<store::program_info>& records,
               const std::vector<std::size_t>& positions, const Fields& fields, Output& out) {
  std::string& text = out.Text();
  text += '[';
  bool first = true;
  for (std::size_t at : positions) {
    text += first ? "\n  " : ",\n  ";
    first = false;
    AppendJsonObject(text, records[at], fields);
    out.Flush();
  }
  text += first ? "]\n" : "\n]\n";
}

// JSON Lines: the same objects, one a line and nothing around them.
void WriteJsonLines(const std::vector<store::program_info>& records,
                    const std::vector<std::size_t>& positions, const Fields& fields, Output& out) {
  for (std::size_t at : positions) {
    AppendJsonObject(out.Text(), records[at], fields);
    out.Text() += '\n';
    out.Flush();
  }
}

// TSV holds no tabs or line ends inside values. The catalogue's texts never hold them (its
// control codes are written as the symbols code page 437 shows for them), so in practice
// only a backslash is escaped, as \\; \t, \n and \r are kept for the reader's sake. A
// value that starts with a quote is quoted as Python's csv module quotes it, since a reader
// of such files (this tool's too) takes a value in quotes for a quoted one.
void AppendTsvValue(std::string& text, std::string_view value) {
  if (value.starts_with('"')) {
    text += '"';
    for (char c : value) {
      if (c == '"') {
        text += '"';
      }
      text += c;
    }
    text += '"';
    return;
  }
  for (char c : value) {
    switch (c) {
      case '\t':
        text += "\\t";
        break;
      case '\n':
        text += "\\n";
        break;
      case '\r':
        text += "\\r";
        break;
      case '\\':
        text += "\\\\";
        break;
      default:
        text += c;
    }
  }
}

void WriteTsv(const std::vector<store::program_info>& records,
              const std::vector<std::size_t>& positions, const Fields& fields, Output& out) {
  std::string& text = out.Text();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    text += i > 0 ? "\t" : "";
    text += kFields[fields[i]].name;
  }
  text += '\n';
  for (std::size_t at : positions) {
    FieldValues values = ExportValues(records[at]);
    for (std::size_t i = 0; i < fields.size(); ++i) {
      text += i > 0 ? "\t" : "";
      AppendTsvValue(text, values[fields[i]]);
    }
    text += '\n';
    out.Flush();
  }
}

// The table: a column for the record's place in the file, then one a field. Columns are as
// wide as their longest value; when that is too wide for the terminal, the widest columns
// give up characters first, and a value cut short ends in "~". Widths count characters,
// which for code page 437 text are its bytes.
constexpr std::size_t kGap = 2;
constexpr std::size_t kNarrowest = 3;
constexpr std::size_t kNarrowTerminal = 50;

void AppendCell(std::string& text, std::string_view bytes, std::size_t width, bool last) {
  if (bytes.size() > width) {
    text += base::Cp437ToUtf8(bytes.substr(0, width - 1));
    text += '~';
  } else {
    text += base::Cp437ToUtf8(bytes);
    if (!last) {
      text.append(width - bytes.size(), ' ');
    }
  }
}

void WriteTable(const std::vector<store::program_info>& records,
                const std::vector<std::size_t>& positions, const Fields& fields,
                std::optional<std::size_t> limit, Output& out) {
  const std::size_t kColumns = fields.size() + 1;
  std::vector<std::size_t> widths(kColumns);
  const std::size_t last =
      positions.empty() ? 0 : *std::max_element(positions.begin(), positions.end()) + 1;
  widths[0] = std::max<std::size_t>(1, std::to_string(last).size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    widths[i + 1] = kFields[fields[i]].name.size();
  }
  for (std::size_t at : positions) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      widths[i + 1] = std::max(widths[i + 1], FieldValue(records[at], fields[i]).size());
    }
  }
  auto total = [&] {
    return std::accumulate(widths.begin(), widths.end(), std::size_t{0}) + kGap * (kColumns - 1);
  };
  while (limit && total() > *limit) {
    auto widest = std::max_element(widths.begin() + 1, widths.end());
    if (*widest <= kNarrowest) {
      break;
    }
    --*widest;
  }
  std::string& text = out.Text();
  auto row = [&](auto cell) {
    for (std::size_t c = 0; c < kColumns; ++c) {
      if (c > 0) {
        text.append(kGap, ' ');
      }
      AppendCell(text, cell(c), widths[c], c + 1 == kColumns);
    }
    while (!text.empty() && text.back() == ' ') {
      text.pop_back();
    }
    text += '\n';
  };
  row([&](std::size_t c) { return c == 0 ? std::string_view("#") : kFields[fields[c - 1]].name; });
  row([&](std::size_t c) {
    static const std::string rule(64, '-');
    return std::string_view(rule).substr(0, std::min(rule.size(), widths[c]));
  });
  for (std::size_t at : positions) {
    const std::string place = std::to_string(at + 1);
    row([&](std::size_t c) {
      return c == 0 ? std::string_view(place) : FieldValue(records[at], fields[c - 1]);
    });
    out.Flush();
  }
}

// Below kNarrowTerminal columns a table with a column for every field cannot show anything,
// so each record takes a line a field instead: the field's name, then its value, cut with
// "~" to fit.
//   record 1
//     title      Windows
//     publisher  Microsoft
void WriteFieldLines(const std::vector<store::program_info>& records,
                     const std::vector<std::size_t>& positions, const Fields& fields,
                     std::size_t width, Output& out) {
  std::size_t name_width = 0;
  for (std::size_t field : fields) {
    name_width = std::max(name_width, kFields[field].name.size());
  }
  const std::size_t indent = 2;
  const std::size_t value_width =
      std::max(kNarrowest, width > indent + name_width + kGap ? width - indent - name_width - kGap
                                                              : std::size_t{0});
  std::string& text = out.Text();
  bool first = true;
  for (std::size_t at : positions) {
    text += first ? "" : "\n";
    first = false;
    text += "record " + std::to_string(at + 1) + "\n";
    for (std::size_t field : fields) {
      text.append(indent, ' ');
      text += kFields[field].name;
      std::string_view value = FieldValue(records[at], field);
      if (!value.empty()) {
        text.append(name_width - kFields[field].name.size() + kGap, ' ');
        AppendCell(text, value, value_width, true);
      }
      text += '\n';
    }
    out.Flush();
  }
}

}  // namespace

void WriteRecords(Format format, const std::vector<store::program_info>& records,
                  const std::vector<std::size_t>& positions, const std::vector<std::size_t>& fields,
                  std::optional<std::size_t> width, Output& out) {
  switch (format) {
    case Format::kTable:
      if (width && *width < kNarrowTerminal) {
        WriteFieldLines(records, positions, fields, *width, out);
      } else {
        WriteTable(records, positions, fields, width, out);
      }
      break;
    case Format::kCsv:
      WriteCsv(records, positions, fields, out);
      break;
    case Format::kJson:
      WriteJson(records, positions, fields, out);
      break;
    case Format::kTsv:
      WriteTsv(records, positions, fields, out);
      break;
    case Format::kJsonLines:
      WriteJsonLines(records, positions, fields, out);
      break;
    case Format::kSqlite:
    case Format::kXlsx:
    case Format::kOds:
    case Format::kHtml:
      break;
  }
}

}  // namespace data_tool
