// The note beside a copy of unsaved changes: what the next run reads of it must be what the
// run that kept the copy wrote, its digests usable though that run's key is gone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "store/context.h"
#include "store/unsaved_changes.h"
#include "support/fresh_store_context.h"
#include "support/store_files.h"

namespace {

using testing_support::MakeRecord;
using testing_support::OwnedCatalogue;
using testing_support::RecordFileBytes;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

store::DigestKey AnotherRunsKey() {
  store::DigestKey key;
  for (std::size_t i = 0; i < key.bytes.size(); ++i) {
    key.bytes[i] = static_cast<unsigned char>(255 - i);
  }
  return key;
}

// The one copy the next run finds, read back.
struct ReadBack {
  std::string records;
  std::optional<store::CopyBase> base;
};

ReadBack ReadTheCopy() {
  store::context().unsaved_copy_name = "data/program.dat.unsaved-next";
  const std::vector<store::FoundCopy> copies = store::FindKeptChanges();
  EXPECT_EQ(copies.size(), 1u);
  ReadBack read;
  if (copies.empty()) {
    return read;
  }
  OwnedCatalogue catalogue;
  EXPECT_TRUE(store::ReadKeptChanges(copies.front(), catalogue.first(), read.base).ok());
  for (const store::program_info* node : catalogue.Nodes()) {
    read.records.append(store::EncodeRecord(*node).data(), store::kRecordSize);
  }
  return read;
}

TEST(UnsavedNote, TheNextRunReadsWhatTheCopyStartedFromAndTheKeyOfItsDigests) {
  OwnedCatalogue base_records({MakeRecord("Alpha"), MakeRecord("Bravo")});
  const store::DigestKey key = AnotherRunsKey();
  const struct {
    const char* what;
    std::optional<store::CopyBase> base;
    store::CopyBase read_as;
  } cases[] = {
      {"records", store::CopyBase{key, store::DigestList(base_records.first(), key), 233},
       store::CopyBase{key, store::DigestList(base_records.first(), key), 233}},
      {"an empty data file", store::CopyBase{key, {}, 0}, store::CopyBase{key, {}, 0}},
      {"no data file", std::nullopt, store::CopyBase{.records = {}, .size = 0}},
  };
  for (const auto& [what, base, read_as] : cases) {
    SCOPED_TRACE(what);
    TempFolder folder;
    FreshStoreContext fresh;
    store::context().unsaved_copy_name = "data/program.dat.unsaved-1";
    OwnedCatalogue mine({MakeRecord("Bravo"), MakeRecord("Charlie")});
    ASSERT_TRUE(store::KeepUnsavedChanges(mine.first(), base).kept());

    const ReadBack read = ReadTheCopy();
    EXPECT_EQ(read.records, RecordFileBytes({MakeRecord("Bravo"), MakeRecord("Charlie")}));
    ASSERT_TRUE(read.base.has_value());
    EXPECT_EQ(read.base->key.bytes, read_as.key.bytes);
    EXPECT_EQ(read.base->records, read_as.records);
    EXPECT_EQ(read.base->size, read_as.size);
  }
}

// An older version's note holds unkeyed 64-bit digests that no run makes any more: its copy
// is still offered, in the state folder too, as a copy that does not say what it started
// from. A damaged note says nothing either.
TEST(UnsavedNote, AnOlderOrDamagedNoteSaysNothingOfWhatTheCopyStartedFrom) {
  const char* const kDamagedDigest = "based on: 1 records, 115 bytes\nkey: 00\n";
  for (const bool in_state_folder : {false, true}) {
    for (const std::string& rest :
         {std::string("based on: 1 records\n0123456789abcdef\n"), std::string(kDamagedDigest)}) {
      SCOPED_TRACE(rest + (in_state_folder ? " in the state folder" : " in data/"));
      TempFolder folder;
      FreshStoreContext fresh;
      WriteFileBytes("data/program.dat", RecordFileBytes({MakeRecord("Alpha")}));
      const std::string heading =
          rest == kDamagedDigest ? "zandrel unsaved copy 2\n" : "zandrel unsaved copy 1\n";
      const std::string copy =
          (in_state_folder ? folder.path() + "/state/zandrel" : "data") + "/program.dat.unsaved-1";
      const std::string records = RecordFileBytes({MakeRecord("Bravo")});
      WriteFileBytes(copy, records);
      WriteFileBytes(copy + ".base",
                     heading + "data file: " + folder.path() + "/data/program.dat\n" + rest);

      const ReadBack read = ReadTheCopy();
      EXPECT_EQ(read.records, records);
      EXPECT_FALSE(read.base.has_value());
    }
  }
}

// The folder the run started in is removed under it and made again (a reinstall, a restored
// backup): data/ is gone, so the copy goes to the state folder, and its note still names the
// data file by the full path it had at the start, so the next run there is offered it.
TEST(UnsavedNote, ACopyKeptAfterItsFolderWasRemovedIsOfferedInTheFolderMadeAgain) {
  TempFolder folder;
  const std::string zandrel = folder.path() + "/zandrel";
  const std::string records = RecordFileBytes({MakeRecord("Bravo")});
  {
    FreshStoreContext run;
    WriteFileBytes(zandrel + "/data/program.dat", RecordFileBytes({MakeRecord("Alpha")}));
    ASSERT_EQ(::chdir(zandrel.c_str()), 0);
    store::context().unsaved_copy_name = "data/program.dat.unsaved-1";
    EXPECT_TRUE(store::FindKeptChanges().empty());  // as every start looks
    std::filesystem::remove_all(zandrel);
    std::filesystem::create_directories(zandrel + "/data");
    OwnedCatalogue mine({MakeRecord("Bravo")});
    const store::KeptCopy kept = store::KeepUnsavedChanges(mine.first(), std::nullopt);
    ASSERT_TRUE(kept.in_state_folder);
    EXPECT_TRUE(testing_support::ReadFileBytes(kept.where + ".base")
                    .find("data file: " + zandrel + "/data/program.dat\n") != std::string::npos);
  }
  FreshStoreContext next_run;
  ASSERT_EQ(::chdir(zandrel.c_str()), 0);
  EXPECT_EQ(ReadTheCopy().records, records);
}

}  // namespace
