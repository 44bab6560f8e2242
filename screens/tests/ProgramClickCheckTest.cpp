// The click check in the program itself: each scripted release of the left
// button must land on the widget or plot cell its comment names; a planted
// wrong name stops the script, names its line and asks the program to quit.
#include <gtest/gtest.h>

#include <string>

#include "construction/GamePlot.h"
#include "game/world/KV9GameScenario.h"
#include "game/world/SaveGameFile.h"
#include "game/world/ScenarioRecord.h"
#include "gui/core/GUIListBox.h"
#include "gui/core/GUIMLTextBox.h"
#include "screens/tests/ProgramRig.h"

namespace frontend {
namespace {

// The pointer to a window pixel the way the committed scripts move it, then
// a click there aimed at `aim`.
std::string Click(int x, int y, const std::string& aim) {
  return "0 move -4000 -4000\n"
         "0 move " + std::to_string(x) + " " + std::to_string(y) + "\n"
         "# click " + aim + ": the aim\n"
         "20 button down 0\n"
         "60 button up 0\n";
}

TEST(ProgramClickCheck, ARightAimPlaysOnAndAWrongOneStopsTheRunNamingTheLine) {
  ProgramRig program;
  ASSERT_TRUE(program.StartAtMainMenu()) << program.Failure();

  // NEW GAME where new-game.input clicks it.
  ASSERT_TRUE(program.Play(Click(97, 264, "btnPMNew")));
  for (int i = 0; i < 20 && !program.Shown("scnChooseLocationMenu"); ++i) ASSERT_TRUE(program.Frame());
  EXPECT_TRUE(program.Shown("scnChooseLocationMenu"));
  EXPECT_EQ(program.ScriptFailure(), "");

  // NORTH AMERICA's button, named as another.
  ASSERT_TRUE(program.Play(Click(99, 111, "btnEurope")));
  bool quit = false;
  for (int i = 0; i < 20 && !quit; ++i) quit = !program.Frame();
  EXPECT_TRUE(quit) << "the program was not asked to quit";
  EXPECT_EQ(program.ScriptFailure(), "input script line 5: the click aimed at btnEurope lands on btnNAmerica");
}

// A click aimed at `widget`, at the point `right` and `down` interface units
// from its top-left corner, then `frames` frames.
bool ClickWidget(ProgramRig& program, const std::string& widget, float right, float down, int frames = 12) {
  int x = 0, y = 0;
  return program.PixelAt(widget, right, down, &x, &y) && program.Play(Click(x, y, widget)) && program.RunFrames(frames);
}

// The campaign screen's third scenario chosen by a click on its row and
// played by PLAY SCENARIO: the game is the one its save holds, named by the
// scenario list, its objectives shown. Then clicks on the land aimed at plot
// cells: the cell the plot picks under the pointer plays on, another stops
// the run naming the line.
TEST(ProgramClickCheck, TheCampaignsScenarioPlaysAndACellAimIsCheckedAgainstThePlotsPick) {
  ProgramRig program;
  ASSERT_TRUE(program.StartAtMainMenu()) << program.Failure();
  ASSERT_TRUE(ClickWidget(program, "btnPMCampaign", 1.0f, 0.5f));
  for (int i = 0; i < 200 && !program.Shown("scnCampaignMenu"); ++i) ASSERT_TRUE(program.Frame());
  ASSERT_TRUE(program.Shown("scnCampaignMenu"));
  auto* list = dynamic_cast<GUIListBox*>(program.Gui()->FindEntity("lbCMList"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetSelection(), 0);
  const float listHeight = list->GetHeight() * list->ScaleY();
  ASSERT_TRUE(ClickWidget(program, "lbCMList", 1.0f, list->GetListBounds()[1] * listHeight + 2.5f * list->GetLinePitch()));
  ASSERT_EQ(list->GetSelection(), 2);
  ASSERT_EQ(list->GetLine(2), "Regional Hub");

  ASSERT_TRUE(ClickWidget(program, "btnCMAccept", 2.0f, 0.5f, 1));
  for (int i = 0; i < 3000 && !program.WorldBuilt(); ++i) ASSERT_TRUE(program.Frame());
  ASSERT_TRUE(program.WorldBuilt());
  ASSERT_TRUE(program.RunFrames(5));
  auto* scenario = dynamic_cast<cKV9_GameScenario*>(program.GameTable()->scenario);
  ASSERT_NE(scenario, nullptr);
  EXPECT_EQ(scenario->GetName(), "Regional Hub");
  EXPECT_TRUE(scenario->isScenarioFile);
  EXPECT_EQ(scenario->campaignGame, 1);
  SaveFileImage image;
  ScenarioRecord saved;
  std::string why;
  ASSERT_TRUE(scenario->ReadSaveFile(RunTreeDir() + "/data/Scenarios/regional_hub.kv9", &image, &saved, &why)) << why;
  EXPECT_EQ(scenario->GetLocationName(), saved.locationName);
  EXPECT_EQ(scenario->GetTerrainParams().seed, saved.params.seed);
  EXPECT_TRUE(program.Shown("scnObjectiveMenu"));
  auto* objectives = dynamic_cast<GUIMLTextBox*>(program.Gui()->FindEntity("mlOMMessage"));
  ASSERT_NE(objectives, nullptr);
  EXPECT_EQ(objectives->GetText().rfind("Turn a busy field into the region's hub", 0), 0u) << objectives->GetText();
  ASSERT_TRUE(ClickWidget(program, "btnOMContinue", 1.0f, 0.35f));
  EXPECT_FALSE(program.Shown("scnObjectiveMenu"));
  EXPECT_EQ(program.ScriptFailure(), "");

  // The pointer rests on the land, away from the bars, where the camera sees
  // it and the view keeps still; the cell under it.
  const int x = 600, y = 450;
  ASSERT_TRUE(program.PlayToEnd("0 move -4000 -4000\n0 move " + std::to_string(x) + " " + std::to_string(y) + "\n"));
  ASSERT_EQ(program.Gui()->GetHoverEntity(), nullptr);
  int32_t cx = 0, cz = 0;
  ASSERT_TRUE(program.GameTable()->gamePlot->PickCellAt(x, y, &cx, &cz));
  const std::string cell = std::to_string(cx) + " " + std::to_string(cz);
  ASSERT_TRUE(program.Play(Click(x, y, "cell " + cell)));
  // Past the double-click time, as a second click within it would centre
  // the view on the cell.
  ASSERT_TRUE(program.RunFrames(30));
  EXPECT_EQ(program.ScriptFailure(), "");

  const std::string wrong = std::to_string(cx + 1) + " " + std::to_string(cz);
  ASSERT_TRUE(program.Play(Click(x, y, "cell " + wrong)));
  bool quit = false;
  for (int i = 0; i < 20 && !quit; ++i) quit = !program.Frame();
  EXPECT_TRUE(quit) << "the program was not asked to quit";
  EXPECT_EQ(program.ScriptFailure(), "input script line 5: the click aimed at cell " + wrong + " lands on cell " + cell);
}

}  // namespace
}  // namespace frontend
