// The merge diffs the base against each side, then walks the base once: records neither side
// changed pass through, and the hunks of both sides are gathered into clusters of hunks whose
// base stretches overlap (or that insert at the same place). A cluster with one side's hunk
// takes that side; a cluster with both is resolved by comparing the two sides' records.
//
// Before the walk, an addition one side made at an end of a stretch the other side replaced
// is looked for in that replacement: what both added there is split off the replacement as an
// addition of its own, so that the two additions meet at one place and are kept once.
#include "store/catalogue_merge.h"

#include <algorithm>

#include "store/catalogue_diff.h"

namespace store {
namespace {

using Digests = std::span<const RecordDigest>;

struct SideHunk {
  RecordHunk hunk;  // left: the base; right: the side
  MergeSide side;
};

bool IsInsertion(const RecordHunk& hunk) {
  return hunk.left_begin == hunk.left_end;
}

// The hunks of one side gathered into a cluster so far, as far as a later hunk of the other
// side can touch them. Hunks come in base order, so a later hunk overlaps a changed stretch
// exactly when it begins (or inserts) before that stretch's end, and overlaps an insertion
// only by inserting at the same place. An insertion just before or after the other side's
// stretch does not conflict.
struct ClusterReach {
  std::size_t changed_end = 0;  // the largest end of a non-empty base stretch
  bool has_insertion = false;
  std::size_t insertion_at = 0;  // the last insertion's place

  bool Touches(const RecordHunk& later) const {
    if (later.left_begin < changed_end) {
      return true;
    }
    return IsInsertion(later) && has_insertion && insertion_at == later.left_begin;
  }

  void Add(const RecordHunk& hunk) {
    if (IsInsertion(hunk)) {
      has_insertion = true;
      insertion_at = hunk.left_begin;
    } else {
      changed_end = std::max(changed_end, hunk.left_end);
    }
  }
};

// One side's records and the hunks that made them from the base.
struct Side {
  Digests records;
  std::vector<RecordHunk> hunks;
};

// How many records `a` and `b` have alike at their starts (or, `from_end`, at their ends).
std::size_t SharedLength(Digests a, Digests b, bool from_end) {
  const std::size_t most = std::min(a.size(), b.size());
  std::size_t n = 0;
  while (n < most && (from_end ? a[a.size() - 1 - n] == b[b.size() - 1 - n] : a[n] == b[n])) {
    ++n;
  }
  return n;
}

Digests RightOf(const Side& side, const RecordHunk& hunk) {
  return side.records.subspan(hunk.right_begin, hunk.right_end - hunk.right_begin);
}

// The records `other` inserts at `place`, or nothing.
Digests InsertedAt(const Side& other, std::size_t place) {
  const auto found =
      std::lower_bound(other.hunks.begin(), other.hunks.end(), place,
                       [](const RecordHunk& hunk, std::size_t at) { return hunk.left_begin < at; });
  for (auto it = found; it != other.hunks.end() && it->left_begin == place; ++it) {
    if (IsInsertion(*it)) {
      return RightOf(other, *it);
    }
  }
  return {};
}

// The hunks of `side`, each replacement split where the other side inserted, at its start or
// its end, records that begin (or end) the replacement's own.
std::vector<RecordHunk> SplitSharedInsertions(const Side& side, const Side& other) {
  std::vector<RecordHunk> split;
  for (const RecordHunk& hunk : side.hunks) {
    if (IsInsertion(hunk) || hunk.right_begin == hunk.right_end) {
      split.push_back(hunk);
      continue;
    }
    const Digests replacement = RightOf(side, hunk);
    const std::size_t head = SharedLength(replacement, InsertedAt(other, hunk.left_begin), false);
    const std::size_t tail =
        std::min(SharedLength(replacement, InsertedAt(other, hunk.left_end), true),
                 replacement.size() - head);
    const std::size_t middle_begin = hunk.right_begin + head;
    const std::size_t middle_end = hunk.right_end - tail;
    if (head > 0) {
      split.push_back({hunk.left_begin, hunk.left_begin, hunk.right_begin, middle_begin});
    }
    split.push_back({hunk.left_begin, hunk.left_end, middle_begin, middle_end});
    if (tail > 0) {
      split.push_back({hunk.left_end, hunk.left_end, middle_end, hunk.right_end});
    }
  }
  return split;
}

// Both sides' hunks in base order; at one place an insertion comes before a change.
std::vector<SideHunk> BothSidesHunks(const Side& mine, const Side& theirs) {
  std::vector<SideHunk> all;
  for (const RecordHunk& hunk : SplitSharedInsertions(mine, theirs)) {
    all.push_back({hunk, MergeSide::kMine});
  }
  for (const RecordHunk& hunk : SplitSharedInsertions(theirs, mine)) {
    all.push_back({hunk, MergeSide::kTheirs});
  }
  std::stable_sort(all.begin(), all.end(), [](const SideHunk& a, const SideHunk& b) {
    if (a.hunk.left_begin != b.hunk.left_begin) {
      return a.hunk.left_begin < b.hunk.left_begin;
    }
    return a.hunk.left_end < b.hunk.left_end;
  });
  return all;
}

class MergeWalk {
 public:
  MergeWalk(Digests mine, Digests theirs) : mine_(mine), theirs_(theirs) {}

