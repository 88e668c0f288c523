// The end of a run by a termination signal (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1,
// SIGUSR2, SIGALRM) or by the loss of the display: at any screen the program ends promptly
// with status 128 + the signal (SIGHUP for a lost display), after a last piece of work that
// the program sets (keeping unsaved changes), and never by a question nobody may be there
// to answer. SIGPIPE is ignored: a write to a closed pipe fails as a write.
//
// The signals are blocked in every thread and taken by a watcher thread, which hands them
// to the program's own thread and wakes it. That thread ends the run the next time it waits
// for input or time, which it does at every screen; so the last work never meets the
// catalogue half-changed. A run that does not wait within a couple of seconds (a console
// prompt before graphics) is ended by the watcher itself, unless it is doing work that must
// finish (a save): then the watcher waits for that work's end. The same signal a second
// time, sent on purpose a moment after the first, ends the run at once, whatever it is
// doing: every file the program writes is put in place whole, so what was being written is
// then whole or not there at all. A terminal that closes sends its hang-up twice at once,
// from the kernel to the foreground job and from the shell to its jobs: that is one
// request, and the run ends as after one signal.
#pragma once

#include <functional>

namespace platform {

// The status of a run whose last work could not keep what it had to (the unsaved changes
// could be written nowhere).
inline constexpr int kNothingKeptStatus = 4;

// Takes the signals over for the whole process. Call it first in main, before any other
// thread starts, so every thread inherits the blocked signals.
void CatchTerminationSignals();

// Hands in a termination signal as if it had arrived: the watcher does this, and so do
// tests and the script backend.
void RequestTermination(int signal);

// When a termination signal was handed in: runs the last work, closes the screen and ends
// the process with 128 + the signal (kNothingKeptStatus when the last work failed).
// Backends call it each time they have waited.
void EndIfTerminationRequested();

// The display went away: the same end as SIGHUP, at once, without closing a screen that can
// no longer be reached.
[[noreturn]] void EndForLostDisplay();

// Runs the last work now, once per run, for a run that is ending on its own (after a file
// error): answers whether it kept what it had to (true when there is no last work).
bool DoLastWork();

// The last work before the run ends, for the life of the object (the previous one comes
// back afterwards). It answers whether it kept what it had to; `pending` answers whether the
// work would keep anything now.
class TerminationWork {
 public:
  explicit TerminationWork(std::function<bool()> work, std::function<bool()> pending = {});
  ~TerminationWork();
  TerminationWork(const TerminationWork&) = delete;
  TerminationWork& operator=(const TerminationWork&) = delete;

 private:
  std::function<bool()> previous_;
  std::function<bool()> previous_pending_;
};

// Work that must finish once begun (a save): for the life of the object the watcher does
// not end the run on its own after its grace, but waits, and counts its grace again from
// the work's end.
class WorkToFinish {
 public:
  WorkToFinish();
  ~WorkToFinish();
  WorkToFinish(const WorkToFinish&) = delete;
  WorkToFinish& operator=(const WorkToFinish&) = delete;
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
