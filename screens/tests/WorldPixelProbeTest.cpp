// The game world drawn by the real program on the gl renderer (SDL's
// offscreen driver): a new game started through the menus on a shipped
// location, the frames kept as screenshots beside the test's build, and
// pixels read back where the terrain, the sky and the day's light show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "construction/GamePlot.h"
#include "engine/entity/ActionFactory.h"
#include "engine/entity/EntityManager.h"
#include "engine/frame/RenderService.h"
#include "engine/math/CameraView.h"
#include "engine/services/Panelis.h"
#include "engine/services/Core3D.h"
#include "game/GameCamera.h"
#include "game/KV9GameManager.h"
#include "game/world/KV9WeatherManager.h"
#include "game/world/TerrainManager.h"
#include "game/world/TerrainSurface.h"
#include "gui/core/GUIStaticText.h"
#include "platform/tests/ScreenshotBmp.h"
#include "screens/tests/PictureColours.h"
#include "screens/tests/ProgramRig.h"
#include "simulation/Simulation.h"

namespace frontend {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

using Colour = platform::testing::ShotColour;

class Shot : public platform::testing::Screenshot {
 public:
  Shot() : Screenshot(kWidth, kHeight) {}
};

class WorldPixelProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(SCREENSHOT_DIR);
    ASSERT_TRUE(program.StartAtMainMenu()) << program.Failure();
    // NEW GAME, the continent's first location, START.
    ASSERT_TRUE(program.StartNewGame(Continent())) << program.Failure();
  }

  // A warm continent unless a probe names another.
  virtual std::string Continent() const { return "btnAfrica"; }

  cEntity_TerrainManager* Terrain() const {
    cKV9_GlobalWrapper* t = program.GameTable();
    cKV9_GameManager* manager = t ? t->gameManager : nullptr;
    return manager ? dynamic_cast<cEntity_TerrainManager*>(manager->GetTerrainManagerEntity()) : nullptr;
  }

  // The window pixel of the middle of a block of the plot's ground, in the
  // land view (whose view cells are the blocks).
  bool BlockPoint(cEntity_GamePlot* plot, int32_t bx, int32_t by, int* x, int* y) const {
    float x0, z0, x1, z1;
    return plot->GetCellWorldRect(static_cast<uint16_t>(bx), static_cast<uint16_t>(by), &x0, &z0, &x1, &z1, true) &&
           program.WorldPoint((x0 + x1) / 2, plot->GetOriginY(), (z0 + z1) / 2, x, y);
  }

  // A left drag by the pointer from one window pixel to another, as a
  // player drags: pressed, moved, released.
  bool Drag(int fromX, int fromY, int toX, int toY) {
    return program.PlayToEnd("0 move -4000 -4000\n0 move " + std::to_string(fromX) + " " + std::to_string(fromY) +
                             "\n40 button down 0\n80 move " + std::to_string(toX - fromX) + " " +
                             std::to_string(toY - fromY) + "\n120 button up 0\n");
  }

  Shot Screenshot(const std::string& name) {
    const std::string path = std::string(SCREENSHOT_DIR) + "/" + name + ".bmp";
    EXPECT_TRUE(program.SaveScreenshot(path)) << path;
    Shot shot;
    EXPECT_TRUE(shot.Load(path)) << path;
    return shot;
  }

  ProgramRig program;
};

