// The catalogue list and the data file: what a save writes and what a load rebuilds.
#include "store/catalogue.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "store/node_blocks.h"
#include "support/store_files.h"

namespace {

using store::program_info;
using testing_support::FileExists;
using testing_support::FolderEntries;
using testing_support::MakeRecord;
using testing_support::OwnedCatalogue;
using testing_support::ReadFileBytes;
using testing_support::RecordFileBytes;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

// The text bytes of each node, in list order.
std::vector<std::string> TextBytes(const OwnedCatalogue& list) {
  std::vector<std::string> texts;
  for (const program_info* node : list.Nodes()) {
    // The length is given, so the string also takes the bytes behind a NUL. The encoded temporary
    // lives until the end of this statement, long enough to be copied.
    texts.emplace_back(store::EncodeRecord(*node).data(), store::kTextSize);
  }
  return texts;
}

// The same seed gives the same bytes in every run, so a failure can be repeated.
std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) {
    byte = static_cast<char>(generator());
  }
  return bytes;
}

// Each record's link area replaced by zeros, the rest as it stands; a short tail dropped.
std::string AsSaved(const std::string& file) {
  // The division rounds down to whole records: 865 bytes are 7 records of 115, so 805 bytes stay
  // and 60 go.
  std::string saved = file.substr(0, file.size() / store::kRecordSize * store::kRecordSize);
  // Starting at the first link area and stepping by a whole record lands on each link area in
  // turn. The zeros are as long as what they replace, so later offsets hold.
  for (std::size_t at = store::kTextSize; at < saved.size(); at += store::kRecordSize) {
    saved.replace(at, store::kRecordSize - store::kTextSize, store::kRecordSize - store::kTextSize,
                  '\0');
  }
  return saved;
}

// The tests name their files by relative paths such as data/program.dat, so they count on
// `folder_` being the working folder while a test runs.
class CatalogueFileTest : public ::testing::Test {
 protected:
  TempFolder folder_;
};

TEST_F(CatalogueFileTest, SaveThenLoadGivesTheSameRecordsInTheSameOrder) {
  OwnedCatalogue saved({
      MakeRecord("Windows", "Microsoft", "Operating System", "IBM", "3.11", "3.5 HD", "1992",
                 "157.25"),
      MakeRecord("Deluxe Paint", "Electronic Arts", "Graphics", "Amiga", "IV", "3.5 DD", "1991",
                 "99"),
      MakeRecord("Windows", "Microsoft", "Operating System", "IBM", "3.11", "3.5 HD", "1992",
                 "157.25"),  // records may repeat
      MakeRecord("", "", "", "", "", "", "", ""),
  });
  // Bytes behind a field's NUL are kept too.
  saved.first()->next->cost[8] = 'z';

  ASSERT_TRUE(store::WriteDataFile(saved.first()).ok());
  OwnedCatalogue loaded;
  ASSERT_TRUE(store::ReadDataFile(loaded.first()).ok());

  // Only the text bytes are compared, because the links are addresses and differ between two lists
  // of the same records.
  EXPECT_EQ(TextBytes(loaded), TextBytes(saved));
  EXPECT_EQ(ReadFileBytes("data/program.dat").size(), 4 * store::kRecordSize);
}

TEST_F(CatalogueFileTest, LoadTakesEveryWholeRecordAndIgnoresAShortLastPiece) {
  struct Case {
    std::size_t size;
    std::size_t records;
  };
  // Loads read the file in pieces of 1024 records, in slices of 16383 (a block of nodes), so
  // sizes around those count too.
  const Case cases[] = {{0, 0},
                        {1, 0},
                        {114, 0},
                        {115, 1},
                        {116, 1},
                        {345, 3},
                        {346, 3},
                        {459, 3},
                        {1024 * 115, 1024},
                        {1025 * 115 + 114, 1025},
                        {16383 * 115, 16383},
                        {16384 * 115 + 1, 16384},
                        {20000 * 115 + 7, 20000}};
  // The size is also the seed, so each size has its own content. Sizes such as 346, which is 3 *
  // 115 + 1, check that the extra bytes make no node.
  for (const Case& c : cases) {
    std::string file = RandomBytes(c.size, static_cast<unsigned>(c.size));
    WriteFileBytes("data/program.dat", file);

    OwnedCatalogue loaded;
    ASSERT_TRUE(store::ReadDataFile(loaded.first()).ok());

    std::vector<std::string> texts = TextBytes(loaded);
    // The count must be right before the loop, which uses the index to find each record's place in
    // the file.
    ASSERT_EQ(texts.size(), c.records) << "file of " << c.size << " bytes";
    // The list is null exactly when the file holds no whole record.
    EXPECT_EQ(c.records == 0, loaded.first() == nullptr);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      EXPECT_EQ(texts[i], file.substr(i * store::kRecordSize, store::kTextSize))
          << "record " << i << " of a file of " << c.size << " bytes";
    }
  }
}

