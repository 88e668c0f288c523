// The alignment is Myers' O(ND) difference algorithm in its linear-space form: a box of both
// sides still to align is cut where the searches from its two corners first meet on a
// shortest edit path, and the two smaller boxes are aligned the same way. Boxes wait on an
// explicit stack, so no input recurses deeply, and the records a box begins and ends with
// alike are matched before it is searched, which leaves a catalogue with a few changes only
// small boxes to search. The search runs on the records both sides hold, less those that
// match too often to tell (see AmongUnmatched); the groups of changed records it leaves are
// then slid along runs of repeated records to one canonical place.
//
// Where alignments of equal length differ, the search breaks ties, widens its diagonals and
// cuts its boxes as git's diff does, and leaves out the same records, so that both sides of a
// merge, each diffed against the base on its own, place an edit they share alike: two minimal
// alignments of one run of repeated records would otherwise split one change into two.
#include "store/catalogue_diff.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace store {
namespace {

using Digests = std::span<const RecordDigest>;
using Coordinate = std::int64_t;

// A stretch of both sides: left [left_begin, left_end) against right [right_begin, right_end).
struct Box {
  std::size_t left_begin = 0;
  std::size_t left_end = 0;
  std::size_t right_begin = 0;
  std::size_t right_end = 0;
};

// How many edits the search from each corner of a box may take before it settles for the
// furthest point it reached: beyond it a box is cut there, so that two versions that share
// little still align in time that grows with their sizes (not with their product), and the
// edits found stay valid though no longer the fewest.
constexpr Coordinate kSearchBound = 256;

// Where a box is cut: the records left [x, u) and right [y, v) match one another, and the
// boxes before and after them remain.
struct Cut {
  Coordinate x = 0;
  Coordinate y = 0;
  Coordinate u = 0;
  Coordinate v = 0;
};

constexpr Coordinate kUnreached = std::numeric_limits<Coordinate>::min();

// The furthest point one search reached on each diagonal in [low, high], those it can reach
// within the bound (the rest read as unreached): a box's search needs memory by the bound,
// not by the box.
class Diagonals {
 public:
  Diagonals(Coordinate low, Coordinate high)
      : low_(low), high_(high), x_(static_cast<std::size_t>(high - low + 1), kUnreached) {}

  Coordinate Get(Coordinate k) const {
    return k < low_ || k > high_ ? kUnreached : x_[static_cast<std::size_t>(k - low_)];
  }
  void Set(Coordinate k, Coordinate x) { x_[static_cast<std::size_t>(k - low_)] = x; }

 private:
  Coordinate low_;
  Coordinate high_;
  std::vector<Coordinate> x_;
};

// The search of one box. Diagonal k holds the points (x, y) with x - y == k; each search
// keeps, for each diagonal it reached, its furthest point along it (forward: the largest x;
// backward: the smallest). Each search widens its range of diagonals by one a side per edit,
// within the box; the diagonal just beyond either end of the range holds a mark that loses
// every comparison, so the step onto the range's edge comes from inside it.
class MiddleSnake {
 public:
  MiddleSnake(Digests left, Digests right, const Box& box)
      : left_(left.subspan(box.left_begin, box.left_end - box.left_begin)),
        right_(right.subspan(box.right_begin, box.right_end - box.right_begin)),
        n_(static_cast<Coordinate>(left_.size())),
        m_(static_cast<Coordinate>(right_.size())),
        forward_(std::max(-m_ - 1, -(kSearchBound + 2)), std::min(n_ + 1, kSearchBound + 2)),
        backward_(std::max(-m_ - 1, n_ - m_ - (kSearchBound + 2)),
                  std::min(n_ + 1, n_ - m_ + kSearchBound + 2)) {}

