// The store's context: the file operations, the node blocks and the replacements under way
// belong to the context they were made in, and a fresh one starts as a run does.
#include "store/context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/atomic_file.h"
#include "store/catalogue.h"
#include "store/file_ops.h"
#include "store/node_blocks.h"
#include "support/fail_nth_call.h"
#include "support/fresh_store_context.h"
#include "support/store_files.h"

namespace {

using testing_support::FolderEntries;
using testing_support::MakeRecord;
using testing_support::ReadFileBytes;
using testing_support::TempFolder;

const std::string kOuter = "the outer context's file";
const std::string kInner = "the inner context's file";

TEST(StoreContext, AFreshContextStartsAsARunAndLeavesTheOneBeforeAsItWas) {
  TempFolder folder;
  FreshStoreContext outer;
  store::FailNthCall counted(0);
  store::ScopedFileOps installed(counted);
  auto* held = new store::program_info(MakeRecord("Held"));
  ASSERT_EQ(store::HeldNodeBlocks(), 1u);
  store::AtomicFile unfinished("outer.dat");
  ASSERT_TRUE(unfinished.Open().ok());
  ASSERT_TRUE(unfinished.Write(kOuter.data(), kOuter.size()).ok());
  const std::size_t outer_calls = counted.Operations().size();
  {
    FreshStoreContext inner;
    EXPECT_EQ(store::HeldNodeBlocks(), 0u);

    // The real operations, not the outer context's.
    EXPECT_TRUE(store::SaveFileAtomically("inner.dat", kInner).ok());
    EXPECT_EQ(counted.Operations().size(), outer_calls);
    EXPECT_EQ(ReadFileBytes("inner.dat"), kInner);

    // Ending the run here leaves the outer context's replacement alone.
    store::AbandonUnfinishedSaves();
    const std::vector<std::string> entries = FolderEntries(".");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries[0].starts_with(".outer.dat.tmp-")) << "the outer new file was removed";

    // A node goes back to the blocks it came from, whichever context is current.
    delete held;
    EXPECT_EQ(store::HeldNodeBlocks(), 0u);
    {
      testing_support::OwnedCatalogue inner_list({MakeRecord("Inner")});
      EXPECT_EQ(store::HeldNodeBlocks(), 1u);
    }
    EXPECT_EQ(store::HeldNodeBlocks(), 0u);
  }
  EXPECT_EQ(store::HeldNodeBlocks(), 0u) << "the outer block was not given back to its context";
  ASSERT_TRUE(unfinished.Commit().ok());
  EXPECT_GT(counted.Operations().size(), outer_calls) << "the outer operations are gone";
  EXPECT_EQ(ReadFileBytes("outer.dat"), kOuter);
  EXPECT_EQ(FolderEntries("."), (std::vector<std::string>{"inner.dat", "outer.dat"}));
}

}  // namespace
