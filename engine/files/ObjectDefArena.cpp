/*
 * Hands out memory by bumping a pointer through a chain of blocks, each starting with a Block
 * header that links to the previous one. do_allocate serves requests from the newest block and
 * calls AddBlock when it runs short. The destructor walks the chain back, returning each block to
 * where it came from.
 */
#include "engine/files/ObjectDefArena.h"

#include <cstdint>
#include <new>

void ObjectDefArena::Release() {
  // Every object built in the arena holds it once, so it outlives its last object.
  if (--holders_ == 0) delete this;
}

ObjectDefArena::~ObjectDefArena() {
  while (last_) {
    Block* previous = last_->previous;
    if (last_->pooled) ArenaBlockPool::Give(last_);
    else ::operator delete(static_cast<void*>(last_));
    last_ = previous;
  }
}

void* ObjectDefArena::do_allocate(size_t bytes, size_t alignment) {
  auto aligned = [alignment](char* p) {
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    // Rounds up to a multiple of a power-of-two alignment: 0x1003 with alignment 8 gives 0x1008.
    return reinterpret_cast<char*>((address + alignment - 1) & ~(uintptr_t{alignment} - 1));
  };
  char* start = free_ ? aligned(free_) : nullptr;
  // Alignment padding can push start past end_.
  if (!start || start > end_ || static_cast<size_t>(end_ - start) < bytes) {
    AddBlock(bytes, alignment);
    start = aligned(free_);
  }
  free_ = start + bytes;
  return start;
}

void ObjectDefArena::AddBlock(size_t bytes, size_t alignment) {
  if (bytes > kLargestRequest) throw std::bad_alloc();
  // The header is followed by at most alignment - 1 bytes of padding.
  const size_t needed = sizeof(Block) + alignment - 1 + bytes;
  size_t blockBytes = nextBlockBytes_;
  while (blockBytes < needed) blockBytes *= 2;
  if (nextBlockBytes_ < kLargestBlockBytes) nextBlockBytes_ *= 2;
  // Only blocks of exactly the pool's size are pooled; a null Take falls back to the heap.
  void* memory = blockBytes == ArenaBlockPool::kBlockBytes ? ArenaBlockPool::Take() : nullptr;
  const bool pooled = memory != nullptr;
  if (!pooled) memory = ::operator new(blockBytes);
  auto* block = static_cast<Block*>(memory);
  block->previous = last_;
  block->bytes = blockBytes;
  block->pooled = pooled;
  last_ = block;
  free_ = reinterpret_cast<char*>(block + 1);
  end_ = reinterpret_cast<char*>(block) + blockBytes;
  bytesInBlocks_ += blockBytes;
  ++blockCount_;
}
