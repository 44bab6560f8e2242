// The camera's bound keys through the real program (SDL's offscreen driver,
// scripted keys on the test clock): each key the settings bind to a camera
// motion moves the camera that way and leaves the plot alone, so that no key
// both moves the camera and starts a tool.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "construction/BuildingManager.h"
#include "construction/GameNeighbours.h"
#include "engine/config/ConfigManager.h"
#include "engine/config/KeyNames.h"
#include "game/GameCamera.h"
#include "game/KV9GameManager.h"
#include "screens/tests/CameraProgramFixture.h"
#include "screens/tests/GameViewProbe.h"
#include "simulation/ActionBuildMenu.h"

namespace frontend {
namespace {

// -1, 0 or 1, a change below a hundredth of a degree counting as none.
float Sign(float change) { return std::fabs(change) < 0.01f ? 0.0f : change < 0.0f ? -1.0f : 1.0f; }

// The turn from one heading to another, in degrees from -180 to 180.
float Turn(float from, float to) { return std::remainder(to - from, 360.0f); }

class CameraKeysProgram : public CameraProgram {
 protected:
  // The key held for half a second, then frames until the script has played.
  void Hold(const std::string& key) {
    ASSERT_TRUE(program.Play("0 key down " + key + "\n500 key up " + key + "\n"));
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(program.RunFrames(1));
  }
};

TEST_F(CameraKeysProgram, EachBoundKeyMovesTheCameraAndNothingElse) {
  struct Case {
    const char* command;
    float heading;  // the sign of the change the key makes
    float pitch;
  };
  const Case cases[] = {
      {"camera_rot_left", +1.0f, 0.0f},
      {"camera_rot_right", -1.0f, 0.0f},
      {"camera_pitch_up", 0.0f, -1.0f},
      {"camera_pitch_down", 0.0f, +1.0f},
  };
  cCore_ConfigManager* config = program.GameTable()->configManager;
  ASSERT_NE(config, nullptr);
  cEntity_BuildingManager* buildings = program.GameTable()->buildingManager;
  ASSERT_NE(buildings, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const auto* binding = config->FindBindingByCommand(c.command);
    ASSERT_NE(binding, nullptr);
    ASSERT_NE(binding->scanCode, 0) << "bound by the settings";
    const std::string key = ScanCodeToKeyName(binding->scanCode);
    SCOPED_TRACE(key);
    camera->SetOrbitAngles(45.0f, 0.0f);
    const float heading = camera->GetHeading(), pitch = camera->GetPitch();
    Hold(key);
    EXPECT_EQ(buildings->GetPlacementObject(), nullptr) << "the key put a tool in hand";
    EXPECT_EQ(Sign(Turn(heading, camera->GetHeading())), c.heading) << "heading " << heading << " to " << camera->GetHeading();
    EXPECT_EQ(Sign(camera->GetPitch() - pitch), c.pitch) << "pitch " << pitch << " to " << camera->GetPitch();
  }
}

// R is the road tool's key: it puts a road in hand and leaves the camera
// where it was.
TEST_F(CameraKeysProgram, RTakesUpTheRoadAndLeavesTheCamera) {
  cEntity_BuildingManager* buildings = program.GameTable()->buildingManager;
  ASSERT_NE(buildings, nullptr);
  camera->SetOrbitAngles(45.0f, 0.0f);
  const float heading = camera->GetHeading(), pitch = camera->GetPitch();
  Hold("r");
  EXPECT_NE(buildings->GetPlacementObject(), nullptr) << "no road in hand";
  EXPECT_NEAR(Turn(heading, camera->GetHeading()), 0.0f, 0.01f);
  EXPECT_NEAR(camera->GetPitch(), pitch, 0.01f);
}

// With the build menu open its category keys show their categories, and
// those of them the settings bind to the camera leave the camera alone.
TEST_F(CameraKeysProgram, CategoryKeysOfTheOpenBuildMenuLeaveTheCamera) {
  ActionBuildMenu* menu = BuildMenuOf(program.GameTable());
  ASSERT_NE(menu, nullptr);
  Hold("b");
  ASSERT_TRUE(menu->open);
  struct Case {
    const char* key;
    uint32_t category;
  };
  const Case cases[] = {{"e", 6}, {"s", 0}, {"p", 1}, {"a", 2}, {"f", 3}, {"n", 4}, {"t", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    camera->SetOrbitAngles(45.0f, 0.0f);
    const float heading = camera->GetHeading(), pitch = camera->GetPitch();
    Hold(c.key);
    EXPECT_EQ(menu->currentCategory, c.category);
    EXPECT_NEAR(Turn(heading, camera->GetHeading()), 0.0f, 0.01f);
    EXPECT_NEAR(camera->GetPitch(), pitch, 0.01f);
  }
}

}  // namespace
}  // namespace frontend
