// The program: the real window backend and the run.
#include "backends/sdl/sdl_backend.h"
#include "menus/startup.h"
#include "platform/backend.h"
#include "platform/termination.h"

int main(int argc, char** argv) {
  platform::CatchTerminationSignals();
  sdl::SdlBackend backend;
  platform::SetBackend(&backend);
  return menus::ZandrelMain(argc, argv);
}
