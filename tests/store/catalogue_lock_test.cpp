// The writers' lock between two real processes: the second writer waits while the first
// holds it, gives up after its patience as an open failure, and gets it once the first
// lets it go or dies.
#include "store/catalogue_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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

TEST(CatalogueLock, AFolderThatCannotBeMadeIsTheOpenFailure) {
  TempFolder folder;
  testing_support::WriteFileBytes(folder.path() + "/data", "a file, not a folder");
  store::CatalogueLock lock;
  EXPECT_EQ(lock.Acquire(folder.path() + "/data/program.dat", 10ms).step(), base::Step::kOpen);
}

}  // namespace
