// The campaign screen's folder path played by the real program: CAMPAIGNS,
// a campaign row, its first scenario row, then PLAY; the game that starts is
// the one that scenario's save in the scenario folder holds. One program
// per campaign row.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "game/world/KV9GameScenario.h"
#include "game/world/SaveGameFile.h"
#include "game/world/ScenarioRecord.h"
#include "gui/core/GUIListBox.h"
#include "screens/tests/ProgramRig.h"

namespace frontend {
namespace {

// A left click on `widget` at the point `right` and `down` interface units
// from its top-left corner, aimed at the widget, then `frames` frames.
bool ClickWidget(ProgramRig& program, const std::string& widget, float right, float down, int frames = 12) {
  int x = 0, y = 0;
  return program.PixelAt(widget, right, down, &x, &y) &&
         program.Play("0 move -4000 -4000\n0 move " + std::to_string(x) + " " + std::to_string(y) +
                      "\n# click " + widget + ": the aim\n20 button down 0\n60 button up 0\n") &&
         program.RunFrames(frames);
}

// A click on row `row` of a list box, a little right of its left edge.
bool ClickRow(ProgramRig& program, const std::string& name, int row) {
  auto* list = dynamic_cast<GUIListBox*>(program.Gui()->FindEntity(name));
  if (!list) return false;
  const float height = list->GetHeight() * list->ScaleY();
  return ClickWidget(program, name, 0.5f, list->GetListBounds()[1] * height + (float(row) + 0.5f) * list->GetLinePitch());
}

struct Saved {
  std::string location;
  uint32_t seed = 0;
};

Saved ReadSave(cKV9_GameScenario* scenario, const std::string& name) {
  SaveFileImage image;
  ScenarioRecord record;
  std::string why;
  EXPECT_TRUE(scenario->ReadSaveFile(RunTreeDir() + "/data/Scenarios/" + name, &image, &record, &why)) << name << why;
  return {record.locationName, uint32_t(record.params.seed)};
}

TEST(CampaignPlay, EachCampaignRowPlaysItsFirstScenariosSave) {
  // Every row of the campaign list, in the list's order: the campaign, its
  // first scenario and another of its scenarios (whose save differs).
  struct Case {
    const char* campaign;
    const char* first;
    const char* other;
  } cases[] = {
      {"CoastalRoutes", "HarbourStart", "StormSeason"},
  };
  for (size_t row = 0; row < std::size(cases); ++row) {
    const Case& c = cases[row];
    SCOPED_TRACE(c.campaign);
    ProgramRig program;
    ASSERT_TRUE(program.StartAtMainMenu()) << program.Failure();
    ASSERT_TRUE(ClickWidget(program, "btnPMCampaign", 1.0f, 0.5f));
    for (int i = 0; i < 200 && !program.Shown("scnCampaignMenu"); ++i) ASSERT_TRUE(program.Frame());
    ASSERT_TRUE(program.Shown("scnCampaignMenu"));
    ASSERT_TRUE(ClickWidget(program, "btnCMCampaigns", 2.0f, 0.5f));

    auto* campaigns = dynamic_cast<GUIListBox*>(program.Gui()->FindEntity("lbCMCampaigns"));
    auto* scenarios = dynamic_cast<GUIListBox*>(program.Gui()->FindEntity("lbCMScenarios"));
    GUIEntity* play = program.Gui()->FindEntity("btnCMPlay");
    ASSERT_TRUE(campaigns && scenarios && play);
    ASSERT_EQ(campaigns->GetLineCount(), int(std::size(cases))) << "a campaign row without its case";
    ASSERT_EQ(campaigns->GetLine(int(row)), c.campaign);

    ASSERT_TRUE(ClickRow(program, "lbCMCampaigns", int(row)));
    EXPECT_EQ(campaigns->GetSelection(), int(row));
    ASSERT_GE(scenarios->GetLineCount(), 1);
    ASSERT_EQ(scenarios->GetLine(0), c.first);
    EXPECT_FALSE(play->IsEnabled()) << "PLAY before a scenario is chosen";
    ASSERT_TRUE(ClickRow(program, "lbCMScenarios", 0));
    EXPECT_EQ(scenarios->GetSelection(), 0);
    ASSERT_TRUE(play->IsEnabled());

    ASSERT_TRUE(ClickWidget(program, "btnCMPlay", 2.0f, 0.5f, 1));
    for (int i = 0; i < 3000 && !program.WorldBuilt(); ++i) ASSERT_TRUE(program.Frame());
    ASSERT_TRUE(program.WorldBuilt()) << "PLAY started no game";
    ASSERT_TRUE(program.RunFrames(5));
    EXPECT_EQ(program.ScriptFailure(), "");

    auto* scenario = dynamic_cast<cKV9_GameScenario*>(program.GameTable()->scenario);
    ASSERT_NE(scenario, nullptr);
    EXPECT_TRUE(scenario->isScenarioFile);
    const Saved first = ReadSave(scenario, c.first);
    const Saved other = ReadSave(scenario, c.other);
    ASSERT_NE(first.location, other.location) << "the saves must be told apart";
    EXPECT_EQ(scenario->GetLocationName(), first.location);
    EXPECT_EQ(uint32_t(scenario->GetTerrainParams().seed), first.seed);
  }
}

}  // namespace
}  // namespace frontend
