// The three-way merge against git's merge of text files, on thousands of small random
// catalogues written one record a line: each letter is a record, drawn from a few letters so
// that repeats are common, and the two versions are made from the base by random edits that
// the two sides now and then share.
//
// Where git merges cleanly the merge must give the same records and keep nothing in both
// versions. Where git reports a conflict the merge must hold every record either side added
// there, and either say that it kept both versions or have merged by its own rules, which
// resolve more than git's: git calls changes that touch (end and begin at one line, or add
// beside a changed line) a conflict, as it does two additions at one place, and it aligns
// each side on its own terms, where a record repeats, as the merge may not. A merge that kept
// nothing twice must then be what the versions make read as separate changes (see
// SeparateChanges), whichever way git aligned them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "store/catalogue_merge.h"
#include "support/shell_run.h"
#include "support/store_files.h"

namespace {

using store::RecordDigest;

RecordDigest DigestOf(char letter) {
  const char title[2] = {letter, '\0'};
  return store::DigestRecord(testing_support::MakeRecord(title));
}

std::vector<RecordDigest> Digests(const std::string& letters) {
  std::vector<RecordDigest> digests;
  for (char letter : letters) {
    digests.push_back(DigestOf(letter));
  }
  return digests;
}

struct Merged {
  std::string letters;
  std::size_t kept_both = 0;
};

Merged Merge(const std::string& base, const std::string& mine, const std::string& theirs) {
  const store::CatalogueMerge merge =
      store::MergeCatalogues(Digests(base), Digests(mine), Digests(theirs));
  Merged merged{"", merge.kept_both};
  for (const store::MergedRecord& record : merge.records) {
    merged.letters +=
        record.side == store::MergeSide::kMine ? mine.at(record.index) : theirs.at(record.index);
  }
  return merged;
}

// One of git's conflicts: its three versions of the stretch.
struct Conflict {
  std::string mine;
  std::string base;
  std::string theirs;
};

struct OracleMerge {
  std::string clean;  // the merged records, when git merged cleanly
  std::vector<Conflict> conflicts;
};

void WriteLines(const std::string& path, const std::string& letters) {
  std::ofstream out(path);
  for (char letter : letters) {
    out << letter << '\n';
  }
}

// git merge-file in the diff3 style, so that each conflict shows the base's version too.
std::optional<OracleMerge> GitMerge(const std::string& folder, const std::string& base,
                                    const std::string& mine, const std::string& theirs) {
  WriteLines(folder + "/base", base);
  WriteLines(folder + "/mine", mine);
  WriteLines(folder + "/theirs", theirs);
  const testing_support::RunResult run = testing_support::RunShell(
      "cd " + folder + " && git merge-file -p --diff3 mine base theirs 2>/dev/null");
  if (run.status < 0 || run.status > 127) {
    return std::nullopt;
  }
  OracleMerge merge;
  Conflict* conflict = nullptr;
  std::string* into = &merge.clean;
  std::size_t from = 0;
  while (from < run.output.size()) {
    const std::size_t end = run.output.find('\n', from);
    const std::string line = run.output.substr(from, end - from);
    from = end + 1;
    if (line.starts_with("<<<<<<<")) {
      conflict = &merge.conflicts.emplace_back();
      into = &conflict->mine;
    } else if (line.starts_with("|||||||")) {
      into = &conflict->base;
    } else if (line == "=======") {
      into = &conflict->theirs;
    } else if (line.starts_with(">>>>>>>")) {
      into = &merge.clean;
    } else {
      *into += line;
    }
  }
  return merge;
}

// Whether `merged` holds each record `version` has beyond `base` (as many times as it has more).
bool HoldsWhatWasAdded(const std::string& merged, const std::string& base,
                       const std::string& version) {
  for (char letter : version) {
    const auto count = [letter](const std::string& s) {
      return std::count(s.begin(), s.end(), letter);
    };
    if (count(version) > count(base) && count(merged) < count(version) - count(base)) {
      return false;
    }
  }
  return true;
}

// Whether a merge that kept nothing in both versions follows the merge's rules: whether the
// base, mine and theirs read as one stretch after another, each kept by both, changed by one
// side where the other kept it, or changed alike by both, makes `merged`. Two additions at
// one place are a union, theirs then mine; an addition of one side does not touch a change
// both made alike, so that two edits of one record never read as two additions and a
// removal both made.
class SeparateChanges {
 public:
  SeparateChanges(const std::string& base, const std::string& mine, const std::string& theirs)
      : base_(base), mine_(mine), theirs_(theirs) {}

