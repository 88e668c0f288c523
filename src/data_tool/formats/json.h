// JSON as the tool writes and reads it: an array of flat objects whose values are strings,
// or JSON Lines, one such object a line. Read, a value may also be a number, true, false
// or null, which become text as data_tool/typed_value.h says.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "data_tool/input_limits.h"

namespace data_tool {

// Appends `text` (UTF-8) as a JSON string, quotes included.
void AppendJsonString(std::string& out, std::string_view text);

// Reads records one object at a time from a stream, holding only the object it is on:
// either an array of objects (JSON) or one object a line (JSON Lines; blank lines are
// skipped). Anything else (a different top level, an element that is not an object, a
// value that is an object or an array, a value or an object beyond the limits) is an error
// that says where it is and what was found.
class JsonRecordReader {
 public:
  enum class Layout { kArray, kLines };
  using Members = std::vector<std::pair<std::string, std::string>>;

  JsonRecordReader(std::istream& in, Layout layout, const InputLimits& limits = {});

  // The next object's members in the order written: true for an object, false at the end
  // of the input. A failure tells what was wrong and where; the reader reads no further.
  base::Result<bool> Next(Members& members);

  // The place of the object Next last started on, from 1, and the line it started on.
  std::size_t Record() const { return record_; }
  std::size_t Line() const { return record_line_; }

 private:
  enum class Scan { kObject, kEnd, kMalformed };

  Scan NextObject(Members& members);
  int Peek();
  int Take();
  void SkipSpace();
  bool ReadString(std::string& out, std::size_t limit);
  bool ReadHex4(char32_t& unit);
  bool ReadNumber(std::string& out);
  bool ReadWord(std::string& out);
  Scan Fail(const std::string& what);
  std::string Where() const;
  std::string_view WhatIsHere();
  Scan NextInArray();
  Scan NextLine();
  Scan ReadObject(Members& members);

  std::streambuf* in_;
  Layout layout_;
  InputLimits limits_;
  std::size_t line_ = 1;
  std::size_t column_ = 1;
  std::size_t record_ = 0;
  std::size_t record_line_ = 1;
  std::size_t record_bytes_ = 0;  // read so far of the object Next is on
  bool started_ = false;
  bool finished_ = false;
  std::string error_;  // what was wrong, after kMalformed
};

}  // namespace data_tool
