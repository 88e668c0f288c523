// Places in a list at which several threads may start walking it at once, so that a search
// compares the records of a large catalogue on every processor the process may use. Each
// segment runs from its start up to the next one's (the last to the end of the list); the
// matches of the segments, joined in segment order, are in list order.
//
// The starts are nodes of the list, so they hold only while no node is removed: the owner of
// the list clears them at every change, and the next single-threaded walk sets them again.
#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

#include "store/parallel_work.h"
#include "store/program_info.h"
#include "store/record_list.h"

namespace store {

class ListSegments {
 public:
  // The nodes of one segment (about 1 MB of them): small, so that a thread the system runs
  // late leaves its share to the others instead of holding the search up.
  static constexpr std::size_t kNodesPerSegment = 8192;
  // The segments a thread should have at least, so that starting it costs little beside its
  // walk: a list of fewer than twice as many is walked by one thread.
  static constexpr std::size_t kSegmentsPerThread = 8;

  // Whether `index` (counted from the first node) starts a segment.
  static bool Starts(std::size_t index) { return index % kNodesPerSegment == 0; }

  // Forgets the starts: the list changed.
  void Clear() { starts_.clear(); }
  // Adds the next start, the node at the next index that Starts.
  void Add(const program_info* start) { starts_.push_back(start); }

  bool empty() const { return starts_.empty(); }
  std::size_t size() const { return starts_.size(); }
  const program_info* start(std::size_t segment) const { return starts_[segment]; }
  // Where `segment` ends: the next segment's start, or null after the last.
  const program_info* end(std::size_t segment) const {
    return segment + 1 < starts_.size() ? starts_[segment + 1] : nullptr;
  }

 private:
  std::vector<const program_info*> starts_;
};

// The nodes of the list at `first` for which `matches` holds, in list order. With starts in
// `segments` the segments are compared on several threads at once; without, the list is walked
// here and `segments` gets its starts for the next time.
template <typename Matches>
std::vector<const program_info*> FindNodes(const program_info* first, ListSegments& segments,
                                           const Matches& matches) {
  if (segments.empty()) {
    std::vector<const program_info*> found;
    std::size_t index = 0;
    for (const program_info* node = first; node != nullptr; node = node->next, ++index) {
      PrefetchNodesAhead(node);
      if (ListSegments::Starts(index)) {
        segments.Add(node);
      }
      if (matches(*node)) {
        found.push_back(node);
      }
    }
    return found;
  }
  std::vector<std::vector<const program_info*>> found(segments.size());
  std::atomic<std::size_t> next = 0;
  RunOnThreads(ThreadsFor(segments.size() / ListSegments::kSegmentsPerThread), [&] {
    for (std::size_t segment = next++; segment < segments.size(); segment = next++) {
      const program_info* end = segments.end(segment);
      for (const program_info* node = segments.start(segment); node != end; node = node->next) {
        PrefetchNodesAhead(node);
        if (matches(*node)) {
          found[segment].push_back(node);
        }
      }
    }
  });
  std::size_t total = 0;
  for (const auto& part : found) {
    total += part.size();
  }
  std::vector<const program_info*> joined;
  joined.reserve(total);
  for (const auto& part : found) {
    joined.insert(joined.end(), part.begin(), part.end());
  }
  return joined;
}

}  // namespace store
