// The save at Quit: the catalogue replaces the data file only while that file still holds
// what the catalogue last matched; another writer's change refuses it and leaves every file
// as that writer left it.
#include "store/checked_save.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "store/record_digest.h"
#include "support/fail_nth_call.h"
#include "support/save_steps.h"
#include "support/store_files.h"

namespace {

using base::Step;
using store::program_info;
using testing_support::FileExists;
using testing_support::FolderEntries;
using testing_support::MakeRecord;
using testing_support::OwnedCatalogue;
using testing_support::ReadFileBytes;
using testing_support::RecordFileBytes;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

constexpr const char* kData = "data/program.dat";

// `count` records titled by their number, from `first_number` on.
void AppendNumbered(OwnedCatalogue& catalogue, std::size_t count, std::size_t first_number = 0) {
  store::ListBuilder list(catalogue.first());
  for (std::size_t i = 0; i < count; ++i) {
    list.AppendCopy(MakeRecord(("Record " + std::to_string(first_number + i)).c_str()));
  }
}

std::string FileOf(const OwnedCatalogue& catalogue) {
  std::string bytes;
  for (const program_info* node : catalogue.Nodes()) {
    bytes.append(store::EncodeRecord(*node).data(), store::kRecordSize);
  }
  return bytes;
}

// What another writer does to the data file between the load and the save.
struct Meanwhile {
  const char* what;
  std::function<void(std::string& file)> change;  // the file's bytes, changed in place
  bool refused;
  bool removes_the_file = false;
};

// The catalogue was loaded from `records` records and then gained one; meanwhile the other
// writer changed the data file.
void CheckSave(const Meanwhile& meanwhile, std::size_t records) {
  SCOPED_TRACE(std::string(meanwhile.what) + ", " + std::to_string(records) + " records");
  TempFolder folder;
  OwnedCatalogue base;
  AppendNumbered(base, records);
  const std::string base_file = FileOf(base);
  const std::vector<store::RecordDigest> base_digests = store::DigestList(base.first());

  OwnedCatalogue mine;
  AppendNumbered(mine, records + 1);
  std::string theirs = base_file;
  meanwhile.change(theirs);
  if (!meanwhile.removes_the_file) {
    WriteFileBytes(kData, theirs);
  }

  store::CatalogueLock lock;
  ASSERT_TRUE(lock.Acquire(kData).ok());
  const store::ListSave save = store::SaveUnlessChanged(
      mine.first(), store::DataFileBase{true, base_digests, base_file.size()}, lock);

  EXPECT_EQ(save.refused, meanwhile.refused);
  if (meanwhile.refused) {
    EXPECT_EQ(ReadFileBytes(kData), theirs);
    EXPECT_FALSE(FileExists("data/program.dat.bak"));
    EXPECT_EQ(FolderEntries("data"), (std::vector<std::string>{"program.dat", "program.dat.lock"}));
    return;
  }
  ASSERT_TRUE(save.result.ok());
  EXPECT_EQ(ReadFileBytes(kData), FileOf(mine));
  const std::vector<store::RecordDigest> written(save.digests.view().begin(),
                                                 save.digests.view().end());
  EXPECT_EQ(written, store::DigestList(mine.first()));
}

TEST(CheckedSave, IsRefusedExactlyWhenAnotherWriterChangedTheRecords) {
  const std::vector<Meanwhile> cases = {
      {"nothing", [](std::string&) {}, false},
      // The records are the same, but the save would drop what the other writer added.
      {"a short piece added", [](std::string& file) { file += "tail"; }, true},
      {"the last record's cost changed in place",
       [](std::string& file) { file[file.size() - store::kLinkAreaSize - 10] = '9'; }, true},
      {"the first record's title changed", [](std::string& file) { file[0] = 'X'; }, true},
      {"a record added", [](std::string& file) { file += RecordFileBytes({MakeRecord("Theirs")}); },
       true},
      {"the last record removed",
       [](std::string& file) { file.resize(file.size() - store::kRecordSize); }, true},
      {"the file removed", [](std::string&) {}, false, true},
  };
  // A small file is read by one thread; a large one in slices on several.
  for (std::size_t records : {3u, 70000u}) {
    for (const Meanwhile& meanwhile : cases) {
      CheckSave(meanwhile, records);
    }
  }
}

TEST(CheckedSave, AFileThatAppearedWhereNoneWasLoadedRefusesIt) {
  TempFolder folder;
  OwnedCatalogue mine({MakeRecord("Mine")});
  const std::string theirs = RecordFileBytes({MakeRecord("Theirs")});
  WriteFileBytes(kData, theirs);
  store::CatalogueLock lock;
  ASSERT_TRUE(lock.Acquire(kData).ok());
  const store::ListSave save = store::SaveUnlessChanged(mine.first(), store::DataFileBase{}, lock);
  EXPECT_TRUE(save.refused);
  EXPECT_EQ(ReadFileBytes(kData), theirs);
}

// A data file whose reading fails is no other writer's change: the save fails as a read and
// writes nothing (the link is a regular file whose read at 0 fails with EIO: the process's
// own memory at an address never mapped).
TEST(CheckedSave, ADataFileThatCannotBeReadFailsTheSaveAsARead) {
  TempFolder folder;
  OwnedCatalogue mine({MakeRecord("Mine")});
  std::filesystem::create_directories("data");
  std::filesystem::create_symlink("/proc/self/mem", kData);
  store::CatalogueLock lock;
  ASSERT_TRUE(lock.Acquire(kData).ok());
  store::DataFileBase unread;
  unread.existed = true;
  const store::ListSave save = store::SaveUnlessChanged(mine.first(), unread, lock);
  EXPECT_FALSE(save.refused);
  EXPECT_EQ(save.result.step(), Step::kRead);
  EXPECT_EQ(save.result.error(), EIO);
  EXPECT_TRUE(std::filesystem::is_symlink(kData));
  EXPECT_EQ(FolderEntries("data"), (std::vector<std::string>{"program.dat", "program.dat.lock"}));
}

// Another writer removed the lock file while the save held it, and may hold a new one: the
// save cannot know the data file stays its own, so it is refused as if the file had changed,
// and the merge that follows takes the lock anew.
TEST(CheckedSave, IsRefusedWhenItsLockFileWasRemovedMeanwhile) {
  TempFolder folder;
  OwnedCatalogue base({MakeRecord("Old")});
  const std::string base_file = FileOf(base);
  WriteFileBytes(kData, base_file);
  const std::vector<store::RecordDigest> base_digests = store::DigestList(base.first());
  store::CatalogueLock lock;
  ASSERT_TRUE(lock.Acquire(kData).ok());
  ASSERT_EQ(std::remove(store::LockPathOf(kData).c_str()), 0);

  OwnedCatalogue mine({MakeRecord("Old"), MakeRecord("New")});
  const store::ListSave save = store::SaveUnlessChanged(
      mine.first(), store::DataFileBase{true, base_digests, base_file.size()}, lock);
  EXPECT_TRUE(save.refused);
  EXPECT_EQ(ReadFileBytes(kData), base_file);
  EXPECT_EQ(FolderEntries("data"), std::vector<std::string>{"program.dat"});
}

// Whichever call of the writing fails, a changed data file is what the save answers, as it
// was when the check came before the writing: the merge that follows writes again and tells
// its own failure. With the data file unchanged, each failure is the step that failed.
TEST(CheckedSave, AChangeIsToldBeforeAFailureOfTheWriting) {
  TempFolder folder;
  const std::string base_file = RecordFileBytes({MakeRecord("Old")});
  const std::vector<store::RecordDigest> base_digests = {store::DigestRecord(MakeRecord("Old"))};
  const store::DataFileBase base{true, base_digests, base_file.size()};
  const std::string changed_file = RecordFileBytes({MakeRecord("Theirs")});
  OwnedCatalogue mine({MakeRecord("Old"), MakeRecord("New")});
  std::vector<const char*> operations;
  {
    WriteFileBytes(kData, base_file);
    store::CatalogueLock lock;
    ASSERT_TRUE(lock.Acquire(kData).ok());
    store::FailNthCall clean(0);
    store::ScopedFileOps installed(clean);
    ASSERT_TRUE(store::SaveUnlessChanged(mine.first(), base, lock).result.ok());
    operations = clean.Operations();
  }
  for (std::size_t index = 0; index < operations.size(); ++index) {
    SCOPED_TRACE("call " + std::to_string(index + 1) + " (" + operations[index] + ") fails");
    for (bool changed : {false, true}) {
      SCOPED_TRACE(changed ? "data file changed" : "data file unchanged");
      // What a failed removal left of the round before would change the calls' order.
      std::filesystem::remove_all("data");
      const std::string before = changed ? changed_file : base_file;
      WriteFileBytes(kData, before);
      store::CatalogueLock lock;
      ASSERT_TRUE(lock.Acquire(kData).ok());
      store::FailNthCall ops(static_cast<int>(index) + 1);
      store::ListSave save;
      {
        store::ScopedFileOps installed(ops);
        save = store::SaveUnlessChanged(mine.first(), base, lock);
      }
      if (changed) {
        EXPECT_TRUE(save.refused);
        EXPECT_EQ(ReadFileBytes(kData), before);
        continue;
      }
      EXPECT_FALSE(save.refused);
      const base::Step step = store_testing::ExpectedStep(operations, index);
      EXPECT_EQ(save.result.step(), step);
      if (step != base::Step::kNone && !store_testing::NewFileInPlace(operations, index)) {
        EXPECT_EQ(save.result.error(), EIO);
        EXPECT_EQ(ReadFileBytes(kData), before);
      }
    }
  }
}

}  // namespace
