// Child processes for the window suite: long-lived ones (the X server, the program, a window
// manager) each in a process group of its own, so one kill ends them with whatever they
// started; and short tools (xdotool, xwd) run to the end with their output captured.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct ChildSetup {
  std::vector<std::string> argv;
  std::filesystem::path working_directory;  // empty: the suite's own
  std::string display;                      // DISPLAY for the child; empty: none
  std::filesystem::path log;                // standard output and error; empty: /dev/null
  int keep_fd = -1;  // a descriptor the child keeps open under the same number
  std::vector<std::string> environment = {};  // "NAME=value" added for the child
  std::filesystem::path input = {};           // standard input; empty: /dev/null
};

// A process started in its own process group and killed with the group when destroyed.
class ChildProcess {
 public:
  ChildProcess() = default;
  explicit ChildProcess(const ChildSetup& setup);
  ~ChildProcess();
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  bool started() const { return pid_ > 0; }

  // Waits up to `timeout` for the process to end and answers its wait status; nothing when
  // it is still running. Once reaped the status is kept.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
  bool Running();

  // Sends `signal` to the process alone.
  void Signal(int signal) const;
  // Kills the whole group and reaps the process.
  void Kill();
  // Sends `signal` first and gives the process `grace` to end by itself (an X server then
  // removes its lock and socket), then kills the group.
  void Stop(int signal, std::chrono::milliseconds grace);

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

struct ToolResult {
  int status = -1;  // the exit status, or -1 when the tool did not exit normally
  std::string output;
};

// Runs a tool to its end on `display` and answers its exit status and standard output.
ToolResult RunTool(const std::vector<std::string>& argv, const std::string& display);

}  // namespace e2e
