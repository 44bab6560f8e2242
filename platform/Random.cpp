/*
 * Each Next advances a wrapping 32-bit linear congruential state and returns its bits 16 through
 * 30.
 */
#include "platform/Random.h"

namespace platform {
namespace {
RandomStream g_shared;
}

int RandomStream::Next() {
  state_ = state_ * 214013u + 2531011u;
  return static_cast<int>((state_ >> 16) & 0x7FFFu);
}

int Rand() { return g_shared.Next(); }

void SRand(uint32_t seed) { g_shared.Seed(seed); }

}  // namespace platform
