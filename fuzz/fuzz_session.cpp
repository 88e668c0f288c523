// The shared set-up of the fuzz targets.
#include "fuzz_session.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "input/mouse.h"
#include "platform/backend.h"
#include "platform/graphics.h"

namespace fuzzing {

namespace {

// Kept at namespace scope because an atexit handler takes no arguments.
std::string private_folder;

// The folder goes when the fuzzer ends normally; a crash leaves it, with the input's files.
void RemovePrivateFolder() {
  // With an error code the removal cannot throw while the process is exiting.
  std::error_code error;
  std::filesystem::remove_all(private_folder, error);
}

}  // namespace

script::ScriptBackend& Session() {
  // The static's initialiser runs on the first call only, so later inputs reuse the same folder
  // and screen. The backend is never deleted, so the pointer handed to the platform stays valid
  // until the process ends.
  static script::ScriptBackend* backend = [] {
    // Memory when the system has it: every input is written, read and saved with syncs.
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string folder = (base / "zandrel-fuzz-XXXXXX").string();
    // mkdtemp writes the real name over the X's, and chdir then uses it. Without a private folder
    // the targets would write into the caller's own, so a failure ends the run.
    if (::mkdtemp(folder.data()) == nullptr || ::chdir(folder.c_str()) != 0) {
      std::perror("zandrel fuzz: cannot make a private folder");
      std::abort();
    }
    private_folder = folder;
    std::atexit(RemovePrivateFolder);
    auto* made = new script::ScriptBackend;
    // The backend has to be set before initgraph, which opens the graphics on it.
    platform::SetBackend(made);
    int driver = platform::DETECT, mode = 0;
    platform::initgraph(&driver, &mode, "");
    Require(platform::graphresult() == platform::grOk, "graphics open on the script backend");
    input::mouse.ShowMouse();
    return made;
  }();
  return *backend;
}

void WriteWholeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // A bare file name has an empty parent, and then there is no folder to create.
  if (!parent.empty()) {
    std::filesystem::create_directories(parent);
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  Require(out.good(), "the input written to its file");
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Stream buffer iterators take every byte as it is, where formatted reading would skip white
  // space.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// abort raises a signal that the fuzzer reports together with the input. It also skips the atexit
// handlers, so the private folder stays for inspection.
void Require(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "zandrel fuzz: this does not hold: %s\n", what);
    std::abort();
  }
}

}  // namespace fuzzing
