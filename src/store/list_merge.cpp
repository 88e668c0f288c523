/*
 * Joins linked lists of records by relinking their nodes, telling records apart by digest. A list
 * whose nodes are to be moved is first copied into a vector of pointers, since moving or deleting
 * a node spoils the link a walk would follow. In the three-way merge a node's place in its vector
 * is also its digest's place, so the indexes in the merge's answer lead straight back to nodes.
 */
#include "store/list_merge.h"

#include <unordered_map>
#include <vector>

#include "store/catalogue.h"

namespace store {

namespace {

std::vector<program_info*> NodesOf(program_info* first) {
  std::vector<program_info*> nodes;
  for (program_info* node = first; node != nullptr; node = node->next) {
    nodes.push_back(node);
  }
  return nodes;
}

std::vector<RecordDigest> DigestsOf(const std::vector<program_info*>& nodes, const DigestKey& key) {
  std::vector<RecordDigest> digests;
  digests.reserve(nodes.size());
  for (const program_info* node : nodes) {
    digests.push_back(DigestRecord(*node, key));
  }
  return digests;
}

void FreeUnkept(const std::vector<program_info*>& nodes, const std::vector<bool>& kept) {
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (!kept[i]) {
      delete nodes[i];
    }
  }
}

}  // namespace

CatalogueMerge MergeLists(program_info*& mine, program_info* theirs,
                          std::span<const RecordDigest> base, const DigestKey& key) {
  const std::vector<program_info*> mine_nodes = NodesOf(mine);
  const std::vector<program_info*> theirs_nodes = NodesOf(theirs);
  const CatalogueMerge merge =
      MergeCatalogues(base, DigestsOf(mine_nodes, key), DigestsOf(theirs_nodes, key));
  // The merged list is made of the nodes of both lists; those it leaves out are freed.
  std::vector<bool> mine_kept(mine_nodes.size());
  std::vector<bool> theirs_kept(theirs_nodes.size());
  // The two vectors still reach every node, so the head can be emptied and the list rebuilt from
  // nothing; it stays null when the merge keeps no record.
  mine = nullptr;
  ListBuilder merged(mine, nullptr);
  for (const MergedRecord& record : merge.records) {
    const bool is_mine = record.side == MergeSide::kMine;
    (is_mine ? mine_kept : theirs_kept)[record.index] = true;
    merged.Append(is_mine ? mine_nodes[record.index] : theirs_nodes[record.index]);
  }
  FreeUnkept(mine_nodes, mine_kept);
  FreeUnkept(theirs_nodes, theirs_kept);
  return merge;
}

std::size_t FoldInList(program_info*& first, program_info* kept) {
  std::unordered_map<RecordDigest, std::size_t, RecordDigestHash> held;
  program_info* last = nullptr;
  for (program_info* node = first; node != nullptr; node = node->next) {
    ++held[DigestRecord(*node)];
    last = node;
  }
  ListBuilder list(first, last);
  std::size_t added = 0;
  for (program_info* node : NodesOf(kept)) {
    node->next = nullptr;
    // A digest not yet in the map enters with count 0. With one copy in the first list and three
    // in the other, the first lowers 1 to 0 and is deleted; the other two find 0 and are appended,
    // as appending never raises the count.
    if (std::size_t& count = held[DigestRecord(*node)]; count > 0) {
      --count;
      delete node;
    } else {
      list.Append(node);
      ++added;
    }
  }
  return added;
}

OwnedList::~OwnedList() {
  Remove(first_);
}

}  // namespace store
