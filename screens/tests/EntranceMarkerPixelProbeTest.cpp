// The road entrance's marker drawn by the real program on the gl renderer:
// seen from above, as a player looks down on the land, it darkens the
// ground at the entrance and not the land beyond it. It wears the land
// overlays' see-through wash, unshaded, so a tall point lay across the land
// like a long shadow (where a building nearby had stood). The frames are
// kept as "entrance-marker*.bmp" beside the test's build.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "construction/GamePlot.h"
#include "game/GameCamera.h"
#include "game/KV9GameManager.h"
#include "screens/tests/GameViewProbe.h"
#include "screens/tests/ProgramRig.h"

namespace frontend {
namespace {

TEST(EntranceMarkerPixelProbe, TheMarkerDarkensTheEntranceNotTheLandBeyond) {
  std::filesystem::create_directories(SCREENSHOT_DIR);
  ProgramRig program;
  ASSERT_TRUE(EnterGameOnBoughtLand(program, BoughtLand::kPlaythroughCorner));
  cKV9_GlobalWrapper* table = program.GameTable();
  cEntity_GamePlot* plot = table->gamePlot;
  ASSERT_TRUE(plot->HasEntrance());
  for (int i = 0; i < 8 && program.Shown("scnHelp"); ++i) ASSERT_TRUE(program.Click("btnHelpClose"));
  // The pointer off the land, the view looking steeply down on the entrance.
  ASSERT_TRUE(program.PlayToEnd("0 move -4000 -4000\n0 move 700 120\n"));
  float ex = 0, ez = 0;
  ASSERT_TRUE(plot->GetCellCentre(plot->GetEntranceX(), plot->GetEntranceY(), &ex, &ez));
  const float ground = plot->GetGroundHeight();
  cEntity_GameCamera* camera = table->gameManager->GetGameCamera();
  ASSERT_NE(camera, nullptr);
  camera->SetOrbitAngles(60.0f, camera->GetHeading());
  camera->SetTarget(JVector(ex + 4.0f, ground, ez));
  ASSERT_TRUE(SettleCamera(program));
  const ProbeShot marked = TakeProbeShot(program, std::string(SCREENSHOT_DIR) + "/entrance-marker.bmp");

  // The same frame without the marker (which goes with the entrance).
  plot->SetEntranceCell(0xFFFF, 0xFFFF);
  plot->BuildMarkers();
  const ProbeShot bare = TakeProbeShot(program, std::string(SCREENSHOT_DIR) + "/entrance-marker-none.bmp");

  // At its foot the marker shows; where a point twice a building's wall
  // height would stand, seen from above, there is only the ground.
  struct Case {
    const char* what;
    float height;  // above the entrance cell's middle
    bool drawn;
  };
  // A small building's walls (a hangar's) stand 1.6 high.
  constexpr float kWalls = 1.6f;
  const Case cases[] = {
      {"the foot", 0.2f, true},
      {"at twice a building's wall height", 2.0f * kWalls, false},
      {"higher still", 3.0f * kWalls, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int x = 0, y = 0;
    ASSERT_TRUE(program.WorldPoint(ex, ground + c.height, ez, &x, &y));
    ASSERT_TRUE(x >= 4 && y >= 4 && x < kProbeWidth - 4 && y < kProbeHeight - 60) << x << " " << y;
    const int changed = ChangedPixels(marked, bare, x, y, 2, 12.0f);
    if (c.drawn) {
      EXPECT_GT(changed, 12) << "no marker at " << x << " " << y;
    } else {
      EXPECT_EQ(changed, 0) << "the marker darkens the land at " << x << " " << y;
    }
  }
}

}  // namespace
}  // namespace frontend
