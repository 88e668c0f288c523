// A large data file is read in slices by several threads at once: whatever the slices, the
// list holds the file's records in order, and a read that fails or a file that ends early
// anywhere gives exactly the records before that place, with no node left over.
#include "store/data_file_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>

#include "store/catalogue.h"
#include "store/list_notes.h"
#include "store/node_blocks.h"
#include "store/record_digest.h"
#include "support/case_name.h"
#include "support/store_files.h"

namespace {

using testing_support::MakeRecord;
using testing_support::OwnedCatalogue;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

// Several slices' worth of records, with a short last slice and a torn last record.
constexpr std::size_t kRecords = 70000;

// Where the stand-in reader's file stops, and how: at that byte reads fail with the error,
// or (error 0) the file ends there. The reader is called from several threads.
std::atomic<off_t> stop_at{0};
std::atomic<int> stop_error{0};

ssize_t ReadUntilTheStop(int fd, void* buffer, std::size_t size, off_t offset) {
  const off_t stop = stop_at.load();
  if (offset >= stop) {
    if (stop_error.load() != 0) {
      errno = stop_error.load();
      return -1;
    }
    return 0;
  }
  return ::pread(fd, buffer, std::min(size, static_cast<std::size_t>(stop - offset)), offset);
}

struct Stop {
  const char* name;
  off_t at;
  int error;
  std::size_t records_kept;
};

off_t Record(std::size_t index) {
  return static_cast<off_t>(index * store::kRecordSize);
}

// The notes of a load hold the digest of every node's record, in order, and start a segment
// at every node whose index starts one.
void ExpectNotesOf(const std::vector<const store::program_info*>& nodes,
                   const store::ListNotes& notes) {
  ASSERT_EQ(notes.digests.size(), nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    ASSERT_EQ(notes.digests[i], store::DigestRecord(*nodes[i])) << "record " << i;
  }
  const std::size_t every = store::ListSegments::kNodesPerSegment;
  ASSERT_EQ(notes.segments.size(), (nodes.size() + every - 1) / every);
  for (std::size_t segment = 0; segment < notes.segments.size(); ++segment) {
    EXPECT_EQ(notes.segments.start(segment), nodes[segment * every]) << "segment " << segment;
  }
}

class ReadRecordsTest : public ::testing::TestWithParam<Stop> {
 protected:
  static void SetUpTestSuite() {
    for (std::size_t i = 0; i < kRecords; ++i) {
      const store::RecordBytes bytes = store::EncodeRecord(MakeRecord(std::to_string(i).c_str()));
      file_.append(bytes.data(), bytes.size());
    }
    file_ += "torn";
  }