  // Passes the base records before `base_to` through, from mine (both sides hold them).
  void PassUnchanged(std::size_t base_to) {
    for (; base_at_ < base_to; ++base_at_) {
      merge_.records.push_back({MergeSide::kMine, mine_at_++});
      ++theirs_at_;
    }
  }

  // Resolves a cluster of hunks, whose base stretch ends at `base_end`.
  void Resolve(std::span<const SideHunk> cluster, std::size_t base_end) {
    const std::size_t base_length = base_end - base_at_;
    const std::size_t mine_end = SideEnd(cluster, MergeSide::kMine, mine_at_, base_length);
    const std::size_t theirs_end = SideEnd(cluster, MergeSide::kTheirs, theirs_at_, base_length);
    const bool mine_changed = Has(cluster, MergeSide::kMine);
    const bool theirs_changed = Has(cluster, MergeSide::kTheirs);
    if (!theirs_changed) {
      Emit(MergeSide::kMine, mine_at_, mine_end);
    } else if (!mine_changed) {
      Emit(MergeSide::kTheirs, theirs_at_, theirs_end);
      merge_.theirs_changes += std::max(base_length, theirs_end - theirs_at_);
    } else if (base_length == 0) {
      UniteInsertions(mine_end, theirs_end);
    } else {
      ResolveConflict(mine_end, theirs_end);
    }
    base_at_ = base_end;
    mine_at_ = mine_end;
    theirs_at_ = theirs_end;
  }

  CatalogueMerge Finish(std::size_t base_size) {
    PassUnchanged(base_size);
    return std::move(merge_);
  }

 private:
  static bool Has(std::span<const SideHunk> cluster, MergeSide side) {
    return std::any_of(cluster.begin(), cluster.end(),
                       [side](const SideHunk& h) { return h.side == side; });
  }

  // Where the side's records for the cluster end: its start plus the base stretch, grown or
  // shrunk by each of its hunks.
  static std::size_t SideEnd(std::span<const SideHunk> cluster, MergeSide side, std::size_t side_at,
                             std::size_t base_length) {
    std::size_t end = side_at + base_length;
    for (const SideHunk& h : cluster) {
      if (h.side == side) {
        end = end + (h.hunk.right_end - h.hunk.right_begin) - (h.hunk.left_end - h.hunk.left_begin);
      }
    }
    return end;
  }

