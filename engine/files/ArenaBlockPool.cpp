#include "engine/files/ArenaBlockPool.h"

#include <mutex>
#include <vector>

namespace {

struct KeptBlocks {
  std::mutex lock;
  std::vector<void*> blocks;
};

// Never destroyed: arenas held by objects of static lifetime give their
// blocks back after every other static has gone.
KeptBlocks& TheKeptBlocks() {
  static KeptBlocks* kept = new KeptBlocks();
  return *kept;
}

}  // namespace

void* ArenaBlockPool::Take() {
  KeptBlocks& pool = TheKeptBlocks();
  {
    std::lock_guard<std::mutex> hold(pool.lock);
    if (!pool.blocks.empty()) {
      void* block = pool.blocks.back();
      pool.blocks.pop_back();
      return block;
    }
  }
  return platform::MapPageBlock();
}

void ArenaBlockPool::Give(void* block) {
  if (!block) return;
  // Forgotten before it is kept: once kept, another thread may take it and
  // write to it.
  platform::ForgetPageBlockContents(block);
  KeptBlocks& pool = TheKeptBlocks();
  {
    std::lock_guard<std::mutex> hold(pool.lock);
    if (pool.blocks.size() < kMostHeld) {
      pool.blocks.push_back(block);
      return;
    }
  }
  platform::UnmapPageBlock(block);
}

size_t ArenaBlockPool::Held() {
  KeptBlocks& pool = TheKeptBlocks();
  std::lock_guard<std::mutex> hold(pool.lock);
  return pool.blocks.size();
}