// The land screen's overview: below the screen's middle (the cursor stands
// on it) the ground shows one of the location's terrain pictures, neither
// black nor any other colour. From the game view raised above the hills and
// tilted up as far as it goes, the sky's picture shows above the horizon.
TEST_F(WorldPixelProbe, ANewGameShowsTheTerrainThenTheSkyAboveTheHorizon) {
  const Shot overview = Screenshot("world-new-game");
  const std::string data = RunTreeDir() + "/data/";
  const Colour ground = overview.Mean(kWidth / 2, kHeight * 2 / 3, 6);
  EXPECT_GT(ground.Sum(), 90.0f) << "the ground is dark";
  float nearest = 1.0f;
  for (const std::string& name : Terrain()->GetTextureNames())
    nearest = std::min(nearest, ShareDistance(ground, MeanOfImage(data + name)));
  EXPECT_LT(nearest, 0.06f) << "ground " << ground.r << " " << ground.g << " " << ground.b;

  cEntity_GameCamera* camera = program.GameTable()->gameManager->GetGameCamera();
  ASSERT_NE(camera, nullptr);
  camera->LeaveFixedView(true, true);
  // Looking out across the land from above the hills around the plot, as
  // low as the game view lets a player tilt it.
  camera->SetTarget(JVector(0.0f, 600.0f, 0.0f));
  camera->SetOrbitAngles(15.0f, camera->GetHeading());
  camera->UpdateView();
  const Shot view = Screenshot("world-game-view");
  const Colour skyPicture = MeanOfImage(data + "Textures/Sky/sky.tga");
  const Colour sky = view.Mean(kWidth / 2, 12, 6);
  EXPECT_GT(sky.Sum(), 150.0f) << "the sky is dark";
  EXPECT_LT(ShareDistance(sky, skyPicture), 0.06f) << "sky " << sky.r << " " << sky.g << " " << sky.b;
  const Colour below = view.Mean(kWidth / 2, kHeight - 12, 6);
  EXPECT_GT(ShareDistance(below, skyPicture), 0.06f) << "the sky reaches the bottom of the screen";
}

// The game view's fine grid seen across the plot from low over its middle:
// near the view the lines show over the ground, while far off, where many
// cell borders share a pixel, they fade into a faint even tint instead of
// standing as a shimmering pattern of lines.
TEST_F(WorldPixelProbe, DistantGridLinesFadeIntoTheGround) {
  cEntity_GamePlot* plot = program.GameTable()->gamePlot;
  ASSERT_NE(plot, nullptr);
  cEntity_GameCamera* camera = program.GameTable()->gameManager->GetGameCamera();
  ASSERT_NE(camera, nullptr);
  camera->LeaveFixedView(true, true);
  plot->SetFineGrid(true);
  const float ground = plot->GetOriginY();
  camera->SetTarget(JVector(0.0f, ground, 0.0f));
  camera->SetOrbitAngles(20.0f, camera->GetHeading());
  camera->SetZoom(20.0f);
  camera->UpdateView();
  plot->SetGridLinesVisible(true);
  const Shot on = Screenshot("world-grid-on");
  plot->SetGridLinesVisible(false);
  const Shot off = Screenshot("world-grid-off");
  plot->SetGridLinesVisible(true);

  // The far point: the plot's ground furthest up the screen along a line
  // from its middle; the near point: its middle, under the view's target.
  int nearX, nearY;
  ASSERT_TRUE(program.WorldPoint(0.0f, ground, 0.0f, &nearX, &nearY));
  int farX = nearX, farY = nearY;
  const float reach = plot->GetWorldSizeX() / 2 * 0.95f;
  for (const auto& [dx, dz] : {std::pair{1.0f, 0.0f}, std::pair{-1.0f, 0.0f}, std::pair{0.0f, 1.0f}, std::pair{0.0f, -1.0f}}) {
    int x, y;
    if (program.WorldPoint(dx * reach, ground, dz * reach, &x, &y) && x >= 10 && x < kWidth - 10 && y >= 10 &&
        y < farY)
      farX = x, farY = y;
  }
  ASSERT_LT(farY, nearY - 100) << "no far side of the plot on the screen";
  const std::vector<uint32_t>& a = on.Pixels();
  const std::vector<uint32_t>& b = off.Pixels();
  // The mean change the lines make, and how many pixels they change by more
  // than `above`, in the 21 x 21 pixels around (x, y).
  auto change = [&](int cx, int cy, float above, int* count) {
    float sum = 0.0f;
    int n = 0;
    *count = 0;
    for (int y = cy - 10; y <= cy + 10; ++y)
      for (int x = cx - 10; x <= cx + 10; ++x) {
        const Colour p = UnpackColour(a[size_t(y) * kWidth + size_t(x)]), q = UnpackColour(b[size_t(y) * kWidth + size_t(x)]);
        const float d = std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b);
        sum += d;
        ++n;
        if (d > above) ++*count;
      }
    return sum / float(n);
  };
  int nearLines = 0, farLines = 0;
  change(nearX, nearY, 24.0f, &nearLines);
  const float far = change(farX, farY + 10, 24.0f, &farLines);
  EXPECT_GE(nearLines, 15) << "no grid lines near the view at " << nearX << "," << nearY;
  EXPECT_LT(far, 20.0f) << "the distant lines at " << farX << "," << farY << " change the ground by " << far;
  EXPECT_LT(farLines, 40) << "distant pixels a line changes strongly at " << farX << "," << farY;
}

