// Replacing a file through every possible failure: whichever step fails, the file is the old
// one or the new one, byte for byte, and no new file is left behind.
#include "store/atomic_file.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/fail_nth_call.h"
#include "support/save_steps.h"
#include "support/store_files.h"

namespace {

using testing_support::FileExists;
using testing_support::FolderEntries;
using testing_support::ReadFileBytes;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

// The three texts differ from one another, so comparing a file's bytes tells which generation it
// holds, and a half-written file matches none of them.
const std::string kOld = "the old catalogue";
const std::string kOlder = "the catalogue before it";
const std::string kNew = "the new catalogue, longer";

struct StartingState {
  const char* name;
  // True puts the folder, the data file and its backup in place; false leaves all three out, so
  // the save has to make the folder itself.
  bool has_folder;
};

class AtomicSaveWalk : public ::testing::TestWithParam<StartingState> {
 protected:
  // Rebuilds the starting state from nothing, because the save of the round before may have
  // replaced either file. The error code keeps a folder that does not exist yet from throwing.
  void Prepare() {
    std::error_code error;
    std::filesystem::remove_all("data", error);
    if (GetParam().has_folder) {
      WriteFileBytes("data/program.dat", kOld);
      WriteFileBytes("data/program.dat.bak", kOlder);
    }
  }

