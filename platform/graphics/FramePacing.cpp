/*
 * Turns a driver name, refresh rate and counter frequency into a frame cap, then into present
 * deadlines and sleep lengths; the three functions are used in that order.
 */
#include "platform/graphics/FramePacing.h"

#include <cstring>

namespace platform::gfx {

FramePacing ChooseFramePacing(const char* videoDriver, int refreshRate, uint64_t counterFrequency) {
  if (!videoDriver || std::strcmp(videoDriver, "offscreen") == 0 || std::strcmp(videoDriver, "dummy") == 0 ||
      counterFrequency == 0)
    return {};
  // The period is whole counter ticks per frame, e.g. 1000000 / 60 = 16666.
  const int hz = refreshRate > 0 ? refreshRate : kFallbackRefreshRate;
  return {true, hz, counterFrequency / static_cast<uint64_t>(hz)};
}

// With a period of 16666 the sixteenth is 1041, so the deadline falls 15625 ticks after the last
// present.
uint64_t NextPresentDeadline(uint64_t lastPresent, uint64_t period) { return lastPresent + period - period / 16; }

uint32_t MillisecondsUntil(uint64_t now, uint64_t deadline, uint64_t counterFrequency) {
  if (now >= deadline || counterFrequency == 0) return 0;
  // Truncates, so 15625 ticks at 1000000 a second gives 15 ms; a gap too long for 32 bits is
  // clamped to UINT32_MAX.
  const uint64_t ms = (deadline - now) * 1000 / counterFrequency;
  return ms > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(ms);
}

}  // namespace platform::gfx
