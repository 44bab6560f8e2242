// The land view of a game loaded by a program that has played no game
// before, drawn by the real program on the gl renderer: a game that owns the
// low half of its plot's block columns is saved, and a second program loads
// it from the main menu. Its land view draws the owned land on the blocks it
// owns, as the first program did before the save: a player buys more land by
// dragging beside the owned land shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "construction/GamePlot.h"
#include "engine/entity/ActionFactory.h"
#include "game/KV9GameManager.h"
#include "game/world/KV9GameScenario.h"
#include "platform/Paths.h"
#include "platform/tests/ScratchDir.h"
#include "screens/tests/GameViewProbe.h"
#include "screens/tests/ProgramRig.h"

namespace frontend {
namespace {

struct BlockProbe {
  const char* what;
  int32_t bx, by;
  bool owned;
  int x = 0, y = 0;
};

::testing::AssertionResult OpenLandView(ProgramRig& program) {
  for (int i = 0; i < 8 && program.Shown("scnHelp"); ++i)
    if (!program.Click("btnHelpClose")) return ::testing::AssertionFailure() << "the help note does not close";
  if (!program.Click("btnIGPurchaseLand", 60) || !program.Shown("scnPurchaseLand"))
    return ::testing::AssertionFailure() << "LAND did not open the land view";
  if (!program.RunFrames(10)) return ::testing::AssertionFailure() << "the program stopped";
  return ::testing::AssertionSuccess();
}

ProbeShot Shoot(ProgramRig& program, const std::string& name) {
  return TakeProbeShot(program, std::string(SCREENSHOT_DIR) + "/" + name + ".bmp");
}

TEST(LandViewAfterLoadPixelProbe, AFreshProgramDrawsTheLoadedOwnedLandOnItsBlocks) {
  namespace fs = std::filesystem;
  fs::create_directories(SCREENSHOT_DIR);
  ScratchDir saves;
  fs::create_directories(saves.Root() / "Normal");
  const std::string saveDir = saves.Root().string() + "/";
  BlockProbe probes[] = {{"owned block 5 5", 5, 5, true},
                         {"owned block 10 30", 10, 30, true},
                         {"open block 30 30", 30, 30, false},
                         {"open block 30 5", 30, 5, false}};
  ProbeShot saved;
  {
    ProgramRig program;
    ASSERT_TRUE(EnterGameOnBoughtLand(program, BoughtLand::kLowHalf));
    program.GameTable()->gameManager->SetSaveDirectory(saveDir);
    ASSERT_TRUE(OpenLandView(program));
    cEntity_GamePlot* plot = program.GameTable()->gamePlot;
    for (BlockProbe& p : probes) {
      ASSERT_EQ(plot->IsOwned(static_cast<uint32_t>(p.by * plot->GetBlockCountX() + p.bx)), p.owned) << p.what;
      float x0, z0, x1, z1;
      ASSERT_TRUE(plot->GetCellWorldRect(static_cast<uint16_t>(p.bx), static_cast<uint16_t>(p.by), &x0, &z0, &x1, &z1,
                                         true));
      ASSERT_TRUE(program.WorldPoint((x0 + x1) / 2, plot->GetOriginY(), (z0 + z1) / 2, &p.x, &p.y)) << p.what;
    }
    saved = Shoot(program, "land-view-saved");
    // The owned land stands out from the open land.
    for (const BlockProbe& o : probes)
      for (const BlockProbe& f : probes)
        if (o.owned && !f.owned)
          ASSERT_GT(ColourChange(saved.Mean(o.x, o.y, 3), saved.Mean(f.x, f.y, 3)), 40.0f)
              << o.what << " looks like " << f.what;
    ASSERT_TRUE(program.Click("btnPLAccept", 60));
    auto* scenario = dynamic_cast<cKV9_GameScenario*>(program.GameTable()->scenario);
    ASSERT_NE(scenario, nullptr);
    ASSERT_EQ(scenario->SaveGame("land-view.kv9"), 0);
  }
  ProgramRig program;
  ASSERT_TRUE(program.StartAtMainMenu()) << program.Failure();
  platform::ClearPathCache();
  program.GameTable()->gameManager->SetSaveDirectory(saveDir);
  cAction_Base* screen = program.GameTable()->actionFactory->GetAction("LoadMenu");
  ASSERT_NE(screen, nullptr);
  screen->Execute(nullptr, 0, "SetGameFile|land-view");
  const CoreStatus status = screen->Execute(nullptr, 0, "LoadScenario");
  program.GameTable()->actionFactory->ReleaseAction(screen);
  ASSERT_EQ(status, 0) << "the save did not load";
  for (int i = 0; i < 3000 && !program.WorldBuilt(); ++i) ASSERT_TRUE(program.RunFrames(1));
  ASSERT_TRUE(program.RunFrames(5));
  ASSERT_TRUE(program.PlayToEnd("0 move -4000 -4000\n"));
  ASSERT_TRUE(OpenLandView(program));
  const ProbeShot loaded = Shoot(program, "land-view-loaded");
  for (const BlockProbe& p : probes)
    EXPECT_LT(ColourChange(saved.Mean(p.x, p.y, 3), loaded.Mean(p.x, p.y, 3)), 30.0f)
        << p.what << " at " << p.x << "," << p.y << " is drawn otherwise than before the save";
}

}  // namespace
}  // namespace frontend
