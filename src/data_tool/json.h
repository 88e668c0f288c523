// JSON as the tool writes and reads it: an array of flat objects whose values are strings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace data_tool {

// Appends `text` (UTF-8) as a JSON string, quotes included.
void AppendJsonString(std::string& out, std::string_view text);

// Walks an array of objects held whole in memory, one object at a time. Anything else (a
// different top level, an element that is not an object, a value that is not a string)
// is an error that says where it is and what was found.
class JsonRecordReader {
 public:
  enum class Result { kObject, kEnd, kMalformed };
  using Members = std::vector<std::pair<std::string, std::string>>;

  explicit JsonRecordReader(std::string_view text);

  // The next object's members in the order written; Error() tells what was wrong.
  Result Next(Members& members);

  // The place of the object Next last started on, from 1.
  std::size_t Record() const { return record_; }
  const std::string& Error() const { return error_; }

 private:
  void SkipSpace();
  bool ReadString(std::string& out);
  Result Fail(const std::string& what);
  std::string Where() const;
  std::string_view WhatIsHere() const;

  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t record_ = 0;
  bool started_ = false;
  bool finished_ = false;
  std::string error_;
};

}  // namespace data_tool
