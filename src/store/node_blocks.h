// Where the catalogue's nodes live: big blocks of node-sized slots handed out in order, so
// a list built in one go (a load, a search's results) lies in memory in its own order and
// costs a few allocations instead of one a node. A block goes back to the system as a whole
// when the last of its nodes is freed; until then a freed slot stays unused.
#pragma once

#include <cstddef>

namespace store {

// Memory for one node of `size` bytes (at most a program_info), aligned for it.
void* AllocateNode(std::size_t size);
// Gives back memory from AllocateNode.
void FreeNode(void* node);

// The blocks held now (for tests that check that blocks are given back).
std::size_t HeldNodeBlocks();

}  // namespace store
