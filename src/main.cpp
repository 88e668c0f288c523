// The program: the real window backend and the run.
#include "backends/sdl/sdl_backend.h"
#include "menus/startup.h"
#include "platform/backend.h"

int main(int argc, char** argv) {
  sdl::SdlBackend backend;
  platform::SetBackend(&backend);
  return menus::ZandrelMain(argc, argv);
}
