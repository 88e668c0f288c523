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

// Memory for one node of `size` bytes (at most a program_info), aligned for it.
void* AllocateNode(std::size_t size);
// Gives back memory from AllocateNode.
void FreeNode(void* node);

// Memory for `count` nodes taken at once, in order, in blocks of their own: the i-th is at(i).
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
  std::vector<std::byte*> blocks_;
  std::size_t count_;
};

// The blocks held now (for tests that check that blocks are given back).
std::size_t HeldNodeBlocks();

}  // namespace store
