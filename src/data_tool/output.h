// Where a command's text goes: standard output, or a file that takes the place of the old
// one only when it is complete. Text is gathered into large pieces before it is written.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace store {
class AtomicFile;
}

namespace data_tool {

class Output {
 public:
  // Writes to `stream`.
  explicit Output(std::ostream& stream);
  // Writes to a new file that replaces `path` at Finish.
  explicit Output(const std::string& path);
  ~Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // Opens the file; answers why it could not, if so. Nothing to do for a stream.
  std::optional<std::string> Start();

  // The text gathered so far; callers append to it and call Flush now and then.
  std::string& Text() { return text_; }
  // Passes the gathered text on once there is a lot of it.
  void Flush();
  // Passes on the rest and puts the file in place; answers why that failed, if it did.
  std::optional<std::string> Finish();

 private:
  bool WriteOut();

  std::ostream* stream_ = nullptr;
  std::string path_;
  std::unique_ptr<store::AtomicFile> file_;
  std::string text_;
  std::optional<std::string> failure_;
};

}  // namespace data_tool
