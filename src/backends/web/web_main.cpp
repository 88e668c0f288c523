// The program in a web page: the Zandrel folder loaded from the browser's storage, the
// canvas backend, the run, and the page told when the run ends.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "backends/web/browser_storage.h"
#include "backends/web/kept_on_hide.h"
#include "backends/web/web_backend.h"
#include "menus/startup.h"
#include "platform/backend.h"
#include "store/shared_folder.h"
#include "store/unsaved_changes.h"

int main(int argc, char** argv) {
  std::string reason;
  if (!web::LoadZandrelFolder(reason)) {
    std::printf("Zandrel cannot start: %s.\n", reason.c_str());
    std::exit(1);
  }
  web::WebBackend backend;
  platform::SetBackend(&backend);
  const int status = menus::ZandrelMain(argc, argv);
  // The run ended by Quit, with the changes saved or declined: what the page kept of them
  // when it was hidden is no longer wanted at the next visit.
  if (web::KeptChangesOnHide()) {
    const store::SharedFolderTransaction transaction;
    store::RemoveKeptChanges();
  }
  std::fflush(stdout);
  // The page hears of the end through the run-time's quit handler (browser_io.js).
  std::exit(status);
}
