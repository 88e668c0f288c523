// Real signals in pairs: the terminal is a pseudo-terminal whose master end only this
// process holds, so closing that end hangs the terminal up as a closed terminal window does.
#include "signal_pairs.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

#include "generator.h"
#include "platform/termination.h"
#include "session.h"

namespace monkey {

namespace {

// How long the watcher may take to hand the request in, even on a machine busy with a
// sanitizer's whole suite.
constexpr std::chrono::seconds kRequestWait{30};

int terminal_master = -1;

void Hangup() {
  ::close(terminal_master);
  terminal_master = -1;
}

void ToTheGroup(int signal) {
  ::kill(0, signal);
}

void ToMyself(int signal) {
  ::kill(::getpid(), signal);
}

void Gap(int ms) {
  ::poll(nullptr, 0, ms);
}

}  // namespace

std::string SignalPair::Description() const {
  const std::string gap = std::to_string(gap_ms) + " ms apart";
  switch (way) {
    case Way::kTerminalClosed:
      return "the terminal closes (the kernel's SIGHUP and SIGCONT)";
    case Way::kTerminalClosedAndShell:
      return std::string("the terminal closes and the shell passes its SIGHUP on, ") +
             (shell_first ? "the shell's first, " : "the kernel's first, ") + gap;
    case Way::kLogout:
      return std::string("logout: ") +
             (shell_first ? "SIGHUP then SIGTERM, " : "SIGTERM then SIGHUP, ") + gap;
    case Way::kTwiceToTheProcessGroup:
      return "signal " + std::to_string(signal) + " twice to the process group, " + gap;
  }
  return "";
}

bool BecomeATerminalsSession() {
  if (::setsid() < 0) {
    return false;
  }
  terminal_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (terminal_master < 0 || ::grantpt(terminal_master) != 0 || ::unlockpt(terminal_master) != 0) {
    return false;
  }
  const char* name = ::ptsname(terminal_master);
  const int terminal = name != nullptr ? ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
  if (terminal < 0 || ::ioctl(terminal, TIOCSCTTY, 0) != 0) {
    return false;
  }
  platform::CatchTerminationSignals();
  return true;
}

SignalPair ChoosePair(Generator& g, int signal) {
  SignalPair pair{
      static_cast<SignalPair::Way>(g.Between(0, 3)), signal, g.Chance(0.5), g.Between(0, 3), {}};
  switch (pair.way) {
    case SignalPair::Way::kTerminalClosed:
    case SignalPair::Way::kTerminalClosedAndShell:
      pair.ending = {SIGHUP};
      break;
    case SignalPair::Way::kLogout:
      // Two signals pending at once are taken lowest first, so either may be the first.
      pair.ending = {SIGHUP, SIGTERM};
      break;
    case SignalPair::Way::kTwiceToTheProcessGroup:
      pair.ending = {signal};
      break;
  }
  return pair;
}

void SendAndAwaitTheEnd(const SignalPair& pair) {
  switch (pair.way) {
    case SignalPair::Way::kTerminalClosed:
      Hangup();
      break;
    case SignalPair::Way::kTerminalClosedAndShell:
      pair.shell_first ? ToTheGroup(SIGHUP) : Hangup();
      Gap(pair.gap_ms);
      pair.shell_first ? Hangup() : ToTheGroup(SIGHUP);
      break;
    case SignalPair::Way::kLogout:
      ToMyself(pair.shell_first ? SIGHUP : SIGTERM);
      Gap(pair.gap_ms);
      ToMyself(pair.shell_first ? SIGTERM : SIGHUP);
      break;
    case SignalPair::Way::kTwiceToTheProcessGroup:
      ToTheGroup(pair.signal);
      Gap(pair.gap_ms);
      ToTheGroup(pair.signal);
      break;
  }
  // The program's thread is at a wait here, where a handed-in request ends the run.
  const auto deadline = std::chrono::steady_clock::now() + kRequestWait;
  while (std::chrono::steady_clock::now() < deadline) {
    platform::EndIfTerminationRequested();
    Gap(1);
  }
  std::ofstream(kOutcomeFile, std::ios::trunc) << "stuck: the watcher never took the signals\n";
  std::_Exit(70);
}

}  // namespace monkey
