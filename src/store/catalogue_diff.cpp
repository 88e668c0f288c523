// The alignment works on a stack of stretches still to align, leftmost first, so that it
// emits the matched pairs in order and never recurses deeply however the records fall.
#include "store/catalogue_diff.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace store {
namespace {

using Digests = std::span<const RecordDigest>;

struct Match {
  std::size_t left;
  std::size_t right;
};

// A stretch of both sides still to align, or (when `is_run`) a run of matched pairs to emit,
// left_begin with right_begin and on for the length of the left stretch.
struct Task {
  bool is_run = false;
  std::size_t left_begin = 0;
  std::size_t left_end = 0;
  std::size_t right_begin = 0;
  std::size_t right_end = 0;
};

// The largest stretch pair aligned exactly, in table cells (left length times right length).
constexpr std::size_t kExactAlignCells = std::size_t{1} << 20;

// The longest common subsequence of two small stretches, by the classic table.
void AlignExactly(Digests left, Digests right, const Task& task, std::vector<Match>& out) {
  const std::size_t rows = task.left_end - task.left_begin;
  const std::size_t columns = task.right_end - task.right_begin;
  // length[r][c]: the common length of left[r..] and right[c..] within the stretch.
  std::vector<std::uint32_t> length((rows + 1) * (columns + 1), 0);
  auto at = [columns](std::size_t r, std::size_t c) { return r * (columns + 1) + c; };
  for (std::size_t r = rows; r-- > 0;) {
    for (std::size_t c = columns; c-- > 0;) {
      length[at(r, c)] = left[task.left_begin + r] == right[task.right_begin + c]
                             ? length[at(r + 1, c + 1)] + 1
                             : std::max(length[at(r + 1, c)], length[at(r, c + 1)]);
    }
  }
  std::size_t r = 0;
  std::size_t c = 0;
  while (r < rows && c < columns) {
    if (left[task.left_begin + r] == right[task.right_begin + c]) {
      out.push_back({task.left_begin + r, task.right_begin + c});
      ++r;
      ++c;
    } else if (length[at(r + 1, c)] >= length[at(r, c + 1)]) {
      ++r;
    } else {
      ++c;
    }
  }
}

// Counts of each distinct record of a left stretch and where it stands on both sides, in an
// open-addressed table of the stretch's first occurrences: a few bytes a record, and no
// allocation per record, since the first level of a large diff holds the whole catalogue.
class OccurrenceTable {
 public:
  OccurrenceTable(Digests left, std::size_t begin, std::size_t end)
      : left_(left), begin_(begin), counts_(end - begin) {
    std::size_t capacity = 16;
    while (capacity < 2 * (end - begin)) {
      capacity *= 2;
    }
    slots_.assign(capacity, kEmpty);
    mask_ = capacity - 1;
    for (std::size_t i = begin; i < end; ++i) {
      Counts& first = counts_[FirstOf(i)];
      first.left_count = first.left_count < 2 ? first.left_count + 1 : 2;
    }
  }

  // Counts an occurrence on the right of a record the left stretch holds.
  void CountRight(const RecordDigest& digest, std::size_t right_at) {
    const std::uint32_t first = Find(digest);
    if (first != kEmpty) {
      Counts& counts = counts_[first];
      counts.right_count = counts.right_count < 2 ? counts.right_count + 1 : 2;
      counts.right_at = right_at;
    }
  }

  // The right position of the left record at `i` when it occurs once on each side.
  std::optional<std::size_t> UniquePartner(std::size_t i) const {
    const Counts& counts = counts_[Find(left_[i])];
    if (counts.left_count == 1 && counts.right_count == 1) {
      return counts.right_at;
    }
    return std::nullopt;
  }

 private:
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;

  struct Counts {
    std::uint8_t left_count = 0;
    std::uint8_t right_count = 0;
    std::size_t right_at = 0;
  };

  // The offset of the first occurrence of `digest` in the stretch, or kEmpty.
  std::uint32_t Find(const RecordDigest& digest) const {
    for (std::size_t slot = digest.value & mask_;; slot = (slot + 1) & mask_) {
      if (slots_[slot] == kEmpty || left_[begin_ + slots_[slot]] == digest) {
        return slots_[slot];
      }
    }
  }

  // The offset of the first occurrence of left record `i`, entered when it is new.
  std::uint32_t FirstOf(std::size_t i) {
    for (std::size_t slot = left_[i].value & mask_;; slot = (slot + 1) & mask_) {
      if (slots_[slot] == kEmpty) {
        slots_[slot] = static_cast<std::uint32_t>(i - begin_);
        return slots_[slot];
      }
      if (left_[begin_ + slots_[slot]] == left_[i]) {
        return slots_[slot];
      }
    }
  }

