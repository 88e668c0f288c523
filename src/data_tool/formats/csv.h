// Comma-separated values as RFC 4180 has them: a value holding a comma, a quote or a line
// end is quoted, a quote inside one is doubled, and lines end with CR LF.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "data_tool/input_limits.h"

namespace data_tool {

// Appends one row; `values` are written in order, each quoted only where it must be.
void AppendCsvRow(std::string& out, const std::vector<std::string>& values);

// Reads rows one at a time from a stream, holding only the row it is on. Line ends may be
// CR LF, LF or CR; lines with nothing on them are skipped; a UTF-8 byte order mark at the
// start is ignored. The TSV dialect separates values by tabs: a backslash escapes a tab
// (\t), a line end (\n, \r) or itself (\\), and stands for itself before anything else.
// A TSV value in quotes, as Python's csv module and pandas quote one (a quote at its start,
// quotes inside doubled, the closing quote before a tab or a line end), is read as they
// mean it: without the quotes, a doubled quote as one, tabs and line ends inside as part
// of it, a backslash as itself. Any other quote is a character of the value, as this
// tool's own TSV writes them. A value or a row beyond the limits is an error.
class CsvReader {
 public:
  enum class Dialect { kCsv, kTsv };

  explicit CsvReader(std::istream& in, Dialect dialect = Dialect::kCsv,
                     const InputLimits& limits = {});

  // The next row into `values`: true for a row, false at the end of the input. A failure
  // says what is malformed and where; the reader reads no further.
  base::Result<bool> Next(std::vector<std::string>& values);

  // The line the last row started on, from 1.
  std::size_t Line() const { return row_line_; }

 private:
  enum class Scan { kRow, kEnd, kMalformed };

  Scan NextRow(std::vector<std::string>& values);
  int Peek();
  int Take();
  Scan Fail(const std::string& what);
  bool Append(std::string& value, int c);
  Scan ReadQuoted(std::string& value);
  Scan ReadPlain(std::string& value);
  Scan ReadTsvQuoted(std::string& value);
  void PutBack(std::string text, std::size_t line, std::size_t row_bytes);

  std::streambuf* in_;
  // Text read ahead and given back, which is read again before the stream.
  std::string put_back_;
  std::size_t put_back_at_ = 0;
  Dialect dialect_;
  InputLimits limits_;
  std::size_t row_bytes_ = 0;
  std::size_t line_ = 1;
  std::size_t row_line_ = 1;
  bool started_ = false;
  std::string error_;  // what is malformed, after kMalformed
};

}  // namespace data_tool
