// A catalogue folder that several users share: a link another user slipped in is refused,
// the files the writers make (the lock, the backup, the new data file) are shared like the
// data file whatever the umask, an export is as private as its catalogue, and two real
// users of one group take turns at importing.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tool_session.h"

namespace {

using namespace data_tool_testing;
using testing_support::FolderEntries;

const std::vector<store::program_info> kShelf = {MakeRecord("Alpha", "", "", "", "", "CD-ROM")};

struct Access {
  mode_t mode;
  gid_t group;
};

Access AccessOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return {static_cast<mode_t>(info.st_mode & 07777), info.st_gid};
}

// Sets the umask for the life of the object.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(previous_); }

 private:
  mode_t previous_;
};

// Each writer of the tool meets a link that another user put in a folder the group may
// write, aimed at a private file of the user running it.
TEST(SharedFolder, AnotherUsersLinkToAPrivateFileIsRefusedAndNothingWritten) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "only root may give a link to another user";
  }
  struct Case {
    const char* name;
    const char* link;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"import", kDataFile, {"import", "new.csv"}},
      {"text export", "data/out.csv", {"export", "-o", "data/out.csv"}},
      {"SQLite export", "data/out.sqlite", {"export", "-o", "data/out.sqlite"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    if (std::string(c.link) != kDataFile) {
      WriteCatalogue(kShelf);
    }
    WriteFileBytes("home/victim.txt", "a private letter\n");
    ASSERT_EQ(::chmod("home/victim.txt", 0600), 0);
    std::filesystem::create_directories("data");
    ASSERT_EQ(::chmod("data", 0770), 0);
    std::filesystem::create_symlink("../home/victim.txt", c.link);
    ASSERT_EQ(::lchown(c.link, 4321, 4321), 0);
    WriteFileBytes("new.csv", "title,media\nNew,CD-ROM\n");

    const ToolRun run = RunTool(c.args);

    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(std::string(c.link) +
                           ": is a link made by another user; refusing to follow it; nothing "
                           "was written"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadFileBytes("home/victim.txt"), "a private letter\n");
    EXPECT_EQ(AccessOf("home/victim.txt").mode, 0600u);
    EXPECT_EQ(FolderEntries("home"), std::vector<std::string>{"victim.txt"});
    EXPECT_TRUE(std::filesystem::is_symlink(c.link));
  }
}

// A group of this process's own, or another when root may give files to any.
gid_t SharingGroup() {
  return ::geteuid() == 0 ? 4242 : ::getegid();
}

TEST(SharedFolder, TheLockTheBackupAndTheNewDataFileAreSharedLikeTheDataFile) {
  TempFolder folder;
  WriteCatalogue(kShelf);
  ASSERT_EQ(::chown(kDataFile, static_cast<uid_t>(-1), SharingGroup()), 0);
  ASSERT_EQ(::chmod(kDataFile, 0660), 0);
  WriteFileBytes("new.csv", "title,media\nNew,CD-ROM\n");
  const ScopedUmask narrow(022);

  const ToolRun run = RunTool({"import", "new.csv"});

  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* path : {kDataFile, kBackupFile, "data/program.dat.lock"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(AccessOf(path).mode, 0660u);
    EXPECT_EQ(AccessOf(path).group, SharingGroup());
  }
}

// Exports and merged copies made anew take the catalogue's mode; one that is there already
// keeps its own.
TEST(SharedFolder, AnExportMadeAnewIsAsPrivateAsItsCatalogue) {
  TempFolder folder;
  WriteCatalogue(kShelf);
  ASSERT_EQ(::chmod(kDataFile, 0600), 0);
  WriteFileBytes("mine.dat", CatalogueBytes(kShelf));
  const ScopedUmask usual(022);
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* made;
  };
  const std::vector<Case> cases = {
      {"CSV", {"export", "-o", "out.csv"}, "out.csv"},
      {"SQLite", {"export", "-o", "out.sqlite"}, "out.sqlite"},
      {"spreadsheet", {"export", "-o", "out.xlsx"}, "out.xlsx"},
      {"merged copy", {"merge", "mine.dat", "mine.dat", "mine.dat", "-o", "out.dat"}, "out.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(RunTool(c.args).status, 0);
    EXPECT_EQ(AccessOf(c.made).mode, 0600u);
    ASSERT_EQ(::chmod(c.made, 0644), 0);
    ASSERT_EQ(RunTool(c.args).status, 0);
    EXPECT_EQ(AccessOf(c.made).mode, 0644u) << "an export that was there keeps its mode";
  }
}

// Runs `command` through the shell as root: directly when this process is root, through
// sudo when it may use it without a password. Answers the exit status.
int AsRoot(const std::string& command) {
  const std::string prefix = ::geteuid() == 0 ? "" : "sudo -n ";
  return RunShell(prefix + command).status;
}

