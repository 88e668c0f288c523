// Comma-separated values as RFC 4180 has them: a value holding a comma, a quote or a line
// end is quoted, a quote inside one is doubled, and lines end with CR LF.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace data_tool {

// Appends one row; `values` are written in order, each quoted only where it must be.
void AppendCsvRow(std::string& out, const std::vector<std::string>& values);

// Reads rows one at a time from a stream. Line ends may be CR LF, LF or CR; lines with
// nothing on them are skipped; a UTF-8 byte order mark at the start is ignored.
class CsvReader {
 public:
  enum class Result { kRow, kEnd, kMalformed };

  explicit CsvReader(std::istream& in);

  // The next row into `values`; on kMalformed, Error() says what and where.
  Result Next(std::vector<std::string>& values);

  // The line the last row started on, from 1.
  std::size_t Line() const { return row_line_; }
  const std::string& Error() const { return error_; }

 private:
  int Peek();
  int Take();
  Result Fail(const std::string& what);

  std::streambuf* in_;
  std::size_t line_ = 1;
  std::size_t row_line_ = 1;
  bool started_ = false;
  std::string error_;
};

}  // namespace data_tool