TEST_F(CatalogueFileTest, LinkAreasAreIgnoredOnLoadAndWrittenAsZeros) {
  // Random bytes everywhere, link areas and fields without NULs included: any 115 bytes
  // are a record, and saving them back changes nothing but the link areas.
  std::string file = RandomBytes(7 * store::kRecordSize + 60, 99);
  WriteFileBytes("data/program.dat", file);

  OwnedCatalogue loaded;
  ASSERT_TRUE(store::ReadDataFile(loaded.first()).ok());
  // The 60 bytes after the seventh record are too few for another one.
  ASSERT_EQ(loaded.Nodes().size(), 7u);
  // The file has random bytes where this link was, so the null must come from the load and not
  // from the file.
  EXPECT_EQ(loaded.Nodes().back()->next, nullptr);
  ASSERT_TRUE(store::WriteDataFile(loaded.first()).ok());

  EXPECT_EQ(ReadFileBytes("data/program.dat"), AsSaved(file));
}

TEST_F(CatalogueFileTest, AFieldWithoutNulIsReadOnlyUpToItsWidth) {
  // 8-bit characters in every byte of every field, no NUL anywhere.
  std::string file(store::kRecordSize, '\xB2');
  WriteFileBytes("data/program.dat", file);

  OwnedCatalogue loaded;
  ASSERT_TRUE(store::ReadDataFile(loaded.first()).ok());
  ASSERT_EQ(loaded.Nodes().size(), 1u);
  const program_info& record = *loaded.first();

  // The fields lie next to each other with no NUL between them, so a reader that looked only for a
  // NUL would run on into the next field. Each length here is the full width of its field.
  EXPECT_EQ(store::FieldText(record.title), std::string(20, '\xB2'));
  EXPECT_EQ(store::FieldText(record.computer), std::string(10, '\xB2'));
  EXPECT_EQ(store::FieldText(record.media), std::string(12, '\xB2'));
  EXPECT_EQ(store::FieldText(record.copyright), std::string(5, '\xB2'));
  EXPECT_EQ(store::FieldText(record.cost), std::string(10, '\xB2'));
}

TEST_F(CatalogueFileTest, AnEmptyCatalogueSavesAnEmptyFile) {
  // An older file with a record in it shows that the empty save replaces the content and doesn't
  // skip the write.
  WriteFileBytes("data/program.dat", RecordFileBytes({MakeRecord("Old")}));

  ASSERT_TRUE(store::WriteDataFile(nullptr).ok());

  // Checked apart from the content, so that a missing file can't pass for an empty one.
  ASSERT_TRUE(FileExists("data/program.dat"));
  EXPECT_EQ(ReadFileBytes("data/program.dat"), "");
  OwnedCatalogue loaded;
  ASSERT_TRUE(store::ReadDataFile(loaded.first()).ok());
  EXPECT_EQ(loaded.first(), nullptr);
}

TEST_F(CatalogueFileTest, ASaveWithoutTheDataFolderCreatesIt) {
  OwnedCatalogue saved({MakeRecord("Lotus 1-2-3")});

  ASSERT_TRUE(store::WriteDataFile(saved.first()).ok());

  EXPECT_EQ(ReadFileBytes("data/program.dat"), RecordFileBytes({MakeRecord("Lotus 1-2-3")}));
  // The listing also shows that a first save leaves no temporary file behind and, having replaced
  // nothing, makes no backup.
  EXPECT_EQ(FolderEntries("data"), std::vector<std::string>{"program.dat"});
}