// Root may make users; through sudo only in CI (CI set), so that a developer's own machine
// never gains and loses accounts because scripts/test found sudo without a password.
bool MayActAsRoot() {
  if (::geteuid() == 0) {
    return true;
  }
  const char* ci = std::getenv("CI");
  return ci != nullptr && *ci != '\0' && RunShell("sudo -n true").status == 0;
}

// Two users made for the test in a group of their own, removed with it afterwards.
class TwoUsers {
 public:
  TwoUsers() {
    const std::string stem = "zdt" + std::to_string(::getpid() % 100000);
    group_ = stem + "g";
    users_ = {stem + "a", stem + "b"};
    made_ = AsRoot("groupadd " + group_) == 0;
    for (const std::string& user : users_) {
      made_ = made_ && AsRoot("useradd -M -N -g " + group_ + " -s /bin/sh " + user) == 0;
    }
  }
  ~TwoUsers() {
    for (const std::string& user : users_) {
      AsRoot("userdel " + user + " >/dev/null 2>&1");
    }
    AsRoot("groupdel " + group_ + " >/dev/null 2>&1");
  }
  TwoUsers(const TwoUsers&) = delete;
  TwoUsers& operator=(const TwoUsers&) = delete;

  bool made() const { return made_; }
  const std::string& group() const { return group_; }

  // Runs `command` as user `which` under the umask 022, in `folder`.
  ToolRun Run(std::size_t which, const std::string& folder, const std::string& command) const {
    ToolRun run =
        RunShell((::geteuid() == 0 ? "" : "sudo -n ") + std::string("setpriv --reuid=") +
                 users_[which] + " --regid=" + group_ + " --init-groups sh -c 'umask 022 && cd \"" +
                 folder + "\" && " + command + "'");
    return run;
  }

 private:
  std::string group_;
  std::vector<std::string> users_;
  bool made_ = false;
};

// The first user makes the catalogue under the usual umask and shares it with the group
// (its folder 2770, the data file 660); the second imports, and the first again. Each takes the
// lock and replaces the data file; every file the catalogue has ends up 0660 in the group.
TEST(SharedFolder, TwoUsersOfOneGroupTakeTurnsAtImporting) {
  if (!MayActAsRoot()) {
    GTEST_SKIP() << "making two users needs root, or sudo without a password in CI; not run here";
  }
  TwoUsers users;
  if (!users.made()) {
    GTEST_SKIP() << "the test's users could not be made (no useradd?); not run here";
  }
  TempFolder folder;
  const std::string shelf = folder.path() + "/shelf";
  std::filesystem::create_directory(shelf);
  ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
  ASSERT_EQ(AsRoot("chgrp " + users.group() + " '" + shelf + "'"), 0);
  ASSERT_EQ(AsRoot("chmod 2770 '" + shelf + "'"), 0);
  WriteFileBytes(shelf + "/first.csv", "title,media\nFirst,CD-ROM\n");
  WriteFileBytes(shelf + "/second.csv", "title,media\nSecond,CD-ROM\n");
  WriteFileBytes(shelf + "/third.csv", "title,media\nThird,CD-ROM\n");
  for (const char* input : {"first.csv", "second.csv", "third.csv"}) {
    ASSERT_EQ(::chmod((shelf + "/" + input).c_str(), 0644), 0);
  }

  // The users may not reach the build tree (a home folder is often private): they run a copy
  // of the tool beside the shelf.
  const std::string copied = folder.path() + "/zandrel-data";
  std::filesystem::copy_file(kTool, copied);
  ASSERT_EQ(::chmod(copied.c_str(), 0755), 0);
  const std::string tool = "\"" + copied + "\"";
  ToolRun made = users.Run(
      0, shelf, tool + " import first.csv && chmod 2770 data && chmod 660 data/program.dat");
  ASSERT_EQ(made.status, 0) << made.out;
  ToolRun second = users.Run(1, shelf, tool + " import second.csv");
  EXPECT_EQ(second.status, 0) << second.out;
  ToolRun third = users.Run(0, shelf, tool + " import third.csv");
  EXPECT_EQ(third.status, 0) << third.out;

  // The folder is the group's alone, so a member looks at its files: each 0660 in the group,
  // the data file with the three records.
  const group* shared = ::getgrnam(users.group().c_str());
  ASSERT_NE(shared, nullptr);
  const ToolRun looked = users.Run(
      0, shelf,
      "stat -c \"%n %a %g %s\" data/program.dat data/program.dat.bak data/program.dat.lock");
  ASSERT_EQ(looked.status, 0) << looked.out;
  const std::string group_id = std::to_string(shared->gr_gid);
  EXPECT_NE(looked.out.find("data/program.dat 660 " + group_id + " " +
                            std::to_string(3 * store::kRecordSize) + "\n"),
            std::string::npos)
      << looked.out;
  for (const std::string name : {"program.dat.bak", "program.dat.lock"}) {
    EXPECT_NE(looked.out.find("data/" + name + " 660 " + group_id + " "), std::string::npos)
        << looked.out;
  }
}

}  // namespace
