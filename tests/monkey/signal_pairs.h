// Termination signals as terminals and the end of a login session send them, for real and in
// pairs: the session's process leads a session of its own whose controlling terminal is a
// pseudo-terminal it holds both ends of, and takes its signals with the program's own
// watcher. Closing the terminal's far end makes the kernel send the hang-up and SIGCONT;
// the process sends the others to itself or to its process group, a few milliseconds apart.
#pragma once

#include <string>
#include <vector>

namespace monkey {

class Generator;

struct SignalPair {
  enum class Way {
    kTerminalClosed,          // the kernel's SIGHUP and SIGCONT
    kTerminalClosedAndShell,  // the same with the shell's SIGHUP to its job, in either order
    kLogout,                  // SIGHUP and SIGTERM, in either order
    kTwiceToTheProcessGroup,  // the session's own signal twice to the group
  };
  Way way;
  int signal;               // the session's own signal, for kTwiceToTheProcessGroup
  bool shell_first;         // kTerminalClosedAndShell and kLogout: which comes first
  int gap_ms;               // between the two
  std::vector<int> ending;  // the signals whose status may end the run: the first taken

  std::string Description() const;
};

// Makes this process the leader of a new session on a new pseudo-terminal and starts the
// signal watcher. Call first in a session's process, before any thread starts; answers
// whether it could.
bool BecomeATerminalsSession();

// A pair chosen by the seed; `signal` is the session's own termination signal.
SignalPair ChoosePair(Generator& g, int signal);

// Sends the pair, then waits until the watcher has handed the request in, where the run
// ends as after one signal. A run that the request never reaches ends with status 70.
[[noreturn]] void SendAndAwaitTheEnd(const SignalPair& pair);

}  // namespace monkey
