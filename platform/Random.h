#pragma once
// The C runtime's 15-bit generator (RAND_MAX 32767). The system's random
// numbers all come from here so sequences are reproducible and rand()+1
// never overflows, whatever the host C library's rand() does.
#include <cstdint>

namespace platform {

inline constexpr int kRandMax = 32767;

int Rand();                  // 0..32767
void SRand(uint32_t seed);   // the default seed is 1, as the runtime's

// The same generator with a state of its own, for draws that must not move
// the shared sequence Rand() hands out.
class RandomStream {
 public:
  explicit RandomStream(uint32_t seed = 1) : state_(seed) {}
  int Next();  // 0..32767
  void Seed(uint32_t seed) { state_ = seed; }

 private:
  uint32_t state_;
};

}  // namespace platform