  // The point where the two searches first meet on a shortest edit path: the forward one at
  // the end of the records it slid along, the backward one at their start. The box holds
  // records on both sides and begins and ends with records that differ, so no path is free
  // of edits.
  Cut Find() {
    const Coordinate delta = n_ - m_;
    const bool odd = (delta & 1) != 0;
    Range forward{0, 0};
    Range backward{delta, delta};
    forward_.Set(0, 0);
    backward_.Set(delta, n_);
    for (Coordinate d = 1;; ++d) {
      if (d > kSearchBound) {
        return FurthestForward(forward);
      }
      Widen(forward, forward_, kBeforeAll);
      for (Coordinate k = forward.high; k >= forward.low; k -= 2) {
        if (const auto cut = StepForward(k, odd, backward)) {
          return *cut;
        }
      }
      Widen(backward, backward_, kAfterAll);
      for (Coordinate k = backward.high; k >= backward.low; k -= 2) {
        if (const auto cut = StepBackward(k, odd, forward)) {
          return *cut;
        }
      }
    }
  }

 private:
  // The diagonals one search holds after some edits.
  struct Range {
    Coordinate low;
    Coordinate high;
    bool Holds(Coordinate k) const { return k >= low && k <= high; }
  };

  static constexpr Coordinate kBeforeAll = -1;
  static constexpr Coordinate kAfterAll = std::numeric_limits<Coordinate>::max();

  // One more edit: a diagonal more at each end while the box has one there, else one fewer,
  // which keeps the diagonals of the range those an edit more can reach.
  void Widen(Range& range, Diagonals& diagonals, Coordinate mark) const {
    if (range.low > -m_) {
      diagonals.Set(--range.low - 1, mark);
    } else {
      ++range.low;
    }
    if (range.high < n_) {
      diagonals.Set(++range.high + 1, mark);
    } else {
      --range.high;
    }
  }

  bool Same(Coordinate x, Coordinate y) const {
    return left_[static_cast<std::size_t>(x)] == right_[static_cast<std::size_t>(y)];
  }

  // The forward search's step onto diagonal k: from k - 1 by dropping a left record (x grows)
  // unless k + 1, by taking a right one, reached further; then along matching records.
  std::optional<Cut> StepForward(Coordinate k, bool odd, const Range& backward) {
    const Coordinate from_below = forward_.Get(k - 1);
    const Coordinate from_above = forward_.Get(k + 1);
    Coordinate x = from_below >= from_above ? from_below + 1 : from_above;
    while (x < n_ && x - k < m_ && Same(x, x - k)) {
      ++x;
    }
    forward_.Set(k, x);
    if (odd && backward.Holds(k) && backward_.Get(k) <= x) {
      return Cut{x, x - k, x, x - k};
    }
    return std::nullopt;
  }

  // The backward search's step onto diagonal k, from the end of the box towards its start.
  std::optional<Cut> StepBackward(Coordinate k, bool odd, const Range& forward) {
    const Coordinate from_below = backward_.Get(k - 1);
    const Coordinate from_above = backward_.Get(k + 1);
    Coordinate x = from_below < from_above ? from_below : from_above - 1;
    while (x > 0 && x - k > 0 && Same(x - 1, x - k - 1)) {
      --x;
    }
    backward_.Set(k, x);
    if (!odd && forward.Holds(k) && x <= forward_.Get(k)) {
      return Cut{x, x - k, x, x - k};
    }
    return std::nullopt;
  }

  // The point the forward search reached furthest into the box, as a cut with no records of
  // its own.
  Cut FurthestForward(const Range& forward) const {
    Cut best;
    for (Coordinate k = forward.low; k <= forward.high; ++k) {
      const Coordinate x = forward_.Get(k);
      if (x >= 0 && x <= n_ && x - k >= 0 && x - k <= m_ && x + (x - k) > best.x + best.y) {
        best = {x, x - k, x, x - k};
      }
    }
    return best;
  }

