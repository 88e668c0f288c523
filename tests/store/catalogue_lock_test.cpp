// The writers' lock between two real processes: the second writer waits while the first
// holds it, gives up after its patience as an open failure, and gets it once the first
// lets it go or dies.
#include "store/catalogue_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <thread>

#include "support/store_files.h"

namespace {

using namespace std::chrono_literals;
using testing_support::TempFolder;

// A child process that takes the lock, says so through a pipe, and holds it until killed.
class LockHolder {
 public:
  explicit LockHolder(const std::string& data_path) {
    int ready[2];
    EXPECT_EQ(pipe(ready), 0);
    pid_ = fork();
    if (pid_ == 0) {
      store::CatalogueLock lock;
      const bool taken = lock.Acquire(data_path, 1s).ok();
      const char answer = taken ? 'y' : 'n';
      (void)!write(ready[1], &answer, 1);
      pause();
      _exit(0);
    }
    close(ready[1]);
    char answer = 0;
    EXPECT_EQ(read(ready[0], &answer, 1), 1);
    close(ready[0]);
    EXPECT_EQ(answer, 'y');
  }
  ~LockHolder() { Kill(); }

  void Kill() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }

 private:
  pid_t pid_ = -1;
};

TEST(CatalogueLock, SecondWriterGivesUpWhileTheFirstHoldsItThenGetsItWhenTheFirstDies) {
  TempFolder folder;
  const std::string data_path = folder.path() + "/data/program.dat";
  LockHolder holder(data_path);

  store::CatalogueLock lock;
  const base::Result<void> busy = lock.Acquire(data_path, 100ms);
  EXPECT_EQ(busy.step(), base::Step::kOpen);
  EXPECT_EQ(busy.error(), EWOULDBLOCK);
  EXPECT_FALSE(lock.held());

  holder.Kill();
  EXPECT_TRUE(lock.Acquire(data_path, 100ms).ok());
  EXPECT_TRUE(lock.held());
}

TEST(CatalogueLock, AWaitingWriterGetsTheLockOnceTheHolderLetsGo) {
  TempFolder folder;
  const std::string data_path = folder.path() + "/data/program.dat";
  LockHolder holder(data_path);
  std::thread ender([&holder] {
    std::this_thread::sleep_for(200ms);
    holder.Kill();
  });
  store::CatalogueLock lock;
  EXPECT_TRUE(lock.Acquire(data_path, 5s).ok());
  ender.join();
}

// The lock file removed while one writer holds it, and a second writer locking the new one
// at its name: a writer that waited on the removed file must not count it as the lock when
// the first lets go, but wait for the second.
TEST(CatalogueLock, AWriterThatLockedARemovedLockFileWaitsForTheOneAtItsName) {
  TempFolder folder;
  const std::string data_path = folder.path() + "/data/program.dat";
  LockHolder first(data_path);
  std::atomic<bool> taken = false;
  store::CatalogueLock lock;
  std::thread waiter([&] { taken = lock.Acquire(data_path, 5s).ok(); });
  std::this_thread::sleep_for(100ms);  // the waiter has opened the first lock file

  ASSERT_EQ(std::remove(store::LockPathOf(data_path).c_str()), 0);
  LockHolder second(data_path);
  first.Kill();
  std::this_thread::sleep_for(300ms);
  EXPECT_FALSE(taken) << "the waiter holds the removed file while the second writer holds the lock";

  second.Kill();
  waiter.join();
  EXPECT_TRUE(taken);
  EXPECT_TRUE(lock.StillHeld());
}

// A holder whose lock file was removed, or replaced by another, holds nothing any more.
TEST(CatalogueLock, IsNoLongerHeldOnceItsFileIsNotTheOneAtItsName) {
  TempFolder folder;
  const std::string data_path = folder.path() + "/data/program.dat";
  store::CatalogueLock lock;
  ASSERT_TRUE(lock.Acquire(data_path, 100ms).ok());
  EXPECT_TRUE(lock.StillHeld());
  ASSERT_EQ(std::remove(store::LockPathOf(data_path).c_str()), 0);
  EXPECT_FALSE(lock.StillHeld());
  testing_support::WriteFileBytes(store::LockPathOf(data_path), "");
  EXPECT_FALSE(lock.StillHeld());
}

TEST(CatalogueLock, AFolderThatCannotBeMadeIsTheOpenFailure) {
  TempFolder folder;
  testing_support::WriteFileBytes(folder.path() + "/data", "a file, not a folder");
  store::CatalogueLock lock;
  EXPECT_EQ(lock.Acquire(folder.path() + "/data/program.dat", 10ms).step(), base::Step::kOpen);
}

}  // namespace
