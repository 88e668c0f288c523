// The search's index: the places gathered by a walk of the list (on threads where it has
// segments), each filed field's hashes taken and sorted on threads, and every change to the
// list filed as it is made.
#include "store/search_index.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <limits>

#include "store/parallel_work.h"

namespace store {

namespace {

using Entries = std::vector<std::uint64_t>;

// Places are kept in the low 32 bits of an entry; the last one is never a place, so the
// entry of a removed record (kEmpty) is no record's.
constexpr std::size_t kMostPlaces = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t kEmpty = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t kPlaceBits = kMostPlaces;
// The entries one share of the threaded work handles: enough that starting a thread costs
// little beside it.
constexpr std::size_t kEntriesPerShare = std::size_t{1} << 16;
// How many records ahead of the one it hashes the index's build asks for.
constexpr std::size_t kHashAhead = 16;

constexpr std::uint64_t EntryOf(std::uint32_t hash, std::size_t place) {
  return (std::uint64_t{hash} << 32) | place;
}

// The entries of one hash.
std::pair<Entries::const_iterator, Entries::const_iterator> EntriesOf(const Entries& entries,
                                                                      std::uint32_t hash) {
  return {std::lower_bound(entries.begin(), entries.end(), EntryOf(hash, 0)),
          std::upper_bound(entries.begin(), entries.end(), EntryOf(hash, kPlaceBits))};
}

// Room for one more element, grown by a sixty-fourth rather than doubled, so that appends to
// a large index never double its memory.
template <typename Element>
void MakeRoom(std::vector<Element>& elements) {
  if (elements.size() == elements.capacity()) {
    elements.reserve(elements.size() + std::max<std::size_t>(elements.size() / 64, 256));
  }
}

// Runs `work(share)` for shares 0..shares-1 on as many threads as they are worth.
template <typename Work>
void ForEachShare(std::size_t shares, const Work& work) {
  std::atomic<std::size_t> next = 0;
  RunOnThreads(ThreadsFor(shares), [&] {
    for (std::size_t share = next++; share < shares; share = next++) {
      work(share);
    }
  });
}

// Sorts the entries, made in place order, by their hashes' top bits first: one count and one
// stable scatter into buckets, which keeps each bucket's places in order, then each bucket
// (a handful of entries) sorted on its own, the buckets shared among threads. Far cheaper
// than one sort of the whole array, and a record of its own costs no comparison at all.
void SortEntries(Entries& entries) {
  // About one bucket a record, between 2^8 and 2^16 of them.
  const int bits = std::clamp(static_cast<int>(std::bit_width(entries.size())), 8, 16);
  const int shift = 64 - bits;
  std::vector<std::size_t> starts((std::size_t{1} << bits) + 1, 0);
  for (const std::uint64_t entry : entries) {
    ++starts[(entry >> shift) + 1];
  }
  for (std::size_t bucket = 1; bucket < starts.size(); ++bucket) {
    starts[bucket] += starts[bucket - 1];
  }
  Entries sorted(entries.size());
  {
    std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
    for (const std::uint64_t entry : entries) {
      sorted[next[entry >> shift]++] = entry;
    }
  }
  entries = {};
  const std::size_t buckets = starts.size() - 1;
  constexpr std::size_t kBucketsPerShare = 256;
  ForEachShare((buckets + kBucketsPerShare - 1) / kBucketsPerShare, [&](std::size_t share) {
    const std::size_t end = std::min(buckets, (share + 1) * kBucketsPerShare);
    for (std::size_t bucket = share * kBucketsPerShare; bucket < end; ++bucket) {
      std::sort(sorted.begin() + static_cast<std::ptrdiff_t>(starts[bucket]),
                sorted.begin() + static_cast<std::ptrdiff_t>(starts[bucket + 1]));
    }
  });
  entries = std::move(sorted);
}

}  // namespace

std::vector<const program_info*> SearchIndex::Find(const program_info* first,
                                                   ListSegments& segments,
                                                   const FieldMatch& match) {
  if (!built_) {
    BuildPlaces(first, segments);
  }
  if (!built_) {
    // More records than places can number: the list is walked.
    return FindNodes(first, segments,
                     [&match](const program_info& record) { return match.Matches(record); });
  }
  const Entries& entries = Filed(match.field()).entries;
  std::vector<const program_info*> found;
  const auto [from, to] = EntriesOf(entries, match.key_hash());
  for (auto entry = from; entry != to; ++entry) {
    // Records whose values only share the key's hash are told apart here.
    const program_info* node = places_[*entry & kPlaceBits];
    if (match.Matches(*node)) {
      found.push_back(node);
    }
  }
  return found;
}

void SearchIndex::Drop() {
  built_ = false;
  places_ = {};
  removed_ = 0;
  fields_.clear();
}

void SearchIndex::BuildPlaces(const program_info* first, ListSegments& segments) {
  Drop();
  places_ = FindNodes(first, segments, [](const program_info&) { return true; });
  if (places_.size() >= kMostPlaces) {
    places_ = {};
    return;
  }
  if (places_.capacity() > places_.size() + places_.size() / 64) {
    places_.shrink_to_fit();
  }
  built_ = true;
}

SearchIndex::FiledField& SearchIndex::Filed(const RecordField& field) {
  const auto filed = std::find_if(fields_.begin(), fields_.end(), [&field](const FiledField& f) {
    return f.field->letter == field.letter;
  });
  if (filed != fields_.end()) {
    // Searched now: the last to give way.
    std::rotate(filed, filed + 1, fields_.end());
    return fields_.back();
  }
  if (fields_.size() == kMostFields) {
    fields_.erase(fields_.begin());
  }
  Entries entries(places_.size());
  ForEachShare((places_.size() + kEntriesPerShare - 1) / kEntriesPerShare, [&](std::size_t share) {
    const std::size_t end = std::min(places_.size(), (share + 1) * kEntriesPerShare);
    for (std::size_t place = share * kEntriesPerShare; place < end; ++place) {
      // The nodes ahead are asked for while this one is hashed: each is a cache miss else.
      if (place + kHashAhead < end && places_[place + kHashAhead] != nullptr) {
        __builtin_prefetch(places_[place + kHashAhead]);
      }
      const program_info* node = places_[place];
      entries[place] = node != nullptr ? EntryOf(FieldHash(field, *node), place) : kEmpty;
    }
  });
  SortEntries(entries);
  // The removed records' entries sort last.
  while (!entries.empty() && entries.back() == kEmpty) {
    entries.pop_back();
  }
  if (removed_ > 0) {
    entries.shrink_to_fit();
  }
  fields_.push_back(FiledField{&field, std::move(entries)});
  return fields_.back();
}

void SearchIndex::Appended(const program_info& node) {
  if (!built_) {
    return;
  }
  if (places_.size() + 1 >= kMostPlaces) {
    Drop();
    return;
  }
  MakeRoom(places_);
  places_.push_back(&node);
  for (FiledField& filed : fields_) {
    Insert(filed, node, places_.size() - 1);
  }
}

std::size_t SearchIndex::Unfile(const program_info& node) {
  if (!built_) {
    return 0;
  }
  const std::size_t place = PlaceOf(node);
  for (FiledField& filed : fields_) {
    Erase(filed, node, place);
  }
  return place;
}

void SearchIndex::Refile(const program_info& node, std::size_t place) {
  if (!built_) {
    return;
  }
  for (FiledField& filed : fields_) {
    Insert(filed, node, place);
  }
}

void SearchIndex::Removing(const program_info& node) {
  if (!built_) {
    return;
  }
  places_[Unfile(node)] = nullptr;
  // Once most places are empty, a rebuild at the next search costs less than keeping them.
  if (++removed_ > places_.size() / 2) {
    Drop();
  }
}

std::size_t SearchIndex::PlaceOf(const program_info& node) const {
  std::pair<Entries::const_iterator, Entries::const_iterator> fewest;
  bool any = false;
  for (const FiledField& filed : fields_) {
    const auto range = EntriesOf(filed.entries, FieldHash(*filed.field, node));
    if (!any || range.second - range.first < fewest.second - fewest.first) {
      fewest = range;
      any = true;
    }
  }
  if (any) {
    for (auto entry = fewest.first; entry != fewest.second; ++entry) {
      if (places_[*entry & kPlaceBits] == &node) {
        return *entry & kPlaceBits;
      }
    }
  }
  return static_cast<std::size_t>(std::find(places_.begin(), places_.end(), &node) -
                                  places_.begin());
}

void SearchIndex::Insert(FiledField& filed, const program_info& node, std::size_t place) {
  const std::uint64_t entry = EntryOf(FieldHash(*filed.field, node), place);
  MakeRoom(filed.entries);
  filed.entries.insert(std::lower_bound(filed.entries.begin(), filed.entries.end(), entry), entry);
}

void SearchIndex::Erase(FiledField& filed, const program_info& node, std::size_t place) {
  const std::uint64_t entry = EntryOf(FieldHash(*filed.field, node), place);
  const auto at = std::lower_bound(filed.entries.begin(), filed.entries.end(), entry);
  if (at != filed.entries.end() && *at == entry) {
    filed.entries.erase(at);
  }
}

}  // namespace store
