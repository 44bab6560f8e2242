#include "platform/PageMemory.h"

#include <sys/mman.h>

#include <cstdint>

namespace platform {

void* MapPageBlock() {
  // The system aligns a mapping to a small page only: map one block more
  // and give back the parts before and after the aligned block.
  const size_t mapped = 2 * kPageBlockBytes;
  void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  char* start = static_cast<char*>(raw);
  const uintptr_t at = reinterpret_cast<uintptr_t>(start);
  char* block = start + ((kPageBlockBytes - at % kPageBlockBytes) % kPageBlockBytes);
  if (block > start) munmap(start, static_cast<size_t>(block - start));
  char* end = start + mapped;
  if (block + kPageBlockBytes < end) munmap(block + kPageBlockBytes, static_cast<size_t>(end - block - kPageBlockBytes));
#ifdef MADV_HUGEPAGE
  // Only advice: a system without large pages backs the block with small ones.
  madvise(block, kPageBlockBytes, MADV_HUGEPAGE);
#endif
  return block;
}

void UnmapPageBlock(void* block) {
  if (block) munmap(block, kPageBlockBytes);
}

void ForgetPageBlockContents(void* block) {
  if (!block) return;
#ifdef MADV_FREE
  // Pages are taken back only when the system runs short.
  if (madvise(block, kPageBlockBytes, MADV_FREE) == 0) return;
#endif
  madvise(block, kPageBlockBytes, MADV_DONTNEED);
}

}  // namespace platform
