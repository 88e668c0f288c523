// The end of a run by a termination signal (SIGTERM, SIGHUP, SIGINT): at any screen the
// program ends promptly with status 128 + the signal, after a last piece of work that the
// program sets (keeping unsaved changes), and never by a question nobody may be there to
// answer.
//
// The signals are blocked in every thread and taken by a watcher thread, which hands them
// to the program's own thread and wakes it. That thread ends the run the next time it waits
// for input or time, which it does at every screen; so the last work never meets the
// catalogue half-changed. A run that does not wait within a couple of seconds (a console
// prompt before graphics) is ended by the watcher itself.
#pragma once

#include <functional>

namespace platform {

// Takes the three signals over for the whole process. Call it first in main, before any
// other thread starts, so every thread inherits the blocked signals.
void CatchTerminationSignals();

// Hands in a termination signal as if it had arrived: the watcher does this, and so do
// tests and the script backend.
void RequestTermination(int signal);

// When a termination signal was handed in: runs the last work, closes the screen and ends
// the process with 128 + the signal. Backends call it each time they have waited.
void EndIfTerminationRequested();

// The last work before a termination signal ends the run, for the life of the object (the
// previous one comes back afterwards); `pending` answers whether the work would keep
// anything now.
class TerminationWork {
 public:
  explicit TerminationWork(std::function<void()> work, std::function<bool()> pending = {});
  ~TerminationWork();
  TerminationWork(const TerminationWork&) = delete;
  TerminationWork& operator=(const TerminationWork&) = delete;

 private:
  std::function<void()> previous_;
  std::function<bool()> previous_pending_;
};

// Whether the last work would keep anything now (the catalogue holds unsaved changes).
bool TerminationWorkPending();

// Runs the last work now and lets the run go on: a page that is being closed or hidden
// keeps what a termination signal would keep, though it may yet come back.
void RunTerminationWorkNow();

// How the watcher wakes the program's thread where it sleeps waiting for input (the window
// backend pushes an event); nullptr for none. Safe to change while the watcher runs.
void SetTerminationWaker(void (*waker)());

}  // namespace platform
