// What a save keeps of the file it replaces, through the real file system: its mode and
// owner, its place behind a symbolic link (one that another user may not have slipped in),
// and its protection when this process could not write it (then the save is the open
// failure and the file stays as it was).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "store/atomic_file.h"
#include "store/catalogue.h"
#include "store/options_file.h"
#include "support/case_name.h"
#include "support/store_files.h"

namespace {

using testing_support::FolderEntries;
using testing_support::ReadFileBytes;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

const std::string kOld = "the old catalogue";
const std::string kNew = "the new catalogue, longer";

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// The two files the program saves, each through its own writer.
struct Writer {
  const char* name;
  const char* path;
  std::function<void()> save;
};

const Writer kWriters[] = {
    {"DataFile", store::kDataFilePath,
     [] {
       testing_support::OwnedCatalogue catalogue{testing_support::MakeRecord("Alpha")};
       ASSERT_TRUE(store::WriteDataFile(catalogue.first()).ok());
     }},
    {"OptionsFile", store::kOptionsFilePath,
     [] { ASSERT_TRUE(store::WriteOptionsFile(store::configure{}).ok()); }},
};

class ReplacedFileTest : public ::testing::TestWithParam<Writer> {
 protected:
  TempFolder folder_;
};

TEST_P(ReplacedFileTest, TheNewFileKeepsTheOldOnesMode) {
  for (mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0604}, mode_t{0664}}) {
    WriteFileBytes(GetParam().path, kOld);
    ASSERT_EQ(::chmod(GetParam().path, mode), 0);
    GetParam().save();
    EXPECT_EQ(ModeOf(GetParam().path), mode) << std::oct << "was 0" << mode;
  }
}

TEST_P(ReplacedFileTest, AFirstFileTakesTheUmask) {
  const mode_t previous = ::umask(027);
  GetParam().save();
  ::umask(previous);
  EXPECT_EQ(ModeOf(GetParam().path), 0640u);
}

TEST_P(ReplacedFileTest, TheNewFileKeepsTheOldOnesOwnerWhereTheProcessMaySetIt) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "only root may give a file to another owner";
  }
  WriteFileBytes(GetParam().path, kOld);
  ASSERT_EQ(::chown(GetParam().path, 4321, 8765), 0);
  GetParam().save();
  struct stat info {};
  ASSERT_EQ(::stat(GetParam().path, &info), 0);
  EXPECT_EQ(info.st_uid, 4321u);
  EXPECT_EQ(info.st_gid, 8765u);
}

INSTANTIATE_TEST_SUITE_P(Store, ReplacedFileTest, ::testing::ValuesIn(kWriters),
                         testing_support::CaseName{});