TEST_F(CatalogueFileTest, TheReplacedFileIsKeptAsOneGenerationOfBackup) {
  OwnedCatalogue first_run({MakeRecord("One")});
  OwnedCatalogue second_run({MakeRecord("One"), MakeRecord("Two")});
  OwnedCatalogue third_run({MakeRecord("Three")});

  ASSERT_TRUE(store::WriteDataFile(first_run.first()).ok());
  ASSERT_TRUE(store::WriteDataFile(second_run.first()).ok());
  ASSERT_TRUE(store::WriteDataFile(third_run.first()).ok());

  EXPECT_EQ(ReadFileBytes("data/program.dat"), RecordFileBytes({MakeRecord("Three")}));
  // The backup holds the second save, not the first: each save that replaces a file overwrites the
  // backup before it, and the listing below shows that no older one is kept under another name.
  EXPECT_EQ(ReadFileBytes("data/program.dat.bak"),
            RecordFileBytes({MakeRecord("One"), MakeRecord("Two")}));
  EXPECT_EQ(FolderEntries("data"), (std::vector<std::string>{"program.dat", "program.dat.bak"}));
}

// The number of a process that has ended: a child made to end at once, and reaped.
std::string EndedProcessNumber() {
  const pid_t child = ::fork();
  if (child == 0) {
    ::_exit(0);
  }
  ::waitpid(child, nullptr, 0);
  return std::to_string(child);
}

TEST_F(CatalogueFileTest, ASaveRemovesTheLeftoversOfAKilledSave) {
  const std::string ended = EndedProcessNumber();
  WriteFileBytes("data/.program.dat.tmp-" + ended + "-1", "half a record");
  WriteFileBytes("data/.program.dat.tmp-" + ended + "-3", "");
  WriteFileBytes("data/notes.txt", "mine");  // not the save's: stays
  OwnedCatalogue saved({MakeRecord("dBase")});

  ASSERT_TRUE(store::WriteDataFile(saved.first()).ok());

  EXPECT_EQ(FolderEntries("data"), (std::vector<std::string>{"notes.txt", "program.dat"}));
  EXPECT_EQ(ReadFileBytes("data/notes.txt"), "mine");
}

// A writer that makes its new file before it takes the writers' lock (an import reading its
// input) marks it a moment later: a save in that moment leaves the file of a process that
// still runs, even unmarked, and takes only those of processes that ended.
TEST_F(CatalogueFileTest, ASaveLeavesTheNewFileOfAWriterStillRunning) {
  const pid_t writer = ::fork();
  if (writer == 0) {
    ::pause();
    ::_exit(0);
  }
  const std::string running = "data/.program.dat.tmp-" + std::to_string(writer) + "-9";
  WriteFileBytes(running, "being written");
  OwnedCatalogue saved({MakeRecord("dBase")});

  ASSERT_TRUE(store::WriteDataFile(saved.first()).ok());
  ::kill(writer, SIGKILL);
  ::waitpid(writer, nullptr, 0);

  EXPECT_EQ(ReadFileBytes(running), "being written");
}

TEST(CatalogueList, Add2ListAppendsACopyAndLeavesTheSourceAlone) {
  OwnedCatalogue source({MakeRecord("A"), MakeRecord("B")});
  // B has a neighbour before it, so a copy that kept the source's links would show up in the null
  // checks on `prev` below.
  program_info* b = source.first()->next;
  OwnedCatalogue results;

  store::Add2List(b, results.first());  // onto an empty list
  ASSERT_EQ(results.Nodes().size(), 1u);
  EXPECT_NE(results.first(), b);
  EXPECT_EQ(results.first()->prev, nullptr);
  EXPECT_EQ(results.first()->next, nullptr);
  EXPECT_EQ(store::FieldText(results.first()->title), "B");

  // A's `next` is B in the source. If the copy kept that link, the results would run on into the
  // source list and hold more than two nodes.
  store::Add2List(source.first(), results.first());  // at the end
  std::vector<const program_info*> nodes = results.Nodes();
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(store::FieldText(nodes[0]->title), "B");
  EXPECT_EQ(store::FieldText(nodes[1]->title), "A");

  EXPECT_EQ(source.Nodes().size(), 2u);
  EXPECT_EQ(b->prev, source.first());
  EXPECT_EQ(b->next, nullptr);
}

