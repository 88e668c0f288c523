// The data file's load and save with their failures shown.
#include "screens/catalogue_file.h"

#include "screens/file_error.h"
#include "store/catalogue.h"
#include "store/file_result.h"

namespace screens {

namespace {

// The name LoadAll's messages give the data file.
constexpr const char* kLoadName = "program.dat";

}  // namespace

void LoadAll(store::program_info*& first) {
  ShowLoadResult(store::ReadDataFile(first));
}

void SaveAll(store::program_info* first) {
  ShowSaveResult(store::WriteDataFile(first));
}

void ShowLoadResult(const store::FileResult& result) {
  // A read that fails is no end of the file: the records after it would be lost at the
  // next save.
  if (!result.ok()) {
    FileError(store::FailureLetter(result.failed), kLoadName);
  }
}

void ShowSaveResult(const store::FileResult& result) {
  if (!result.ok()) {
    FileError(store::FailureLetter(result.failed), store::kDataFilePath);
  }
}

}  // namespace screens