// The first location of each continent, both of the plot's grounds among
// them.
class LandPurchasePixelProbe : public WorldPixelProbe, public ::testing::WithParamInterface<const char*> {
 protected:
  std::string Continent() const override { return GetParam(); }
};

uint32_t OwnedBlocks(cEntity_GamePlot* plot) {
  const uint32_t blocks = static_cast<uint32_t>(plot->GetBlockCountX()) * static_cast<uint32_t>(plot->GetBlockCountZ());
  uint32_t owned = 0;
  for (uint32_t i = 0; i < blocks; ++i) owned += plot->IsOwned(i) ? 1u : 0u;
  return owned;
}

// Land bought by the pointer in the land screen's overview: a press on the
// land panel dragged onto the plot buys nothing; a drag from one drawn
// block's middle to another's buys exactly the blocks between them, and at
// the bought land the frame shows the owned land's colour where it showed
// the plain ground before, while ground of the plot outside the purchase
// keeps its colour.
TEST_P(LandPurchasePixelProbe, BoughtLandLooksDifferentFromUnownedLand) {
  cEntity_GamePlot* plot = program.GameTable()->gamePlot;
  ASSERT_NE(plot, nullptr);
  const int32_t blocks = plot->GetBlockCountX(), first = blocks / 2 - 6, last = blocks / 2 + 5;
  int inX, inY, outX, outY, fromX, fromY, toX, toY, panelX, panelY;
  ASSERT_TRUE(BlockPoint(plot, blocks / 2, blocks / 2, &inX, &inY));
  ASSERT_TRUE(BlockPoint(plot, first - 3, blocks / 2, &outX, &outY));
  ASSERT_TRUE(BlockPoint(plot, first, first, &fromX, &fromY));
  ASSERT_TRUE(BlockPoint(plot, last, last, &toX, &toY));
  ASSERT_TRUE(program.PixelAt("stcPLPanel", 0.1f, 0.1f, &panelX, &panelY));  // just inside its corner
  // Every block shows: the middles of the plot's corner blocks lie clear of
  // the land panel.
  float panel[4];
  ASSERT_TRUE(program.WidgetRect(program.Gui()->FindEntity("stcPLPanel"), panel));
  int panelLeft, panelTop, panelRight, panelBottom;
  ASSERT_TRUE(program.PixelAt("stcPLPanel", 0.0f, 0.0f, &panelLeft, &panelTop));
  ASSERT_TRUE(program.PixelAt("stcPLPanel", panel[2] - panel[0], panel[1] - panel[3], &panelRight, &panelBottom));
  for (const auto& [bx, by] : {std::pair{0, 0}, std::pair{blocks - 1, 0}, std::pair{0, blocks - 1},
                               std::pair{blocks - 1, blocks - 1}}) {
    int x, y;
    ASSERT_TRUE(BlockPoint(plot, bx, by, &x, &y));
    EXPECT_FALSE(x >= panelLeft && x <= panelRight && y >= panelTop && y <= panelBottom)
        << "block " << bx << " " << by << " at " << x << "," << y << " lies under the land panel";
  }
  const std::string where = std::string(GetParam()).substr(3);
  const Shot before = Screenshot("world-land-unowned-" + where);
  const uint32_t ownedAtStart = OwnedBlocks(plot);

  ASSERT_TRUE(Drag(panelX, panelY, inX, inY));
  EXPECT_EQ(OwnedBlocks(plot), ownedAtStart) << "a press on the land panel at " << panelX << "," << panelY
                                             << " bought land";

  ASSERT_TRUE(Drag(fromX, fromY, toX, toY));
  for (int32_t by = first; by <= last; ++by)
    for (int32_t bx = first; bx <= last; ++bx)
      EXPECT_TRUE(plot->IsOwned(static_cast<uint32_t>(by * blocks + bx))) << "block " << bx << " " << by;
  EXPECT_FALSE(plot->IsOwned(static_cast<uint32_t>((blocks / 2) * blocks + first - 3))) << "the block beside";
  const Shot after = Screenshot("world-land-owned-" + where);
  auto change = [&](int x, int y) {
    const Colour a = before.Mean(x, y, 4), b = after.Mean(x, y, 4);
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
  };
  EXPECT_GT(change(inX, inY), 40.0f) << "the bought land at " << inX << "," << inY << " looks as before";
  EXPECT_LT(change(outX, outY), 20.0f) << "the land beside it at " << outX << "," << outY << " changed";
}

