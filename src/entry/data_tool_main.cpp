// zandrel-data: the catalogue of a Zandrel folder from the command line.
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>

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

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  data_tool::Io io{std::cin, std::cout, std::cerr, TerminalWidth()};
  return data_tool::RunDataTool(args, io);
}
