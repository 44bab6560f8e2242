// The in-game bar's turn and tilt buttons through the real program with the
// pointer (SDL's offscreen driver, scripted clicks on the test clock): a
// click, however short, turns or tilts the camera by a step one can see; a
// button held turns it on at its speed until it is let go. One player found
// these buttons dead: a click lasts a few frames, too short for the speed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/GameCamera.h"
#include "game/KV9GameManager.h"
#include "screens/tests/CameraProgramFixture.h"
#include "screens/tests/GameViewProbe.h"

namespace frontend {
namespace {

// The smallest turn a click must make, in degrees, and the least a button
// held one and a half seconds turns: its step, then a second at its speed.
constexpr float kVisibleStep = 4.0f;
constexpr float kHeldTurn = 30.0f;

class TurnButtonsProgram : public CameraProgram {};

struct Case {
  const char* name;
  const char* button;
  int heldMs;
  float heading;  // the sign of the change
  float pitch;
  float least;  // the least change, in degrees
};

TEST_F(TurnButtonsProgram, AClickTurnsOrTiltsByAStep) {
  const Case cases[] = {
      {"turn left pressed and let go in one frame", "btnIGCamRotateLeft", 0, +1.0f, 0.0f, kVisibleStep},
      {"turn left clicked", "btnIGCamRotateLeft", 90, +1.0f, 0.0f, kVisibleStep},
      {"turn right clicked", "btnIGCamRotateRight", 90, -1.0f, 0.0f, kVisibleStep},
      {"turn right held", "btnIGCamRotateRight", 1500, -1.0f, 0.0f, kHeldTurn},
      {"tilt up pressed and let go in one frame", "btnIGCamTiltUp", 0, 0.0f, -1.0f, kVisibleStep},
      {"tilt up clicked", "btnIGCamTiltUp", 90, 0.0f, -1.0f, kVisibleStep},
      {"tilt down clicked", "btnIGCamTiltDown", 90, 0.0f, +1.0f, kVisibleStep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    camera->SetOrbitAngles(45.0f, 0.0f);
    const float heading = camera->GetHeading(), pitch = camera->GetPitch();
    ASSERT_TRUE(Press(c.button, c.heldMs));
    Settle();
    const float turned = std::remainder(camera->GetHeading() - heading, 360.0f), tilted = camera->GetPitch() - pitch;
    EXPECT_GE(turned * c.heading, c.heading != 0.0f ? c.least : 0.0f) << "turned " << turned;
    EXPECT_GE(tilted * c.pitch, c.pitch != 0.0f ? c.least : 0.0f) << "tilted " << tilted;
    if (c.heading == 0.0f) EXPECT_NEAR(turned, 0.0f, 0.01f);
    if (c.pitch == 0.0f) EXPECT_NEAR(tilted, 0.0f, 0.01f);
  }
}

}  // namespace
}  // namespace frontend
