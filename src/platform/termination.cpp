// Termination signals: a watcher thread waits for them with sigwait, so no code runs in a
// signal handler, and the program's thread ends the run at its next wait.
#include "platform/termination.h"

#include <signal.h>
#include <time.h>

#include <atomic>
#include <cerrno>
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
// How often the watcher looks whether work that must finish is still at work.
constexpr long kLookEveryNs = 50'000'000;
// A repeat of the first signal sooner than this is an echo of the same request (a shell
// passing on the hang-up its terminal's kernel also sent), not a user's second demand.
constexpr std::chrono::milliseconds kSameRequestWindow{250};

std::atomic<int> requested_signal{0};
std::atomic<bool> ending{false};
std::atomic<int> work_to_finish{0};
std::atomic<bool> last_work_done{false};
std::function<bool()> last_work;
std::function<bool()> last_work_pending;

std::mutex waker_mutex;
void (*termination_waker)() = nullptr;

constexpr int kTerminationSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM};

sigset_t TerminationSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int signal : kTerminationSignals) {
    sigaddset(&signals, signal);
  }
  return signals;
}

struct Arrival {
  int signal = 0;  // 0 when none came
  bool from_kernel = false;
  std::chrono::steady_clock::time_point at;
};

Arrival ArrivalOf(int signal, const siginfo_t& info) {
  return {signal, info.si_code == SI_KERNEL, std::chrono::steady_clock::now()};
}

// The next of `signals`, waiting as long as it takes.
Arrival NextSignal(const sigset_t& signals) {
  siginfo_t info{};
  int signal = -1;
  do {
    signal = sigwaitinfo(&signals, &info);
  } while (signal < 0 && errno == EINTR);
  return signal > 0 ? ArrivalOf(signal, info) : Arrival{};
}

// The next of `signals` within the look interval; a signal of 0 when none came.
Arrival NextSignalSoon(const sigset_t& signals) {
  const timespec interval{0, kLookEveryNs};
  siginfo_t info{};
  const int signal = sigtimedwait(&signals, &info, &interval);
  return signal > 0 ? ArrivalOf(signal, info) : Arrival{};
}

// Whether `next` is a user's second, deliberate demand to end at once: the same signal as
// the first, sent by a process, not sooner than an echo of the first would come. The
// kernel's hang-up and the shell's that passes it on arrive together, in either order.
bool DemandsEndAtOnce(const Arrival& first, const Arrival& next) {
  return next.signal == first.signal && !first.from_kernel && !next.from_kernel &&
         next.at - first.at >= kSameRequestWindow;
}

// After the first signal: the same signal again, on purpose, ends the run at once;
// otherwise the run ends by itself at its next wait, or by the watcher once the grace has
// passed with neither the last work nor work that must finish under way. The watcher ends
// the process as a kill would, with std::_Exit: no exit-time work at all, not even a
// sanitizer's, which would count the threads of a save cut short as never joined.
void Watch(sigset_t signals) {
  const Arrival first = NextSignal(signals);
  if (first.signal == 0) {
    return;
  }
  RequestTermination(first.signal);
  auto give_up = std::chrono::steady_clock::now() + kGrace;
  for (;;) {
    if (DemandsEndAtOnce(first, NextSignalSoon(signals))) {
      std::_Exit(128 + first.signal);
    }
    const auto now = std::chrono::steady_clock::now();
    if (ending.load() || work_to_finish.load() > 0) {
      give_up = now + kGrace;
    } else if (now >= give_up) {
      std::_Exit(128 + first.signal);
    }
  }
}

int ExitStatusFor(int signal, bool kept) {
  return kept ? 128 + signal : kNothingKeptStatus;
}

}  // namespace

void CatchTerminationSignals() {
  ::signal(SIGPIPE, SIG_IGN);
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

bool DoLastWork() {
  if (last_work_done.exchange(true) || !last_work) {
    return true;
  }
  return last_work();
}

void EndIfTerminationRequested() {
  const int signal = requested_signal.load();
  if (signal == 0 || ending.exchange(true)) {
    return;
  }
  const bool kept = DoLastWork();
  SetTerminationWaker(nullptr);
  if (HasBackend()) {
    ActiveBackend().Close();
  }
  std::_Exit(ExitStatusFor(signal, kept));
}

void EndForLostDisplay() {
  int none = 0;
  requested_signal.compare_exchange_strong(none, SIGHUP);
  ending.store(true);
  const bool kept = DoLastWork();
  std::_Exit(ExitStatusFor(requested_signal.load(), kept));
}

TerminationWork::TerminationWork(std::function<bool()> work, std::function<bool()> pending)
    : previous_(std::exchange(last_work, std::move(work))),
      previous_pending_(std::exchange(last_work_pending, std::move(pending))) {
  last_work_done.store(false);
}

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

WorkToFinish::WorkToFinish() {
  ++work_to_finish;
}

WorkToFinish::~WorkToFinish() {
  --work_to_finish;
}

void SetTerminationWaker(void (*waker)()) {
  std::lock_guard<std::mutex> lock(waker_mutex);
  termination_waker = waker;
}

}  // namespace platform
