// Threads for the load, the search and the save, sized by the processors the process may use rather
// than by those the machine has.
#include "store/parallel_work.h"

#include <sched.h>

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace store {

std::size_t UsableProcessors() {
#if defined(__linux__)
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    return static_cast<std::size_t>(std::max(1, CPU_COUNT(&allowed)));
  }
#endif
  return std::max<std::size_t>(1, std::thread::hardware_concurrency());
}

std::size_t ThreadsFor(std::size_t shares) {
  if (!kThreadsAvailable || shares <= 1) {
    return 1;
  }
  return std::min(shares, UsableProcessors());
}

void RunOnThreads(std::size_t threads, const std::function<void()>& work) {
  std::vector<std::thread> helpers;
  if (kThreadsAvailable) {
    for (std::size_t i = 1; i < threads; ++i) {
      try {
        helpers.emplace_back(work);
      } catch (const std::system_error&) {
        break;
      }
    }
  }
  work();
  for (std::thread& helper : helpers) {
    helper.join();
  }
}

void RunBeside(const std::function<void()>& here, const std::function<void()>& beside) {
  // Joined when this returns, however `here` ends.
  struct JoinedThread {
    std::thread thread;
    ~JoinedThread() {
      if (thread.joinable()) {
        thread.join();
      }
    }
  } helper;
  if (ThreadsFor(2) > 1) {
    try {
      helper.thread = std::thread(beside);
    } catch (const std::system_error&) {
      // No thread to be had: one after the other instead.
    }
  }
  if (!helper.thread.joinable()) {
    beside();
  }
  here();
}

}  // namespace store