TEST(CatalogueList, ABuilderContinuesAnExistingList) {
  OwnedCatalogue list({MakeRecord("A"), MakeRecord("B")});

  // The builder starts on a list that already has nodes, so it has to append after B and leave the
  // first node in place.
  store::ListBuilder more(list.first());
  // The record passed in is a temporary that is gone after this line, so the list needs its own
  // copy.
  more.AppendCopy(MakeRecord("C"));
  more.AppendCopy(MakeRecord("D"));

  std::vector<const program_info*> nodes = list.Nodes();
  ASSERT_EQ(nodes.size(), 4u);
  EXPECT_EQ(store::FieldText(nodes[2]->title), "C");
  EXPECT_EQ(store::FieldText(nodes[3]->title), "D");
  EXPECT_EQ(nodes[3]->next, nullptr);
}

// Nodes lie in big blocks, and a block is given back only when all its nodes are freed, so
// single removals, nodes added later and Remove must each leave a whole list and give every
// block back in the end. A list of 40,000 spans several blocks.
TEST_F(CatalogueFileTest, NodesFreedOneByOneOrAllAtOnceGiveTheirBlocksBack) {
  // Blocks are counted against this starting number, so nodes held elsewhere in the process don't
  // matter.
  const std::size_t blocks_before = store::HeldNodeBlocks();
  std::string file;
  for (int i = 0; i < 40000; ++i) {
    const store::RecordBytes bytes = store::EncodeRecord(MakeRecord(std::to_string(i).c_str()));
    file.append(bytes.data(), bytes.size());
  }
  WriteFileBytes("data/program.dat", file);
  OwnedCatalogue list;
  ASSERT_TRUE(store::ReadDataFile(list.first()).ok());
  const std::size_t blocks_loaded = store::HeldNodeBlocks();
  // At 16383 nodes to a block, 40,000 records need at least three blocks.
  EXPECT_GT(blocks_loaded, blocks_before + 1);

  // The first 20,000 one by one, from the front, then every other one of the rest.
  std::vector<std::string> expected;
  for (int i = 0; i < 20000; ++i) {
    program_info* node = list.first();
    // The node has to leave the list before it is deleted, while its links can still be read.
    // `Unlink` also moves the list's first pointer on, which the next round relies on.
    store::Unlink(list.first(), node);
    delete node;
  }
  // The 20,000 nodes freed from the front are more than one block holds, so at least one block has
  // lost all its nodes.
  EXPECT_LT(store::HeldNodeBlocks(), blocks_loaded);
  program_info* node = list.first();
  for (int i = 20000; i < 40000; ++i) {
    // Read before the node may be deleted, since its links can't be used afterwards.
    program_info* next = node->next;
    if (i % 2 == 0) {
      store::Unlink(list.first(), node);
      delete node;
    } else {
      expected.push_back(std::to_string(i));
    }
    node = next;
  }
  // These nodes join a list whose blocks are partly freed. They must still come last in the list,
  // wherever their memory lies.
  for (int i = 0; i < 100; ++i) {
    program_info added = MakeRecord(("new " + std::to_string(i)).c_str());
    // `added` lives only for this round; the list keeps a copy.
    store::Add2List(&added, list.first());
    expected.push_back("new " + std::to_string(i));
  }

  std::vector<std::string> titles;
  for (const program_info* kept : list.Nodes()) {
    titles.emplace_back(store::FieldText(kept->title));
  }
  // 10,000 odd numbers from the second half, then the 100 new titles, in that order.
  EXPECT_EQ(titles, expected);

  // What is left mixes loaded nodes with ones added singly, and `Remove` has to free both kinds
  // for the count to return to its start.
  store::Remove(list.first());
  EXPECT_EQ(store::HeldNodeBlocks(), blocks_before);
}

TEST(CatalogueList, RemoveFreesEveryNodeAndEmptiesTheList) {
  OwnedCatalogue list({MakeRecord("A"), MakeRecord("B"), MakeRecord("C")});
  store::Remove(list.first());
  EXPECT_EQ(list.first(), nullptr);
  store::Remove(list.first());  // an empty list: nothing to do
  EXPECT_EQ(list.first(), nullptr);
}

}  // namespace
