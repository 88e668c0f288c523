// Saves of a large catalogue killed with SIGKILL at random moments: each time the data file
// is the old catalogue or the new one, byte for byte, the backup is one generation of them,
// and the next save clears what the killed one left. ZANDREL_KILLS sets how many kills (40
// by default; the long runs use more).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "store/catalogue.h"
#include "support/store_files.h"

namespace {

using testing_support::FolderEntries;
using testing_support::MakeRecord;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

constexpr int kRecords = 100000;

// Version `n` of the catalogue: the same records but for the first title.
void MakeVersion(testing_support::OwnedCatalogue& catalogue, int n) {
  store::StoreField(catalogue.first()->title, "version " + std::to_string(n));
}

std::string Bytes(testing_support::OwnedCatalogue& catalogue) {
  std::string bytes;
  for (const store::program_info* node = catalogue.first(); node != nullptr; node = node->next) {
    const store::RecordBytes encoded = store::EncodeRecord(*node);
    bytes.append(encoded.data(), encoded.size());
  }
  return bytes;
}

// The whole file in one read: the catalogues are large, and the test reads them often.
std::string WholeFile(const char* path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::string bytes(in ? static_cast<std::size_t>(in.tellg()) : 0, '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

std::vector<std::string> Leftovers() {
  std::vector<std::string> left;
  for (const std::string& name : FolderEntries("data")) {
    if (name != "program.dat" && name != "program.dat.bak") {
      left.push_back(name);
    }
  }
  return left;
}

bool LeftoverHolds(const std::string& bytes) {
  for (const std::string& name : Leftovers()) {
    if (WholeFile(("data/" + name).c_str()) == bytes) {
      return true;
    }
  }
  return false;
}

int Kills() {
  const char* wanted = std::getenv("ZANDREL_KILLS");
  return wanted != nullptr ? std::atoi(wanted) : 40;
}

TEST(KilledSave, LeavesTheOldCatalogueOrTheNewOneAndASaneBackup) {
  TempFolder folder;
  testing_support::OwnedCatalogue catalogue;
  {
    store::ListBuilder list(catalogue.first());
    for (int i = 0; i < kRecords; ++i) {
      list.AppendCopy(MakeRecord(("Program " + std::to_string(i)).c_str(), "Publisher", "Type",
                                 "IBM", "1.0", "Hard Drive", "1993", "10.00"));
    }
  }
  // Two saves to start from: the data file holds version 1, the backup version 0.
  std::string first_version;
  for (int n = 0; n < 2; ++n) {
    MakeVersion(catalogue, n);
    first_version = n == 0 ? Bytes(catalogue) : first_version;
    ASSERT_TRUE(store::WriteDataFile(catalogue.first()).ok());
  }
  // How long an untouched save takes at most, so the kills fall anywhere inside one.
  long long save_us = 0;
  for (int measured = 0; measured < 3; ++measured) {
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(store::WriteDataFile(catalogue.first()).ok());
    save_us = std::max<long long>(save_us, std::chrono::duration_cast<std::chrono::microseconds>(
                                               std::chrono::steady_clock::now() - started)
                                               .count());
  }
  WriteFileBytes("data/program.dat.bak", first_version);

  std::mt19937 random(20261222);
  std::uniform_int_distribution<long long> moment(0, 2 * save_us);
  int old_kept = 0, new_kept = 0;
  const int kills = Kills();
  for (int kill = 0; kill < kills; ++kill) {
    const std::string older = WholeFile("data/program.dat.bak");
    const std::string old = WholeFile("data/program.dat");
    MakeVersion(catalogue, kill + 2);
    const std::string fresh = Bytes(catalogue);

    const pid_t child = ::fork();
    if (child == 0) {
      ::_exit(store::WriteDataFile(catalogue.first()).ok() ? 0 : 1);
    }
    const long long after_us = moment(random);
    std::this_thread::sleep_for(std::chrono::microseconds(after_us));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    SCOPED_TRACE("kill " + std::to_string(kill) + " after " + std::to_string(after_us) + " us");
    const std::string now = WholeFile("data/program.dat");
    const std::string backup = WholeFile("data/program.dat.bak");
    ASSERT_TRUE(now == old || now == fresh) << "the data file is neither catalogue";
    ASSERT_TRUE(backup == older || backup == old) << "the backup is no generation of them";
    if (now == fresh) {
      // The old file becomes the backup once the new one is in place; a kill between the
      // two renames leaves it under its second name, beside the older backup.
      EXPECT_TRUE(backup == old || (backup == older && LeftoverHolds(old)))
          << "the new file is in place, so the old one is the backup";
    }
    (now == fresh ? new_kept : old_kept) += 1;
    // A killed save may leave its new file and the old file's second name, never more.
    EXPECT_LE(Leftovers().size(), 2u);
  }
  ASSERT_TRUE(store::WriteDataFile(catalogue.first()).ok());
  EXPECT_EQ(Leftovers(), std::vector<std::string>{}) << "the next save clears the leftovers";
  std::printf("%d kills within %lld us: the old catalogue kept %d times, the new one %d times\n",
              kills, save_us, old_kept, new_kept);
}

}  // namespace
