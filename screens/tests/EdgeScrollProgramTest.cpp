// The edge bands and the arrow keys through the real program (SDL's
// offscreen driver, the pointer and the keys scripted on the test clock):
// resting on the window's right edge, or holding the right arrow, shows what
// lies to the right, the left edge or arrow what lies to the left, the top
// edge what lies ahead, straight ahead wherever along the edge the pointer
// rests; each band moves the view at the keys' rate.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/math/JVector.h"
#include "screens/tests/CameraProgramFixture.h"

namespace frontend {
namespace {

constexpr int kMiddleX = 400, kMiddleY = 300;

std::string PointerTo(int x, int y) {
  return "0 move -4000 -4000\n0 move " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// The pointer rests at (x, y) for a second, then goes back to the middle.
std::string RestAt(int x, int y) {
  return PointerTo(x, y) + "1000 move -4000 -4000\n1000 move " + std::to_string(kMiddleX) + " " +
         std::to_string(kMiddleY) + "\n";
}

std::string Hold(const std::string& key) { return "0 key down " + key + "\n1000 key up " + key + "\n"; }

class EdgeScrollProgram : public CameraProgram {};

TEST_F(EdgeScrollProgram, EachBandShowsWhatLiesBeyondItAtTheKeysRate) {
  struct Case {
    const char* name;
    std::string script;
    // Which way the point that was in the middle of the view moves across
    // the window afterwards: -1 left or up, 1 right or down, 0 not at all.
    int across, down;
  };
  const Case cases[] = {
      {"right arrow", Hold("RIGHT"), -1, 0},
      {"right edge", RestAt(799, kMiddleY), -1, 0},
      {"left arrow", Hold("LEFT"), 1, 0},
      {"left edge", RestAt(0, kMiddleY), 1, 0},
      {"up arrow", Hold("UP"), 0, 1},
      {"top edge, in the middle", RestAt(kMiddleX, 0), 0, 1},
      {"top edge, left of the middle", RestAt(150, 0), 0, 1},
      {"top edge, right of the middle", RestAt(650, 0), 0, 1},
  };
  ASSERT_TRUE(program.PlayToEnd(PointerTo(kMiddleX, kMiddleY)));
  ASSERT_TRUE(SettleCamera(program));
  // The middle of the camera's limits, so that no move meets one.
  const JVector start(0.0f, camera->GetTarget().y, 0.0f);
  std::vector<float> distances;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    camera->SetTarget(start);
    ASSERT_TRUE(SettleCamera(program));
    ASSERT_TRUE(program.PlayToEnd(c.script));
    ASSERT_TRUE(SettleCamera(program));

    int sx = 0, sy = 0;
    ASSERT_TRUE(program.WorldPoint(start.x, start.y, start.z, &sx, &sy)) << "the view went past the point";
    const int across = sx - kMiddleX, down = sy - kMiddleY;
    const int along = c.across != 0 ? across * c.across : down * c.down;
    const int aside = c.across != 0 ? down : across;
    EXPECT_GT(along, 20) << "the old middle is now at " << sx << " " << sy
                         << " (a widget at the edge would hold the view)";
    EXPECT_LE(std::abs(aside), along / 10 + 2) << "the old middle is now at " << sx << " " << sy;
    const JVector end = camera->GetTarget();
    distances.push_back(std::hypot(end.x - start.x, end.z - start.z));
  }
  ASSERT_EQ(distances.size(), std::size(cases));
  for (size_t i = 1; i < distances.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_NEAR(distances[i], distances[0], distances[0] * 0.05f) << "against the right arrow";
  }
}

}  // namespace
}  // namespace frontend
