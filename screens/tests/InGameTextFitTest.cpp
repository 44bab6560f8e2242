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
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "construction/BOInstance.h"
#include "construction/BuildingManager.h"
#include "construction/GamePlot.h"
#include "construction/OID.h"
#include "game/world/SaveGameFile.h"
#include "gui/core/GUIListBox.h"
#include "gui/core/GUIScene.h"
#include "screens/ActionContractMenu.h"
#include "screens/SaveGameFiles.h"
#include "screens/ScreenWidgets.h"
#include "screens/tests/ProgramRig.h"
#include "screens/tests/TextLayout.h"
#include "simulation/StatManager.h"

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

// The in-game bar's texts are tall enough to read at the smallest offered
// resolution, 640 x 480, the game view open and with the build menu open
// (when its buttons are greyed): each text's line at least 10 pixels high,
// its capitals about 6 (more at the larger resolutions, which scale the
// interface with them).
TEST_F(InGameTextFit, TheBarsTextsAreReadableAtTheSmallestResolution) {
  constexpr float kPixelsPerUnit = 480.0f / 15.0f;
  constexpr float kLeast = 10.0f;
  for (bool menuOpen : {false, true}) {
    SCOPED_TRACE(menuOpen ? "build menu open" : "game view");
    if (menuOpen) ASSERT_TRUE(program.Click("btnIGBuildMenu", 90));
    ASSERT_TRUE(program.RunFrames(30));  // the clock's, date's and weather's texts written
    Layout layout = Measure(program);
    const float barTop = layout.screen.top - 13.6f;
    int checked = 0;
    for (const Text& t : layout.texts) {
      if (!t.shown || t.box.top > barTop + kSlack || t.scene != program.Gui()->FindEntity("scnInGame")) continue;
      // Letters and digits; signs such as ">" or "-" are drawn smaller.
      if (t.text.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789") == std::string::npos)
        continue;
      ++checked;
      EXPECT_GE((t.box.top - t.box.bottom) * kPixelsPerUnit, kLeast) << t.name << " \"" << t.text << "\"";
    }
    EXPECT_GE(checked, 9) << "the bar's captions, budget, time and date";
  }
}

// The budgets are bound to one text that the statistics rewrite as the
// cash changes and keep from one game to the next. The land panel's stands
// centred under the location's name whatever it said when bound; after a
// game quit with the build menu open, the next game's bar reads its budget
// whole, from where the first game's began.
TEST_F(InGameTextFit, TheBudgetsKeepTheirPlacesIntoTheNextGame) {
  const auto find = [](const Layout& layout, const std::string& name) -> const Text* {
    for (const Text& t : layout.texts)
      if (t.name == name) return &t;
    return nullptr;
  };
  const auto landPanelCentred = [&](const char* when) {
    SCOPED_TRACE(when);
    GUIEntity* scene = program.Gui()->FindEntity("scnPurchaseLand");
    ASSERT_NE(scene, nullptr);
    const bool wasShown = scene->IsVisible();
    scene->SetVisible(1);
    ASSERT_TRUE(program.RunFrames(2));
    const Layout layout = Measure(program);
    const Text* budget = find(layout, "sttPLBudget");
    ASSERT_NE(budget, nullptr);
    const Box panel = WidgetBox(program, program.Gui()->FindEntity("stcPLPanel"));
    EXPECT_NEAR((budget->box.left + budget->box.right) * 0.5f, (panel.left + panel.right) * 0.5f, 0.05f)
        << budget->text << " at " << Describe(budget->box) << " on the panel " << Describe(panel);
    scene->SetVisible(wasShown ? 1 : 0);
  };
  ASSERT_TRUE(program.RunFrames(5));
  landPanelCentred("the first game");
  Layout layout = Measure(program);
  const Text* bar = find(layout, "sttIGBudget");
  ASSERT_NE(bar, nullptr);
  const Box first = bar->box;

  // Escape closes the build menu first, then opens the game menu.
  ASSERT_TRUE(program.Click("btnIGBuildMenu", 90));
  ASSERT_TRUE(program.PlayToEnd("0 key down ESCAPE\n50 key up ESCAPE\n400 key down ESCAPE\n450 key up ESCAPE\n"));
  ASSERT_TRUE(program.Shown("scnGameDialog"));
  ASSERT_TRUE(program.Click("btnGDMQuit"));
  ASSERT_TRUE(program.RunUntilMainMenu(2000));
  ASSERT_TRUE(program.StartNewGame("btnNAmerica")) << program.Failure();
  ASSERT_TRUE(program.RunFrames(5));
  landPanelCentred("the next game");
  layout = Measure(program);
  bar = find(layout, "sttIGBudget");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->text, "$20,000,000");
  EXPECT_NEAR(bar->box.left, first.left, kSlack) << Describe(bar->box) << " against " << Describe(first);
  EXPECT_TRUE(Inside(bar->box, layout.screen)) << Describe(bar->box) << " off " << Describe(layout.screen);
}

