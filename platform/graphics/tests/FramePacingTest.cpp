// The frame pacing choice: a display's refresh rate caps its window's
// frames (60 Hz when it does not tell); runs on SDL's display-less drivers
// are not paced. Then how long a present waits for its turn.
#include <gtest/gtest.h>

#include "platform/graphics/FramePacing.h"

namespace platform::gfx {
namespace {

constexpr uint64_t kNanoseconds = 1'000'000'000;  // SDL's counter on Linux

TEST(FramePacing, TheDisplaysRateCapsItsWindowAndDisplayLessRunsGoFree) {
  struct Case {
    const char* name;
    const char* driver;
    int refreshRate;
    uint64_t frequency;
    bool paced;
    int hz;
    uint64_t period;
  } cases[] = {
      {"a 60 Hz display", "x11", 60, kNanoseconds, true, 60, 16'666'666},
      {"a 144 Hz display", "wayland", 144, kNanoseconds, true, 144, 6'944'444},
      {"a display that does not tell", "x11", 0, kNanoseconds, true, 60, 16'666'666},
      {"a display that answers nonsense", "kmsdrm", -5, kNanoseconds, true, 60, 16'666'666},
      {"a 75 Hz display on a microsecond counter", "x11", 75, 1'000'000, true, 75, 13'333},
      {"the offscreen driver of headless runs", "offscreen", 60, kNanoseconds, false, 0, 0},
      {"SDL's dummy driver", "dummy", 0, kNanoseconds, false, 0, 0},
      {"no video driver", nullptr, 60, kNanoseconds, false, 0, 0},
      {"no counter", "x11", 60, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FramePacing pacing = ChooseFramePacing(c.driver, c.refreshRate, c.frequency);
    EXPECT_EQ(pacing.paced, c.paced);
    EXPECT_EQ(pacing.hz, c.hz);
    EXPECT_EQ(pacing.period, c.period);
  }
}

TEST(FramePacing, APresentWaitsForItsTurnInWholeMilliseconds) {
  // A sixteenth short of a 60 Hz period after the last present.
  const uint64_t period = 16'666'666;
  const uint64_t last = 5 * kNanoseconds;
  const uint64_t deadline = NextPresentDeadline(last, period);
  EXPECT_EQ(deadline, last + period - period / 16);

  struct Case {
    const char* name;
    uint64_t now;
    uint32_t ms;
  } cases[] = {
      {"just presented", last, 15},
      {"4.5 ms in", last + 4'500'000, 11},
      {"under a millisecond left", deadline - 999'999, 0},
      {"at the deadline", deadline, 0},
      {"a long frame, past it", deadline + 40'000'000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MillisecondsUntil(c.now, deadline, kNanoseconds), c.ms);
  }
}

}  // namespace
}  // namespace platform::gfx
