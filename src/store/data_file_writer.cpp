// The record-by-record writer of the data file.
#include "store/data_file_writer.h"

#include "store/catalogue.h"

namespace store {

DataFileWriter::DataFileWriter() : file_(kDataFilePath, kDataBackupPath) {}

base::Result<void> DataFileWriter::Open() {
  return file_.Open();
}

// Encoded first, because the struct's own memory also holds the prev and next pointers, which mean
// nothing in a file; a load sets them anew.
base::Result<void> DataFileWriter::Write(const program_info& record) {
  RecordBytes bytes = EncodeRecord(record);
  return file_.Write(bytes.data(), bytes.size());
}

base::Result<void> DataFileWriter::Close() {
  return file_.Commit();
}

}  // namespace store