// The texts the game writes while it runs, each with the longest value it
// can come to in play, keep to the screen and their scenes: the land price
// of the whole plot beside the pointer (in the red buying face), a budget
// of nine figures in debt on the bar and the land panel, the longest
// reason a load is refused for, and an offer's longest requirements.
TEST_F(InGameTextFit, TextsSetAtRunTimeFitWithTheLongestValueTheyHold) {
  cKV9_GlobalWrapper* table = program.GameTable();
  cEntity_GamePlot* plot = table->gamePlot;
  cEntity_StatManager* stats = table->statManager;
  ASSERT_NE(stats, nullptr);
  const int32_t lastX = plot->GetBlockCountX() - 1, lastZ = plot->GetBlockCountZ() - 1;
  struct Case {
    const char* name;
    const char* label;
    const char* scene;  // opened for it
    std::function<void()> fill;
    std::function<void()> undo;
  };
  const Case cases[] = {
      {"the price of every block still for sale", "sttPLMToolTip", "scnInGame",
       [&] {
         stats->block.cash = 1e12;
         plot->BeginPurchaseSelection(6, 0);
         plot->ExtendPurchaseSelection(lastX, lastZ);
       },
       [&] { plot->ClearPurchaseState(); }},
      {"nine figures in debt on the bar", "sttIGBudget", "scnInGame", [&] { stats->block.cash = -999999999.0; },
       [] {}},
      {"nine figures in debt on the land panel", "sttPLBudget", "scnPurchaseLand",
       [&] { stats->block.cash = -999999999.0; }, [] {}},
      {"the longest reason a load is refused for", "sttLRDReason", "scnLoadRefusedDialog",
       [&] { ASSERT_TRUE(savefiles::ShowLoadRefusal(table, "InGameTextFit", SaveRefusal::kDamaged)); }, [] {}},
      // Each message is one row of the list, wrapped as the contract screen
      // wraps it: the longest comes to five lines.
      {"an offer's longest requirements, each in its row", "lbReqList's Line 0", "scnRequirementsDlg",
       [&] {
         auto* list = dynamic_cast<GUIListBox*>(program.Gui()->FindEntity("lbReqList"));
         ASSERT_NE(list, nullptr);
         list->ClearLines();
         for (std::string message :
              {"Your customer satisfaction rating is too low.  You must raise it to at least 100.",
               "You must dedicate 1 more Cold Storage buildings.", "You must build 1 more Cargo buildings.",
               "Your security rating is too low.  You must raise it to at least 100."}) {
           WrapRequirementText(message);
           list->AddLine(message);
         }
       },
       [] {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GUIEntity* scene = program.Gui()->FindEntity(c.scene);
    ASSERT_NE(scene, nullptr);
    const bool wasShown = scene->IsVisible();
    scene->SetVisible(1);
    c.fill();
    ASSERT_TRUE(program.RunFrames(5));
    Layout layout = Measure(program);
    // Clear of the scene's other shown texts and buttons as well.
    CheckShownApart(layout, [&](GUIEntity* e) { return NearestScene(e) == scene; });
    std::erase_if(layout.texts, [&](const Text& t) { return t.name != c.label; });
    ASSERT_EQ(layout.texts.size(), 1u) << "no text in " << c.label;
    EXPECT_GE(layout.texts[0].text.size(), 12u) << layout.texts[0].text;
    CheckPlaces(program, layout);
    EXPECT_TRUE(program.SaveScreenshot(std::string(SCREENSHOT_DIR) + "/text-fit-runtime-" + c.label + ".bmp"));
    c.undo();
    scene->SetVisible(wasShown ? 1 : 0);
  }
}

// An airline's unmet requirements, wrapped as the contract screen wraps
// them, each stand clear of the next in the requirements list: the two an
// international airline's offer leaves while no Customs works (two rows
// each) and the longest ones the check writes (three rows each).
TEST_F(InGameTextFit, EachRequirementInTheListStandsClearOfTheNext) {
  GUIEntity* dialog = program.Gui()->FindEntity("scnRequirementsDlg");
  auto* list = dynamic_cast<GUIListBox*>(program.Gui()->FindEntity("lbReqList"));
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(list, nullptr);
  const char* messages[] = {"You must build 1 more Customs buildings.", "You must construct more Customs buildings.",
                            "Your base airport requirements have not been met.",
                            "You must construct 2 more level 2 Commuter Terminals."};
  for (const char* message : messages) {
    std::string line = message;
    WrapRequirementText(line);
    list->AddLine(line);
  }
  dialog->SetVisible(1);
  ASSERT_TRUE(program.RunFrames(5));
  Layout layout = Measure(program);
  std::erase_if(layout.texts, [&](const Text& t) { return NearestScene(t.entity) != dialog; });
  EXPECT_GE(CheckShownApart(layout, [&](GUIEntity* e) { return NearestScene(e) == dialog; }), 4);
  CheckPlaces(program, layout);
  for (const Text& t : layout.texts)
    if (t.shown && t.entity->GetParent() == list)
      EXPECT_TRUE(Inside(t.box, WidgetBox(program, list))) << t.text << " " << Describe(t.box);
  EXPECT_TRUE(program.SaveScreenshot(std::string(SCREENSHOT_DIR) + "/text-fit-requirements.bmp"));
}

}  // namespace
}  // namespace frontend
