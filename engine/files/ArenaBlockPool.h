#pragma once
// ArenaBlockPool: the largest blocks of the definition arenas, kept when an
// arena is freed for the next arena to take.
//
// A tree of object definitions is built into fresh memory and freed in one
// go. Memory handed back to the system has to be mapped and zeroed again by
// the next tree, page by page; for a tree of many megabytes that costs as
// much as building it. Blocks kept here are set aside with their contents
// forgotten: the system may still take their pages back when it needs
// memory, and until it does the next tree writes them at no extra cost.
// Thread-safe: trees are built and freed on any thread.
#include <cstddef>

#include "platform/PageMemory.h"

class ArenaBlockPool {
 public:
  static constexpr size_t kBlockBytes = platform::kPageBlockBytes;
  // Blocks kept at most (128 MiB); further blocks go back to the system.
  static constexpr size_t kMostHeld = 64;

  // A block of kBlockBytes aligned to its size: a kept one when there is
  // one, else a new one; null when the system refuses.
  static void* Take();
  // Keeps `block` (from Take) for a later Take.
  static void Give(void* block);
  // How many blocks are kept now.
  static size_t Held();
};
