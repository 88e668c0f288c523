// Where a command's text goes: standard output, or a file that takes the place of the old
// one only when it is complete, or a file that is not a regular one (a pipe, a device, a
// descriptor named as /dev/stdout) written directly, since renaming a new file over it
// would replace the device or the file behind the descriptor. A regular file with other
// names (hard links) is built privately and then written over, as BuiltFile does, since a
// new file in its place would leave the other names on the old text. Text is gathered into
// large pieces before it is written.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "base/result.h"

namespace store {
class AtomicFile;
}

namespace data_tool {

class BuiltFile;

// Whether the output `path` is written in place rather than replaced: a descriptor of this
// process (/dev/stdout, /dev/fd/N, /proc/self/fd/N, or a symbolic link to one), or a file
// that is there and not a regular file (a FIFO, a device, a socket).
bool WritesDirectly(const std::string& path);

// The descriptor of this process that `path`, or a symbolic link on its way, names
// (/dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N), if it names one.
std::optional<int> DescriptorNamed(const std::string& path);

// "standard output: writing failed (No space left on device)": the failure of a write to
// standard output, with the reason errno holds when it holds one (a stream says none).
base::Failure StandardOutputFailure(int error);

// Whether standard output failed in an Output during this run: the command reports that, so
// the run's last check of standard output does not say it again. Forget starts a run.
bool StandardOutputFailureReported();
void ForgetStandardOutputFailure();

// Refuses to write `path` when the folder it would be in is not there: an export or a
// merged copy makes no folders, since a missing one is most often a mistyped name.
base::Result<void> CheckFolderOf(const std::string& path);

class Output {
 public:
  // Writes to `stream`.
  explicit Output(std::ostream& stream);
  // Writes to a new file that replaces `path` at Finish, or straight to `path` when
  // WritesDirectly says so.
  explicit Output(const std::string& path);
  ~Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // Opens the file; nothing to do for a stream.
  base::Result<void> Start();

  // The text gathered so far; callers append to it and call Flush now and then.
  std::string& Text() { return text_; }
  // Passes the gathered text on once there is a lot of it.
  void Flush();
  // Passes on the rest and puts the file in place; fails as the first write that failed.
  base::Result<void> Finish();

 private:
  void WriteOut();

  std::ostream* stream_ = nullptr;
  std::string path_;
  std::unique_ptr<store::AtomicFile> file_;
  std::unique_ptr<BuiltFile> built_;  // the private copy of a file with other names
  int direct_fd_ = -1;                // the descriptor written to directly (or to the copy), if so
  std::string text_;
  base::Result<void> written_;  // the first failure to pass text on, which ends the writing
};

}  // namespace data_tool