// A link to a catalogue kept elsewhere: the file it names is replaced, the link stays, and
// the backup is made beside the file.
TEST(ReplacedFileThroughALink, TheLinkKeepsWorkingAndTheBackupIsBesideItsTarget) {
  struct Case {
    const char* name;
    std::function<std::string(const std::string& folder)> link_text;
  };
  const Case cases[] = {
      {"relative", [](const std::string&) { return std::string("../shared/catalogue.dat"); }},
      {"absolute", [](const std::string& folder) { return folder + "/shared/catalogue.dat"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    WriteFileBytes("shared/catalogue.dat", kOld);
    std::filesystem::create_directory("data");
    // A chain of two links, as a user's own arrangement may well be.
    std::filesystem::create_symlink(c.link_text(folder.path()), "data/elsewhere");
    std::filesystem::create_symlink("elsewhere", "data/program.dat");

    EXPECT_TRUE(store::SaveFileAtomically("data/program.dat", kNew, "data/program.dat.bak").ok());

    EXPECT_TRUE(std::filesystem::is_symlink("data/program.dat"));
    EXPECT_EQ(ReadFileBytes("shared/catalogue.dat"), kNew);
    EXPECT_EQ(ReadFileBytes("shared/catalogue.dat.bak"), kOld);
    EXPECT_EQ(FolderEntries("data"), (std::vector<std::string>{"elsewhere", "program.dat"}));
    EXPECT_EQ(FolderEntries("shared"),
              (std::vector<std::string>{"catalogue.dat", "catalogue.dat.bak"}));
  }
}

TEST(ReplacedFileThroughALink, ALinkToAFileNotMadeYetCreatesThatFile) {
  TempFolder folder;
  std::filesystem::create_directory("shared");
  std::filesystem::create_symlink("shared/settings", "database.cfg");
  EXPECT_TRUE(store::WriteOptionsFile(store::configure{}).ok());
  EXPECT_TRUE(std::filesystem::is_symlink("database.cfg"));
  EXPECT_EQ(ReadFileBytes("shared/settings").size(), 6u);
}

// Who may have made a link decides whether a save follows it: one of this user's or root's
// is followed anywhere, another user's only in a folder nobody else may write. A refused link
// is the open failure, and neither the file it names nor the folder is touched.
TEST(ReplacedFileThroughALink, AnotherUsersLinkIsFollowedOnlyWhereNobodyElseMayWrite) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "only root may give a link to another user";
  }
  struct Case {
    const char* name;
    uid_t link_owner;
    mode_t folder_mode;
    bool followed;
  };
  constexpr uid_t kAnotherUser = 4321;
  const Case cases[] = {
      {"own link, group-writable folder", 0, 0770, true},
      {"another user's link, private folder", kAnotherUser, 0755, true},
      {"another user's link, group-writable folder", kAnotherUser, 0770, false},
      {"another user's link, world-writable sticky folder", kAnotherUser, 01777, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    WriteFileBytes("home/victim.txt", kOld);
    ASSERT_EQ(::chmod("home/victim.txt", 0600), 0);
    std::filesystem::create_directory("data");
    ASSERT_EQ(::chmod("data", c.folder_mode), 0);
    std::filesystem::create_symlink("../home/victim.txt", "data/program.dat");
    ASSERT_EQ(::lchown("data/program.dat", c.link_owner, c.link_owner), 0);

    const base::Result<void> saved =
        store::SaveFileAtomically("data/program.dat", kNew, "data/program.dat.bak");

    EXPECT_TRUE(std::filesystem::is_symlink("data/program.dat"));
    if (c.followed) {
      EXPECT_TRUE(saved.ok());
      EXPECT_EQ(ReadFileBytes("home/victim.txt"), kNew);
      continue;
    }
    EXPECT_EQ(saved.step(), base::Step::kOpen);
    EXPECT_EQ(saved.error(), EPERM);
    EXPECT_EQ(saved.failure().message, store::kForeignLinkRefused);
    EXPECT_EQ(ReadFileBytes("home/victim.txt"), kOld);
    EXPECT_EQ(ModeOf("home/victim.txt"), 0600u);
    EXPECT_EQ(FolderEntries("home"), std::vector<std::string>{"victim.txt"});
    EXPECT_EQ(FolderEntries("data"), std::vector<std::string>{"program.dat"});
  }
}

// Runs `check` in a child process without root's right to write any file, so a file's own
// permissions count (CI runs as root). Answers the child's exit status.
int AsUnprivilegedUser(const std::function<int()>& check) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      ::_exit(99);
    }
    ::_exit(check());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

// Something in the file's place that a save must refuse as the open failure, with the
// reason, and leave.
TEST(RefusedFile, WhatThisProcessCouldNotOpenForWritingIsTheOpenFailureAndStaysAsItWas) {
  struct Case {
    const char* name;
    std::function<void()> make;
    bool unprivileged;
    int error;
  };
  const Case cases[] = {
      {"read-only file",
       [] {
         WriteFileBytes("data/program.dat", kOld);
         ASSERT_EQ(::chmod("data/program.dat", 0444), 0);
       },
       true, EACCES},
      {"folder", [] { std::filesystem::create_directories("data/program.dat"); }, false, EISDIR},
      {"FIFO without a reader",
       [] {
         std::filesystem::create_directory("data");
         ASSERT_EQ(::mkfifo("data/program.dat", 0666), 0);
       },
       false, ENXIO},
      // It opens for writing, and only then shows itself to be no regular file.
      {"link to a device",
       [] {
         std::filesystem::create_directory("data");
         std::filesystem::create_symlink("/dev/null", "data/program.dat");
       },
       false, EINVAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    c.make();
    // Let the unprivileged child write the folder itself.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
    ASSERT_EQ(::chmod("data", 0777), 0);
    struct stat before {};
    ASSERT_EQ(::lstat("data/program.dat", &before), 0);

    auto save = [&c] {
      const base::Result<void> failed =
          store::SaveFileAtomically("data/program.dat", kNew, "data/program.dat.bak");
      return failed.step() == base::Step::kOpen && failed.error() == c.error ? 0 : 1;
    };
    EXPECT_EQ(c.unprivileged ? AsUnprivilegedUser(save) : save(), 0)
        << "not refused as the open failure with errno " << c.error;

    struct stat after {};
    ASSERT_EQ(::lstat("data/program.dat", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(FolderEntries("data"), std::vector<std::string>{"program.dat"});
    if (S_ISREG(after.st_mode)) {
      EXPECT_EQ(ReadFileBytes("data/program.dat"), kOld);
    }
  }
}

}  // namespace