  bool Make(const std::string& merged) {
    merged_ = &merged;
    memo_.clear();
    return From({0, 0, 0, 0}, Last::kKept);
  }

 private:
  enum class Last { kKept, kChange, kTheirsAddition, kMineAddition, kAlikeChange, kAlikeAddition };

  struct At {
    std::size_t base, mine, theirs, merged;
    auto operator<=>(const At&) const = default;
  };

  static bool Holds(const std::string& whole, std::size_t at, const std::string& part) {
    return at + part.size() <= whole.size() && whole.compare(at, part.size(), part) == 0;
  }

  bool From(const At& at, Last last) {
    if (at.base == base_.size() && at.mine == mine_.size() && at.theirs == theirs_.size()) {
      return at.merged == merged_->size();
    }
    const auto key = std::pair(at, last);
    if (const auto found = memo_.find(key); found != memo_.end()) {
      return found->second;
    }
    bool made = false;
    for (std::size_t end = at.base; end <= base_.size() && !made; ++end) {
      made = Piece(at, base_.substr(at.base, end - at.base), last);
    }
    return memo_[key] = made;
  }

  // Whether the rest follows from some reading of the base's `piece` at `at`.
  bool Piece(const At& at, const std::string& piece, Last last) {
    const std::size_t p = piece.size();
    const bool addition = piece.empty();
    const bool after_addition = last == Last::kTheirsAddition || last == Last::kMineAddition;
    const bool mine_kept = Holds(mine_, at.mine, piece);
    const bool theirs_kept = Holds(theirs_, at.theirs, piece);
    if (!addition && mine_kept && theirs_kept && Next(at, p, p, p, piece, Last::kKept)) {
      return true;
    }
    for (std::size_t end = at.theirs; end <= theirs_.size(); ++end) {
      const std::string theirs = theirs_.substr(at.theirs, end - at.theirs);
      if (theirs == piece) {
        continue;
      }
      const bool may_add = !after_addition && last != Last::kAlikeChange;
      if (mine_kept && (!addition || may_add) &&
          Next(at, p, p, theirs.size(), theirs, addition ? Last::kTheirsAddition : Last::kChange)) {
        return true;
      }
      if (Holds(mine_, at.mine, theirs) && (addition || !after_addition) &&
          Next(at, p, theirs.size(), theirs.size(), theirs,
               addition ? Last::kAlikeAddition : Last::kAlikeChange)) {
        return true;
      }
    }
    const bool may_add = last != Last::kMineAddition && last != Last::kAlikeChange;
    for (std::size_t end = at.mine; theirs_kept && end <= mine_.size(); ++end) {
      const std::string mine = mine_.substr(at.mine, end - at.mine);
      if (mine != piece && (!addition || may_add) &&
          Next(at, p, mine.size(), p, mine, addition ? Last::kMineAddition : Last::kChange)) {
        return true;
      }
    }
    return false;
  }

  // Goes on past the records used of the base and the sides, the merge holding `made` next.
  bool Next(const At& at, std::size_t base_used, std::size_t mine_used, std::size_t theirs_used,
            const std::string& made, Last kind) {
    return Holds(*merged_, at.merged, made) &&
           From({at.base + base_used, at.mine + mine_used, at.theirs + theirs_used,
                 at.merged + made.size()},
                kind);
  }

