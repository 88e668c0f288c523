// The record-by-record writer of the data file.
#include "store/data_file_writer.h"

#include "store/catalogue.h"

namespace store {

// Encodes each record whole before handing its bytes to one AtomicFile, whose result every call
// returns unchanged; Open comes first, Close commits last.
DataFileWriter::DataFileWriter() : file_(kDataFilePath, kDataBackupPath) {}

FileResult DataFileWriter::Open() {
  return file_.Open();
}

FileResult DataFileWriter::Write(const program_info& record) {
  RecordBytes bytes = EncodeRecord(record);
  return file_.Write(bytes.data(), bytes.size());
}

FileResult DataFileWriter::Close() {
  return file_.Commit();
}

}  // namespace store