  // Both sides added records at one place: their union, each record both added once (in
  // their longest common order, taken from mine), and around those theirs then mine. No base
  // record has two versions here, so nothing counts as kept in both.
  void UniteInsertions(std::size_t mine_end, std::size_t theirs_end) {
    const Digests theirs = theirs_.subspan(theirs_at_, theirs_end - theirs_at_);
    const Digests mine = mine_.subspan(mine_at_, mine_end - mine_at_);
    std::size_t alike_from = 0;  // in mine
    for (const RecordHunk& hunk : DiffRecords(theirs, mine)) {
      Emit(MergeSide::kMine, mine_at_ + alike_from, mine_at_ + hunk.right_begin);
      Emit(MergeSide::kTheirs, theirs_at_ + hunk.left_begin, theirs_at_ + hunk.left_end);
      Emit(MergeSide::kMine, mine_at_ + hunk.right_begin, mine_at_ + hunk.right_end);
      merge_.theirs_changes += hunk.left_end - hunk.left_begin;
      alike_from = hunk.right_end;
    }
    Emit(MergeSide::kMine, mine_at_ + alike_from, mine_end);
  }

  // Both sides changed the stretch: the records they share at its ends once, and between
  // them theirs then mine (nothing at all twice when both made the same change).
  void ResolveConflict(std::size_t mine_end, std::size_t theirs_end) {
    std::size_t mine_from = mine_at_;
    std::size_t theirs_from = theirs_at_;
    while (mine_from < mine_end && theirs_from < theirs_end &&
           mine_[mine_from] == theirs_[theirs_from]) {
      ++mine_from;
      ++theirs_from;
    }
    std::size_t mine_to = mine_end;
    std::size_t theirs_to = theirs_end;
    while (mine_to > mine_from && theirs_to > theirs_from &&
           mine_[mine_to - 1] == theirs_[theirs_to - 1]) {
      --mine_to;
      --theirs_to;
    }
    Emit(MergeSide::kMine, mine_at_, mine_from);
    Emit(MergeSide::kTheirs, theirs_from, theirs_to);
    Emit(MergeSide::kMine, mine_from, mine_to);
    Emit(MergeSide::kMine, mine_to, mine_end);
    merge_.theirs_changes += theirs_to - theirs_from;
    merge_.kept_both += (theirs_to - theirs_from) + (mine_to - mine_from);
  }

  void Emit(MergeSide side, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      merge_.records.push_back({side, i});
    }
  }

  Digests mine_;
  Digests theirs_;
  std::size_t base_at_ = 0;
  std::size_t mine_at_ = 0;
  std::size_t theirs_at_ = 0;
  CatalogueMerge merge_;
};

}  // namespace

CatalogueMerge MergeCatalogues(Digests base, Digests mine, Digests theirs) {
  const Side mine_side{mine, DiffRecords(base, mine)};
  const Side theirs_side{theirs, DiffRecords(base, theirs)};
  const std::vector<SideHunk> hunks = BothSidesHunks(mine_side, theirs_side);
  MergeWalk walk(mine, theirs);
  for (std::size_t first = 0; first < hunks.size();) {
    ClusterReach reach[2];
    auto reach_of = [&reach](MergeSide side) -> ClusterReach& {
      return reach[side == MergeSide::kMine ? 0 : 1];
    };
    auto other_of = [](MergeSide side) {
      return side == MergeSide::kMine ? MergeSide::kTheirs : MergeSide::kMine;
    };
    reach_of(hunks[first].side).Add(hunks[first].hunk);
    std::size_t cluster_end = hunks[first].hunk.left_end;
    std::size_t last = first + 1;
    for (; last < hunks.size() && reach_of(other_of(hunks[last].side)).Touches(hunks[last].hunk);
         ++last) {
      reach_of(hunks[last].side).Add(hunks[last].hunk);
      cluster_end = std::max(cluster_end, hunks[last].hunk.left_end);
    }
    walk.PassUnchanged(hunks[first].hunk.left_begin);
    walk.Resolve(std::span(hunks).subspan(first, last - first), cluster_end);
    first = last;
  }
  return walk.Finish(base.size());
}

}  // namespace store
