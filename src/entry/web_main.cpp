// The program in a web page: the Zandrel folder loaded from the browser's storage and its
// transactions installed in the store, the canvas backend, the run, and the page told when
// the run ends. The backend and the storage know nothing of each other; they meet here.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

#include "backends/web/web_backend.h"
#include "base/result.h"
#include "menus/startup.h"
#include "platform/backend.h"
#include "store/shared_folder.h"
#include "store/unsaved_changes.h"
#include "web_storage/browser_storage.h"
#include "web_storage/kept_on_hide.h"

namespace {

// The run, and the page told in words when the program meets what it cannot handle: a
// browser tab has far less memory than a desktop, and a catalogue too large for it must
// end in a message, not a black page.
int RunCatching(int argc, char** argv) {
  try {
    return menus::ZandrelMain(argc, argv);
  } catch (const std::bad_alloc&) {
    std::printf("The page ran out of memory: the catalogue may be too large for it.\n");
  } catch (const std::exception& error) {
    std::printf("Zandrel stopped on an error: %s.\n", error.what());
  }
  std::fflush(stdout);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (const base::Result<void> loaded = web_storage::LoadZandrelFolder(); !loaded.ok()) {
    std::printf("Zandrel cannot start: %s.\n", loaded.failure().message.c_str());
    std::exit(1);
  }
  // From here each change of the folder is a transaction with the site's other pages.
  store::SetSharedFolderHooks(web_storage::SharedFolderHooksOfThePage());
  web::WebBackend backend;
  platform::SetBackend(&backend);
  const int status = RunCatching(argc, argv);
  // The run ended by Quit, with the changes saved or declined: what the page kept of them
  // when it was hidden is no longer wanted at the next visit.
  if (web_storage::KeptChangesOnHide()) {
    const store::SharedFolderTransaction transaction;
    store::RemoveKeptChanges(store::FoundCopy{store::UnsavedCopyPath()});
  }
  std::fflush(stdout);
  // The page hears of the end through the run-time's quit handler (browser_io.js).
  std::exit(status);
}
