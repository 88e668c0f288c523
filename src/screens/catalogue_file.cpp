// The data file's load and save with their failures shown.
#include "screens/catalogue_file.h"

#include <sys/stat.h>

#include "base/result.h"
#include "input/mouse.h"
#include "platform/backend.h"
#include "screens/file_error.h"
#include "store/catalogue.h"
#include "store/common_ancestor.h"
#include "store/record_digest_array.h"
#include "toolkit/message_boxes.h"

namespace screens {

namespace {

// The name LoadAll's messages give the data file.
constexpr const char* kLoadName = "program.dat";

// A data file this large (some 146,000 records) takes long enough to read that the screen
// must say the program is at work.
constexpr off_t kLongReadBytes = off_t{16} << 20;

base::Result<void> ReadWithNotice(store::program_info*& first) {
  if (!ReadTakesAWhile()) {
    return store::ReadDataFile(first);
  }
  const input::ScopedHiddenPointer hidden;  // until the notice has put back what it covered
  toolkit::CapTWindw notice("Accessing Disk", "Please wait...", "");
  notice.DrawWindow();
  platform::PresentNow();
  return store::ReadDataFile(first);
}

}  // namespace

bool ReadTakesAWhile() {
  struct stat info;
  return ::stat(store::kDataFilePath, &info) == 0 && info.st_size >= kLongReadBytes;
}

void LoadAll(store::program_info*& first) {
  ShowLoadResult(ReadWithNotice(first));
}

void SaveAll(store::program_info* first) {
  store::RecordDigestArray written;
  const base::Result<void> result = store::WriteDataFile(first, written);
  ShowSaveResult(result);
  if (result.ok()) {
    store::NoteOwnWrite(store::kDataFilePath, store::kDataBackupPath, written.view());
  }
}

void ShowLoadResult(const base::Result<void>& result) {
  // A read that fails is no end of the file: the records after it would be lost at the
  // next save.
  if (!result.ok()) {
    FileError(result, kLoadName);
  }
}

void ShowSaveResult(const base::Result<void>& result) {
  if (!result.ok()) {
    FileError(result, store::kDataFilePath);
  }
}

}  // namespace screens