  Digests left_;
  Digests right_;
  Coordinate n_;
  Coordinate m_;
  Diagonals forward_;
  Diagonals backward_;
};

// Which records of each side are changed: those not matched with one of the other side (the
// matched ones pair off in order).
struct Changed {
  std::vector<bool> left;
  std::vector<bool> right;
};

// Matches the records a box begins and ends with alike, and shrinks it to what lies between.
void MatchEnds(Digests left, Digests right, Box& box, Changed& changed) {
  while (box.left_begin < box.left_end && box.right_begin < box.right_end &&
         left[box.left_begin] == right[box.right_begin]) {
    changed.left[box.left_begin++] = false;
    changed.right[box.right_begin++] = false;
  }
  while (box.left_begin < box.left_end && box.right_begin < box.right_end &&
         left[box.left_end - 1] == right[box.right_end - 1]) {
    changed.left[--box.left_end] = false;
    changed.right[--box.right_end] = false;
  }
}

Changed AlignBoxes(Digests left, Digests right) {
  Changed changed{std::vector<bool>(left.size(), true), std::vector<bool>(right.size(), true)};
  std::vector<Box> stack{{0, left.size(), 0, right.size()}};
  while (!stack.empty()) {
    Box box = stack.back();
    stack.pop_back();
    MatchEnds(left, right, box, changed);
    if (box.left_begin == box.left_end || box.right_begin == box.right_end) {
      continue;
    }
    const Cut cut = MiddleSnake(left, right, box).Find();
    const auto left_at = [&box](Coordinate x) {
      return box.left_begin + static_cast<std::size_t>(x);
    };
    const auto right_at = [&box](Coordinate y) {
      return box.right_begin + static_cast<std::size_t>(y);
    };
    for (Coordinate i = 0; i < cut.u - cut.x; ++i) {
      changed.left[left_at(cut.x + i)] = false;
      changed.right[right_at(cut.y + i)] = false;
    }
    stack.push_back({left_at(cut.u), box.left_end, right_at(cut.v), box.right_end});
    stack.push_back({box.left_begin, left_at(cut.x), box.right_begin, right_at(cut.y)});
  }
  return changed;
}

// How often each record occurs in a version, in an open-addressed table of their places: a
// few bytes a record and no allocation per record, since a large diff asks it of the whole
// catalogue.
class RecordCounts {
 public:
  explicit RecordCounts(Digests records) : records_(records) {
    std::size_t capacity = 16;
    while (capacity < 2 * records.size()) {
      capacity *= 2;
    }
    slots_.assign(capacity, Slot{});
    mask_ = capacity - 1;
    for (std::size_t i = 0; i < records.size(); ++i) {
      Slot& slot = slots_[SlotOf(records[i])];
      if (slot.first == kEmpty) {
        slot.first = static_cast<std::uint32_t>(i);
      }
      ++slot.count;
    }
  }

  std::size_t Count(const RecordDigest& digest) const { return slots_[SlotOf(digest)].count; }

 private:
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;

  // A record's first place and its count side by side, read with one access.
  struct Slot {
    std::uint32_t first = kEmpty;
    std::uint32_t count = 0;
  };

  // The slot that holds `digest`, or the empty one where it would go.
  std::size_t SlotOf(const RecordDigest& digest) const {
    for (std::size_t slot = RecordDigestHash{}(digest)&mask_;; slot = (slot + 1) & mask_) {
      if (slots_[slot].first == kEmpty || records_[slots_[slot].first] == digest) {
        return slot;
      }
    }
  }

