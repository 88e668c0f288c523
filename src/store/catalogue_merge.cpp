// The merge diffs the base against each side, then walks the base once: records neither side
// changed pass through, and the hunks of both sides are gathered into clusters of hunks whose
// base stretches overlap (or that insert at the same place). A cluster with one side's hunk
// takes that side; a cluster with both is resolved by comparing the two sides' records.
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
    return later.left_begin == later.left_end && has_insertion && insertion_at == later.left_begin;
  }

  void Add(const RecordHunk& hunk) {
    if (hunk.left_begin == hunk.left_end) {
      has_insertion = true;
      insertion_at = hunk.left_begin;
    } else {
      changed_end = std::max(changed_end, hunk.left_end);
    }
  }
};

// Both sides' hunks in base order; at one place an insertion comes before a change.
std::vector<SideHunk> BothSidesHunks(Digests base, Digests mine, Digests theirs) {
  std::vector<SideHunk> all;
  for (const RecordHunk& hunk : DiffRecords(base, mine)) {
    all.push_back({hunk, MergeSide::kMine});
  }
  for (const RecordHunk& hunk : DiffRecords(base, theirs)) {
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

  // Resolves the cluster of hunks [first, last), whose base stretch ends at `base_end`.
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
    } else {
      ResolveConflict(mine_end, theirs_end, base_length);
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

  // Both sides changed the stretch: the records they share at its ends once, and between
  // them theirs then mine (nothing at all twice when both made the same change).
  void ResolveConflict(std::size_t mine_end, std::size_t theirs_end, std::size_t base_length) {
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
    const bool alike = mine_from == mine_to && theirs_from == theirs_to;
    if (alike) {
      return;
    }
    // Their records came in beside mine; where both inserted at one place that is a union,
    // where both changed the same records the base's are now there in both versions.
    merge_.theirs_changes += theirs_to - theirs_from;
    merge_.kept_both += base_length;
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
  const std::vector<SideHunk> hunks = BothSidesHunks(base, mine, theirs);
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
