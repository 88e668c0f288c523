// The program without a picture: the run driven by the lines of standard input (the null
// backend's items), on a virtual clock, for automation and for machines with no display.
#include "backends/null/null_backend.h"
#include "menus/startup.h"
#include "platform/backend.h"
#include "platform/termination.h"

int main(int argc, char** argv) {
  platform::CatchTerminationSignals();
  null::NullBackend backend;
  platform::SetBackend(&backend);
  return menus::ZandrelMain(argc, argv);
}
