// The lines between the plot's cells, drawn by the real program on the gl
// renderer: the grid-lines switch is on in every game, so the land view of a
// new game shows them, the first game of the program and the one after it
// alike. Each frame is compared with the same view with the switch off.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "construction/GamePlot.h"
#include "engine/entity/ActionFactory.h"
#include "screens/tests/GameViewProbe.h"
#include "screens/tests/ProgramRig.h"

namespace frontend {
namespace {

// How many pixels of the view above the bar the grid lines change.
int GridPixels(ProgramRig& program, const std::string& name) {
  cEntity_GamePlot* plot = program.GameTable()->gamePlot;
  EXPECT_TRUE(plot->GetGridLinesVisible()) << name << ": the grid-lines switch is off";
  const std::string dir = std::string(SCREENSHOT_DIR) + "/";
  const ProbeShot with = TakeProbeShot(program, dir + name + ".bmp");
  plot->SetGridLinesVisible(false);
  const ProbeShot without = TakeProbeShot(program, dir + name + "-no-grid.bmp");
  plot->SetGridLinesVisible(true);
  return ChangedPixels(with, without, 400, 260, 250, 30.0f);
}

TEST(PlotGridPixelProbe, EveryNewGamesLandViewShowsTheGridLines) {
  std::filesystem::create_directories(SCREENSHOT_DIR);
  ProgramRig program;
  ASSERT_TRUE(program.StartAtMainMenu());
  for (const char* game : {"plot-grid-first-game", "plot-grid-second-game"}) {
    SCOPED_TRACE(game);
    ASSERT_TRUE(program.StartNewGame("btnNAmerica")) << program.Failure();
    ASSERT_TRUE(program.Shown("scnPurchaseLand"));
    ASSERT_TRUE(program.RunFrames(10));
    EXPECT_GE(GridPixels(program, game), 500);
    // QUIT from the game menu: back to the main menu.
    cAction_Base* dialog = program.GameTable()->actionFactory->GetAction("InGameDialog");
    ASSERT_NE(dialog, nullptr);
    dialog->Execute(nullptr, 0, "EndScenario");
    program.GameTable()->actionFactory->ReleaseAction(dialog);
    ASSERT_TRUE(program.RunFrames(5));
    ASSERT_TRUE(program.Shown("scnMainMenu"));
  }
}

}  // namespace
}  // namespace frontend
