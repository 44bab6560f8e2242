#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/files/ArenaBlockPool.h"
#include "engine/files/ObjectDef.h"
#include "engine/files/ObjectDefArena.h"

namespace {

TEST(ObjectDefArena, HandsOutAlignedPiecesThatDoNotOverlap) {
  struct Case {
    const char* what;
    size_t bytes;
    size_t alignment;
  };
  const Case cases[] = {
      {"one byte", 1, 1},
      {"an object", sizeof(ObjectDef), alignof(ObjectDef)},
      {"cache-line aligned", 24, 64},
      {"larger than the first block", 20000, 16},
      {"larger than the largest block", ArenaBlockPool::kBlockBytes + 1, 8},
      {"small again, after a large one", 40, 8},
  };
  ObjectDefArena* arena = ObjectDefArena::Create();
  arena->Hold();
  std::vector<std::pair<uintptr_t, size_t>> pieces;
  for (const Case& c : cases) {
    auto* piece = static_cast<unsigned char*>(arena->allocate(c.bytes, c.alignment));
    const auto at = reinterpret_cast<uintptr_t>(piece);
    EXPECT_EQ(at % c.alignment, 0u) << c.what;
    // Every byte can be written (ASan reports a piece that overruns its block).
    for (size_t i = 0; i < c.bytes; ++i) piece[i] = static_cast<unsigned char>(i);
    for (const auto& [start, bytes] : pieces)
      EXPECT_TRUE(at + c.bytes <= start || start + bytes <= at) << c.what;
    pieces.emplace_back(at, c.bytes);
  }
  EXPECT_GE(arena->BytesInBlocks(), ArenaBlockPool::kBlockBytes + 20000);
  arena->Release();
}

TEST(ObjectDefArena, ManySmallPiecesTakeFewBlocks) {
  ObjectDefArena* arena = ObjectDefArena::Create();
  arena->Hold();
  for (int i = 0; i < 100000; ++i) *static_cast<char*>(arena->allocate(sizeof(ObjectDef), alignof(ObjectDef))) = 1;
  // Blocks double up to the largest size: a tree of a hundred thousand
  // objects fits in a few dozen, not one heap block each.
  EXPECT_LE(arena->BlockCount(), 40u);
  EXPECT_LT(arena->BytesInBlocks(), 2 * 100000 * sizeof(ObjectDef));
  arena->Release();
}

TEST(ObjectDefArena, ObjectsBuiltInItKeepItUntilTheLastIsDeleted) {
  ObjectDefArena* arena = ObjectDefArena::Create();
  ObjectDef* root = ObjectDef::NewIn(arena);
  root->name = "root";
  root->SetValue("Key", "value");
  ObjectDef* child = root->NewInSameMemory();
  child->name = "child";
  child->parent = root;
  child->SetValue("long", std::string(100, 'x'));  // a string beyond the arena
  root->children.Append(child);
  EXPECT_EQ(child->GetArena(), arena);
  EXPECT_EQ(root->children.FindValueEntry("key")->GetArena(), arena);

  // A child taken out of the tree outlives it, and the arena with it.
  ASSERT_TRUE(root->children.Detach(child));
  child->parent = nullptr;
  delete root;
  EXPECT_EQ(child->GetValue("LONG"), std::string(100, 'x'));
  EXPECT_EQ(child->children.size(), 1u);
  delete child;

  // Heap objects have no arena; their children stay on the heap too.
  ObjectDef plain;
  plain.SetValue("k", "v");
  EXPECT_EQ(plain.GetArena(), nullptr);
  EXPECT_EQ(plain.children[0]->GetArena(), nullptr);
}

}  // namespace

namespace {

// Fills `count` pieces of `bytes` each, every byte of every piece written.
void FillArena(ObjectDefArena* arena, size_t count, size_t bytes) {
  for (size_t i = 0; i < count; ++i) {
    auto* piece = static_cast<unsigned char*>(arena->allocate(bytes, 16));
    for (size_t b = 0; b < bytes; ++b) piece[b] = static_cast<unsigned char>(i + b);
  }
}

TEST(ObjectDefArena, ALargeTreeGivesItsLargestBlocksToTheNextOne) {
  constexpr size_t kPiece = 64 << 10;
  constexpr size_t kPieces = 120;  // 7.5 MiB: some blocks of the largest size
  ObjectDefArena* first = ObjectDefArena::Create();
  first->Hold();
  FillArena(first, kPieces, kPiece);
  first->Release();
  const size_t kept = ArenaBlockPool::Held();
  ASSERT_GE(kept, 2u);

  // The next arena builds in the kept blocks (written over whatever the
  // system left in them) and keeps them again when it goes.
  ObjectDefArena* second = ObjectDefArena::Create();
  second->Hold();
  FillArena(second, kPieces, kPiece);
  EXPECT_LE(ArenaBlockPool::Held(), kept - 2);
  second->Release();
  EXPECT_EQ(ArenaBlockPool::Held(), kept);
}

}  // namespace
