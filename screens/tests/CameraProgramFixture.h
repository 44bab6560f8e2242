// The real program on bought land in the playing view, its game camera at
// hand, for the tests of what moves the camera: the bar's buttons clicked
// and held with the pointer, and the bound keys (SDL's offscreen driver,
// scripted input on the test clock).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/GameCamera.h"
#include "game/KV9GameManager.h"
#include "screens/tests/GameViewProbe.h"
#include "screens/tests/ProgramRig.h"

namespace frontend {

class CameraProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(EnterGameOnBoughtLand(program, BoughtLand::kPlaythroughCorner));
    ASSERT_TRUE(program.RunFrames(10));
    camera = dynamic_cast<cEntity_GameCamera*>(program.GameTable()->gameManager->GetCamera());
    ASSERT_NE(camera, nullptr);
  }
  // The pointer settled on the middle of the button, then pressed and let
  // go `heldMs` later (0: both in the same frame).
  bool Press(const std::string& button, int heldMs) {
    int box[4];
    if (!program.WidgetPixelBox(button, box)) return false;
    const int x = (box[0] + box[2]) / 2, y = (box[1] + box[3]) / 2;
    return program.Play("0 move -4000 -4000\n0 move " + std::to_string(x) + " " + std::to_string(y) +
                        "\n200 button down 0\n" + std::to_string(200 + heldMs) + " button up 0\n");
  }
  // Frames until the script has played and the camera rests.
  void Settle() {
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(program.RunFrames(1));
  }

  ProgramRig program;
  cEntity_GameCamera* camera = nullptr;
};

}  // namespace frontend