  // Reads the file through the stand-in reader into `list`, and with `notes` notes them.
  base::Result<void> Load(OwnedCatalogue& list, store::ListNotes* notes = nullptr) {
    WriteFileBytes("data/program.dat", file_);
    const int fd = ::open("data/program.dat", O_RDONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    const base::Result<void> result = store::ReadRecords(fd, list.first(), ReadUntilTheStop, notes);
    ::close(fd);
    return result;
  }

  TempFolder folder_;
  static std::string file_;
};

std::string ReadRecordsTest::file_;

TEST_P(ReadRecordsTest, KeepsTheRecordsBeforeTheStopInOrderAndNoOtherNode) {
  const Stop& stop = GetParam();
  stop_at = stop.at;
  stop_error = stop.error;
  const std::size_t blocks_before = store::HeldNodeBlocks();
  {
    OwnedCatalogue list;
    const base::Result<void> result = Load(list);

    EXPECT_EQ(result.step(), stop.error != 0 ? base::Step::kRead : base::Step::kNone);
    EXPECT_EQ(result.error(), stop.error);
    const std::vector<const store::program_info*> nodes = list.Nodes();  // checks `prev` too
    ASSERT_EQ(nodes.size(), stop.records_kept);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      ASSERT_EQ(store::FieldText(nodes[i]->title), std::to_string(i)) << "node " << i;
    }
  }
  EXPECT_EQ(store::HeldNodeBlocks(), blocks_before);
}

// The digests and the segment starts are those of the records kept, wherever the reading
// stopped.
TEST_P(ReadRecordsTest, NotesTheDigestsAndSegmentStartsOfTheKeptRecords) {
  const Stop& stop = GetParam();
  stop_at = stop.at;
  stop_error = stop.error;
  OwnedCatalogue list;
  store::ListNotes notes;
  [[maybe_unused]] const base::Result<void> result = Load(list, &notes);

  const std::vector<const store::program_info*> nodes = list.Nodes();
  ExpectNotesOf(nodes, notes);
}

// 16383 records fill a block of nodes, and each block is one slice.
INSTANTIATE_TEST_SUITE_P(
    Stops, ReadRecordsTest,
    ::testing::Values(Stop{"TheWholeFile", Record(kRecords) + 4, 0, kRecords},
                      Stop{"FailureAtTheStart", 0, EIO, 0},
                      Stop{"FailureInsideTheFirstRecords", Record(10) + 50, EIO, 10},
                      Stop{"FailureWhereTheSecondSliceBegins", Record(16383), EIO, 16383},
                      Stop{"FailureInAMiddleSlice", Record(40000) + 1, EIO, 40000},
                      Stop{"FailureInTheLastSlice", Record(kRecords - 1), EIO, kRecords - 1},
                      Stop{"FailureAfterTheLastWholeRecord", Record(kRecords), EIO, kRecords},
                      Stop{"FileEndingInAMiddleSlice", Record(30000) + 7, 0, 30000}),
    testing_support::CaseName{});

// A file whose size says nothing (as under /proc) is read after the slices, record by record:
// its notes are the same as a measured file's. The stand-in reads the real file whatever
// descriptor it is handed, and the one handed in is an empty file.
TEST(ReadRecordsAfterTheSlices, NotesTheDigestsAndSegmentStarts) {
  TempFolder folder;
  std::string bytes;
  for (std::size_t i = 0; i < 20000; ++i) {
    const store::RecordBytes record = store::EncodeRecord(MakeRecord(std::to_string(i).c_str()));
    bytes.append(record.data(), record.size());
  }
  WriteFileBytes("data/program.dat", bytes);
  WriteFileBytes("data/empty", "");
  static int real_fd = -1;
  real_fd = ::open("data/program.dat", O_RDONLY | O_CLOEXEC);
  const int empty_fd = ::open("data/empty", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(real_fd, 0);
  ASSERT_GE(empty_fd, 0);

  OwnedCatalogue list;
  store::ListNotes notes;
  const base::Result<void> result = store::ReadRecords(
      empty_fd, list.first(),
      [](int, void* buffer, std::size_t size, off_t offset) {
        return ::pread(real_fd, buffer, size, offset);
      },
      &notes);
  ::close(real_fd);
  ::close(empty_fd);

  EXPECT_TRUE(result.ok());
  const std::vector<const store::program_info*> nodes = list.Nodes();
  ASSERT_EQ(nodes.size(), 20000u);
  ExpectNotesOf(nodes, notes);
}

}  // namespace

namespace {

// A sparse file that says it holds more records than the machine has memory for is the
// reading failure, at once, and leaves no node behind.
TEST(ReadDataFileTest, AFileTooLargeForMemoryIsTheReadingFailure) {
  TempFolder folder;
  WriteFileBytes("data/program.dat", "");
  ASSERT_EQ(::truncate("data/program.dat", off_t{1} << 43), 0);
  const std::size_t blocks_before = store::HeldNodeBlocks();
  OwnedCatalogue catalogue;
  const base::Result<void> result = store::ReadDataFile(catalogue.first());
  EXPECT_EQ(result.step(), base::Step::kRead);
  EXPECT_EQ(result.error(), EFBIG);
  EXPECT_EQ(catalogue.first(), nullptr);
  EXPECT_EQ(store::HeldNodeBlocks(), blocks_before);
}

}  // namespace
