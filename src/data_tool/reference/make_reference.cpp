// zandrel-data-reference: the build's maker of the data tool's manual page and bash
// completion from the tool's tables.
//   zandrel-data-reference man PAGE [VERSION]   the page PAGE with its generated parts made anew
//   zandrel-data-reference completion           the bash completion
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "data_tool/reference/completion.h"
#include "data_tool/reference/man_page.h"

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "completion" && argc == 2) {
    std::cout << data_tool::BashCompletion();
    return std::cout.flush() ? 0 : 1;
  }
  if (what == "man" && (argc == 3 || argc == 4)) {
    std::ifstream in(argv[2], std::ios::binary);
    std::ostringstream page;
    page << in.rdbuf();
    if (!in) {
      std::cerr << "zandrel-data-reference: cannot read " << argv[2] << '\n';
      return 1;
    }
    base::Result<std::string> made = data_tool::ManPageFromTables(
        page.str(), argc == 4 ? std::optional<std::string>(argv[3]) : std::nullopt);
    if (!made.ok()) {
      std::cerr << "zandrel-data-reference: " << argv[2] << ": " << made.failure().message << '\n';
      return 1;
    }
    std::cout << *made;
    return std::cout.flush() ? 0 : 1;
  }
  std::cerr << "usage: zandrel-data-reference man PAGE [VERSION] | completion\n";
  return 2;
}
