// The threads of a load or a search follow the processors the process may use, as `taskset`
// or a container's processor set leaves them, never the machine's count.
#include "store/parallel_work.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>

namespace {

// Narrows this thread's processors to the first one it may use, for the life of the object.
class OneProcessor {
 public:
  OneProcessor() {
    CPU_ZERO(&before_);
    EXPECT_EQ(::sched_getaffinity(0, sizeof before_, &before_), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (std::size_t cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &before_)) {
        CPU_SET(cpu, &one);
        break;
      }
    }
    EXPECT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
  }
  ~OneProcessor() { ::sched_setaffinity(0, sizeof before_, &before_); }
  OneProcessor(const OneProcessor&) = delete;
  OneProcessor& operator=(const OneProcessor&) = delete;

 private:
  cpu_set_t before_;
};

TEST(ParallelWork, ThreadsFollowTheProcessorsTheProcessMayUse) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  ASSERT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
  EXPECT_EQ(store::UsableProcessors(), static_cast<std::size_t>(CPU_COUNT(&allowed)));
  EXPECT_EQ(store::ThreadsFor(0), 1u);
  EXPECT_EQ(store::ThreadsFor(1), 1u);
  EXPECT_EQ(store::ThreadsFor(1000), store::UsableProcessors());
  EXPECT_LE(store::ThreadsFor(2), 2u);

  const OneProcessor narrowed;
  EXPECT_EQ(store::UsableProcessors(), 1u);
  EXPECT_EQ(store::ThreadsFor(1000), 1u);
}

TEST(ParallelWork, EveryThreadRunsTheWorkOnce) {
  for (std::size_t threads : {1u, 2u, 5u}) {
    std::atomic<std::size_t> runs = 0;
    store::RunOnThreads(threads, [&runs] { ++runs; });
    EXPECT_EQ(runs.load(), threads);
  }
}

}  // namespace
