// The catalogue's operations: each change to the list is filed in the search's index and
// sets the change mark, so a termination signal right after it keeps it.
#include "store/catalogue.h"

#include <utility>

namespace store {

Catalogue::~Catalogue() {
  store::Remove(first_);
}

void Catalogue::LoadLater(std::function<void()> load, bool present) {
  pending_load_ = std::move(load);
  present_when_loaded_ = present;
}

void Catalogue::AwaitLoad() const {
  if (pending_load_) {
    // Taken first, so that the load's own use of the catalogue finds nothing pending.
    const std::function<void()> load = std::exchange(pending_load_, nullptr);
    load();
  }
}

void Catalogue::Append(const program_info& record) {
  AwaitLoad();
  ListBuilder list = last_ != nullptr ? ListBuilder(first_, last_) : ListBuilder(first_);
  last_ = new program_info(record);
  list.Append(last_);
  // The segments hold: the last one only grows.
  index_.Appended(*last_);
  saved_.Changed();
}

void Catalogue::Replace(program_info& node, const program_info& record) {
  AwaitLoad();
  const std::size_t place = index_.Unfile(node);
  program_info* const prev = node.prev;
  program_info* const next = node.next;
  node = record;
  node.prev = prev;
  node.next = next;
  index_.Refile(node, place);
  saved_.Changed();
}

void Catalogue::Remove(program_info& node) {
  AwaitLoad();
  index_.Removing(node);
  // A segment may start at the node.
  segments_.Clear();
  if (last_ == &node) {
    last_ = node.prev;
  }
  Unlink(first_, &node);
  delete &node;
  saved_.Changed();
}

std::vector<const program_info*> Catalogue::Find(const FieldMatch& match) {
  AwaitLoad();
  return index_.Find(first_, segments_, match);
}

void Catalogue::ReplaceList(program_info* first, ListSegments segments) {
  AwaitLoad();
  index_.Drop();
  store::Remove(first_);
  first_ = first;
  last_ = nullptr;
  segments_ = std::move(segments);
}

}  // namespace store
