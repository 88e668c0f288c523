// Where the catalogue's nodes live: big blocks of node-sized slots handed out in order, so
// a list built in one go (a load, a search's results) lies in memory in its own order and
// costs a few allocations instead of one a node. A block goes back to the system as a whole
// when the last of its nodes is freed; until then a freed slot stays unused.
#pragma once

#include <bit>
#include <cstddef>
#include <vector>

#include "store/program_info.h"

namespace store {

// The memory a node takes in its block: a power of two, so that whole slots fill a block
// whatever a pointer's size (128 bytes with 8-byte pointers, where it is the node's own size;
// rounded up from 116 with 4-byte ones).
inline constexpr std::size_t kNodeSlotBytes = std::bit_ceil(sizeof(program_info));

// A block's counts, which lie in its first slot.
struct NodeBlockHeader;

// The blocks of one store context (see store/context.h): the one new nodes are taken from,
// and how many are held. Each block knows the blocks it belongs to, so a node goes back to
// them whichever context is current when it is freed; the nodes must be freed before their
// context ends.
struct NodeBlocks {
  NodeBlockHeader* newest = nullptr;
  std::size_t held = 0;
};

// Memory for one node of `size` bytes (at most a program_info), aligned for it, from the
// current context's blocks.
void* AllocateNode(std::size_t size);
// Gives back memory from AllocateNode.
void FreeNode(void* node);

// Memory for `count` nodes taken at once, in order, in blocks of their own of the current
// context: the i-th is at(i).
// A load fills them from several threads at the same time, each readying and filling whole
// blocks: a block's memory is first touched by Ready, so the thread that readies a block is
// the one that waits for the system to hand that memory over. Every block must be readied
// before any node of the run is freed or any other node is allocated. Each node is given back
// with FreeNode like any other; the run itself holds nothing.
class NodeRun {
 public:
  explicit NodeRun(std::size_t count);

  std::size_t blocks() const { return blocks_.size(); }
  // The nodes that lie in `block`: [FirstOfBlock, EndOfBlock).
  std::size_t FirstOfBlock(std::size_t block) const;
  std::size_t EndOfBlock(std::size_t block) const;
  void Ready(std::size_t block) const;

  void* at(std::size_t index) const;

 private:
  NodeBlocks& owner_;
  std::vector<std::byte*> blocks_;
  std::size_t count_;
};

// The blocks the current context holds now (for tests that check that blocks are given
// back).
std::size_t HeldNodeBlocks();

}  // namespace store
