// fork and exec by hand: the children need a process group, a working directory, a log and
// one inherited descriptor, which no simpler call gives all at once.
#include "e2e/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <thread>
#include <utility>

namespace e2e {

namespace {

std::vector<char*> ArgvPointers(const std::vector<std::string>& argv) {
  std::vector<char*> pointers;
  for (const std::string& argument : argv) {
    pointers.push_back(const_cast<char*>(argument.c_str()));
  }
  pointers.push_back(nullptr);
  return pointers;
}

// In the child, between fork and exec: only async-signal-safe calls and plain assignments.
void SetDisplay(const std::string& display) {
  if (display.empty()) {
    unsetenv("DISPLAY");
  } else {
    setenv("DISPLAY", display.c_str(), 1);
  }
  // The window must go to the X server under test, never to a desktop session.
  unsetenv("WAYLAND_DISPLAY");
  setenv("SDL_VIDEODRIVER", "x11", 1);
}

void RedirectTo(int fd, const char* path, int flags) {
  const int opened = open(path, flags, 0644);
  if (opened >= 0) {
    dup2(opened, fd);
    close(opened);
  }
}

int WaitStatusOf(pid_t pid, bool block) {
  int status = 0;
  pid_t reaped;
  do {
    reaped = waitpid(pid, &status, block ? 0 : WNOHANG);
  } while (reaped < 0 && errno == EINTR);
  return reaped == pid ? status : -1;
}

}  // namespace

ChildProcess::ChildProcess(const ChildSetup& setup) {
  std::vector<char*> argv = ArgvPointers(setup.argv);
  const std::string log = setup.log.empty() ? "/dev/null" : setup.log.string();
  const std::string directory = setup.working_directory.string();
  const std::string input = setup.input.empty() ? "/dev/null" : setup.input.string();
  std::vector<std::string> environment = setup.environment;
  pid_ = fork();
  if (pid_ == 0) {
    setpgid(0, 0);
    if (!directory.empty() && chdir(directory.c_str()) != 0) {
      _exit(126);
    }
    SetDisplay(setup.display);
    for (std::string& variable : environment) {
      putenv(variable.data());
    }
    RedirectTo(STDIN_FILENO, input.c_str(), O_RDONLY);
    RedirectTo(STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND);
    dup2(STDOUT_FILENO, STDERR_FILENO);
    if (setup.keep_fd >= 0) {
      fcntl(setup.keep_fd, F_SETFD, 0);
    }
    execvp(argv[0], argv.data());
    _exit(127);
  }
  if (pid_ > 0) {
    // Also from this side, so a kill of the group right after fork finds it.
    setpgid(pid_, pid_);
  }
}

ChildProcess::~ChildProcess() {
  Kill();
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), status_(std::exchange(other.status_, std::nullopt)) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    Kill();
    pid_ = std::exchange(other.pid_, -1);
    status_ = std::exchange(other.status_, std::nullopt);
  }
  return *this;
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!status_ && pid_ > 0) {
    const int status = WaitStatusOf(pid_, false);
    if (status >= 0) {
      status_ = status;
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return status_;
}

bool ChildProcess::Running() {
  return pid_ > 0 && !WaitForExit(std::chrono::milliseconds(0));
}

void ChildProcess::Signal(int signal) const {
  if (pid_ > 0 && !status_) {
    kill(pid_, signal);
  }
}

void ChildProcess::Kill() {
  if (pid_ <= 0) {
    return;
  }
  // The group may outlive its leader (a child it started), so it is killed either way.
  kill(-pid_, SIGKILL);
  if (!status_) {
    status_ = WaitStatusOf(pid_, true);
  }
  pid_ = -1;
}

void ChildProcess::Stop(int signal, std::chrono::milliseconds grace) {
  Signal(signal);
  WaitForExit(grace);
  Kill();
}

ToolResult RunTool(const std::vector<std::string>& argv, const std::string& display) {
  ToolResult result;
  std::array<int, 2> pipe_fds{};
  if (pipe2(pipe_fds.data(), O_CLOEXEC) != 0) {
    return result;
  }
  std::vector<char*> pointers = ArgvPointers(argv);
  const pid_t pid = fork();
  if (pid == 0) {
    SetDisplay(display);
    RedirectTo(STDIN_FILENO, "/dev/null", O_RDONLY);
    // The tools read their text arguments in the locale's encoding; the suite writes UTF-8,
    // and a bare machine's locale (none set, so "C") would make xdotool drop every letter
    // beyond ASCII.
    setenv("LC_ALL", "C.UTF-8", 1);
    dup2(pipe_fds[1], STDOUT_FILENO);
    // A tool asked about a window that has just closed complains; the answer says enough.
    RedirectTo(STDERR_FILENO, "/dev/null", O_WRONLY);
    execvp(pointers[0], pointers.data());
    _exit(127);
  }
  close(pipe_fds[1]);
  if (pid < 0) {
    close(pipe_fds[0]);
    return result;
  }
  std::array<char, 1 << 16> buffer{};
  for (;;) {
    const ssize_t got = read(pipe_fds[0], buffer.data(), buffer.size());
    if (got > 0) {
      result.output.append(buffer.data(), static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  close(pipe_fds[0]);
  const int status = WaitStatusOf(pid, true);
  result.status = status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace e2e
