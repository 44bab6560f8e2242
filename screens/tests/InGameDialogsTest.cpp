// The small in-game dialogs on the in-game rig: the scenario texts, the
// requirements list's scroll range, help parts, the mini-map, Escape, the
// pause while a dialog is open, the events dialog's check boxes against the
// event manager and the configuration, and the zoning and tower dialogs.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "construction/BuildPlacement.h"
#include "construction/BuildingInstances.h"
#include "construction/BuildingManager.h"
#include "construction/Facilities.h"
#include "engine/config/ConfigManager.h"
#include "engine/entity/ActionFactory.h"
#include "engine/services/DisplaySettings.h"
#include "game/world/KV9GameScenario.h"
#include "gui/core/GUICheckBox.h"
#include "gui/core/GUIListBox.h"
#include "gui/core/GUIScrollBar.h"
#include "gui/core/GUISlider.h"
#include "gui/core/GUITextBox.h"
#include "platform/window/KeyCodes.h"
#include "screens/ActionConsole.h"
#include "screens/ActionIGEventsDlg.h"
#include "screens/ActionInGame.h"
#include "screens/ActionInGameDialog.h"
#include "screens/ActionMiscDialog.h"
#include "screens/ActionZoningDialog.h"
#include "screens/GameScreensByName.h"
#include "screens/ScreenWidgets.h"
#include "simulation/GameScreens.h"
#include "screens/tests/InGameScreensFixture.h"

