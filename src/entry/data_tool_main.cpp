// zandrel-data: the catalogue of a Zandrel folder from the command line.
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <thread>

#include "store/atomic_file.h"

#include "data_tool/tool.h"

namespace {

// The width a table may take: the terminal's when output goes to one, else no limit.
std::optional<std::size_t> TerminalWidth() {
  if (::isatty(STDOUT_FILENO) == 0) {
    return std::nullopt;
  }
  struct winsize size {};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
    return size.ws_col;
  }
  if (const char* columns = std::getenv("COLUMNS"); columns != nullptr && std::atoi(columns) > 0) {
    return static_cast<std::size_t>(std::atoi(columns));
  }
  return 80;
}

// Ctrl+C or a termination signal during an import must not leave its new data file half
// written beside the old one: a thread waits for the signals (so nothing runs in a signal
// handler), removes the new files of unfinished saves, and ends the run as the signal
// would have.
void WatchTerminationSignals() {
  static sigset_t signals;
  sigemptyset(&signals);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    sigaddset(&signals, signal);
  }
  if (::pthread_sigmask(SIG_BLOCK, &signals, nullptr) != 0) {
    return;
  }
  std::thread([] {
    int signal = 0;
    if (::sigwait(&signals, &signal) == 0) {
      store::EndRemovingUnfinishedSaves(128 + signal);
    }
  }).detach();
}

}  // namespace

int main(int argc, char** argv) {
  WatchTerminationSignals();
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  data_tool::Io io{std::cin, std::cout, std::cerr, TerminalWidth()};
  return data_tool::RunDataTool(args, io);
}