// The mini-map (what M shows) after a purchase in the middle of the plot:
// the picture is neither black where the land is not owned nor where it is,
// and the bought land shows darker than the land around it, as its colour's
// greater alpha lays more of it over the ground beneath.
TEST_F(WorldPixelProbe, TheMiniMapShowsTheGroundAndTheBoughtLand) {
  cEntity_GamePlot* plot = program.GameTable()->gamePlot;
  ASSERT_NE(plot, nullptr);
  const int32_t blocks = plot->GetBlockCountX(), first = blocks / 2 - 6, last = blocks / 2 + 5;
  int fromX, fromY, toX, toY;
  ASSERT_TRUE(BlockPoint(plot, first, first, &fromX, &fromY));
  ASSERT_TRUE(BlockPoint(plot, last, last, &toX, &toY));
  ASSERT_TRUE(Drag(fromX, fromY, toX, toY));
  ASSERT_TRUE(plot->IsOwned(static_cast<uint32_t>((blocks / 2) * blocks + blocks / 2)));

  cAction_Factory* factory = program.GameTable()->actionFactory;
  cAction_Base* misc = factory->GetAction("MiscDialog");
  ASSERT_NE(misc, nullptr);
  EXPECT_EQ(misc->Execute(nullptr, 0, "ShowMiniMap"), 0);
  factory->ReleaseAction(misc);
  ASSERT_TRUE(program.RunFrames(2));
  ASSERT_TRUE(program.Shown("scnMap"));
  const Shot shot = Screenshot("world-mini-map");
  // The picture's middle is bought land; a tenth in from its corner is not.
  float rect[4];
  ASSERT_TRUE(program.WidgetRect(program.Gui()->FindEntity("stcMAPBackground"), rect));
  const float side = rect[2] - rect[0];
  int middleX, middleY, cornerX, cornerY;
  ASSERT_TRUE(program.PixelAt("stcMAPBackground", side / 2, side / 2, &middleX, &middleY));
  ASSERT_TRUE(program.PixelAt("stcMAPBackground", side / 10, side / 10, &cornerX, &cornerY));
  const Colour owned = shot.Mean(middleX, middleY, 3);
  const Colour unowned = shot.Mean(cornerX, cornerY, 3);
  EXPECT_GT(unowned.Sum(), 90.0f) << "the land not owned is dark: " << unowned.r << " " << unowned.g << " " << unowned.b;
  EXPECT_GT(owned.Sum(), 45.0f) << "the owned land is black: " << owned.r << " " << owned.g << " " << owned.b;
  EXPECT_LT(owned.Sum(), unowned.Sum() - 20.0f) << "owned " << owned.Sum() << ", not owned " << unowned.Sum();
}