  const std::string& base_;
  const std::string& mine_;
  const std::string& theirs_;
  const std::string* merged_ = nullptr;
  std::map<std::pair<At, Last>, bool> memo_;
};

// A random version of `base`: a few insertions, removals and replacements, with letters of
// the base's few and some new ones.
std::string Edit(std::string letters, int edits, std::mt19937& random) {
  static const std::string kLetters = "ABCDEABCDExyz";
  for (int i = 0; i < edits; ++i) {
    const char letter = kLetters[random() % kLetters.size()];
    const std::size_t at = letters.empty() ? 0 : random() % (letters.size() + 1);
    switch (random() % 3) {
      case 0:
        letters.insert(letters.begin() + static_cast<std::ptrdiff_t>(at), letter);
        break;
      case 1:
        if (at < letters.size()) {
          letters.erase(at, 1);
        }
        break;
      default:
        if (at < letters.size()) {
          letters[at] = letter;
        }
        break;
    }
  }
  return letters;
}

class TempFolder {
 public:
  TempFolder() {
    char name[] = "/tmp/zandrel-merge-oracle-XXXXXX";
    path_ = ::mkdtemp(name) != nullptr ? name : "";
  }
  ~TempFolder() {
    if (!path_.empty()) {
      testing_support::RunShell("rm -rf " + path_);
    }
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A number from the environment, or `otherwise`: another seed or more cases can be tried
// without a rebuild (ZANDREL_MERGE_SEED, ZANDREL_MERGE_CASES).
unsigned long FromEnvironment(const char* name, unsigned long otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::strtoul(value, nullptr, 10) : otherwise;
}

// What is wrong with the merge of one case, measured against git's; nothing when it agrees.
std::optional<std::string> AgainstGit(const std::string& folder, const std::string& base,
                                      const std::string& mine, const std::string& theirs) {
  const std::string name = "base " + base + ", mine " + mine + ", theirs " + theirs;
  const Merged ours = Merge(base, mine, theirs);
  const std::optional<OracleMerge> git = GitMerge(folder, base, mine, theirs);
  if (!git) {
    return name + ": git merge-file failed";
  }
  if (git->conflicts.empty()) {
    if (ours.letters != git->clean || ours.kept_both != 0) {
      return name + " -> " + ours.letters + " (kept both " + std::to_string(ours.kept_both) +
             "); git cleanly " + git->clean;
    }
    return std::nullopt;
  }
  for (const Conflict& conflict : git->conflicts) {
    if (!HoldsWhatWasAdded(ours.letters, conflict.base, conflict.mine) ||
        !HoldsWhatWasAdded(ours.letters, conflict.base, conflict.theirs)) {
      return name + " -> " + ours.letters + " loses records; git's versions " + conflict.mine +
             " | " + conflict.base + " | " + conflict.theirs;
    }
  }
  if (ours.kept_both == 0 && !SeparateChanges(base, mine, theirs).Make(ours.letters)) {
    return name + " -> " + ours.letters + " does not read as separate changes";
  }
  return std::nullopt;
}

TEST(MergeAgainstGit, AgreesWithGitOnRandomCatalogues) {
  ASSERT_EQ(testing_support::RunShell("git --version >/dev/null 2>&1").status, 0)
      << "this test needs git (scripts/install-deps --test)";
  const TempFolder folder;
  ASSERT_FALSE(folder.path().empty());
  const unsigned long seed = FromEnvironment("ZANDREL_MERGE_SEED", 20270104);
  const unsigned long cases = FromEnvironment("ZANDREL_MERGE_CASES", 3000);
  std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
  static const std::string kBaseLetters = "ABCDE";
  for (unsigned long n = 0; n < cases; ++n) {
    std::string base;
    for (std::size_t length = random() % 31; base.size() < length;) {
      base += kBaseLetters[random() % kBaseLetters.size()];
    }
    // Now and then both sides make the same first edits.
    const std::string shared = random() % 3 == 0 ? Edit(base, 1 + random() % 2, random) : base;
    const std::string mine = Edit(shared, static_cast<int>(random() % 4), random);
    const std::string theirs = Edit(shared, static_cast<int>(random() % 4), random);
    if (const auto fault = AgainstGit(folder.path(), base, mine, theirs)) {
      ADD_FAILURE() << "seed " << seed << ", case " << n << ": " << *fault;
    }
  }
}

}  // namespace
