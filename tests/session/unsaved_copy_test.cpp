// Where the unsaved changes go when a run ends before they are saved: a copy of the run's
// own, whatever stands at its name, in data/ or else in the user's state folder; what a
// restore does with a data file that changed since; and the changes of a save that failed.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "store/context.h"
#include "store/unsaved_changes.h"
#include "support/case_name.h"
#include "support/fail_nth_call.h"
#include "support/menu_session.h"
#include "support/store_files.h"
#include "support/text_check.h"

namespace {

using menu_session::Options;
using menu_session::RunMainMenu;
using menu_session::ScreenTrace;
using testing_support::FileExists;
using testing_support::FolderEntries;
using testing_support::MakeRecord;
using testing_support::ReadFileBytes;
using testing_support::RecordFileBytes;
using testing_support::WriteFileBytes;

const char* const kDataFile = "data/program.dat";
const char* const kCopy = "data/program.dat.unsaved-run";
const char* const kOutside = "outside";

const std::string kBoth = RecordFileBytes({MakeRecord("Alpha"), MakeRecord("Bravo")});
const std::string kBravo = RecordFileBytes({MakeRecord("Bravo")});

void RemoveAlpha(script::ScriptBackend& script) {
  script.Ctrl('E').Ctrl('R').Ctrl('S').Ctrl('Y');
}

// The records of the one copy the next start (another run) would offer; "" with a failure
// when there is not exactly one.
std::string OfferedCopy() {
  store::context().unsaved_copy_name = "data/program.dat.unsaved-next";
  const std::vector<store::FoundCopy> copies = store::FindKeptChanges();
  if (copies.size() != 1) {
    ADD_FAILURE() << copies.size() << " copies are offered";
    return std::string();
  }
  return ReadFileBytes(copies.front().path);
}

// The file operations with every new file refused where `refused` says, as a full disk or a
// read-only folder refuses it.
class RefusingNewFiles : public store::PosixFileOps {
 public:
  RefusingNewFiles(std::function<bool(const std::string&)> refused, int error)
      : refused_(std::move(refused)), error_(error) {}
  int OpenExclusive(const char* path, mode_t mode) override {
    if (refused_(path)) {
      errno = error_;
      return -1;
    }
    return PosixFileOps::OpenExclusive(path, mode);
  }

