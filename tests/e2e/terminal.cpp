// The pseudo-terminal of the window suite, with bash in it as a user's terminal runs it.
#include "e2e/terminal.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace e2e {

Terminal::Terminal(const std::filesystem::path& folder, const std::string& display,
                   const std::filesystem::path& log) {
  shell_ = ::forkpty(&master_, nullptr, nullptr, nullptr);
  if (shell_ == 0) {
    if (::chdir(folder.c_str()) != 0) {
      ::_exit(127);
    }
    ::setenv("DISPLAY", display.c_str(), 1);
    ::setenv("PS1", "$ ", 1);
    // The window's system libraries leave allocations behind at exit that are none of the
    // program's, as in every window test.
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    ::execlp("bash", "bash", "--norc", "--noprofile", "-i", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (shell_ > 0) {
    reader_ = std::thread([this, log] { CopyOutput(log); });
  }
}

Terminal::~Terminal() {
  if (master_ >= 0 && shell_ > 0) {
    ::kill(-shell_, SIGKILL);
    const pid_t job = ForegroundJob();
    if (job > 0) {
      ::kill(-job, SIGKILL);
    }
    Close();
  }
  if (reader_.joinable()) {
    reader_.join();
  }
}

void Terminal::TypeLine(const std::string& line) const {
  const std::string typed = line + "\n";
  if (::write(master_, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) {
    std::abort();
  }
}

pid_t Terminal::ForegroundJob() const {
  const pid_t group = ::tcgetpgrp(master_);
  return group > 0 && group != shell_ ? group : 0;
}

void Terminal::Close() {
  closing_ = true;
  if (reader_.joinable()) {
    reader_.join();
  }
  if (master_ >= 0) {
    ::close(master_);
    master_ = -1;
  }
  // The shell ends on the hang-up; it is this process's child, so it is reaped here.
  if (shell_ > 0) {
    int status = 0;
    ::waitpid(shell_, &status, 0);
    shell_ = -1;
  }
}

void Terminal::CopyOutput(const std::filesystem::path& log) {
  std::ofstream out(log, std::ios::binary);
  char buffer[4096];
  while (!closing_) {
    pollfd ready{master_, POLLIN, 0};
    if (::poll(&ready, 1, 50) <= 0) {
      continue;
    }
    const ssize_t got = ::read(master_, buffer, sizeof buffer);
    if (got <= 0) {
      return;
    }
    out.write(buffer, got);
    out.flush();
  }
}

}  // namespace e2e
