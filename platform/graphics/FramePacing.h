#pragma once
// How a window's frames are paced: which runs are capped, at what rate, and
// how long a present waits for its turn. Arithmetic on the performance
// counter only, so the choice holds without a display.
#include <cstdint>

namespace platform::gfx {

// The cap when the display does not tell its refresh rate.
inline constexpr int kFallbackRefreshRate = 60;

struct FramePacing {
  bool paced = false;
  int hz = 0;           // frames a second at most; 0 when not paced
  uint64_t period = 0;  // performance-counter ticks a frame; 0 when not paced
};

// Frames shown on a display are capped at its refresh rate (`refreshRate`,
// 0 or less when unknown: kFallbackRefreshRate). SDL's offscreen and dummy
// video drivers show nothing, so their runs go as fast as they can, as does
// a run without a video driver.
FramePacing ChooseFramePacing(const char* videoDriver, int refreshRate, uint64_t counterFrequency);

// The counter value the present after one at `lastPresent` waits for: a
// sixteenth of the period short of it, so a real vertical sync is never
// missed.
uint64_t NextPresentDeadline(uint64_t lastPresent, uint64_t period);

// Whole milliseconds to sleep at `now` before `deadline`; 0 once less than
// one is left.
uint32_t MillisecondsUntil(uint64_t now, uint64_t deadline, uint64_t counterFrequency);

}  // namespace platform::gfx
