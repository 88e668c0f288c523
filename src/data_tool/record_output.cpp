// Writing records as a table, CSV, JSON or TSV. CSV and JSON name the fields as the record
// does; every text goes out as UTF-8.
#include "data_tool/record_output.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "data_tool/cp437.h"
#include "data_tool/csv.h"
#include "data_tool/json.h"
#include "data_tool/record_values.h"

namespace data_tool {

namespace {

std::vector<std::string> HeaderRow() {
  std::vector<std::string> names;
  for (const Field& field : kFields) {
    names.emplace_back(field.name);
  }
  return names;
}

void WriteCsv(const std::vector<store::program_info>& records,
              const std::vector<std::size_t>& positions, Output& out) {
  AppendCsvRow(out.Text(), HeaderRow());
  std::vector<std::string> row(kFieldCount);
  for (std::size_t at : positions) {
    FieldValues values = ExportValues(records[at]);
    std::move(values.begin(), values.end(), row.begin());
    AppendCsvRow(out.Text(), row);
    out.Flush();
  }
}

void AppendJsonObject(std::string& text, const store::program_info& record) {
  FieldValues values = ExportValues(record);
  text += '{';
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    if (i > 0) {
      text += ", ";
    }
    AppendJsonString(text, kFields[i].name);
    text += ": ";
    AppendJsonString(text, values[i]);
  }
  text += '}';
}

void WriteJson(const std::vector<store::program_info>& records,
               const std::vector<std::size_t>& positions, Output& out) {
  std::string& text = out.Text();
  text += '[';
  bool first = true;
  for (std::size_t at : positions) {
    text += first ? "\n  " : ",\n  ";
    first = false;
    AppendJsonObject(text, records[at]);
    out.Flush();
  }
  text += first ? "]\n" : "\n]\n";
}

// JSON Lines: the same objects, one a line and nothing around them.
void WriteJsonLines(const std::vector<store::program_info>& records,
                    const std::vector<std::size_t>& positions, Output& out) {
  for (std::size_t at : positions) {
    AppendJsonObject(out.Text(), records[at]);
    out.Text() += '\n';
    out.Flush();
  }
}

// TSV holds no tabs or line ends inside values. The catalogue's texts never hold them (its
// control codes are written as the symbols code page 437 shows for them), so in practice
// only a backslash is escaped, as \\; \t, \n and \r are kept for the reader's sake.
void AppendTsvValue(std::string& text, std::string_view value) {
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
              const std::vector<std::size_t>& positions, Output& out) {
  std::string& text = out.Text();
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    text += i > 0 ? "\t" : "";
    text += kFields[i].name;
  }
  text += '\n';
  for (std::size_t at : positions) {
    FieldValues values = ExportValues(records[at]);
    for (std::size_t i = 0; i < kFieldCount; ++i) {
      text += i > 0 ? "\t" : "";
      AppendTsvValue(text, values[i]);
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

void AppendCell(std::string& text, std::string_view bytes, std::size_t width, bool last) {
  if (bytes.size() > width) {
    text += Cp437ToUtf8(bytes.substr(0, width - 1));
    text += '~';
  } else {
    text += Cp437ToUtf8(bytes);
    if (!last) {
      text.append(width - bytes.size(), ' ');
    }
  }
}

void WriteTable(const std::vector<store::program_info>& records,
                const std::vector<std::size_t>& positions, std::optional<std::size_t> limit,
                Output& out) {
  constexpr std::size_t kColumns = kFieldCount + 1;
  std::vector<std::size_t> widths(kColumns);
  widths[0] =
      std::max<std::size_t>(1, std::to_string(positions.empty() ? 0 : positions.back() + 1).size());
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    widths[i + 1] = kFields[i].name.size();
  }
  for (std::size_t at : positions) {
    for (std::size_t i = 0; i < kFieldCount; ++i) {
      widths[i + 1] = std::max(widths[i + 1], FieldValue(records[at], i).size());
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
  row([](std::size_t c) { return c == 0 ? std::string_view("#") : kFields[c - 1].name; });
  row([&](std::size_t c) {
    static const std::string rule(64, '-');
    return std::string_view(rule).substr(0, std::min(rule.size(), widths[c]));
  });
  for (std::size_t at : positions) {
    const std::string place = std::to_string(at + 1);
    row([&](std::size_t c) {
      return c == 0 ? std::string_view(place) : FieldValue(records[at], c - 1);
    });
    out.Flush();
  }
}

}  // namespace

void WriteRecords(Format format, const std::vector<store::program_info>& records,
                  const std::vector<std::size_t>& positions, std::optional<std::size_t> width,
                  Output& out) {
  switch (format) {
    case Format::kTable:
      WriteTable(records, positions, width, out);
      break;
    case Format::kCsv:
      WriteCsv(records, positions, out);
      break;
    case Format::kJson:
      WriteJson(records, positions, out);
      break;
    case Format::kTsv:
      WriteTsv(records, positions, out);
      break;
    case Format::kJsonLines:
      WriteJsonLines(records, positions, out);
      break;
    case Format::kSqlite:
      break;
  }
}

}  // namespace data_tool
