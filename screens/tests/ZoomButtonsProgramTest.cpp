// The in-game bar's zoom buttons through the real program with the pointer
// (SDL's offscreen driver, scripted clicks on the test clock): a click,
// however short, zooms one step (a notch of the wheel); a button held zooms
// on gradually, a little each frame, until it is let go.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/GameCamera.h"
#include "game/KV9GameManager.h"
#include "screens/tests/CameraProgramFixture.h"
#include "screens/tests/GameViewProbe.h"

namespace frontend {
namespace {

// The part of the zoom one notch of the wheel moves.
constexpr float kStep = 0.1f;
// The buttons' speed in zoom units a second, as the bar binds them.
constexpr float kSpeed = 30.0f;

class ZoomButtonsProgram : public CameraProgram {};

TEST_F(ZoomButtonsProgram, AClickZoomsOneStep) {
  struct Case {
    const char* name;
    const char* button;
    int heldMs;
    float factor;  // the zoom after the click over the zoom before
  };
  const Case cases[] = {
      {"+ pressed and let go in one frame", "btnIGCamZoomIn", 0, 1.0f - kStep},
      {"+ clicked", "btnIGCamZoomIn", 90, 1.0f - kStep},
      {"+ held a moment", "btnIGCamZoomIn", 300, 1.0f - kStep},
      {"- pressed and let go in one frame", "btnIGCamZoomOut", 0, 1.0f + kStep},
      {"- clicked", "btnIGCamZoomOut", 90, 1.0f + kStep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    camera->SetZoom(30.0f);
    const float before = camera->GetZoom();
    ASSERT_TRUE(Press(c.button, c.heldMs));
    Settle();
    EXPECT_NEAR(camera->GetZoom(), before * c.factor, 0.05f) << "from " << before;
  }
}

TEST_F(ZoomButtonsProgram, AHeldButtonZoomsGraduallyUntilLetGo) {
  struct Case {
    const char* name;
    const char* button;
    float from;
    float sign;  // of the zoom's change
  };
  const Case cases[] = {
      {"+ held from far", "btnIGCamZoomIn", 70.0f, -1.0f},
      {"- held from near", "btnIGCamZoomOut", 4.0f, +1.0f},
  };
  const float frame = float(ProgramRig::kStepMicroseconds) / 1e6f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    camera->SetZoom(c.from);
    ASSERT_TRUE(Press(c.button, 1500));
    std::vector<float> zooms{camera->GetZoom()};
    for (int i = 0; i < 200; ++i) {
      ASSERT_TRUE(program.RunFrames(1));
      zooms.push_back(camera->GetZoom());
    }
    int moving = 0;
    for (size_t i = 1; i < zooms.size(); ++i) {
      const float change = (zooms[i] - zooms[i - 1]) * c.sign;
      EXPECT_GE(change, 0.0f) << "frame " << i << " turned back";
      // Never more than one step of the wheel or a frame at the speed.
      EXPECT_LE(change, std::max(zooms[i - 1] * kStep, kSpeed * frame) + 1e-3f)
          << "frame " << i << " jumped from " << zooms[i - 1] << " to " << zooms[i];
      if (change > 0.0f) ++moving;
    }
    EXPECT_GT(moving, 20) << "the zoom moved in " << moving << " frames only";
    EXPECT_GT(std::fabs(zooms.back() - c.from), 10.0f) << "held for a second and a half, it went on zooming";
    const float released = zooms.back();
    Settle();
    EXPECT_FLOAT_EQ(camera->GetZoom(), released) << "let go, it stops";
  }
}

}  // namespace
}  // namespace frontend