// After a purchase the land tooltip holds a single blank, which draws
// nothing: the frame is the same with the tooltip hidden (a blank glyph
// drawn from the corner of its font's page once showed a dark bar there).
TEST_F(WorldPixelProbe, TheBlankLandTooltipDrawsNothing) {
  cEntity_GamePlot* plot = program.GameTable()->gamePlot;
  ASSERT_NE(plot, nullptr);
  const int32_t blocks = plot->GetBlockCountX();
  int fromX, fromY, toX, toY;
  ASSERT_TRUE(BlockPoint(plot, blocks / 2 - 2, blocks / 2 - 2, &fromX, &fromY));
  ASSERT_TRUE(BlockPoint(plot, blocks / 2 + 2, blocks / 2 + 2, &toX, &toY));
  ASSERT_TRUE(Drag(fromX, fromY, toX, toY));
  GUIEntity* tooltip = program.Gui()->FindEntity("sttPLMToolTip");
  ASSERT_NE(tooltip, nullptr);
  ASSERT_TRUE(tooltip->IsVisible());
  auto* text = dynamic_cast<GUIStaticText*>(tooltip);
  ASSERT_NE(text, nullptr);
  ASSERT_EQ(text->GetText(), " ");
  const Shot shown = Screenshot("world-blank-tooltip-shown");
  tooltip->SetVisible(false);
  const Shot hidden = Screenshot("world-blank-tooltip-hidden");
  tooltip->SetVisible(true);
  int changed = 0;
  for (size_t i = 0; i < shown.Pixels().size() && i < hidden.Pixels().size(); ++i) {
    const Colour a = UnpackColour(shown.Pixels()[i]), b = UnpackColour(hidden.Pixels()[i]);
    if (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 24.0f) ++changed;
  }
  EXPECT_EQ(changed, 0) << "pixels the blank tooltip changes";
}

INSTANTIATE_TEST_SUITE_P(FirstLocations, LandPurchasePixelProbe,
                         ::testing::Values("btnNAmerica", "btnSAmerica", "btnEurope", "btnAfrica", "btnAsia",
                                           "btnAustralia"));

// The clock set to noon and then to midnight, each taken up by the weather
// as a minute's tick takes it up: the terrain beside the plot (right of the
// plot's lower corner, clear of the land panel) and the plot's own ground are
// each much darker at night than at noon, yet not black.
TEST_F(WorldPixelProbe, TheWorldIsDarkerAtNightThanAtNoon) {
  cKV9_GlobalWrapper* t = program.GameTable();
  auto* weather = dynamic_cast<cKV9_WeatherManager*>(t->weatherManager);
  ASSERT_NE(weather, nullptr);
  ASSERT_NE(t->simulation, nullptr);
  ASSERT_NE(t->gamePlot, nullptr);
  cEntity_GamePlot* plot = t->gamePlot;
  // A block of the plot away from the pointer (the window's middle).
  int groundX, groundY;
  ASSERT_TRUE(BlockPoint(plot, plot->GetBlockCountX() * 3 / 4, plot->GetBlockCountZ() * 17 / 20, &groundX, &groundY));
  cSimulation_Clock& clock = t->simulation->clock;
  weather->SetDayNightCycle(true);
  struct Light {
    Colour terrain, plot;
  };
  auto lightAt = [&](uint8_t hour, const std::string& name) {
    clock.SetDate(clock.year, clock.month, clock.day, hour, 0, 0);
    weather->OnTime(clock.totalSeconds, 60, 0x04, 0.0f);
    const Shot shot = Screenshot(name);
    return Light{shot.Mean(kWidth * 7 / 8, kHeight * 3 / 4, 20), shot.Mean(groundX, groundY, 4)};
  };
  const Light noon = lightAt(12, "world-noon");
  const Light night = lightAt(24, "world-midnight");
  EXPECT_GT(noon.terrain.Sum(), 90.0f) << "the ground is dark at noon";
  EXPECT_LT(night.terrain.Sum(), noon.terrain.Sum() * 0.5f)
      << "noon " << noon.terrain.Sum() << ", midnight " << night.terrain.Sum();
  // The night keeps the daylight's share of the noon light (0.15), dimmed
  // once: the ground can still be made out.
  EXPECT_GT(night.terrain.Sum(), noon.terrain.Sum() * 0.1f)
      << "the night is black: noon " << noon.terrain.Sum() << ", midnight " << night.terrain.Sum();
  EXPECT_GT(noon.plot.Sum(), 90.0f) << "the plot's ground is dark at noon";
  EXPECT_LT(night.plot.Sum(), noon.plot.Sum() * 0.5f) << "the plot's ground at " << groundX << "," << groundY
                                                      << ": noon " << noon.plot.Sum() << ", midnight "
                                                      << night.plot.Sum();
}

}  // namespace
}  // namespace frontend
