// Blocks of 2 MiB aligned to their size: a node's block is found from the node's address by
// masking, and the block's first slot holds its counts. Slots are taken from the newest
// block in order; a block whose nodes are all freed is released. Under AddressSanitizer the
// free and unused slots are poisoned, so a use of a freed node is still reported, and a
// node freed twice ends the program.
#include "store/node_blocks.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "store/context.h"
#include "store/program_info.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace store {

struct NodeBlockHeader {
  NodeBlocks* owner;     // the blocks of the context it was mapped in
  std::size_t live = 0;  // nodes handed out and not yet freed
  std::size_t used = 0;  // slots handed out
};

namespace {

constexpr std::size_t kBlockBytes = std::size_t{2} << 20;
constexpr std::size_t kSlotBytes = kNodeSlotBytes;
static_assert(kSlotBytes % alignof(program_info) == 0);
static_assert(kBlockBytes % kSlotBytes == 0);
static_assert(sizeof(NodeBlockHeader) <= kSlotBytes);

// The header takes the first slot.
constexpr std::size_t kSlotsPerBlock = kBlockBytes / kSlotBytes - 1;

void Poison([[maybe_unused]] void* address, [[maybe_unused]] std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
  ASAN_POISON_MEMORY_REGION(address, size);
#endif
}

void Unpoison([[maybe_unused]] void* address, [[maybe_unused]] std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
  ASAN_UNPOISON_MEMORY_REGION(address, size);
#endif
}

bool IsPoisoned([[maybe_unused]] void* address) {
#if defined(__SANITIZE_ADDRESS__)
  return __asan_address_is_poisoned(address) != 0;
#else
  return false;
#endif
}

std::byte* SlotsOf(NodeBlockHeader* block) {
  return reinterpret_cast<std::byte*>(block) + kSlotBytes;
}

NodeBlockHeader* BlockOf(void* node) {
  return reinterpret_cast<NodeBlockHeader*>(reinterpret_cast<std::uintptr_t>(node) &
                                            ~(std::uintptr_t{kBlockBytes} - 1));
}

// Twice the size is mapped and the aligned block cut out of it, so that the block can be one
// huge page (`huge`): filling it then takes one page fault instead of one every 4 KiB, but the
// first touch clears all 2 MiB. Nothing of the block is touched yet, so no memory is handed
// over until its header is written.
std::byte* MapBlock(NodeBlocks& owner, bool huge) {
  void* mapped =
      ::mmap(nullptr, 2 * kBlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) {
    throw std::bad_alloc();
  }
  auto* start = static_cast<std::byte*>(mapped);
  const std::size_t before =
      (kBlockBytes - reinterpret_cast<std::uintptr_t>(start) % kBlockBytes) % kBlockBytes;
  if (before > 0) {
    ::munmap(start, before);
  }
  ::munmap(start + before + kBlockBytes, kBlockBytes - before);
  std::byte* memory = start + before;
  if (huge) {
    ::madvise(memory, kBlockBytes, MADV_HUGEPAGE);
  }
  ++owner.held;
  Poison(memory + kSlotBytes, kSlotsPerBlock * kSlotBytes);
  return memory;
}

// A block for nodes allocated one by one, which go on until it is full.
NodeBlockHeader* NewBlock(NodeBlocks& owner) {
  return new (MapBlock(owner, true)) NodeBlockHeader{&owner};
}

void ReleaseBlock(NodeBlockHeader* block) {
  NodeBlocks& owner = *block->owner;
  if (owner.newest == block) {
    owner.newest = nullptr;
  }
  --owner.held;
  Unpoison(SlotsOf(block), kSlotsPerBlock * kSlotBytes);
  ::munmap(block, kBlockBytes);
}

}  // namespace

NodeRun::NodeRun(std::size_t count) : owner_(context().node_blocks), count_(count) {
  blocks_.resize((count + kSlotsPerBlock - 1) / kSlotsPerBlock);
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    // A block the run fills less than half of keeps small pages: a catalogue of 1000 nodes
    // would otherwise wait for 2 MiB to be cleared to use 128 KB of it.
    blocks_[i] = MapBlock(owner_, EndOfBlock(i) - FirstOfBlock(i) >= kSlotsPerBlock / 2);
  }
  if (count % kSlotsPerBlock != 0) {
    // The last block's free slots go to the nodes allocated next.
    owner_.newest = reinterpret_cast<NodeBlockHeader*>(blocks_.back());
  }
}

std::size_t NodeRun::FirstOfBlock(std::size_t block) const {
  return block * kSlotsPerBlock;
}

std::size_t NodeRun::EndOfBlock(std::size_t block) const {
  return std::min(count_, (block + 1) * kSlotsPerBlock);
}

void NodeRun::Ready(std::size_t block) const {
  const std::size_t taken = EndOfBlock(block) - FirstOfBlock(block);
  auto* header = new (blocks_[block]) NodeBlockHeader{&owner_};
  header->used = taken;
  header->live = taken;
  Unpoison(SlotsOf(header), taken * kSlotBytes);
}

void* NodeRun::at(std::size_t index) const {
  return blocks_[index / kSlotsPerBlock] + kSlotBytes * (1 + index % kSlotsPerBlock);
}

void* AllocateNode(std::size_t size) {
  if (size > kSlotBytes) {
    throw std::bad_alloc();
  }
  NodeBlocks& blocks = context().node_blocks;
  if (blocks.newest == nullptr || blocks.newest->used == kSlotsPerBlock) {
    // A full block stays until its last node is freed.
    blocks.newest = NewBlock(blocks);
  }
  NodeBlockHeader* newest = blocks.newest;
  std::byte* slot = SlotsOf(newest) + newest->used * kSlotBytes;
  ++newest->used;
  ++newest->live;
  Unpoison(slot, kSlotBytes);
  return slot;
}

void FreeNode(void* node) {
  if (node == nullptr) {
    return;
  }
  if (IsPoisoned(node)) {
    std::fputs("a catalogue node was freed twice\n", stderr);
    std::abort();
  }
  Poison(node, kSlotBytes);
  NodeBlockHeader* block = BlockOf(node);
  if (--block->live != 0) {
    return;
  }
  ReleaseBlock(block);
}

std::size_t HeldNodeBlocks() {
  return context().node_blocks.held;
}

}  // namespace store
