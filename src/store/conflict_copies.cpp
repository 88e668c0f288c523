/*
 * Finds the conflict copies beside a data file by their names and folds one at a time into it. A
 * fold reads both files into lists, merges the copy's list into the data file's, writes the
 * result, notes that write for later merges and only then renames the copy. With an ancestor the
 * merge is three-way; without one it only adds records. The lists are read in full before anything
 * on disk changes, so a file that cannot be read stops the fold early.
 */
#include "store/conflict_copies.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "store/catalogue.h"
#include "store/list_merge.h"
#include "store/record_digest_array.h"

namespace store {

namespace {

std::string Lowered(const std::string& text) {
  std::string lower;
  for (char c : text) {
    // Only the letters A to Z change, whatever the locale; other bytes, such as those of UTF-8
    // names, pass through.
    lower += c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
  }
  return lower;
}

// The first free name for a copy set aside: "<copy>.merged", else with a number.
std::optional<std::string> SetAsideName(const std::string& copy) {
  // Tries "x.merged", then "x.merged-2" up to "x.merged-999".
  for (int number = 1; number < 1000; ++number) {
    const std::string name =
        copy + ".merged" + (number == 1 ? std::string() : "-" + std::to_string(number));
    struct stat info;
    // lstat also sees a dangling link as a taken name. Any error other than ENOENT leaves the name
    // in doubt, so it is passed over.
    if (::lstat(name.c_str(), &info) != 0 && errno == ENOENT) {
      return name;
    }
  }
  return std::nullopt;
}

base::Result<std::string> SetAside(const std::string& copy) {
  const std::optional<std::string> name = SetAsideName(copy);
  if (!name || ::rename(copy.c_str(), name->c_str()) != 0) {
    return base::Fail("the copy " + copy + " is merged into the data file but could not be set " +
                      "aside (" + (name ? std::strerror(errno) : "no free name") +
                      "); remove it, or it is merged again");
  }
  return *name;
}

KnownVersion VersionOfList(const program_info* first) {
  KnownVersion version;
  version.existed = true;
  version.records = DigestList(first);
  return version;
}

}  // namespace

bool IsConflictCopy(const std::string& name, const std::string& data_name) {
  // Without a dot, substr up to npos makes the whole name the stem. "program.dat" splits into
  // "program" and ".dat", so "program (Conflicted copy).dat" matches, while the same name with
  // ".merged" behind it no longer ends in ".dat".
  const std::size_t dot = data_name.rfind('.');
  const std::string stem = data_name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : data_name.substr(dot);
  return name != data_name && name.starts_with(stem) && name.ends_with(extension) &&
         Lowered(name).find("conflict") != std::string::npos;
}

std::vector<std::string> FindConflictCopies(const std::string& data_path) {
  const std::filesystem::path path(data_path);
  // A bare file name has no parent folder, so the working folder is searched; the paths returned
  // still come out bare, without "./".
  const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  std::vector<std::string> copies;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    if (entry->is_regular_file(error) &&
        IsConflictCopy(entry->path().filename().string(), path.filename().string())) {
      copies.push_back((path.parent_path() / entry->path().filename()).string());
    }
  }
  // A directory lists its entries in no particular order.
  std::sort(copies.begin(), copies.end());
  return copies;
}

base::Result<ConflictFold> FoldConflictCopy(const std::string& data_path, const char* backup_path,
                                            const std::string& copy,
                                            const std::optional<KnownVersion>& ancestor) {
  OwnedList mine;
  OwnedList theirs;
  TRY(ReadDataFile(mine.first(), data_path.c_str()));
  TRY(ReadDataFile(theirs.first(), copy.c_str()));
  // From now on this machine's writes start from the side that came from elsewhere: the
  // data file, unless this machine wrote it, else the copy.
  const KnownVersion taken_in =
      VersionOfList(HoldsOwnLastWrite(data_path, data_path) ? theirs.first() : mine.first());
  // taken_in had to be made before this point: the merge changes mine and consumes theirs, and the
  // write below replaces the file that HoldsOwnLastWrite examined.
  ConflictFold fold;
  if (ancestor) {
    // The exchange hands the copy's nodes to the merge and leaves theirs empty, so they have one
    // owner.
    const CatalogueMerge merge = MergeLists(mine.first(), std::exchange(theirs.first(), nullptr),
                                            ancestor->records, ancestor->key);
    fold.changes_in = merge.theirs_changes;
    fold.kept_both = merge.kept_both;
  } else {
    fold.changes_in = FoldInList(mine.first(), std::exchange(theirs.first(), nullptr));
    fold.as_union = true;
  }
  RecordDigestArray written;
  TRY(WriteDataFile(mine.first(), written, data_path.c_str(), backup_path));
  // Noted before the copy is set aside, because a failed rename returns at once while the data
  // file is already replaced.
  NoteOwnWrite(data_path, backup_path, written.view(), &taken_in);
  fold.set_aside_as = TRY(SetAside(copy));
  return fold;
}

}  // namespace store