  Digests records_;
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
};

// How a record of the stretch to align stands with the other version.
enum class Match : std::uint8_t { kNone, kFew, kMany };

// Whether a record the other version holds many times lies among records it does not hold:
// in the run about it (up to 100 records each way) of records the other version holds not at
// all or many times, some on each side are not held at all and fewer than a quarter of the
// run are held many times. Such a record matches little on its own, and left out of the
// search it no longer ties a stretch replaced whole to the other version's copies of it.
bool AmongUnmatched(const std::vector<Match>& match, std::size_t i) {
  constexpr std::size_t kWindow = 100;
  const std::size_t first = i > kWindow ? i - kWindow : 0;
  const std::size_t last = std::min(match.size() - 1, i + kWindow);
  std::size_t none_before = 0;
  std::size_t many = 1;
  for (std::size_t j = i; j > first && match[j - 1] != Match::kFew; --j) {
    ++(match[j - 1] == Match::kNone ? none_before : many);
  }
  if (none_before == 0) {
    return false;
  }
  std::size_t none_after = 0;
  many += 1;
  for (std::size_t j = i + 1; j <= last && match[j] != Match::kFew; ++j) {
    ++(match[j] == Match::kNone ? none_after : many);
  }
  if (none_after == 0) {
    return false;
  }
  const std::size_t none = none_before + none_after;
  return many * 4 < many + none;
}

// The places of the records of the stretch `one` that the search takes: those the whole
// other version holds, less those it holds many times (about twice the square root of the
// size of `one`'s whole version, `one_size`, at most 1024) that lie among records it does
// not hold.
std::vector<std::size_t> Searched(Digests one, std::size_t one_size, Digests other_whole) {
  const RecordCounts counts(other_whole);
  std::size_t many = 1;
  for (std::size_t n = one_size; n > 0; n >>= 2) {
    many <<= 1;
  }
  many = std::min<std::size_t>(many, 1024);
  std::vector<Match> match(one.size());
  for (std::size_t i = 0; i < one.size(); ++i) {
    const std::size_t held = counts.Count(one[i]);
    match[i] = held == 0 ? Match::kNone : held >= many ? Match::kMany : Match::kFew;
  }
  std::vector<std::size_t> places;
  places.reserve(one.size());
  for (std::size_t i = 0; i < one.size(); ++i) {
    if (match[i] == Match::kFew || (match[i] == Match::kMany && !AmongUnmatched(match, i))) {
      places.push_back(i);
    }
  }
  return places;
}

std::vector<RecordDigest> At(Digests records, const std::vector<std::size_t>& places) {
  std::vector<RecordDigest> picked;
  picked.reserve(places.size());
  for (const std::size_t place : places) {
    picked.push_back(records[place]);
  }
  return picked;
}

// A record that the other side does not hold at all is changed whatever the alignment, so
// the search runs without those records (and those AmongUnmatched leaves out): between what
// both begin and end with, where the changes are, it then meets fewer records, and where it
// may choose between alignments of equal length a record only one side holds no longer pulls
// the others towards it.
Changed Align(Digests left, Digests right) {
  Changed changed{std::vector<bool>(left.size(), true), std::vector<bool>(right.size(), true)};
  Box box{0, left.size(), 0, right.size()};
  MatchEnds(left, right, box, changed);
  const Digests left_middle = left.subspan(box.left_begin, box.left_end - box.left_begin);
  const Digests right_middle = right.subspan(box.right_begin, box.right_end - box.right_begin);
  const std::vector<std::size_t> left_kept = Searched(left_middle, left.size(), right);
  const std::vector<std::size_t> right_kept = Searched(right_middle, right.size(), left);
  const Changed kept = AlignBoxes(At(left_middle, left_kept), At(right_middle, right_kept));
  for (std::size_t i = 0; i < left_kept.size(); ++i) {
    changed.left[box.left_begin + left_kept[i]] = kept.left[i];
  }
  for (std::size_t i = 0; i < right_kept.size(); ++i) {
    changed.right[box.right_begin + right_kept[i]] = kept.right[i];
  }
  return changed;
}

// The changed records of one version as groups: the runs between matched records, the i-th
// of one version lying between the same matched pairs as the i-th of the other (either may be
// empty). A group slides along records that repeat: down when its first record equals the
// one after it, up when its last equals the one before it.
class Groups {
 public:
  Groups(Digests records, std::vector<bool>& changed) : records_(records), changed_(changed) {
    GrowDown();
  }