 private:
  std::function<bool(const std::string&)> refused_;
  int error_;
};

bool InData(const std::string& path) {
  return path.starts_with("data/");
}

enum class KeptIn { kData, kStateFolder };

struct AtTheName {
  const char* name;
  std::function<void()> make;  // puts something at the copy's name
  KeptIn kept_in;
  bool data_full = false;  // new files in data/ are refused with ENOSPC
};

class WhatStandsAtTheCopysName : public MenuTest,
                                 public ::testing::WithParamInterface<AtTheName> {};

// Whatever stands at the name, a signal after a change leaves the data file and everything
// outside data/ and the state folder untouched, and the changes offered at the next start.
TEST_P(WhatStandsAtTheCopysName, NeverStopsTheChangesBeingKept) {
  const AtTheName& test = GetParam();
  store::context().unsaved_copy_name = kCopy;
  WriteFileBytes(kDataFile, kBoth);
  WriteFileBytes(kOutside, "not the program's");
  test.make();
  RemoveAlpha(script());
  script().Signal(SIGTERM);
  const char* told = test.kept_in == KeptIn::kData
                         ? "^$"
                         : "could not be written in data/ \\(.+\\); they are kept in "
                           ".*/state/zandrel/program.dat.unsaved-run";
  EXPECT_EXIT(
      {
        RefusingNewFiles full(InData, ENOSPC);
        std::optional<store::ScopedFileOps> seam;
        if (test.data_full) {
          seam.emplace(full);
        }
        store::configure cfg = Options(false);
        RunMainMenu(cfg);
      },
      ::testing::ExitedWithCode(128 + SIGTERM), told);

  EXPECT_EQ(ReadFileBytes(kDataFile), kBoth);
  EXPECT_EQ(ReadFileBytes(kOutside), "not the program's");
  EXPECT_EQ(OfferedCopy(), kBravo);
  if (test.kept_in == KeptIn::kData) {
    struct stat info;
    ASSERT_EQ(::lstat(kCopy, &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode)) << "the copy is a file of its own, not written through";
  }
  std::vector<std::string> top = FolderEntries(".");
  std::erase(top, "state");
  EXPECT_EQ(top, (std::vector<std::string>{"data", kOutside}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WhatStandsAtTheCopysName,
    ::testing::Values(
        AtTheName{"Nothing", [] {}, KeptIn::kData},
        AtTheName{"ALinkToTheDataFile", [] { ::symlink("program.dat", kCopy); }, KeptIn::kData},
        AtTheName{"ALinkElsewhere", [] { ::symlink("../outside", kCopy); }, KeptIn::kData},
        AtTheName{"ADanglingLink", [] { ::symlink("../nowhere", kCopy); }, KeptIn::kData},
        AtTheName{"ALinkLoop", [] { ::symlink("program.dat.unsaved-run", kCopy); }, KeptIn::kData},
        AtTheName{"AFifo", [] { ::mkfifo(kCopy, 0644); }, KeptIn::kData},
        AtTheName{"AnUnwritableFile",
                  [] {
                    WriteFileBytes(kCopy, "locked");
                    ::chmod(kCopy, 0);
                  },
                  KeptIn::kData},
        AtTheName{"AnotherUsersFile",
                  [] {
                    WriteFileBytes(kCopy, "theirs");
                    [[maybe_unused]] const int owned = ::chown(kCopy, 65534, 65534);
                  },
                  KeptIn::kData},
        AtTheName{"AFolder", [] { WriteFileBytes(std::string(kCopy) + "/inside", "x"); },
                  KeptIn::kStateFolder},
        AtTheName{"AFullDisk", [] {}, KeptIn::kStateFolder, true}),
    testing_support::CaseName{});

// This machine's name as a run's name holds it.
std::string ThisHost() {
  char host[64] = "";
  EXPECT_EQ(::gethostname(host, sizeof host - 1), 0);
  std::string name;
  for (const char* c = host; *c != '\0'; ++c) {
    name += std::isalnum(static_cast<unsigned char>(*c)) || *c == '-' ? *c : '_';
  }
  return name;
}

// The number of a process that has ended.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) {
    ::_exit(0);
  }
  ::waitpid(child, nullptr, 0);
  return child;
}

// The new files of copies whose writing was cut short: a start removes those of runs that
// are over (ended here, or an hour old elsewhere), in data/ and in the state folder, and
// leaves those of a run that may still be writing; `check` names the ones a start removes.
TEST_F(MenuTest, AStartRemovesTheNewFilesOfCopiesWhoseRunIsOver) {
  WriteFileBytes(kDataFile, kBoth);
  const std::string here = ThisHost();
  const std::string ended = "data/.program.dat.unsaved-20270104-080000-" + here + "-" +
                            std::to_string(EndedProcess()) + ".base.tmp";
  const std::string ended_in_state = store::StateFolder() + "/.program.dat.unsaved-20270104-" +
                                     "080000-" + here + "-" + std::to_string(EndedProcess()) +
                                     ".tmp";
  const std::string old_elsewhere = "data/.program.dat.unsaved-20270104-080000-far-7.tmp";
  const std::string live = "data/.program.dat.unsaved-20270104-080000-" + here + "-" +
                           std::to_string(::getpid()) + ".tmp";
  const std::string new_elsewhere = "data/.program.dat.unsaved-20270104-080000-far-8.tmp";
  for (const std::string& path : {ended, ended_in_state, old_elsewhere, live, new_elsewhere}) {
    WriteFileBytes(path, "half");
  }
  const auto two_hours_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
  std::filesystem::last_write_time(old_elsewhere, two_hours_ago);

  const std::vector<std::string> stale = store::StaleCopyTemporaries();
  EXPECT_EQ(stale, (std::vector<std::string>{ended_in_state, old_elsewhere, ended}));
  script().Ctrl('Q').Ctrl('Y');
  store::configure cfg = Options(false);
  RunMainMenu(cfg);
  for (const std::string& path : {ended, ended_in_state, old_elsewhere}) {
    EXPECT_FALSE(FileExists(path)) << path;
  }
  EXPECT_TRUE(FileExists(live));
  EXPECT_TRUE(FileExists(new_elsewhere));
}

TEST_F(MenuTest, WhenNothingCanBeWrittenTheRunSaysSoWithAStatusOfItsOwn) {
  WriteFileBytes(kDataFile, kBoth);
  RemoveAlpha(script());
  script().Signal(SIGTERM);
  EXPECT_EXIT(
      {
        RefusingNewFiles nowhere([](const std::string&) { return true; }, EROFS);
        store::ScopedFileOps seam(nowhere);
        store::configure cfg = Options(false);
        RunMainMenu(cfg);
      },
      ::testing::ExitedWithCode(4), "could not be kept anywhere: Read-only file system");
  EXPECT_EQ(ReadFileBytes(kDataFile), kBoth);
}

TEST_F(MenuTest, TheCopyHasTheDataFilesModeSoAPrivateCatalogueStaysPrivate) {
  store::context().unsaved_copy_name = kCopy;
  WriteFileBytes(kDataFile, kBoth);
  ::chmod(kDataFile, 0600);
  RemoveAlpha(script());
  script().Signal(SIGTERM);
  store::configure cfg = Options(false);
  EXPECT_EXIT(RunMainMenu(cfg), ::testing::ExitedWithCode(128 + SIGTERM), "");
  struct stat info;
  ASSERT_EQ(::stat(kCopy, &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat((std::string(kCopy) + ".base").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// The key of an earlier run, which is not this one's.
store::DigestKey EarlierRunsKey() {
  store::DigestKey key;
  for (std::size_t i = 0; i < key.bytes.size(); ++i) {
    key.bytes[i] = static_cast<unsigned char>(i * 37 + 11);
  }
  return key;
}

// Copies as earlier runs left them, each with the data file it started from, its digests
// made with that run's key.
void LeaveCopy(const char* name, std::initializer_list<store::program_info> records,
               std::initializer_list<store::program_info> based_on) {
  testing_support::OwnedCatalogue catalogue(records);
  testing_support::OwnedCatalogue base(based_on);
  store::context().unsaved_copy_name = name;
  const store::DigestKey key = EarlierRunsKey();
  const store::CopyBase copy_base{.key = key,
                                  .records = store::DigestList(base.first(), key),
                                  .size = based_on.size() * store::kRecordSize};
  ASSERT_TRUE(store::KeepUnsavedChanges(catalogue.first(), copy_base).kept());
  store::context().unsaved_copy_name = kCopy;
}

// Another writer added Delta after the copy (which removed Alpha) was made: the restore
// merges, so the data file keeps Delta and loses Alpha, and says so.
TEST_F(MenuTest, ARestoreMergesWithADataFileThatChangedSince) {
  LeaveCopy("data/program.dat.unsaved-1", {MakeRecord("Bravo")},
            {MakeRecord("Alpha"), MakeRecord("Bravo")});
  WriteFileBytes(kDataFile,
                 RecordFileBytes({MakeRecord("Alpha"), MakeRecord("Bravo"), MakeRecord("Delta")}));
  ScreenTrace trace;
  script().Ctrl('Y').Key(0x1C0D).Ctrl('Q').Ctrl('Y');
  store::configure cfg = Options(false);
  RunMainMenu(cfg);
  EXPECT_EQ(trace.screens(),
            (std::vector<std::string>{"Unsaved Data", "Data File Merged", "Main Menu", "Quit"}));
  EXPECT_EQ(ReadFileBytes(kDataFile), RecordFileBytes({MakeRecord("Bravo"), MakeRecord("Delta")}));
  EXPECT_TRUE(store::FindKeptChanges().empty());
}

// Two runs ended together left a copy each; the second was kept after the first, though
// its name sorts before it. One question is asked for both.
class SeveralCopies : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    WriteFileBytes(kDataFile, kBoth);
    LeaveCopy("data/program.dat.unsaved-99999",
              {MakeRecord("Alpha"), MakeRecord("Bravo"), MakeRecord("Charlie")},
              {MakeRecord("Alpha"), MakeRecord("Bravo")});
    LeaveCopy("data/program.dat.unsaved-100000", {MakeRecord("Bravo")},
              {MakeRecord("Alpha"), MakeRecord("Bravo")});
    KeptAt("data/program.dat.unsaved-99999", 1000);
    KeptAt("data/program.dat.unsaved-100000", 2000);
  }

  static void KeptAt(const char* copy, std::time_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, copy, times, 0), 0);
  }

  void Run() {
    store::configure cfg = Options(false);
    RunMainMenu(cfg);
  }
};

// While more copies wait, the question offers "Restore all" and "Set all aside" beside Yes
// and No, and the box widens to hold them.
TEST_F(SeveralCopies, RestoreAllTakesEveryCopysChanges) {
  bool offered = false;
  ScreenTrace trace([&](const std::string& screen) {
    // The 424-wide box's row: Yes at 132, No at 204, then the two wider buttons, their
    // captions at y 284 on light grey.
    offered =
        offered || (screen == "Unsaved Data" &&
                    testing_support::TextIs(testing_support::CentredLeft("Restore all", 328), 284,
                                            "Restore all", platform::BLACK, platform::LIGHTGRAY) &&
                    testing_support::TextIs(testing_support::CentredLeft("Set all aside", 448), 284,
                                            "Set all aside", platform::BLACK, platform::LIGHTGRAY));
  });
  script().Ctrl('R').Key(0x1C0D).Ctrl('Q').Ctrl('Y');
  Run();
  EXPECT_TRUE(offered) << "the question did not offer Restore all and Set all aside";
  EXPECT_EQ(trace.screens(),
            (std::vector<std::string>{"Unsaved Data", "Data File Merged", "Main Menu", "Quit"}));
  EXPECT_EQ(ReadFileBytes(kDataFile),
            RecordFileBytes({MakeRecord("Bravo"), MakeRecord("Charlie")}));
  EXPECT_TRUE(store::FindKeptChanges().empty());
}

TEST_F(SeveralCopies, SetAllAsideLoadsTheDataFile) {
  ScreenTrace trace;
  script().Ctrl('S').Ctrl('Q').Ctrl('Y');
  Run();
  EXPECT_EQ(trace.screens(), (std::vector<std::string>{"Unsaved Data", "Main Menu", "Quit"}));
  EXPECT_EQ(ReadFileBytes(kDataFile), kBoth);
  EXPECT_TRUE(store::FindKeptChanges().empty());
  EXPECT_EQ(store::SetAsideCopies("data").size(), 2u);
}

// Each is asked about in the order they were kept: the older copy (which added Charlie)
// first, so Yes then No keeps only its change; the last question, with no copy after it,
// is the plain Yes or No.
TEST_F(SeveralCopies, EachIsAskedAboutInTheOrderTheyWereKept) {
  script().Ctrl('Y').Ctrl('N').Ctrl('Q').Ctrl('Y');
  ScreenTrace trace;
  Run();
  EXPECT_EQ(trace.screens(),
            (std::vector<std::string>{"Unsaved Data", "Unsaved Data", "Main Menu", "Quit"}));
  EXPECT_EQ(ReadFileBytes(kDataFile),
            RecordFileBytes({MakeRecord("Alpha"), MakeRecord("Bravo"), MakeRecord("Charlie")}));
}

// A save that fails: after the error box's OK the changes are kept, the data file and its
// backup stay as they were, and the run ends as any file error ends it.
TEST_F(MenuTest, AFailedSaveKeepsTheChangesAndTheBackup) {
  store::context().unsaved_copy_name = kCopy;
  WriteFileBytes(kDataFile, kBoth);
  WriteFileBytes("data/program.dat.bak", "older");
  RemoveAlpha(script());
  script().Ctrl('M').Ctrl('Q').Ctrl('Y').Key(0x1C0D);
  EXPECT_EXIT(
      {
        // The data file's new file cannot be put in place; the copy can.
        class RenameOverDataFileFails : public store::PosixFileOps {
         public:
          bool Rename(const char* from, const char* to) override {
            if (std::string(to) == kDataFile) {
              errno = EIO;
              return false;
            }
            return PosixFileOps::Rename(from, to);
          }
        } failing;
        store::ScopedFileOps seam(failing);
        store::configure cfg = Options(false);
        RunMainMenu(cfg);
      },
      ::testing::ExitedWithCode(3), "Abnormal program termination");
  EXPECT_EQ(ReadFileBytes(kDataFile), kBoth);
  EXPECT_EQ(ReadFileBytes("data/program.dat.bak"), "older");
  EXPECT_EQ(ReadFileBytes(kCopy), kBravo);
}

}  // namespace

