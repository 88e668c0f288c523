// Termination signals: a watcher thread waits for them with sigwait, so no code runs in a
// signal handler, and the program's thread ends the run at its next wait.
#include "platform/termination.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/backend.h"

namespace platform {

namespace {

// How long the watcher lets the program's thread take before ending the run itself.
constexpr std::chrono::seconds kGrace{2};

std::atomic<int> requested_signal{0};
std::atomic<bool> ending{false};
std::function<void()> last_work;
std::function<bool()> last_work_pending;

std::mutex waker_mutex;
void (*termination_waker)() = nullptr;

sigset_t TerminationSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGHUP);
  sigaddset(&signals, SIGINT);
  return signals;
}

void Watch(sigset_t signals) {
  int signal = 0;
  if (sigwait(&signals, &signal) != 0) {
    return;
  }
  RequestTermination(signal);
  std::this_thread::sleep_for(kGrace);
  if (!ending.load()) {
    ::_exit(128 + signal);
  }
}

}  // namespace

void CatchTerminationSignals() {
  const sigset_t signals = TerminationSignals();
  if (pthread_sigmask(SIG_BLOCK, &signals, nullptr) == 0) {
    std::thread(Watch, signals).detach();
  }
}

void RequestTermination(int signal) {
  int none = 0;
  requested_signal.compare_exchange_strong(none, signal);
  std::lock_guard<std::mutex> lock(waker_mutex);
  if (termination_waker != nullptr) {
    termination_waker();
  }
}

void EndIfTerminationRequested() {
  const int signal = requested_signal.load();
  if (signal == 0 || ending.exchange(true)) {
    return;
  }
  if (last_work) {
    last_work();
  }
  SetTerminationWaker(nullptr);
  if (HasBackend()) {
    ActiveBackend().Close();
  }
  std::_Exit(128 + signal);
}

TerminationWork::TerminationWork(std::function<void()> work, std::function<bool()> pending)
    : previous_(std::exchange(last_work, std::move(work))),
      previous_pending_(std::exchange(last_work_pending, std::move(pending))) {}

TerminationWork::~TerminationWork() {
  last_work = std::move(previous_);
  last_work_pending = std::move(previous_pending_);
}

bool TerminationWorkPending() {
  return last_work_pending && last_work_pending();
}

void RunTerminationWorkNow() {
  if (last_work) {
    last_work();
  }
}

void SetTerminationWaker(void (*waker)()) {
  std::lock_guard<std::mutex> lock(waker_mutex);
  termination_waker = waker;
}

}  // namespace platform
