// Writing a new data file record by record, as the records are typed: the new file takes
// the place of the old one only when it is closed, so the old catalogue stays on disk until
// then (and afterwards as the backup).
#pragma once

#include "base/result.h"
#include "store/atomic_file.h"
#include "store/program_info.h"

namespace store {

// Open, Write for each record, Close; each answers success or the step that failed, as
// AtomicFile does. A writer dropped before Close leaves the old data file as it was.
class DataFileWriter {
 public:
  DataFileWriter();

  base::Result<void> Open();
  base::Result<void> Write(const program_info& record);
  base::Result<void> Close();

 private:
  AtomicFile file_;
};

}  // namespace store
