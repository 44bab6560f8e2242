/*
 * Checks that MapPageBlock returns a block aligned to kPageBlockBytes that starts zeroed, and that
 * the block still takes writes after ForgetPageBlockContents and before it is unmapped.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/PageMemory.h"

namespace {

TEST(PageMemory, ABlockIsAlignedZeroedAndWritableAfterItsContentsAreForgotten) {
  auto* block = static_cast<unsigned char*>(platform::MapPageBlock());
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % platform::kPageBlockBytes, 0u);
  size_t nonZero = 0;
  // Reads one byte every 4096 bytes rather than every byte.
  for (size_t i = 0; i < platform::kPageBlockBytes; i += 4096) nonZero += block[i] != 0;
  EXPECT_EQ(nonZero, 0u);
  block[0] = 7;
  block[platform::kPageBlockBytes - 1] = 9;
  platform::ForgetPageBlockContents(block);
  // Forgotten pages read as they were or as zeros, never as anything else.
  EXPECT_TRUE(block[0] == 7 || block[0] == 0);
  block[0] = 3;
  EXPECT_EQ(block[0], 3);
  platform::UnmapPageBlock(block);
}

}  // namespace
