// Writes of a shared folder as transactions: each replacement of a file is one, with the new
// file in place by its end; an outer transaction (a save's check and write) holds the lock
// throughout; a write that fails still lets the lock go.
#include "store/shared_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/atomic_file.h"
#include "support/store_files.h"

namespace {

using testing_support::FileExists;
using testing_support::TempFolder;

// What the hooks saw, in order: "begin", or "end" with whether the file was in place.
std::vector<std::string> seen;
const char* watched_file = "data/program.dat";

void Begin() {
  seen.push_back("begin");
}

void End() {
  seen.push_back(FileExists(watched_file) ? "end, file in place" : "end, no file");
}

class SharedFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seen.clear();
    store::SetSharedFolderHooks({.begin = Begin, .end = End});
  }
  void TearDown() override { store::SetSharedFolderHooks({}); }

  TempFolder folder_;
};

TEST_F(SharedFolderTest, EachReplacementIsOneTransactionEndingWithTheFileInPlace) {
  const std::string bytes = "record";
  EXPECT_TRUE(store::SaveFileAtomically(watched_file, bytes).ok());
  EXPECT_TRUE(store::SaveFileAtomically(watched_file, bytes).ok());
  EXPECT_EQ(seen, (std::vector<std::string>{"begin", "end, file in place", "begin",
                                            "end, file in place"}));
  EXPECT_FALSE(store::SharedFolderTransactionOpen());
}

TEST_F(SharedFolderTest, AnOuterTransactionHoldsTheLockAcrossTheWritesInside) {
  {
    const store::SharedFolderTransaction save;
    EXPECT_TRUE(store::SharedFolderTransactionOpen());
    EXPECT_TRUE(store::SaveFileAtomically(watched_file, std::string("one")).ok());
    EXPECT_TRUE(store::SaveFileAtomically("data/program.dat.bak", std::string("two")).ok());
    EXPECT_EQ(seen, std::vector<std::string>{"begin"});
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"begin", "end, file in place"}));
  EXPECT_FALSE(store::SharedFolderTransactionOpen());
}

TEST_F(SharedFolderTest, AFailedOrAbandonedWriteStillEndsItsTransaction) {
  // A file where the new file's folder should be: the open fails.
  ASSERT_TRUE(store::SaveFileAtomically("data", std::string("x")).ok());
  EXPECT_EQ(store::SaveFileAtomically("data/program.dat", std::string("x")).step(),
            base::Step::kOpen);
  {
    store::AtomicFile file("other.dat");
    ASSERT_TRUE(file.Open().ok());
    file.Abandon();
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"begin", "end, no file", "begin", "end, no file",
                                            "begin", "end, no file"}));
  EXPECT_FALSE(store::SharedFolderTransactionOpen());
}

}  // namespace
