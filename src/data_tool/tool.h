// The whole tool as one call, so tests run it in-process the way the executable does.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace data_tool {

// The exit statuses.
inline constexpr int kExitDone = 0;
inline constexpr int kExitUnsound = 1;  // the data is not sound, or nothing matched
inline constexpr int kExitUsage = 2;    // the command line is wrong
// find answers as grep does: 1 only for "nothing matched", 2 for any trouble. The commands
// that compare (diff, merge) answer as diff does: 0 the same, 1 different (or, for merge,
// records kept in both versions), 2 trouble.
inline constexpr int kExitDifferent = 1;
inline constexpr int kExitTrouble = 2;

struct Io {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  // The terminal's width for tables; none when output goes elsewhere.
  std::optional<std::size_t> width;
};

// Runs one command line (without the program's name) and answers the exit status.
int RunDataTool(const std::vector<std::string>& args, Io& io);

}  // namespace data_tool