namespace {

// A real full disk and a real read-only folder in data/'s place, in a mount namespace of the
// test's own (as root, or as a user of a user namespace): the copy goes to the state folder.
enum class DataFolder { kFull, kReadOnly };

// Makes data/ a full tmpfs or a read-only bind of itself, holding the data file; false when
// the system allows neither namespace nor mount.
bool MountDataFolder(DataFolder kind, const std::string& data_bytes) {
  if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
    return false;
  }
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return false;
  }
  if (kind == DataFolder::kReadOnly) {
    return ::mount("data", "data", nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, "data", nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }
  if (::mount("tmpfs", "data", "tmpfs", 0, "size=64k") != 0) {
    return false;
  }
  WriteFileBytes(kDataFile, data_bytes);
  // Whatever room is left is taken.
  const int filler = ::open("data/filler", O_WRONLY | O_CREAT, 0644);
  const std::string block(4096, 'x');
  while (::write(filler, block.data(), block.size()) > 0) {
  }
  ::close(filler);
  return true;
}

// Whether a child may make such mounts here at all.
bool MountsPossible() {
  const pid_t child = ::fork();
  if (child == 0) {
    ::_exit(::unshare(CLONE_NEWNS) == 0 || ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class RealFailingDataFolder : public MenuTest, public ::testing::WithParamInterface<DataFolder> {};

TEST_P(RealFailingDataFolder, SendsTheChangesToTheStateFolder) {
  if (!MountsPossible()) {
    GTEST_SKIP() << "this system allows no mount namespace, so no real full or read-only "
                    "folder can be made; the file-operation seam covers the same path";
  }
  store::context().unsaved_copy_name = kCopy;
  WriteFileBytes(kDataFile, kBoth);
  RemoveAlpha(script());
  script().Signal(SIGTERM);
  EXPECT_EXIT(
      {
        if (!MountDataFolder(GetParam(), kBoth)) {
          std::fprintf(stderr, "no mount\n");
          std::_Exit(1);
        }
        store::configure cfg = Options(false);
        RunMainMenu(cfg);
      },
      ::testing::ExitedWithCode(128 + SIGTERM),
      GetParam() == DataFolder::kFull ? "No space left on device" : "Read-only file system");
  // The mounts ended with the child; the data folder seen here is the one beneath them.
  EXPECT_EQ(ReadFileBytes(kDataFile), kBoth);
  EXPECT_EQ(ReadFileBytes("state/zandrel/program.dat.unsaved-run"), kBravo);
}

INSTANTIATE_TEST_SUITE_P(Mounts, RealFailingDataFolder,
                         ::testing::Values(DataFolder::kFull, DataFolder::kReadOnly),
                         [](const ::testing::TestParamInfo<DataFolder>& folder) {
                           return std::string(folder.param == DataFolder::kFull ? "FullDisk"
                                                                                : "ReadOnlyFolder");
                         });

}  // namespace

namespace {

// A copy too large to read (a sparse file claiming terabytes) is no crash: the box says it
// cannot be read, the copy stays for later, and the data file is the catalogue.
TEST_F(MenuTest, ACopyTooLargeToReadIsToldAndKept) {
  WriteFileBytes(kDataFile, kBoth);
  WriteFileBytes("data/program.dat.unsaved-1", "");
  ASSERT_EQ(::truncate("data/program.dat.unsaved-1", off_t{1} << 43), 0);
  ScreenTrace trace;
  script().Ctrl('Y').Key(0x1C0D).Ctrl('Q').Ctrl('Y');
  store::configure cfg = Options(false);
  RunMainMenu(cfg);
  EXPECT_EQ(trace.screens(),
            (std::vector<std::string>{"Unsaved Data", "Unsaved Data", "Main Menu", "Quit"}));
  EXPECT_EQ(ReadFileBytes(kDataFile), kBoth);
  EXPECT_TRUE(FileExists("data/program.dat.unsaved-1"));
}

}  // namespace
