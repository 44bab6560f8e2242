// Every text of the in-game interface laid out by the real program (gl
// renderer, the run tree's fonts) in a game started through the menus, its
// land bought and accepted and a terminal placed and selected: each text
// stays on the screen, inside its scene and inside the button it captions;
// and with each scene opened in turn (the in-game bar, the build menu, the
// land panel, the dialogs, the game menu, saving and loading, the options,
// the PDA, the contract screens, the object panels, the terminal editor),
// its shown texts stay clear of each other and of its other buttons. A
// screenshot of each scene is kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "construction/BOInstance.h"
#include "construction/BuildingManager.h"
#include "construction/GamePlot.h"
#include "construction/OID.h"
#include "gui/core/GUIScene.h"
#include "screens/ScreenWidgets.h"
#include "screens/tests/ProgramRig.h"
#include "screens/tests/TextLayout.h"

namespace frontend {
namespace {

using namespace textfit;

GUIEntity* NearestScene(GUIEntity* e) {
  for (; e; e = e->GetParent())
    if (dynamic_cast<GUIScene*>(e)) return e;
  return nullptr;
}

void Scenes(GUIEntity* e, std::vector<GUIEntity*>* out) {
  if (dynamic_cast<GUIScene*>(e)) out->push_back(e);
  for (GUIEntity* child : e->Children()) Scenes(child, out);
}

class InGameTextFit : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(SCREENSHOT_DIR);
    ASSERT_TRUE(program.StartAtMainMenu()) << program.Failure();
    ASSERT_TRUE(program.StartNewGame("btnNAmerica")) << program.Failure();
    cKV9_GlobalWrapper* table = program.GameTable();
    cEntity_GamePlot* plot = table->gamePlot;
    ASSERT_NE(plot, nullptr);
    // Land bought and accepted: the game view with the in-game bar.
    plot->BeginPurchaseSelection(0, 0);
    plot->ExtendPurchaseSelection(5, 5);
    ASSERT_TRUE(program.Click("btnPLPurchase"));
    ASSERT_TRUE(program.Click("btnPLAccept"));
    ASSERT_TRUE(program.Shown("scnInGame"));
    // A terminal placed and selected, for the object panels to describe.
    cEntity_BuildingManager* buildings = table->buildingManager;
    BOInstance* terminal =
        buildings->SelectBuildingType(kClass_Terminal, buildings->FindTypeIndexByName(kClass_Terminal, "Commuter Terminal"), 1);
    ASSERT_NE(terminal, nullptr);
    ASSERT_TRUE(buildings->CanPlaceAt(terminal, 2, 2));
    buildings->SetPlacementPosition(terminal, 2, 2);
    buildings->FinishPlacement(terminal, kClass_Terminal);
    plot->selectedBuilding = terminal;
  }

  ProgramRig program;
};

TEST_F(InGameTextFit, EveryInGameTextFitsItsPlaceAndEachScenesShownTextsStayApart) {
  // BUILD: the build menu slides in from beyond the right edge, where it
  // waits, and stays in while the other scenes open.
  ASSERT_TRUE(program.Click("btnIGBuildMenu", 90));
  std::vector<GUIEntity*> scenes;
  for (GUIEntity* child : program.Gui()->GetWorld()->Children()) Scenes(child, &scenes);
  EXPECT_GT(scenes.size(), 40u);
  int scenesWithText = 0;
  for (size_t i = 0; i < scenes.size(); ++i) {
    GUIEntity* scene = scenes[i];
    const std::string name = scene->GetName();
    SCOPED_TRACE(name);
    std::vector<std::pair<GUIEntity*, bool>> before;
    for (GUIEntity* other : scenes) before.push_back({other, other->IsVisible()});
    // The scene opened as the screens open it, and the scenes it lies in
    // shown around it.
    scene->OnMessage(0, screens::kMsgShow, 0);
    scene->SetVisible(1);
    for (GUIEntity* up = scene->GetParent(); up; up = up->GetParent()) up->SetVisible(1);
    ASSERT_TRUE(program.RunFrames(20));
    const auto mine = [scene](GUIEntity* e) { return NearestScene(e) == scene; };
    Layout layout = Measure(program);
    // Its texts, filled as it opened, in their places.
    std::erase_if(layout.texts, [&](const Text& t) { return !mine(t.entity); });
    CheckPlaces(program, layout);
    scenesWithText += CheckShownApart(layout, mine) > 0 ? 1 : 0;
    EXPECT_TRUE(program.SaveScreenshot(std::string(SCREENSHOT_DIR) + "/text-fit-ingame-" + name + ".bmp"));
    // Closed again, and every scene as it was.
    if (!before[i].second) scene->OnMessage(0, screens::kMsgHide, 0);
    for (auto& [other, on] : before) other->SetVisible(on ? 1 : 0);
  }
  EXPECT_GT(scenesWithText, 30);
}

}  // namespace
}  // namespace frontend