  TempFolder folder_;
};

TEST_P(AtomicSaveWalk, EveryFailingStepLeavesTheOldFileOrTheNewOne) {
  const std::vector<std::string> names = {"program.dat", "program.dat.bak"};
  for (int fail_at = 1;; ++fail_at) {
    Prepare();
    store::FailNthCall ops(fail_at);
    base::Result<void> failed;
    {
      store::ScopedFileOps installed(ops);
      failed = store::SaveFileAtomically("data/program.dat", kNew, "data/program.dat.bak");
    }
    if (!ops.Fired()) {
      EXPECT_TRUE(failed.ok());
      break;
    }
    const std::string operation = ops.FailedOperation();
    SCOPED_TRACE("call " + std::to_string(fail_at) + " (" + operation + ") fails");
    EXPECT_EQ(failed.step(),
              store_testing::ExpectedStep(ops.Operations(), static_cast<std::size_t>(fail_at - 1)));
    if (!failed.ok()) {
      EXPECT_EQ(failed.error(), EIO) << "the errno of the failing call";
    }

    // Nothing but the file and its backup, whatever happened; except that a backup that could
    // not be moved into place leaves the old file under its second name, and says so.
    const bool in_place =
        store_testing::NewFileInPlace(ops.Operations(), static_cast<std::size_t>(fail_at - 1));
    const bool backup_not_moved = in_place && operation == "rename";
    for (const std::string& entry : FolderEntries("data")) {
      if (backup_not_moved && entry.starts_with(".program.dat.bak.tmp-")) {
        EXPECT_EQ(ReadFileBytes("data/" + entry), kOld);
        EXPECT_NE(failed.failure().message.find("data/" + entry), std::string::npos)
            << failed.failure().message;
        continue;
      }
      EXPECT_TRUE(entry == names[0] || entry == names[1]) << "left behind: " << entry;
    }
    const std::string now = ReadFileBytes("data/program.dat");
    if (failed.ok() || in_place) {
      EXPECT_EQ(now, kNew);  // in place; a failed folder sync only makes it undurable
    } else if (GetParam().has_folder) {
      EXPECT_EQ(now, kOld);
    } else {
      EXPECT_FALSE(FileExists("data/program.dat"));
    }
    if (GetParam().has_folder) {
      const std::string backup = ReadFileBytes("data/program.dat.bak");
      EXPECT_TRUE(backup == kOld || backup == kOlder) << "backup holds \"" << backup << '"';
    } else {
      EXPECT_FALSE(FileExists("data/program.dat.bak"));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Store, AtomicSaveWalk,
                         ::testing::Values(StartingState{"OverAnOldFile", true},
                                           StartingState{"WithoutTheDataFolder", false}),
                         testing_support::CaseName{});

TEST(AtomicSave, AFileWithoutBackupReplacesTheOldOneInTheCurrentFolder) {
  TempFolder folder;
  WriteFileBytes("settings", kOld);

  EXPECT_TRUE(store::SaveFileAtomically("settings", kNew).ok());

  EXPECT_EQ(ReadFileBytes("settings"), kNew);
  // The exact listing also shows that no backup is made when no backup path is given.
  EXPECT_EQ(FolderEntries("."), std::vector<std::string>{"settings"});
}

// A filesystem that has no hard links, as some removable media have.
class NoHardLinks : public store::PosixFileOps {
 public:
  // Only linking fails here; the other operations are the inherited real ones.
  bool Link(const char*, const char*) override {
    errno = EPERM;
    return false;
  }
};

// The copy is shared as the old file was, whatever the umask.
TEST(AtomicSave, WithoutHardLinksTheBackupIsACopy) {
  TempFolder folder;
  WriteFileBytes("data/program.dat", kOld);
  ASSERT_EQ(::chmod("data/program.dat", 0660), 0);
  const mode_t previous = ::umask(077);
  NoHardLinks ops;
  {
    store::ScopedFileOps installed(ops);
    EXPECT_TRUE(store::SaveFileAtomically("data/program.dat", kNew, "data/program.dat.bak").ok());
  }

  EXPECT_EQ(ReadFileBytes("data/program.dat"), kNew);
  ::umask(previous);
  EXPECT_EQ(ReadFileBytes("data/program.dat.bak"), kOld);
  struct stat backup {};
  ASSERT_EQ(::stat("data/program.dat.bak", &backup), 0);
  EXPECT_EQ(backup.st_mode & 07777, 0660u);
  EXPECT_EQ(FolderEntries("data"), (std::vector<std::string>{"program.dat", "program.dat.bak"}));
}

// A save killed right after any one of its file operations: the data file is the old one or
// the new one, the backup one generation of them, and the next save clears what was left.
class KillAfterNthCall : public store::FailNthCall {
 public:
  // Call numbers start at 1, so 0 lets each call go through, and the base class serves for its
  // record of operations.
  explicit KillAfterNthCall(int kill_after) : store::FailNthCall(0), kill_after_(kill_after) {}

  int OpenExclusive(const char* path, mode_t mode) override {
    // The argument is evaluated first, so the real operation is finished and recorded before Done
    // decides whether to end the process. The other overrides rely on the same order.
    return Done(FailNthCall::OpenExclusive(path, mode));
  }
  int OpenExisting(const char* path) override { return Done(FailNthCall::OpenExisting(path)); }
  bool SetOwnerAndMode(int fd, uid_t owner, gid_t group, mode_t mode) override {
    return Done(FailNthCall::SetOwnerAndMode(fd, owner, group, mode));
  }
  bool Write(int fd, const char* data, std::size_t size) override {
    return Done(FailNthCall::Write(fd, data, size));
  }
  bool Sync(int fd) override { return Done(FailNthCall::Sync(fd)); }
  bool Close(int fd) override { return Done(FailNthCall::Close(fd)); }
  bool Rename(const char* from, const char* to) override {
    return Done(FailNthCall::Rename(from, to));
  }
  bool Link(const char* existing, const char* link) override {
    return Done(FailNthCall::Link(existing, link));
  }
  bool SyncFolder(const char* folder) override { return Done(FailNthCall::SyncFolder(folder)); }
  bool MakeFolder(const char* folder) override { return Done(FailNthCall::MakeFolder(folder)); }
  bool Remove(const char* path) override { return Done(FailNthCall::Remove(path)); }

 private:
  template <typename Result>
  Result Done(Result result) {
    // With kill_after_ at 3, the process ends after the third call has taken effect but before the
    // save learns its result. _exit runs no destructors, so nothing tidies up, as in a real kill.
    // The match is exact: an operation that is recorded but not overridden here would be stepped
    // over.
    if (static_cast<int>(Operations().size()) == kill_after_) {
      ::_exit(7);
    }
    return result;
  }

  int kill_after_;
};

TEST(AtomicSave, AKilledSaveLeavesTheOldFileOrTheNewOneAndTheNextSaveClearsUp) {
  TempFolder folder;
  const std::vector<std::string> names = {"program.dat", "program.dat.bak"};
  // An undisturbed save from the same starting files gives the number of calls to walk through and
  // their names for the trace.
  store::FailNthCall clean(0);
  WriteFileBytes("data/program.dat", kOld);
  WriteFileBytes("data/program.dat.bak", kOlder);
  {
    store::ScopedFileOps installed(clean);
    ASSERT_TRUE(store::SaveFileAtomically("data/program.dat", kNew, "data/program.dat.bak").ok());
  }
  for (std::size_t kill_after = 1; kill_after <= clean.Operations().size(); ++kill_after) {
    SCOPED_TRACE("killed after call " + std::to_string(kill_after) + " (" +
                 clean.Operations()[kill_after - 1] + ")");
    WriteFileBytes("data/program.dat", kOld);
    WriteFileBytes("data/program.dat.bak", kOlder);
    // The save runs in a child process, so its death leaves the test running and only the files on
    // disk carry over. Exit status 0 would mean that the save finished without reaching the chosen
    // call, which fails the test.
    EXPECT_EXIT(
        {
          KillAfterNthCall ops(static_cast<int>(kill_after));
          store::ScopedFileOps installed(ops);
          static_cast<void>(
              store::SaveFileAtomically("data/program.dat", kNew, "data/program.dat.bak"));
          ::_exit(0);
        },
        ::testing::ExitedWithCode(7), "");
    const std::string now = ReadFileBytes("data/program.dat");
    EXPECT_TRUE(now == kOld || now == kNew) << "data file holds \"" << now << '"';
    // There is always a backup, of the one generation or the other.
    ASSERT_TRUE(FileExists("data/program.dat.bak"));
    const std::string backup = ReadFileBytes("data/program.dat.bak");
    EXPECT_TRUE(backup == kOld || backup == kOlder) << "backup holds \"" << backup << '"';

    EXPECT_TRUE(store::SaveFileAtomically("data/program.dat", kNew, "data/program.dat.bak").ok());
    EXPECT_EQ(FolderEntries("data"), names);
    EXPECT_EQ(ReadFileBytes("data/program.dat"), kNew);
    // The backup is whatever the killed save left as the data file: the old text if it died before
    // the rename, the new text if after, in which case both files now hold the same.
    EXPECT_EQ(ReadFileBytes("data/program.dat.bak"), now);
  }
}

// Another process's save still at work: its new file is never touched by a save of the same
// file, and once that process is gone, the next save clears it up.
TEST(AtomicSave, TheNewFileOfALiveSaveIsLeftAloneAndAKilledOnesIsCleared) {
  TempFolder folder;
  WriteFileBytes("data/program.dat", kOld);
  // The child's byte says that its file is open, so the parent needs no guessed delay.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t writer = ::fork();
  if (writer == 0) {
    store::AtomicFile file("data/program.dat");
    const char opened = file.Open().ok() ? 'y' : 'n';
    (void)!::write(ready[1], &opened, 1);
    ::pause();
    ::_exit(0);
  }
  ::close(ready[1]);
  char opened = 0;
  // The parent has closed its own writing end, so a child that dies early gives end of file and a
  // failed assertion instead of an endless wait.
  ASSERT_EQ(::read(ready[0], &opened, 1), 1);
  ::close(ready[0]);
  ASSERT_EQ(opened, 'y');
  const std::vector<std::string> at_work = FolderEntries("data");
  ASSERT_EQ(at_work.size(), 2u);
  // The dot sorts before the p of program.dat, which puts the unfinished file first.
  EXPECT_TRUE(at_work[0].starts_with(".program.dat.tmp-" + std::to_string(writer) + "-"))
      << at_work[0];

  EXPECT_TRUE(store::SaveFileAtomically("data/program.dat", kNew).ok());
  EXPECT_EQ(FolderEntries("data"), at_work);

  ::kill(writer, SIGKILL);
  ::waitpid(writer, nullptr, 0);
  // SIGKILL gives the writer no chance to remove its file, so clearing it is left to this save.
  EXPECT_TRUE(store::SaveFileAtomically("data/program.dat", kOld).ok());
  EXPECT_EQ(FolderEntries("data"), std::vector<std::string>{"program.dat"});
}

}  // namespace
