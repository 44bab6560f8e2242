#pragma once
// Memory taken straight from the system in whole blocks, for allocators
// that hand out large runs of it: each block is aligned so that the system
// can back it with one large page, and is given back, or set aside with its
// contents forgotten, without going through the heap.
#include <cstddef>

namespace platform {

// The size and alignment of the blocks: one large page where the system has
// them.
inline constexpr size_t kPageBlockBytes = size_t{2} << 20;

// A zeroed block of kPageBlockBytes aligned to its size, asked to be backed
// by a large page; null when the system refuses.
void* MapPageBlock();
// Gives a block from MapPageBlock back to the system.
void UnmapPageBlock(void* block);
// Keeps a block mapped but lets the system take its pages back whenever it
// needs memory: the contents are forgotten (a page taken back reads as
// zeros), and a page that was not taken back costs nothing to write again.
void ForgetPageBlockContents(void* block);

}  // namespace platform
