// A terminal for the window suite: an interactive bash on a pseudo-terminal of its own, as a
// user's terminal window runs it, so that the program can be started as its foreground job
// and the terminal closed under it.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

namespace e2e {

class Terminal {
 public:
  // Starts `bash -i` in `folder`, with DISPLAY set to `display`; what the terminal shows goes
  // to `log`.
  Terminal(const std::filesystem::path& folder, const std::string& display,
           const std::filesystem::path& log);
  // Kills the shell and its jobs, if the terminal is still open.
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool started() const { return shell_ > 0; }
  // Types a line at the shell's prompt, Enter included.
  void TypeLine(const std::string& line) const;
  // The process group in the terminal's foreground while it is a job of the shell's (the
  // job's first process); 0 while the shell itself is in the foreground.
  pid_t ForegroundJob() const;
  // Closes the terminal as a user closing its window does: its master side goes away, and
  // the kernel hangs up the terminal's session.
  void Close();

 private:
  void CopyOutput(const std::filesystem::path& log);

  int master_ = -1;
  pid_t shell_ = -1;
  std::atomic<bool> closing_{false};
  // Reads what the terminal shows, so that nothing in it ever blocks on a full terminal.
  std::thread reader_;
};

}  // namespace e2e
