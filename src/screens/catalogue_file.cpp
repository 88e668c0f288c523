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
  const store::FileResult result = store::ReadDataFile(first);
  // A read that fails is no end of the file: the records after it would be lost at the
  // next save.
  if (!result.ok()) {
    FileError(result, kLoadName);
  }
}

void SaveAll(store::program_info* first) {
  const store::FileResult result = store::WriteDataFile(first);
  if (!result.ok()) {
    FileError(result, store::kDataFilePath);
  }
}

}  // namespace screens
