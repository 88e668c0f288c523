// What a store routine answers: success, or the step of the file work that failed and the
// errno it failed with, taken at the failing call. The store shows nothing; whoever calls
// it decides how to report.
#pragma once

namespace store {

// The step of the file work that failed.
enum class FileStep { kNone, kOpen, kRead, kWrite, kClose };

struct [[nodiscard]] FileResult {
  FileStep failed = FileStep::kNone;  // kNone on success
  int error = 0;                      // the errno of the failed step, 0 on success

  bool ok() const { return failed == FileStep::kNone; }

  static FileResult Success() { return {}; }
  static FileResult Failure(FileStep step, int error) { return {step, error}; }
};

}  // namespace store