  bool Empty() const { return start_ == end_; }
  std::size_t start() const { return start_; }
  std::size_t end() const { return end_; }

  bool Next() {
    if (end_ == records_.size()) {
      return false;
    }
    start_ = end_ = end_ + 1;
    GrowDown();
    return true;
  }

  bool Previous() {
    if (start_ == 0) {
      return false;
    }
    start_ = end_ = start_ - 1;
    GrowUp();
    return true;
  }

  // Each slide takes in a group it meets.
  bool SlideDown() {
    if (end_ == records_.size() || !(records_[start_] == records_[end_])) {
      return false;
    }
    changed_[start_++] = false;
    changed_[end_++] = true;
    GrowDown();
    return true;
  }

  bool SlideUp() {
    if (start_ == 0 || !(records_[start_ - 1] == records_[end_ - 1])) {
      return false;
    }
    changed_[--start_] = true;
    changed_[--end_] = false;
    GrowUp();
    return true;
  }

 private:
  void GrowDown() {
    while (end_ < records_.size() && changed_[end_]) {
      ++end_;
    }
  }
  void GrowUp() {
    while (start_ > 0 && changed_[start_ - 1]) {
      --start_;
    }
  }

  Digests records_;
  std::vector<bool>& changed_;
  std::size_t start_ = 0;
  std::size_t end_ = 0;
};

// Slides one non-empty group up and down as far as it goes, taking in the groups it meets,
// until it stops growing; then back to where it last lined up with a changed group of the
// other version, if it did.
void SlideGroup(Groups& group, Groups& facing) {
  std::size_t size = 0;
  std::size_t highest_end = 0;
  std::optional<std::size_t> lined_up_end;
  do {
    size = group.end() - group.start();
    lined_up_end.reset();
    while (group.SlideUp()) {
      facing.Previous();
    }
    highest_end = group.end();
    if (!facing.Empty()) {
      lined_up_end = group.end();
    }
    while (group.SlideDown()) {
      facing.Next();
      if (!facing.Empty()) {
        lined_up_end = group.end();
      }
    }
  } while (size != group.end() - group.start());
  if (group.end() != highest_end && lined_up_end) {
    while (facing.Empty()) {
      group.SlideUp();
      facing.Previous();
    }
  }
}

// Moves each group of changed records of `one` as far down its run of repeated records as it
// goes, so that a record removed from a run is always its last one, whatever the search met
// first: two versions that removed one record of a run alike then show the same change. A
// group that on its way lined up with changed records of `other` goes back to the last such
// place instead, so that a replacement stays one hunk.
void SlideGroupsDown(Digests one, std::vector<bool>& one_changed, Digests other,
                     std::vector<bool>& other_changed) {
  Groups group(one, one_changed);
  Groups facing(other, other_changed);
  do {
    if (!group.Empty()) {
      SlideGroup(group, facing);
    }
  } while (group.Next() && facing.Next());
}

}  // namespace

std::vector<RecordHunk> DiffRecords(Digests left, Digests right) {
  Changed changed = Align(left, right);
  SlideGroupsDown(left, changed.left, right, changed.right);
  SlideGroupsDown(right, changed.right, left, changed.left);
  std::vector<RecordHunk> hunks;
  std::size_t l = 0;
  std::size_t r = 0;
  while (l < left.size() || r < right.size()) {
    RecordHunk hunk{l, l, r, r};
    while (l < left.size() && changed.left[l]) {
      ++l;
    }
    while (r < right.size() && changed.right[r]) {
      ++r;
    }
    hunk.left_end = l;
    hunk.right_end = r;
    if (hunk.left_begin != l || hunk.right_begin != r) {
      hunks.push_back(hunk);
    }
    // The matched records pair off in order.
    while (l < left.size() && r < right.size() && !changed.left[l] && !changed.right[r]) {
      ++l;
      ++r;
    }
  }
  return hunks;
}

}  // namespace store