  Digests left_;
  std::size_t begin_;
  std::vector<Counts> counts_;
  std::vector<std::uint32_t> slots_;
  std::size_t mask_ = 0;
};

// The records that occur exactly once in each stretch, as pairs in left order, reduced to
// their longest run that increases on the right as well (by patience sorting).
std::vector<Match> UniqueAnchors(Digests left, Digests right, const Task& task) {
  OccurrenceTable table(left, task.left_begin, task.left_end);
  for (std::size_t i = task.right_begin; i < task.right_end; ++i) {
    table.CountRight(right[i], i);
  }
  std::vector<Match> candidates;
  for (std::size_t i = task.left_begin; i < task.left_end; ++i) {
    if (const auto partner = table.UniquePartner(i)) {
      candidates.push_back({i, *partner});
    }
  }
  // tails[n]: the candidate that ends the best increasing run of length n + 1 found so far.
  std::vector<std::size_t> tails;
  std::vector<std::size_t> before(candidates.size(), candidates.size());
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const std::size_t right_at = candidates[i].right;
    auto place = !tails.empty() && candidates[tails.back()].right < right_at
                     ? tails.end()
                     : std::lower_bound(tails.begin(), tails.end(), right_at,
                                        [&](std::size_t tail, std::size_t at) {
                                          return candidates[tail].right < at;
                                        });
    if (place != tails.begin()) {
      before[i] = *(place - 1);
    }
    if (place == tails.end()) {
      tails.push_back(i);
    } else {
      *place = i;
    }
  }
  std::vector<Match> anchors;
  for (std::size_t i = tails.empty() ? candidates.size() : tails.back(); i < candidates.size();
       i = before[i]) {
    anchors.push_back(candidates[i]);
  }
  std::reverse(anchors.begin(), anchors.end());
  return anchors;
}

// The middle of a stretch, cut at its anchors into the stretches between them and the runs
// of anchors that follow one another; or aligned at once when it has no anchor and is small.
std::vector<Task> SplitAtAnchors(Digests left, Digests right, const Task& task,
                                 std::vector<Match>& out) {
  const std::vector<Match> anchors = UniqueAnchors(left, right, task);
  std::vector<Task> items;
  if (anchors.empty()) {
    const std::size_t cells =
        (task.left_end - task.left_begin) * (task.right_end - task.right_begin);
    if (cells <= kExactAlignCells) {
      AlignExactly(left, right, task, out);
    }
    return items;
  }
  std::size_t left_at = task.left_begin;
  std::size_t right_at = task.right_begin;
  for (const Match& anchor : anchors) {
    if (anchor.left != left_at || anchor.right != right_at) {
      items.push_back({false, left_at, anchor.left, right_at, anchor.right});
    }
    if (!items.empty() && items.back().is_run && items.back().left_end == anchor.left &&
        items.back().right_end == anchor.right) {
      ++items.back().left_end;
      ++items.back().right_end;
    } else {
      items.push_back({true, anchor.left, anchor.left + 1, anchor.right, anchor.right + 1});
    }
    left_at = anchor.left + 1;
    right_at = anchor.right + 1;
  }
  if (left_at != task.left_end || right_at != task.right_end) {
    items.push_back({false, left_at, task.left_end, right_at, task.right_end});
  }
  return items;
}

// Aligns one stretch: emits the run both begin with, and pushes what follows back on the
// stack: the middle split at its anchors, then the run both end with.
void AlignStretch(Digests left, Digests right, Task task, std::vector<Task>& stack,
                  std::vector<Match>& out) {
  while (task.left_begin < task.left_end && task.right_begin < task.right_end &&
         left[task.left_begin] == right[task.right_begin]) {
    out.push_back({task.left_begin++, task.right_begin++});
  }
  std::size_t shared_tail = 0;
  while (task.left_begin < task.left_end - shared_tail &&
         task.right_begin < task.right_end - shared_tail &&
         left[task.left_end - 1 - shared_tail] == right[task.right_end - 1 - shared_tail]) {
    ++shared_tail;
  }
  const Task tail{true, task.left_end - shared_tail, task.left_end, task.right_end - shared_tail,
                  task.right_end};
  task.left_end -= shared_tail;
  task.right_end -= shared_tail;
  std::vector<Task> items;
  if (task.left_begin < task.left_end && task.right_begin < task.right_end) {
    items = SplitAtAnchors(left, right, task, out);
  }
  if (shared_tail > 0) {
    items.push_back(tail);
  }
  // Pushed last-first, so that they pop in order.
  stack.insert(stack.end(), items.rbegin(), items.rend());
}

std::vector<Match> AlignRecords(Digests left, Digests right) {
  std::vector<Match> matches;
  std::vector<Task> stack{{false, 0, left.size(), 0, right.size()}};
  while (!stack.empty()) {
    const Task task = stack.back();
    stack.pop_back();
    if (task.is_run) {
      for (std::size_t i = 0; i < task.left_end - task.left_begin; ++i) {
        matches.push_back({task.left_begin + i, task.right_begin + i});
      }
    } else {
      AlignStretch(left, right, task, stack, matches);
    }
  }
  return matches;
}

}  // namespace

std::vector<RecordHunk> DiffRecords(Digests left, Digests right) {
  std::vector<RecordHunk> hunks;
  std::size_t left_at = 0;
  std::size_t right_at = 0;
  auto close_gap = [&](std::size_t left_to, std::size_t right_to) {
    if (left_at != left_to || right_at != right_to) {
      hunks.push_back({left_at, left_to, right_at, right_to});
    }
  };
  for (const Match& match : AlignRecords(left, right)) {
    close_gap(match.left, match.right);
    left_at = match.left + 1;
    right_at = match.right + 1;
  }
  close_gap(left.size(), right.size());
  return hunks;
}

}  // namespace store
