// Test helpers for anything that touches the store's files: a fresh current folder for each
// test, whole-file reads and writes, records made from texts, and a catalogue that frees
// itself. Header-only, so test programs that never touch the store need not link it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "store/catalogue.h"
#include "store/program_info.h"
#include "store/record_list.h"

namespace testing_support {

// Makes a fresh folder, makes it the current one with its own "state" folder inside as the
// user's state folder (XDG_STATE_HOME), and on destruction goes back and removes it with
// everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string previous_;
  std::optional<std::string> previous_state_;
};

// The whole file as bytes; an empty string when it cannot be read (check FileExists).
std::string ReadFileBytes(const std::string& path);
// Creates folders on the way as needed.
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
// The names in `folder`, sorted.
std::vector<std::string> FolderEntries(const std::string& folder);

// A record with the given texts, stored by the common text-field rule.
store::program_info MakeRecord(const char* title, const char* publisher = "", const char* type = "",
                               const char* computer = "", const char* version = "",
                               const char* media = "", const char* copyright = "",
                               const char* cost = "");

// The data file bytes of these records, one after the other.
std::string RecordFileBytes(std::initializer_list<store::program_info> records);

// A catalogue list owned by the test and freed with it.
class OwnedCatalogue {
 public:
  OwnedCatalogue() = default;
  explicit OwnedCatalogue(std::initializer_list<store::program_info> records);
  ~OwnedCatalogue();
  OwnedCatalogue(const OwnedCatalogue&) = delete;
  OwnedCatalogue& operator=(const OwnedCatalogue&) = delete;

  store::program_info*& first() { return first_; }
  // The nodes in list order, checking on the way that every `prev` points back.
  std::vector<const store::program_info*> Nodes() const;

 private:
  store::program_info* first_ = nullptr;
};

// The catalogue object the screens work on, holding copies of these records.
class FilledCatalogue : public store::Catalogue {
 public:
  FilledCatalogue() = default;
  explicit FilledCatalogue(std::initializer_list<store::program_info> records);

  // The nodes in list order, checking on the way that every `prev` points back.
  std::vector<const store::program_info*> Nodes() const;
};

// The nodes of the list at `first` in list order, checking on the way that every `prev`
// points back.
std::vector<const store::program_info*> NodesOf(const store::program_info* first);

// Definitions.

inline TempFolder::TempFolder() {
  std::error_code error;
  previous_ = std::filesystem::current_path(error).string();
  std::string pattern = (std::filesystem::temp_directory_path(error) / "zandrel-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr || ::chdir(pattern.c_str()) != 0) {
    ADD_FAILURE() << "cannot make a fresh folder from " << pattern;
    return;
  }
  path_ = pattern;
  // The user's state folder, where unsaved changes go when data/ cannot take them, is the
  // test's too: no test writes to the real one.
  if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr) {
    previous_state_ = state;
  }
  ::setenv("XDG_STATE_HOME", (path_ + "/state").c_str(), 1);
}

inline TempFolder::~TempFolder() {
  if (previous_state_) {
    ::setenv("XDG_STATE_HOME", previous_state_->c_str(), 1);
  } else {
    ::unsetenv("XDG_STATE_HOME");
  }
  if (::chdir(previous_.c_str()) != 0) {
    ADD_FAILURE() << "cannot go back to " << previous_;
  }
  if (!path_.empty()) {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
}

inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) {
    std::filesystem::create_directories(parent);
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << "cannot write " << path;
}

inline bool FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

inline std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    names.push_back(entry->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

inline store::program_info MakeRecord(const char* title, const char* publisher, const char* type,
                                      const char* computer, const char* version, const char* media,
                                      const char* copyright, const char* cost) {
  store::program_info record;
  store::StoreField(record.title, title);
  store::StoreField(record.publisher, publisher);
  store::StoreField(record.type, type);
  store::StoreField(record.computer, computer);
  store::StoreField(record.version, version);
  store::StoreField(record.media, media);
  store::StoreField(record.copyright, copyright);
  store::StoreField(record.cost, cost);
  return record;
}

inline std::string RecordFileBytes(std::initializer_list<store::program_info> records) {
  std::string bytes;
  for (const store::program_info& record : records) {
    store::RecordBytes encoded = store::EncodeRecord(record);
    bytes.append(encoded.data(), encoded.size());
  }
  return bytes;
}

inline OwnedCatalogue::OwnedCatalogue(std::initializer_list<store::program_info> records) {
  store::ListBuilder list(first_);
  for (const store::program_info& record : records) {
    list.AppendCopy(record);
  }
}

inline OwnedCatalogue::~OwnedCatalogue() {
  store::Remove(first_);
}

inline std::vector<const store::program_info*> OwnedCatalogue::Nodes() const {
  return NodesOf(first_);
}

inline FilledCatalogue::FilledCatalogue(std::initializer_list<store::program_info> records) {
  for (const store::program_info& record : records) {
    Append(record);
  }
}

inline std::vector<const store::program_info*> FilledCatalogue::Nodes() const {
  return NodesOf(first());
}

inline std::vector<const store::program_info*> NodesOf(const store::program_info* first) {
  std::vector<const store::program_info*> nodes;
  const store::program_info* previous = nullptr;
  for (const store::program_info* node = first; node != nullptr; node = node->next) {
    EXPECT_EQ(node->prev, previous) << "node " << nodes.size() << " links back wrongly";
    nodes.push_back(node);
    previous = node;
  }
  return nodes;
}

}  // namespace testing_support