namespace ingame {
namespace {

using platform::DIK_B;
using platform::DIK_ESCAPE;
using screens::kNotHandled;

class InGameDialogs : public InGameScreens {
 public:
  CoreStatus Misc(const std::string& text, cEntity_Base* target = nullptr) {
    return ActionMiscDialog::GetInstance()->Execute(target, 1, text);
  }
  CoreStatus EventsDlg(const std::string& text) { return ActionIGEventsDlg::GetInstance()->Execute(nullptr, 1, text); }
  GUICheckBox* Box(const char* name) { return dynamic_cast<GUICheckBox*>(rig.Widget(name)); }
  void Show(const char* scene) { rig.Widget(scene)->OnMessage(0, screens::kMsgShow, 0); }
  void Hide(const char* scene) { rig.Widget(scene)->OnMessage(0, screens::kMsgHide, 0); }
};

TEST_F(InGameDialogs, RequirementsScrollRange) {
  auto* list = dynamic_cast<GUIListBox*>(rig.Widget("lbReqList"));
  auto* bar = dynamic_cast<GUIScrollBar*>(rig.Widget("sbReqScroll"));
  ASSERT_NE(list, nullptr);
  ASSERT_NE(bar, nullptr);
  struct Case {
    const char* name;
    int lines;
    float lineHeight;
    int32_t maximum;
  };
  const Case cases[] = {
      {"fewer lines than the box shows", 3, 0.5f, 0},
      {"more lines: the surplus", 12, 0.5f, 7},
      {"exactly full", 5, 0.5f, 0},
      {"no line height: no visible line, no division by zero", 4, 0.0f, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list->ClearLines();
    for (int i = 0; i < c.lines; ++i) list->AddLine("Requirement " + std::to_string(i));
    list->SetLineScale(1.0f, c.lineHeight, 1.0f);
    *list->GetScaleYPtr() = 2.5f;  // five lines of 0.5
    EXPECT_EQ(Misc("ShowRequirements"), 0);
    EXPECT_EQ(bar->GetMin(), 0);
    EXPECT_EQ(bar->GetMax(), c.maximum);
    EXPECT_EQ(bar->GetValue(), c.maximum);
    EXPECT_EQ(bar->GetDisplayWidget(), list);
  }
}

TEST_F(InGameDialogs, MiscCommands) {
  cKV9_GameScenario* scenario = rig.Scenario();
  ASSERT_NE(scenario, nullptr);
  EXPECT_EQ(Misc("ShowObjectives"), 0);
  EXPECT_EQ(rig.Text("mlOMMessage"), scenario->GetDescription());
  EXPECT_EQ(Misc("ShowWin"), 0) << "win and lose share the objectives screen: the missing box is skipped";
  EXPECT_EQ(Misc(""), kNotHandled);
  EXPECT_EQ(Misc("Dance"), kNotHandled);

  // The mini-map: refused at 640 pixels, shown at 800.
  DisplaySettings* display = rig.Table().configManager->GetDisplaySettings();
  const int32_t width = display->width;
  display->width = 640;
  EXPECT_EQ(Misc("ShowMiniMap"), kNotHandled);
  EXPECT_FALSE(rig.Visible("scnMap"));
  display->width = 800;
  EXPECT_EQ(Misc("showminimap"), 0);
  EXPECT_TRUE(rig.Visible("scnMap"));
  display->width = width;

  // Help parts: the next parts of topic 13, then the help closes.
  Events().StartHelpTopic(13);
  ASSERT_TRUE(rig.Visible("scnHelp"));
  EXPECT_EQ(Misc("ShowNextHelpPart"), kNotHandled);
  EXPECT_TRUE(rig.Visible("scnHelp")) << "the second part";
  EXPECT_EQ(Misc("ShowNextHelpPart"), kNotHandled);
  EXPECT_TRUE(rig.Visible("scnHelp")) << "the third part";
  EXPECT_EQ(Misc("ShowNextHelpPart"), kNotHandled);
  EXPECT_FALSE(rig.Visible("scnHelp")) << "no fourth part";
  // The world clear hides the help.
  Events().StartHelpTopic(13);
  ActionMiscDialog::GetInstance()->Initialize();
  EXPECT_FALSE(rig.Visible("scnHelp"));
}

TEST_F(InGameDialogs, EscapeClosesTheFocusedDialogAndTheClockWaitsMeanwhile) {
  BuyLandThroughTheScreen();
  Clock().SetSpeed(60);
  struct Case {
    const char* name;
    const char* key;
    bool focused;
    CoreStatus result;
    bool open;
  };
  const Case cases[] = {
      {"another key", "F1", true, kNotHandled, true},
      {"Escape without the focus", "ESC", false, 0, true},
      {"Escape with the focus", "ESC", true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GUIEntity* dialog = rig.Widget("scnZoningDialog");
    Show("scnZoningDialog");
    EXPECT_FLOAT_EQ(Clock().GetSpeed(), 0.0f) << "paused while open";
    rig.Gui().SetFocus(c.focused ? dialog : nullptr);
    EXPECT_EQ(Misc(std::string("HandleKeyPress|") + c.key, dialog), c.result);
    EXPECT_EQ(rig.Visible("scnZoningDialog"), c.open);
    if (c.open) Hide("scnZoningDialog");
    EXPECT_FLOAT_EQ(Clock().GetSpeed(), 60.0f) << "running again once closed";
    EXPECT_EQ(Clock().PauseHolds(PauseReason::Dialog), 0u);
  }
}

// Every message dialog stops the running clock while it shows, whatever else
// its showing does (the events dialog fills its boxes, the requirements
// their scroll range), and starts it again when it closes.
TEST_F(InGameDialogs, EveryMessageDialogPausesWhileItShows) {
  BuyLandThroughTheScreen();
  Clock().SetSpeed(60);
  for (const char* dialog : {"scnSaleDialog", "scnInvalidSaleDialog", "scnOccupiedDialog", "scnInvalidLandDialog",
                             "scnInsufficientLandDialog", "scnRefusedLandDialog", "scnZoningDialog",
                             "scnControlTowerDialog",
                             "scnContractorDissatisfied", "scnObjectiveMenu", "scnRequirementsDlg",
                             "scnIGEventsDlg", "scnDemolishDlg"}) {
    SCOPED_TRACE(dialog);
    Show(dialog);
    EXPECT_FLOAT_EQ(Clock().GetSpeed(), 0.0f) << "paused while open";
    Hide(dialog);
    EXPECT_FLOAT_EQ(Clock().GetSpeed(), 60.0f) << "running again once closed";
    EXPECT_EQ(Clock().PauseHolds(PauseReason::Dialog), 0u);
  }
}

// The game shows its dialogs through the screens: a dialog shown again while
// it shows (ACCEPT pressed twice under the land's refusal) holds the clock
// once, and a hide of a hidden dialog gives back nothing it did not take.
TEST_F(InGameDialogs, ADialogShownTwiceOrHiddenTwiceHoldsTheClockOnce) {
  BuyLandThroughTheScreen();
  Clock().SetSpeed(60);
  GameScreens* screens = GetGameScreens();
  ASSERT_NE(screens, nullptr);
  screens->ShowScreen(GameScreen::InvalidLandDialog, true);
  screens->ShowScreen(GameScreen::InvalidLandDialog, true);
  EXPECT_FLOAT_EQ(Clock().GetSpeed(), 0.0f) << "paused while open";
  screens->ShowScreen(GameScreen::InvalidLandDialog, false);
  EXPECT_FLOAT_EQ(Clock().GetSpeed(), 60.0f) << "one close runs the clock again";
  EXPECT_EQ(Clock().PauseHolds(PauseReason::Dialog), 0u);
  screens->ShowScreen(GameScreen::InvalidLandDialog, false);
  screens->ShowScreen(GameScreen::ZoningDialog, true);
  EXPECT_FLOAT_EQ(Clock().GetSpeed(), 0.0f) << "the next dialog still holds the clock";
  screens->ShowScreen(GameScreen::ZoningDialog, false);
  EXPECT_FLOAT_EQ(Clock().GetSpeed(), 60.0f);

  // Every screen the game shows, whether its scene pauses or not: shown
  // twice and hidden once, none leaves a hold behind. A pausing dialog
  // missing from the screens' list of clock holders fails here.
  for (size_t i = 0; i < static_cast<size_t>(GameScreen::kCount); ++i) {
    const auto screen = static_cast<GameScreen>(i);
    SCOPED_TRACE(screens::SceneOf(screen));
    screens->ShowScreen(screen, true);
    screens->ShowScreen(screen, true);
    screens->ShowScreen(screen, false);
    EXPECT_EQ(Clock().PauseHolds(PauseReason::Dialog), 0u);
    EXPECT_FLOAT_EQ(Clock().GetSpeed(), 60.0f);
  }
}

// The clock runs only when nothing holds it, whatever the order in which the
// bar, the pause key, the dialogs, the load dialog, the contract screen and
// the console stop and start it: closing a screen never starts a clock the
// player or another screen stopped, and the player's speed waits for the
// screens in the way. The game runs at 60 before each case.
TEST_F(InGameDialogs, PauseAndResumeInAnyOrderAcrossTheScreens) {
  BuyLandThroughTheScreen();
  auto console = [&](const char* line) {
    auto* box = dynamic_cast<GUITextBox*>(rig.Widget("tbConsole"));
    ASSERT_NE(box, nullptr);
    box->SetText(line, true);
    ASSERT_EQ(ActionConsole::GetInstance()->Execute(nullptr, 1, "keydown|RET"), 0) << line;
  };
  const std::map<std::string, std::function<void()>> steps = {
      {"bar pause", [&] { ASSERT_TRUE(rig.ClickWidget("btnIGSpeedPause")); }},
      {"bar normal", [&] { ASSERT_TRUE(rig.ClickWidget("btnIGSpeedNormal")); }},
      {"key pause", [&] { rig.Key(platform::DIK_LBRACKET); }},
      {"key run", [&] { rig.Key(platform::DIK_RBRACKET); }},
      {"dialog open", [&] { Show("scnZoningDialog"); }},
      {"dialog close", [&] { Hide("scnZoningDialog"); }},
      {"load open", [&] { Show("scnIGLoad"); }},
      {"load cancel", [&] { ASSERT_TRUE(rig.ClickWidget("btnLCancel")); }},
      {"contracts open", [&] { ASSERT_TRUE(rig.ClickWidget("btnIGContracts")); }},
      {"contracts close", [&] { Hide("scnContractMenu"); }},
      {"console 120", [&] { console("SetSpeed 120"); }},
      {"console paused", [&] { console("SetSpeed paused"); }},
  };
  struct Case {
    std::vector<const char*> steps;
    float speed;
  };
  const Case cases[] = {
      {{"bar pause", "dialog open", "dialog close"}, 0.0f},
      {{"bar pause", "load open", "load cancel"}, 0.0f},
      {{"key pause", "dialog open", "dialog close"}, 0.0f},
      {{"key pause", "contracts open", "contracts close"}, 0.0f},
      {{"contracts open", "key pause", "contracts close"}, 0.0f},
      {{"contracts open", "key run", "contracts close"}, 1.0f},
      {{"dialog open", "contracts open", "dialog close"}, 0.0f},
      {{"dialog open", "contracts open", "dialog close", "contracts close"}, 60.0f},
      {{"contracts open", "dialog open", "contracts close", "dialog close"}, 60.0f},
      {{"dialog open", "load open", "load cancel"}, 0.0f},
      {{"dialog open", "load open", "load cancel", "dialog close"}, 60.0f},
      {{"dialog open", "bar normal"}, 0.0f},
      {{"dialog open", "bar normal", "dialog close"}, 1.0f},
      {{"bar pause", "console 120"}, 120.0f},
      {{"key pause", "dialog open", "console 120"}, 0.0f},
      {{"key pause", "dialog open", "console 120", "dialog close"}, 120.0f},
      {{"console paused", "contracts open", "contracts close"}, 0.0f},
      {{"console paused", "key run"}, 1.0f},
  };
  auto* slider = dynamic_cast<GUISlider*>(rig.Widget("sldGameSpeed"));
  ASSERT_NE(slider, nullptr);
  for (const Case& c : cases) {
    std::string name;
    for (const char* step : c.steps) name += std::string(name.empty() ? "" : ", ") + step;
    SCOPED_TRACE(name);
    ASSERT_TRUE(Clock().SetSpeed(60));
    for (const char* step : c.steps) ASSERT_NO_FATAL_FAILURE(steps.at(step)()) << step;
    EXPECT_FLOAT_EQ(Clock().GetSpeed(), c.speed);
    EXPECT_EQ(slider->GetValue(), static_cast<int32_t>(c.speed)) << "the slider shows the clock";
    const uint32_t seconds = Clock().totalSeconds;
    rig.Frames(70);
    EXPECT_EQ(Clock().totalSeconds != seconds, c.speed > 0.0f) << "game time passes only while it runs";
    // Everything open is closed again for the next case.
    for (const char* scene : {"scnZoningDialog", "scnIGLoad", "scnContractMenu"}) {
      if (rig.Visible(scene)) Hide(scene);
    }
    ASSERT_EQ(Clock().PauseHolds(PauseReason::Dialog), 0u);
    ASSERT_EQ(Clock().PauseHolds(PauseReason::ContractScreen), 0u);
  }
}

// The land screen keeps the clock stopped: its refusals pause and unpause
// like every dialog without starting it.
TEST_F(InGameDialogs, LandDialogsLeaveTheLandScreensClockStopped) {
  // Back on the land screen from a running game: the clock stops.
  BuyLandThroughTheScreen();
  Clock().SetSpeed(60);
  ASSERT_TRUE(rig.ClickWidget("btnIGPurchaseLand"));
  ASSERT_TRUE(Camera()->fixedView);
  ASSERT_TRUE(rig.Visible("scnPurchaseLand"));
  ASSERT_FLOAT_EQ(Clock().GetSpeed(), 0.0f);
  Show("scnInvalidLandDialog");
  ASSERT_TRUE(rig.ClickWidget("btnInvalidLandDialogOK"));
  EXPECT_FALSE(rig.Visible("scnInvalidLandDialog"));
  rig.Frames(2);
  EXPECT_FLOAT_EQ(Clock().GetSpeed(), 0.0f);
  EXPECT_TRUE(Camera()->fixedView) << "still on the land screen";
}

TEST_F(InGameDialogs, EventBoxesDriveTheLiveSwitchesAndApplyStoresThem) {
  cCore_ConfigManager* config = rig.Table().configManager;
  AutoslowFlags& live = Events().autoslow;
  config->SetValue("Autoslow", "AlwaysSlow", "1");
  config->SetValue("Autoslow", "NeverSlow", "false");
  config->SetValue("Autoslow", "SlowOnEmergency", "TRUE");
  EXPECT_EQ(EventsDlg("loadsettings extra words"), 0);
  EXPECT_TRUE(Box("chkIGAPAlwaysSlow")->IsChecked());
  EXPECT_FALSE(Box("chkIGAPNeverSlow")->IsChecked());
  EXPECT_TRUE(Box("chkIGAPEmergency")->IsChecked());
  EXPECT_FALSE(Box("chkIGAPEmergency")->IsEnabled()) << "greyed under a master switch";

  // The shown states are the stored ones; the live switches start off.
  live = AutoslowFlags{};
  struct Case {
    const char* name;
    const char* box;  // toggled before the command
    const char* command;
    CoreStatus result;
    uint8_t alwaysSlow, neverSlow, emergency;
    bool eventsEnabled;
  };
  const Case cases[] = {
      {"never-slow takes over from always-slow", "chkIGAPNeverSlow", "ToggleNeverSlow", 0, 0, 1, 0, false},
      {"unchecking it enables the boxes", "chkIGAPNeverSlow", "ToggleNeverSlow", 0, 0, 0, 0, true},
      {"an event box sets its switch", "chkIGAPEmergency", "ToggleEmergency", 0, 0, 0, 0, true},
      {"and clears it", "chkIGAPEmergency", "ToggleEmergency", 0, 0, 0, 1, true},
      {"a bar ends no word", nullptr, "ToggleEmergency|1", kNotHandled, 0, 0, 1, true},
      {"an unknown word", nullptr, "ToggleEverything", kNotHandled, 0, 0, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.box) Box(c.box)->SetChecked(!Box(c.box)->IsChecked());
    EXPECT_EQ(EventsDlg(c.command), c.result);
    EXPECT_EQ(live.alwaysSlow, c.alwaysSlow);
    EXPECT_EQ(live.neverSlow, c.neverSlow);
    EXPECT_EQ(live.happening[static_cast<int>(Happening::Emergency)], c.emergency);
    EXPECT_EQ(Box("chkIGAPSafety")->IsEnabled(), c.eventsEnabled);
  }
  // Nothing stored yet; APPLY stores every box and still answers unhandled.
  bool stored = false;
  ASSERT_TRUE(config->GetBool("Autoslow", "AlwaysSlow", stored));
  EXPECT_TRUE(stored);
  EXPECT_EQ(EventsDlg("ApplyAutopauseSettings"), kNotHandled);
  ASSERT_TRUE(config->GetBool("Autoslow", "AlwaysSlow", stored));
  EXPECT_FALSE(stored);
  ASSERT_TRUE(config->GetBool("Autoslow", "SlowOnEmergency", stored));
  EXPECT_TRUE(stored);

  // Both masters read off: boxes greyed earlier come back.
  for (const char* name : {"chkIGAPSafety", "chkIGAPEmergency"}) Box(name)->SetEnabled(0);
  EXPECT_EQ(EventsDlg("LoadSettings"), 0);
  EXPECT_TRUE(Box("chkIGAPSafety")->IsEnabled());
  EXPECT_TRUE(Box("chkIGAPEmergency")->IsEnabled());
}

TEST_F(InGameDialogs, ZoningAndTowerDialogs) {
  ActionZoningDialog& zoning = *ActionZoningDialog::GetInstance();
  EXPECT_EQ(zoning.Execute(nullptr, 1, "SHOW"), 0);
  EXPECT_EQ(zoning.Execute(nullptr, 1, "hide"), kNotHandled);
  EXPECT_EQ(zoning.Execute(nullptr, 1, ""), kNotHandled);
  EXPECT_FALSE(rig.Visible("scnZoningDialog")) << "show alone shows nothing";
  zoning.ShowZoningDialog();
  EXPECT_TRUE(rig.Visible("scnZoningDialog"));
  Hide("scnZoningDialog");

  // A runway with no control tower at all: the tower dialog, false; the
  // building manager refuses the same selection with the same dialog.
  cEntity_BuildingManager* buildings = rig.Table().buildingManager;
  cBuildableObject* runway = nullptr;
  for (uint16_t id = 0; id < buildings->GetTypeIdCount(kClass_Runway) && !runway; ++id)
    for (uint8_t level = 0; level < kBuildingLevelCount && !runway; ++level)
      runway = buildings->GetBuildingType(kClass_Runway, id, level);
  ASSERT_NE(runway, nullptr);
  ASSERT_TRUE(buildings->controlTowers.empty());
  EXPECT_FALSE(zoning.ShowControlTowerDialog(runway));
  EXPECT_TRUE(rig.Visible("scnControlTowerDialog"));
  Hide("scnControlTowerDialog");
  EXPECT_EQ(buildings->SelectBuildingType(kClass_Runway, runway->GetId(), runway->GetLevel()),
            nullptr);
  EXPECT_TRUE(rig.Visible("scnControlTowerDialog"));
  Hide("scnControlTowerDialog");

  // Every instance number of a type in use: the building manager refuses the
  // selection with the zoning dialog.
  const uint16_t id = buildings->FindTypeIndexByName(kClass_Terminal, "Terminal");
  cBuildableObject* terminal = nullptr;
  for (uint8_t level = 0; level < kBuildingLevelCount && !terminal; ++level)
    terminal = buildings->GetBuildingType(kClass_Terminal, id, level);
  ASSERT_NE(terminal, nullptr);
  std::vector<BOInstance*> numbered;
  for (uint16_t i = 0; i < kInstanceSerialCount; ++i) {
    ASSERT_TRUE(terminal->ReserveInstanceSerial()) << i;
    numbered.push_back(terminal->CreateInstance());
    terminal->AddInstance(numbered.back());
  }
  EXPECT_FALSE(rig.Visible("scnZoningDialog"));
  EXPECT_EQ(buildings->SelectBuildingType(kClass_Terminal, id, terminal->GetLevel()), nullptr);
  EXPECT_TRUE(rig.Visible("scnZoningDialog"));
  for (BOInstance* instance : numbered) {
    terminal->RemoveInstance(instance);
    delete instance;
  }
}

// The game menu opened by Escape closes on the next Escape, with no click on
// it first, and its RESUME button closes it too; the bar's MENU opens it.
TEST_F(InGameDialogs, EscapeOpensAndClosesTheGameMenu) {
  BuyLandThroughTheScreen();
  ASSERT_FALSE(rig.Visible("scnGameDialog"));
  rig.Key(DIK_ESCAPE);
  EXPECT_TRUE(rig.Visible("scnGameDialog")) << "Escape with nothing in hand opens it";
  rig.Key(DIK_ESCAPE);
  EXPECT_FALSE(rig.Visible("scnGameDialog")) << "and the next Escape closes it";
  rig.Key(DIK_ESCAPE);
  ASSERT_TRUE(rig.Visible("scnGameDialog"));
  ASSERT_TRUE(rig.ClickWidget("btnGDMResume"));
  EXPECT_FALSE(rig.Visible("scnGameDialog")) << "RESUME closes it";
  ASSERT_TRUE(rig.ClickWidget("btnIGGameDialog"));
  ASSERT_TRUE(rig.Visible("scnGameDialog")) << "MENU opens it";
  rig.Key(DIK_ESCAPE);
  EXPECT_FALSE(rig.Visible("scnGameDialog")) << "Escape closes it after MENU opened it";
}

// Escape closes the dialog on top, without a click on it first and without
// opening the game menu over it; the next Escape, with no dialog left, opens
// the game menu. A click on one of the dialog's own widgets keeps Escape
// closing the dialog.
TEST_F(InGameDialogs, EscapeClosesTheTopmostDialogFirst) {
  BuyLandThroughTheScreen();
  struct Case {
    const char* name;
    const char* opener;  // a bar button, or null: the scene is shown
    const char* scene;
    const char* clickedInside;  // a widget of the dialog clicked first, or null
  };
  const Case cases[] = {
      {"PDA from the bar", "btnIGMessages", "scnPDA", nullptr},
      {"contract screen from the bar", "btnIGContracts", "scnContractMenu", nullptr},
      {"information sheet from the bar", "btnIGInfo", "scnAirportInfo", nullptr},
      {"options", nullptr, "scnIGOptions", nullptr},
      {"load dialog", nullptr, "scnIGLoad", nullptr},
      {"save dialog", nullptr, "scnSave", nullptr},
      {"a message dialog", nullptr, "scnZoningDialog", nullptr},
      {"PDA clicked inside", "btnIGMessages", "scnPDA", "stcPDABackground"},
      {"save dialog with its name box clicked", nullptr, "scnSave", "tbSSaveName"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.opener) {
      ASSERT_TRUE(rig.ClickWidget(c.opener));
    } else {
      Show(c.scene);
      rig.Frames(1);
    }
    ASSERT_TRUE(rig.Visible(c.scene));
    if (c.clickedInside) ASSERT_TRUE(rig.ClickWidget(c.clickedInside));
    rig.Key(DIK_ESCAPE);
    EXPECT_FALSE(rig.Visible(c.scene));
    EXPECT_FALSE(rig.Visible("scnGameDialog")) << "the game menu is not drawn over the dialog";
    rig.Key(DIK_ESCAPE);
    EXPECT_TRUE(rig.Visible("scnGameDialog")) << "with the dialog closed, Escape is the game's again";
    rig.Key(DIK_ESCAPE);
    EXPECT_FALSE(rig.Visible("scnGameDialog"));
  }
}

// A dialog opened from another: Escape closes the awards first, which hands
// the information sheet back; the next Escape closes that; only then does
// Escape open the game menu.
TEST_F(InGameDialogs, EscapeUnwindsADialogOpenedFromAnother) {
  BuyLandThroughTheScreen();
  ASSERT_TRUE(rig.ClickWidget("btnIGInfo"));
  // AWARDS is enabled once an award is won.
  rig.Widget("btnAIAwards")->OnMessage(0, screens::kMsgEnable, 0);
  ASSERT_TRUE(rig.ClickWidget("btnAIAwards"));
  EXPECT_TRUE(rig.Visible("scnAwards"));
  EXPECT_FALSE(rig.Visible("scnAirportInfo")) << "the awards take the sheet's place";
  rig.Key(DIK_ESCAPE);
  EXPECT_FALSE(rig.Visible("scnAwards"));
  EXPECT_TRUE(rig.Visible("scnAirportInfo")) << "the sheet is back";
  rig.Key(DIK_ESCAPE);
  EXPECT_FALSE(rig.Visible("scnAirportInfo"));
  EXPECT_FALSE(rig.Visible("scnGameDialog"));
  rig.Key(DIK_ESCAPE);
  EXPECT_TRUE(rig.Visible("scnGameDialog"));
}

// An offer opened over the contract screen takes the keys: Escape closes the
// offer first, then the contract screen, and only then opens the game menu.
TEST_F(InGameDialogs, EscapeClosesAnOfferBeforeTheContractScreen) {
  BuyLandThroughTheScreen();
  for (const char* offer : {"scnContractProposal_Airline", "scnContractProposal_Business"}) {
    SCOPED_TRACE(offer);
    ASSERT_TRUE(rig.ClickWidget("btnIGContracts"));
    Show(offer);
    rig.Frames(1);
    ASSERT_TRUE(rig.Visible(offer));
    rig.Key(DIK_ESCAPE);
    EXPECT_FALSE(rig.Visible(offer));
    EXPECT_TRUE(rig.Visible("scnContractMenu")) << "the contract screen stays under the closed offer";
    EXPECT_FALSE(rig.Visible("scnGameDialog"));
    rig.Key(DIK_ESCAPE);
    EXPECT_FALSE(rig.Visible("scnContractMenu"));
    EXPECT_FALSE(rig.Visible("scnGameDialog"));
    rig.Key(DIK_ESCAPE);
    EXPECT_TRUE(rig.Visible("scnGameDialog"));
    rig.Key(DIK_ESCAPE);
  }
}

// The load dialog stops the clock while it is open, as the message dialogs
// do, and starts it again when it closes.
TEST_F(InGameDialogs, TheLoadDialogPausesWhileItShows) {
  BuyLandThroughTheScreen();
  Clock().SetSpeed(60);
  Show("scnIGLoad");
  EXPECT_FLOAT_EQ(Clock().GetSpeed(), 0.0f) << "paused while open";
  const uint32_t seconds = Clock().totalSeconds;
  rig.Frames(30);
  EXPECT_EQ(Clock().totalSeconds, seconds) << "no game time passes";
  ASSERT_TRUE(rig.ClickWidget("btnLCancel"));
  EXPECT_FALSE(rig.Visible("scnIGLoad"));
  EXPECT_FLOAT_EQ(Clock().GetSpeed(), 60.0f) << "running again once closed";
  EXPECT_EQ(Clock().PauseHolds(PauseReason::Dialog), 0u);
}

// The game menu and the save and options dialogs it opens stop the clock
// while they are open, as the load dialog does, and the game runs on at its
// speed once the last of them closes. A bar button that closes the menu
// when it is not open lets go of no other dialog's pause.
TEST_F(InGameDialogs, TheGameMenuAndItsDialogsPauseWhileTheyShow) {
  BuyLandThroughTheScreen();
  struct Case {
    const char* name;
    std::vector<const char*> open;  // clicks, the last leaving `shown` open
    const char* shown;
    std::vector<const char*> close;
  };
  const Case cases[] = {
      {"the menu, RESUME", {"btnIGGameDialog"}, "scnGameDialog", {"btnGDMResume"}},
      {"the menu, SAVE, CANCEL", {"btnIGGameDialog", "btnGDMSave"}, "scnSave", {"btnSCancel"}},
      {"the menu, OPTIONS, CANCEL", {"btnIGGameDialog", "btnGDMOptions"}, "scnIGOptions", {"btnOCancel"}},
      {"the menu closed by a bar button", {"btnIGGameDialog"}, "scnGameDialog", {"btnIGInfo", "btnAIClose"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Clock().SetSpeed(60));
    for (const char* button : c.open) ASSERT_TRUE(rig.ClickWidget(button)) << button;
    ASSERT_TRUE(rig.Visible(c.shown));
    EXPECT_FLOAT_EQ(Clock().GetSpeed(), 0.0f) << "paused while open";
    const uint32_t seconds = Clock().totalSeconds;
    rig.Frames(30);
    EXPECT_EQ(Clock().totalSeconds, seconds) << "no game time passes";
    for (const char* button : c.close) ASSERT_TRUE(rig.ClickWidget(button)) << button;
    EXPECT_FALSE(rig.Visible(c.shown));
    EXPECT_FALSE(rig.Visible("scnGameDialog"));
    EXPECT_FLOAT_EQ(Clock().GetSpeed(), 60.0f) << "running again once closed";
    EXPECT_EQ(Clock().PauseHolds(PauseReason::Dialog), 0u);
  }
  // A message dialog's pause outlives a bar button that closes the menu
  // the player never opened.
  ASSERT_TRUE(Clock().SetSpeed(60));
  Show("scnZoningDialog");
  ASSERT_FLOAT_EQ(Clock().GetSpeed(), 0.0f);
  ASSERT_TRUE(rig.ClickWidget("btnIGInfo"));
  EXPECT_FLOAT_EQ(Clock().GetSpeed(), 0.0f) << "the dialog still holds the clock";
  ASSERT_TRUE(rig.ClickWidget("btnAIClose"));
  Hide("scnZoningDialog");
  EXPECT_FLOAT_EQ(Clock().GetSpeed(), 60.0f);
}

// Each place that starts a help topic shows its own text, and CLOSE ends
// the topic: no later message of it brings the note back.
TEST_F(InGameDialogs, EachPlaceShowsItsOwnHelpAndCloseEndsIt) {
  BuyLandThroughTheScreen();
  EXPECT_EQ(rig.Text("mlHelpText").rfind("This is your airport", 0), 0u) << "accepting the land starts the first note";
  struct Case {
    const char* name;
    std::function<void()> open;
    std::function<void()> close;
    const char* starts;
  };
  const Case cases[] = {
      {"build menu", [&] { rig.Key(DIK_B); }, [&] { rig.Key(DIK_B); }, "This is the build menu"},
      {"demolish", [&] { ASSERT_TRUE(rig.ClickWidget("btnIGDestroy")); },
       [&] { rig.Table().gamePlot->Placement().LeaveDemolishMode(); }, "Demolish mode"},
      {"PDA", [&] { ASSERT_TRUE(rig.ClickWidget("btnIGMessages")); }, [&] { Hide("scnPDA"); }, "The PDA"},
      {"contract screen", [&] { ASSERT_TRUE(rig.ClickWidget("btnIGContracts")); }, [&] { Hide("scnContractMenu"); },
       "Contracts are your income"},
      {"game speed", [&] { ActionInGame::GetInstance()->Execute(nullptr, 0, "ShowTimeHelp"); }, [] {},
       "The speed buttons"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.open();
    rig.Frames(90);
    EXPECT_TRUE(rig.Visible("scnHelp"));
    EXPECT_EQ(rig.Text("mlHelpText").rfind(c.starts, 0), 0u) << rig.Text("mlHelpText");
    c.close();
    rig.Frames(90);
  }
  ASSERT_TRUE(rig.Visible("scnHelp"));
  ASSERT_TRUE(rig.ClickWidget("btnHelpClose"));
  EXPECT_FALSE(rig.Visible("scnHelp"));
  rig.Frames(60 * 10);
  EXPECT_FALSE(rig.Visible("scnHelp")) << "the topic's next message does not bring the note back";
  EXPECT_EQ(Events().helpActive, 0);
}

// A game left paused, by the bar's pause or by the pause key, hands no pause
// to the next new game: once its land is bought it runs at the normal speed.
TEST_F(InGameDialogs, ANewGameRunsAfterAGameLeftPaused) {
  struct Case {
    const char* name;
    const char* speed;  // the bar's command, or null: the pause key
  };
  const Case cases[] = {
      {"paused with the bar's II", "SetSpeed 0"},
      {"paused with the pause key", nullptr},
      {"left running fast", "SetSpeed 3600"},
  };
  cAction_Factory* factory = rig.Table().actionFactory;
  ASSERT_NE(factory, nullptr);
  BuyLandThroughTheScreen();
  ASSERT_FLOAT_EQ(Clock().GetSpeed(), 1.0f) << "the game runs once its land is bought";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.speed) {
      ASSERT_EQ(ActionInGame::GetInstance()->Execute(nullptr, 0, c.speed), 0);
    } else {
      rig.Key(platform::DIK_LBRACKET);
      ASSERT_EQ(Clock().PauseHolds(PauseReason::Player), 1u);
    }
    ActionInGameDialog::GetInstance()->Execute(nullptr, 0, "EndScenario");
    rig.Frames(2);
    ASSERT_TRUE(rig.Visible("scnMainMenu"));
    cAction_Base* start = factory->GetAction("StartScenario");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->Execute(nullptr, 0, "new random"), 0);
    factory->ReleaseAction(start);
    rig.Frames(2);
    BuyLandThroughTheScreen();
    EXPECT_FLOAT_EQ(Clock().GetSpeed(), 1.0f);
    EXPECT_EQ(Clock().PauseHolds(PauseReason::Player), 0u);
    // A dialog's pause and its end keep that speed.
    Show("scnZoningDialog");
    Hide("scnZoningDialog");
    EXPECT_FLOAT_EQ(Clock().GetSpeed(), 1.0f);
  }
}

}  // namespace
}  // namespace ingame
