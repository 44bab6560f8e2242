#pragma once
// ObjectDefArena: the memory one tree of object definitions is built in.
//
// A file read into a new root puts the root, every object and value entry
// below it, their child lists and their settings' map nodes into blocks
// handed out in order, so a tree of many thousand objects costs a few
// block allocations instead of several heap blocks per object, and lies
// together in memory. Nothing is given back one piece at a time: the
// blocks are freed in one go when the last object held in them is deleted
// (each object built in the arena holds it; an object detached from its
// tree keeps the arena alive for as long as it lives). Copies that
// inheritance adds to such a tree are built on the heap.
//
// Blocks of the largest size come from ArenaBlockPool and go back to it,
// so a large tree read after another one is built in memory already mapped.
//
// Not thread-safe, like the trees it holds.
#include <cstddef>
#include <memory_resource>

#include "engine/files/ArenaBlockPool.h"

class ObjectDefArena final : public std::pmr::memory_resource {
 public:
  // A new arena that nothing holds yet; the first object built in it
  // takes the first hold.
  static ObjectDefArena* Create() { return new ObjectDefArena(); }

  void Hold() { ++holders_; }
  // Frees the arena with all its blocks when the last holder lets go.
  void Release();

  size_t BytesInBlocks() const { return bytesInBlocks_; }
  size_t BlockCount() const { return blockCount_; }

  ObjectDefArena(const ObjectDefArena&) = delete;
  ObjectDefArena& operator=(const ObjectDefArena&) = delete;

 private:
  // Blocks double from the first size up to the largest, so a small file
  // takes little and a large one few blocks. The largest is the pool's.
  static constexpr size_t kFirstBlockBytes = size_t{4} << 10;
  static constexpr size_t kLargestBlockBytes = ArenaBlockPool::kBlockBytes;
  // A larger request is refused with std::bad_alloc, as the heap would
  // refuse it, before the doubling of the block size could overflow.
  static constexpr size_t kLargestRequest = size_t{1} << 40;

  struct Block {
    Block* previous;
    size_t bytes;  // the whole block, this header included
    bool pooled;   // from ArenaBlockPool, else from the heap
  };

  ObjectDefArena() = default;
  ~ObjectDefArena() override;

  void* do_allocate(size_t bytes, size_t alignment) override;
  // Pieces are given back only with the whole arena.
  void do_deallocate(void*, size_t, size_t) override {}
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

  // Starts a block with room for `bytes` aligned to `alignment`.
  void AddBlock(size_t bytes, size_t alignment);

  Block* last_ = nullptr;
  char* free_ = nullptr;  // next free byte of the last block
  char* end_ = nullptr;   // end of the last block
  size_t nextBlockBytes_ = kFirstBlockBytes;
  size_t bytesInBlocks_ = 0;
  size_t blockCount_ = 0;
  size_t holders_ = 0;
};
