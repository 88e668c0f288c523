// The program in a web page: the Zandrel folder loaded from the browser's storage, the
// canvas backend, the run, and the page told when the run ends.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "backends/web/browser_storage.h"
#include "backends/web/web_backend.h"
#include "menus/startup.h"
#include "platform/backend.h"

int main(int argc, char** argv) {
  std::string reason;
  if (!web::LoadZandrelFolder(reason)) {
    std::printf("Zandrel cannot start: %s.\n", reason.c_str());
    std::exit(1);
  }
  web::WebBackend backend;
  platform::SetBackend(&backend);
  const int status = menus::ZandrelMain(argc, argv);
  std::fflush(stdout);
  // The page hears of the end through the run-time's quit handler (browser_io.js).
  std::exit(status);
}
