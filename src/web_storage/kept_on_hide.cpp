// Keeping the unsaved changes without waiting: the saves' syncs, which would suspend the
// program to store the folder, do nothing for the while, and so does the shared folder's
// transaction, which would wait for its lock.
#include "web_storage/kept_on_hide.h"

#include <emscripten.h>

#include <utility>

#include "platform/termination.h"
#include "store/context.h"
#include "store/file_ops.h"
#include "store/shared_folder.h"
#include "store/unsaved_changes.h"
#include "web_storage/browser_storage.h"

namespace web_storage {

namespace {

// Set by the page through zandrel_keep_unsaved_changes and read once as the run ends. It
// stays a variable of this file rather than a field of a context: this layer has none, and
// what a context gives, a fresh state for each run a test makes, is never wanted here, where
// only the page builds this file and one page is one run.
bool kept_on_hide = false;

// The file operations of a save that stays in memory.
class InMemoryFileOps : public store::PosixFileOps {
 public:
  bool Sync(int) override { return true; }
  bool SyncFolder(const char*) override { return true; }
};

}  // namespace

bool KeptChangesOnHide() {
  return kept_on_hide;
}

}  // namespace web_storage

// Where this run keeps its unsaved changes (relative to the program's folder): the page hands
// that file, and the note beside it of what it started from, to the browser's storage.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zandrel_unsaved_copy_path() {
  return store::UnsavedCopyPath().c_str();
}

// Asked by the page as it is closed, so the browser's own question guards unsaved changes.
extern "C" EMSCRIPTEN_KEEPALIVE int zandrel_has_unsaved_changes() {
  return platform::TerminationWorkPending() ? 1 : 0;
}

// Writes this run's copy of the unsaved changes (store::UnsavedCopyPath(), that is
// data/program.dat.unsaved-<run>, with its note beside it) in the page's memory; answers 1
// when there were some to keep. A write of the folder under way (a save, suspended while
// the browser stores it) is left to finish: keeping now would abandon its new file.
extern "C" EMSCRIPTEN_KEEPALIVE int zandrel_keep_unsaved_changes() {
  if (!platform::TerminationWorkPending() || store::SharedFolderTransactionOpen()) {
    return 0;
  }
  web_storage::InMemoryFileOps in_memory;
  store::Context& context = store::context();
  store::FileOps* previous = std::exchange(context.file_ops, &in_memory);
  store::SetSharedFolderHooks({});
  platform::RunTerminationWorkNow();
  store::SetSharedFolderHooks(web_storage::SharedFolderHooksOfThePage());
  context.file_ops = previous;
  web_storage::kept_on_hide = true;
  return 1;
}
