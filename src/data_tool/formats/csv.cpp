// The CSV writer and the streaming reader.
#include "data_tool/formats/csv.h"

namespace data_tool {

namespace {

constexpr int kEnd = std::char_traits<char>::eof();

bool NeedsQuotes(std::string_view value) {
  return value.find_first_of(",\"\r\n") != std::string_view::npos;
}

}  // namespace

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

CsvReader::CsvReader(std::istream& in, Dialect dialect, const InputLimits& limits)
    : in_(in.rdbuf()), dialect_(dialect), limits_(limits) {}

int CsvReader::Peek() {
  if (put_back_at_ < put_back_.size()) {
    return static_cast<unsigned char>(put_back_[put_back_at_]);
  }
  return in_->sgetc();
}

// Counts lines as it goes; a CR LF pair counts once, at its LF.
int CsvReader::Take() {
  int c;
  if (put_back_at_ < put_back_.size()) {
    c = static_cast<unsigned char>(put_back_[put_back_at_++]);
  } else {
    c = in_->sbumpc();
  }
  // What follows the CR may still be text given back, not yet the stream's.
  if (c == '\n' || (c == '\r' && Peek() != '\n')) {
    ++line_;
  }
  ++row_bytes_;
  return c;
}

CsvReader::Scan CsvReader::Fail(const std::string& what) {
  error_ = "line " + std::to_string(line_) + ": " + what;
  return Scan::kMalformed;
}

// Adds a character to a value; false, with the error set, past the limits.
bool CsvReader::Append(std::string& value, int c) {
  if (value.size() >= limits_.value_bytes) {
    Fail("a value longer than " + std::to_string(limits_.value_bytes >> 20) +
         " MiB, more than any record holds");
    return false;
  }
  if (row_bytes_ > limits_.record_bytes) {
    error_ = "line " + std::to_string(row_line_) + ": a record longer than " +
             std::to_string(limits_.record_bytes >> 20) + " MiB, more than any record holds";
    return false;
  }
  value += static_cast<char>(c);
  return true;
}

CsvReader::Scan CsvReader::ReadQuoted(std::string& value) {
  Take();
  const std::size_t opened_on = line_;
  for (;;) {
    int c = Take();
    if (c == kEnd) {
      error_ = "line " + std::to_string(opened_on) +
               ": a quoted value is not closed before the end of the input";
      return Scan::kMalformed;
    }
    if (c == '"') {
      if (Peek() != '"') {
        break;
      }
      Take();
    }
    if (!Append(value, c)) {
      return Scan::kMalformed;
    }
  }
  const int c = Peek();
  if (c != ',' && c != '\r' && c != '\n' && c != kEnd) {
    return Fail("text after the closing quote of a value");
  }
  return Scan::kRow;
}

// Reads the quoted TSV value that starts here: kRow when it is one. When it ends
// otherwise (text after what would be its closing quote, or the end of the input or of the
// limits before one), what it read is given back and it answers kEnd, for ReadPlain to
// read the quote as a character of the value. Reading ahead stops at the next quote, so
// the input is read about twice at most.
CsvReader::Scan CsvReader::ReadTsvQuoted(std::string& value) {
  const std::size_t line = line_;
  const std::size_t row_bytes = row_bytes_;
  std::string read(1, static_cast<char>(Take()));
  auto not_quoted = [&] {
    value.clear();
    PutBack(std::move(read), line, row_bytes);
    return Scan::kEnd;
  };
  for (;;) {
    const int c = Take();
    if (c == kEnd || value.size() >= limits_.value_bytes || row_bytes_ > limits_.record_bytes) {
      if (c != kEnd) {
        read += static_cast<char>(c);
      }
      return not_quoted();
    }
    read += static_cast<char>(c);
    if (c == '"') {
      if (Peek() != '"') {
        break;
      }
      read += static_cast<char>(Take());
    }
    value += static_cast<char>(c);
  }
  const int after = Peek();
  if (after == '\t' || after == '\r' || after == '\n' || after == kEnd) {
    return Scan::kRow;
  }
  return not_quoted();
}

// Makes `text` the next to be read, with the line and row count as they were before it.
void CsvReader::PutBack(std::string text, std::size_t line, std::size_t row_bytes) {
  text.append(put_back_, put_back_at_);
  put_back_ = std::move(text);
  put_back_at_ = 0;
  line_ = line;
  row_bytes_ = row_bytes;
}

CsvReader::Scan CsvReader::ReadPlain(std::string& value) {
  const char separator = dialect_ == Dialect::kTsv ? '\t' : ',';
  for (int c = Peek(); c != separator && c != '\r' && c != '\n' && c != kEnd; c = Peek()) {
    if (c == '"' && dialect_ == Dialect::kCsv) {
      return Fail("a quote inside a value that does not start with one");
    }
    Take();
    if (c == '\\' && dialect_ == Dialect::kTsv) {
      const int next = Peek();
      const int escaped = next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
      if (next == 't' || next == 'n' || next == 'r' || next == '\\') {
        Take();
        c = escaped;
      }
    }
    if (!Append(value, c)) {
      return Scan::kMalformed;
    }
  }
  return Scan::kRow;
}

base::Result<bool> CsvReader::Next(std::vector<std::string>& values) {
  const Scan scanned = NextRow(values);
  if (scanned == Scan::kMalformed) {
    return base::Fail(error_);
  }
  return scanned == Scan::kRow;
}

CsvReader::Scan CsvReader::NextRow(std::vector<std::string>& values) {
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
    return Scan::kEnd;
  }
  row_line_ = line_;
  row_bytes_ = 0;
  values.clear();
  const char separator = dialect_ == Dialect::kTsv ? '\t' : ',';
  std::string value;
  for (;;) {
    const bool quoted = Peek() == '"';
    Scan scanned;
    if (quoted && dialect_ == Dialect::kCsv) {
      scanned = ReadQuoted(value);
    } else if (quoted && (scanned = ReadTsvQuoted(value)) == Scan::kEnd) {
      scanned = ReadPlain(value);
    } else if (!quoted) {
      scanned = ReadPlain(value);
    }
    if (scanned == Scan::kMalformed) {
      return Scan::kMalformed;
    }
    // A row of endless separators holds no bytes to speak of, but many values.
    if (values.size() == limits_.row_values) {
      error_ = "line " + std::to_string(row_line_) + ": more than " +
               std::to_string(limits_.row_values) + " values, more than any record has";
      return Scan::kMalformed;
    }
    values.push_back(std::move(value));
    value.clear();
    const int c = Peek();
    if (c == separator) {
      Take();
      continue;
    }
    if (c == '\r' || c == '\n') {
      const int first = Take();
      if (first == '\r' && Peek() == '\n') {
        Take();
      }
    }
    return Scan::kRow;
  }
}

}  // namespace data_tool
