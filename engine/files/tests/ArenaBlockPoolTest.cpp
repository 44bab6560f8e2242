#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/files/ArenaBlockPool.h"

namespace {

TEST(ArenaBlockPool, ABlockGivenBackIsTheNextTakenAndKeepsNoMoreThanItsLimit) {
  void* block = ArenaBlockPool::Take();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % ArenaBlockPool::kBlockBytes, 0u);
  std::memset(block, 0x5a, ArenaBlockPool::kBlockBytes);  // all of it is ours (ASan checks)
  const size_t held = ArenaBlockPool::Held();
  ArenaBlockPool::Give(block);
  EXPECT_EQ(ArenaBlockPool::Held(), held + 1);
  EXPECT_EQ(ArenaBlockPool::Take(), block);
  EXPECT_EQ(ArenaBlockPool::Held(), held);
  // Written again after its contents were forgotten.
  static_cast<unsigned char*>(block)[ArenaBlockPool::kBlockBytes - 1] = 1;

  // More blocks than the pool keeps: the rest go back to the system.
  std::vector<void*> blocks{block};
  while (blocks.size() < ArenaBlockPool::kMostHeld + 3) blocks.push_back(ArenaBlockPool::Take());
  for (void* b : blocks) ASSERT_NE(b, nullptr);
  for (void* b : blocks) ArenaBlockPool::Give(b);
  EXPECT_EQ(ArenaBlockPool::Held(), ArenaBlockPool::kMostHeld);
}

}  // namespace
