// The CSV writer and the streaming reader.
#include "data_tool/csv.h"

namespace data_tool {

namespace {

// An int outside the range of the byte values, so what Peek and Take return must stay an int until
// it has been compared with this.
constexpr int kEnd = std::char_traits<char>::eof();

bool NeedsQuotes(std::string_view value) {
  return value.find_first_of(",\"\r\n") != std::string_view::npos;
}

}  // namespace

// A value such as a"b,c is written as "a""b,c".
void AppendCsvRow(std::string& out, const std::vector<std::string>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) {
      out += ',';
    }
    const std::string& value = values[i];
    if (!NeedsQuotes(value)) {
      out += value;
      continue;
    }
    out += '"';
    for (char c : value) {
      if (c == '"') {
        out += '"';
      }
      out += c;
    }
    out += '"';
  }
  out += "\r\n";
}

// Reads the stream's buffer directly, so the stream must outlive the reader and its own state
// flags do not change.
CsvReader::CsvReader(std::istream& in) : in_(in.rdbuf()) {}

int CsvReader::Peek() {
  return in_->sgetc();
}

// Counts lines as it goes; a CR LF pair counts once, at its LF.
int CsvReader::Take() {
  int c = in_->sbumpc();
  if (c == '\n' || (c == '\r' && in_->sgetc() != '\n')) {
    ++line_;
  }
  return c;
}

// Names the line reached so far, which may be later than the one the row started on.
CsvReader::Result CsvReader::Fail(const std::string& what) {
  error_ = "line " + std::to_string(line_) + ": " + what;
  return Result::kMalformed;
}

CsvReader::Result CsvReader::Next(std::vector<std::string>& values) {
  if (!started_) {
    started_ = true;
    if (Peek() == 0xEF) {
      const char mark[3] = {'\xEF', '\xBB', '\xBF'};
      for (char expected : mark) {
        if (Peek() != static_cast<unsigned char>(expected)) {
          return Fail("the text is not UTF-8");
        }
        Take();
      }
    }
  }
  // Lines with nothing on them hold no record.
  while (Peek() == '\n' || Peek() == '\r') {
    Take();
  }
  if (Peek() == kEnd) {
    return Result::kEnd;
  }
  // Kept apart from line_, which moves on when a quoted value spans several lines.
  row_line_ = line_;
  values.clear();
  std::string value;
  for (;;) {
    int c = Peek();
    if (c == '"') {
      Take();
      // An unclosed quote swallows the rest of the input, so the error names the line it opened
      // on, not the last one.
      const std::size_t opened_on = line_;
      for (;;) {
        c = Take();
        if (c == kEnd) {
          error_ = "line " + std::to_string(opened_on) +
                   ": a quoted value is not closed before the end of the input";
          return Result::kMalformed;
        }
        if (c == '"') {
          // A quote followed by another stands for one: the second is taken and the first added. A
          // quote followed by anything else closes the value.
          if (Peek() != '"') {
            break;
          }
          Take();
        }
        value += static_cast<char>(c);
      }
      c = Peek();
      if (c != ',' && c != '\r' && c != '\n' && c != kEnd) {
        return Fail("text after the closing quote of a value");
      }
    } else {
      while (c != ',' && c != '\r' && c != '\n' && c != kEnd) {
        if (c == '"') {
          return Fail("a quote inside a value that does not start with one");
        }
        value += static_cast<char>(Take());
        c = Peek();
      }
    }
    values.push_back(std::move(value));
    // A moved-from string has no particular content, so it is emptied before the next value.
    value.clear();
    if (c == ',') {
      Take();
      // Going round again after a comma gives "a," a second, empty value, even at the end of the
      // input.
      continue;
    }
    if (c == '\r' || c == '\n') {
      // The line end is taken with its row, and a CR LF as one.
      const int first = Take();
      if (first == '\r' && Peek() == '\n') {
        Take();
      }
    }
    return Result::kRow;
  }
}

}  // namespace data_tool
