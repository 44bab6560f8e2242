// "main.gui" and "ingame.gui" as the screens need them: every widget the
// screens look up exists with the kind they expect, every statement is
// taken (bound actions are registered, statements ended), and loading
// leaves the keyword languages as it found them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/config/LanguageManager.h"
#include "gui/core/GUIButton.h"
#include "gui/core/GUIScrollBar.h"
#include "gui/core/GUIStaticText.h"
#include "platform/DebugOutput.h"
#include "screens/tests/FrontEndRig.h"

namespace frontend {
namespace {

struct Widget {
  const char* name;
  int32_t kind;
  const char* parent;  // null: any
};

// Walks the rows in order and checks each one in three steps: that the name resolves, that its
// kind matches, and, when a parent is given, that its direct parent has that name. A row with a
// null parent is only checked for existence and kind.
void CheckWidgets(FrontEndRig& fe, const Widget* widgets, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const Widget& w = widgets[i];
    // Labels every failure raised for this row with the widget's name, so a failure among dozens
    // of rows points at the right one.
    SCOPED_TRACE(w.name);
    // The lookup is by name across the whole loaded tree, not only under the parent, so a widget
    // put in the wrong scene is still found here and is caught by the parent check below.
    GUIEntity* e = fe.rig.gui.FindEntity(w.name);
    // A fatal assertion inside a helper returns from the helper only. A name that is not found
    // therefore stops the check of the rows after it, while the calling test goes on to its later
    // checks.
    ASSERT_NE(e, nullptr);
    // Both sides are compared as int32_t, which is why the row's kind field and the short kind
    // constants in the tests are int32_t too.
    EXPECT_EQ(static_cast<int32_t>(e->GetKind()), w.kind);
    // Only the immediate parent is compared. A widget nested one group deeper than its row says
    // fails, even if it sits inside the named scene.
    if (w.parent) {
      ASSERT_NE(e->GetParent(), nullptr);
      EXPECT_EQ(e->GetParent()->GetName(), w.parent);
    }
  }
}

// The order matters: the language snapshot comes before the load, the log checks come after it,
// then come the widget rows, the captions and the first visibility state.
TEST(MainGuiContract, EveryNamedWidgetWithItsKindAndNoStatementRefused) {
  // Each test builds its own rig, so whatever one test loads or shows does not reach the next.
  FrontEndRig fe;
  // A reference, not a copy, so the state read after the load is the same manager's state that the
  // load changed.
  LanguageManager& languages = fe.rig.languages;
  // The current language is kept as a pointer and compared by identity later. Switching to an
  // equal but different language object would still fail.
  CoreLanguage* languageBefore = languages.GetCurrentLanguage();
  // Loading may push keyword languages while it reads statements. The depth must come back to this
  // value, so every push during the load needs a matching pop, including on paths that end a
  // statement early.
  const size_t depthBefore = languages.GetStackDepth();
  // Debug output is collected only while this object lives, which covers the load and the text
  // checks that follow.
  platform::ScopedDebugCapture capture;
  // A failed load ends the test here, since none of the widget checks below would mean anything
  // without it.
  ASSERT_TRUE(fe.LoadMainMenu());
  // Any "refused" text in the log fails the test, and the whole captured log is printed so the
  // refused statement can be found.
  EXPECT_FALSE(capture.Contains("refused")) << capture.Text();
  // Any message carrying the loader's own tag counts as a problem with the file, even one that
  // does not say "refused".
  EXPECT_FALSE(capture.Contains("[GUI::LoadGUIFile]")) << capture.Text();
  EXPECT_EQ(languages.GetCurrentLanguage(), languageBefore);
  EXPECT_EQ(languages.GetStackDepth(), depthBefore);

  // Short aliases keep the long table readable. For example, {"btnPMNew", B, "scnMainMenu"} reads
  // as a button directly under the main menu scene.
  constexpr int32_t S = GUIKIND_SCENE, G = GUIKIND_GROUP, B = GUIKIND_BUTTON, C = GUIKIND_CHECKBOX,
                    ST = GUIKIND_STATIC, T = GUIKIND_STATICTEXT, L = GUIKIND_LISTBOX, SB = GUIKIND_SCROLLBAR,
                    ML = GUIKIND_MLTEXTBOX;
  // The rows are grouped by screen. A screen that looks up a new widget by name should get a row
  // here, with the kind and parent it expects.
  const Widget widgets[] = {
      // Main menu.
      {"scnMainMenu", S, "TheWorld"}, {"stcMMBackgroundZ", ST, "scnMainMenu"},
      {"btnMMButton1", B, "scnMainMenu"}, {"btnMMButton2", B, "scnMainMenu"}, {"btnMMButton3", B, "scnMainMenu"},
      {"btnMMButton4", B, "scnMainMenu"}, {"btnPMNew", B, "scnMainMenu"}, {"btnPMLoad", B, "scnMainMenu"},
      {"btnPMCampaign", B, "scnMainMenu"}, {"scnOptionsMenu", S, "scnMainMenu"},
      {"scnAutopauseMenu", S, "scnMainMenu"}, {"scnLoadMenu", S, "scnMainMenu"}, {"scnCredits", S, "scnMainMenu"},
      {"scnCampaignMenu", S, "scnMainMenu"}, {"scnMMLoading", S, "TheWorld"}, {"sttMMLoadingButton", ST, nullptr},
      // A refused load's message.
      {"scnLoadRefusedDialog", S, "TheWorld"}, {"sttLRDTitle", T, "scnLoadRefusedDialog"},
      {"sttLRDReason", T, "scnLoadRefusedDialog"}, {"btnLRDOK", B, "scnLoadRefusedDialog"},
      // Options.
      {"gOMResBoxes", G, nullptr}, {"chkOMHiRes", C, "gOMResBoxes"}, {"chkOMMedRes", C, "gOMResBoxes"},
      {"chkOMLoRes", C, "gOMResBoxes"}, {"grpOMTexture", G, nullptr}, {"chkOMHelper", C, nullptr},
      {"chkOMDayNight", C, nullptr}, {"chkOMParticles", C, nullptr}, {"chkOMSnow", C, nullptr},
      {"chkOMAutosave", C, nullptr}, {"grpOMSliders", G, nullptr}, {"sbOMMusicVolume", SB, "grpOMSliders"},
      {"sbOMSoundVolume", SB, "grpOMSliders"},
      // Autopause.
      {"chkAPAlwaysSlow", C, "scnAutopauseMenu"}, {"chkAPNeverSlow", C, "scnAutopauseMenu"},
      {"chkAPPlaneLanding", C, nullptr}, {"chkAPPlaneTakeoff", C, nullptr}, {"chkAPVehicleArrive", C, nullptr},
      {"chkAPVehicleLeave", C, nullptr}, {"chkAPEmergency", C, nullptr}, {"chkAPSecurity", C, nullptr},
      {"chkAPSafety", C, nullptr}, {"chkAPFlightDelay", C, nullptr}, {"chkAPFlightCancel", C, nullptr},
      {"chkAPContractOffer", C, nullptr}, {"chkAPContractRenew", C, nullptr},
      // Load menu.
      {"lbLMSaveGames", L, "scnLoadMenu"}, {"sbLMSaveScrollbar", SB, "scnLoadMenu"},
      {"btnLMDelete", B, "scnLoadMenu"}, {"stcLMScreenshot", ST, "scnLoadMenu"},
      {"stcLMScreenshotFrame", ST, "scnLoadMenu"},
      // Credits.
      {"scnQuillmoor", S, "scnCredits"}, {"scnOrbanet", S, "scnCredits"}, {"scnTessaline", S, "scnCredits"},
      {"sttCQTeam1", T, "scnQuillmoor"}, {"sttCQTeam6", T, "scnQuillmoor"},
      // Campaign, both paths.
      {"lbCMList", L, "scnCampaignMenu"}, {"sbCMListScrollbar", SB, "scnCampaignMenu"},
      {"mlCMDescription", ML, "scnCampaignMenu"}, {"stcCMScreenshot", ST, "scnCampaignMenu"},
      {"lbCMCampaigns", L, "scnCampaignMenu"}, {"lbCMScenarios", L, "scnCampaignMenu"},
      {"mltbCMScenarioDescription", ML, "scnCampaignMenu"}, {"btnCMPlay", B, "scnCampaignMenu"},
      // Location choice.
      {"scnChooseLocationMenu", S, "TheWorld"}, {"lbCLMLocations", L, "scnChooseLocationMenu"},
      {"tbCLMContinentName", T, nullptr}, {"sttCLMPopulation", T, "scnChooseLocationMenu"},
      {"sttCLMDomestic", T, "scnChooseLocationMenu"}, {"sttCLMInternational", T, "scnChooseLocationMenu"},
      {"grpCLMHazards", G, "scnChooseLocationMenu"}, {"btnAfrica", B, "scnChooseLocationMenu"},
      {"btnNAmerica", B, "scnChooseLocationMenu"}, {"btnSAmerica", B, "scnChooseLocationMenu"},
      {"btnAustralia", B, "scnChooseLocationMenu"}, {"btnAsia", B, "scnChooseLocationMenu"},
      {"btnEurope", B, "scnChooseLocationMenu"}, {"stBlizzardIcon", ST, "grpCLMHazards"},
      {"stHeatwaveIcon", ST, "grpCLMHazards"}, {"stRainIcon", ST, "grpCLMHazards"},
      {"stSnowIcon", ST, "grpCLMHazards"}, {"stSunIcon", ST, "grpCLMHazards"},
      {"stThunderstormIcon", ST, "grpCLMHazards"}, {"stTropStormIcon", ST, "grpCLMHazards"},
      {"stEarthquakeIcon", ST, "grpCLMHazards"},
  };
  // sizeof of the whole array divided by the size of one row gives the row count, so rows can be
  // added without keeping a separate count.
  CheckWidgets(fe, widgets, sizeof(widgets) / sizeof(widgets[0]));

  // The file lays out the top menu; the game's first entry only shows it.
  EXPECT_EQ(fe.Caption("btnMMButton1"), "OPTIONS");
  // Captions come from the file itself, so these checks hold before any code shows the menu.
  EXPECT_EQ(fe.Caption("btnMMButton3"), "EXIT");
  // The fourth top button exists (its row passed above) but starts hidden.
  EXPECT_FALSE(fe.Visible("btnMMButton4"));
  // Every sub-menu, the loading scene and the refusal dialog must start hidden. If one were
  // visible at load, it would cover the main menu before anything had asked for it.
  for (const char* hidden : {"scnOptionsMenu", "scnAutopauseMenu", "scnLoadMenu", "scnCredits", "scnCampaignMenu",
                             "scnMMLoading", "scnChooseLocationMenu", "scnLoadRefusedDialog"})
    EXPECT_FALSE(fe.Visible(hidden)) << hidden;
}

// "ingame.gui" loaded after "main.gui", as a game's start loads it: every
// row's widget with its kind and parent, every binding taken (an action
// that is not registered is refused), and the keyword languages left as
// they were. Each in-game screen adds its rows here.
TEST(MainGuiContract, InGameFileHasEveryScreensWidgetsWithTheirKinds) {
  // This test repeats the first test's load, then adds the in-game file into the same GUI, the way
  // a game's start does.
  FrontEndRig fe;
  LanguageManager& languages = fe.rig.languages;
  CoreLanguage* languageBefore = languages.GetCurrentLanguage();
  const size_t depthBefore = languages.GetStackDepth();
  platform::ScopedDebugCapture capture;
  ASSERT_TRUE(fe.LoadMainMenu());
  // The second file is read into the tree that already holds the main menu, so its widgets join
  // the same name lookup.
  ASSERT_TRUE(fe.rig.gui.LoadGUIFile(DataDir() + "ingame.gui"));
  // The log checks cover both loads together. A binding to an action that is not registered shows
  // up here as "refused".
  EXPECT_FALSE(capture.Contains("refused")) << capture.Text();
  EXPECT_FALSE(capture.Contains("[GUI::LoadGUIFile]")) << capture.Text();
  // Reading the second file must also leave the current language and the stack depth as they were
  // before either load.
  EXPECT_EQ(languages.GetCurrentLanguage(), languageBefore);
  EXPECT_EQ(languages.GetStackDepth(), depthBefore);

  // Two kinds are added beyond the first test's set: SL for sliders such as the game speed slider,
  // and TB for text boxes. A few rows spell out the GUIKIND_ constants directly; those have the
  // same values as the aliases.
  constexpr int32_t S = GUIKIND_SCENE, B = GUIKIND_BUTTON, ST = GUIKIND_STATIC, T = GUIKIND_STATICTEXT,
                    SB = GUIKIND_SCROLLBAR, SL = GUIKIND_SLIDER, C = GUIKIND_CHECKBOX, L = GUIKIND_LISTBOX,
                    ML = GUIKIND_MLTEXTBOX, TB = GUIKIND_TEXTBOX;
  // Some rows, such as the load refusal dialog, also appear in the first test's list. They are
  // checked again here after the second file has loaded into the same tree.
  const Widget widgets[] = {
      // Loading, the in-game bar's scene and the land purchase's.
      {"scnLoading", S, "TheWorld"}, {"sttLoadingButton", ST, "scnLoading"}, {"scnInGame", S, "TheWorld"},
      {"scnPurchaseLand", S, "TheWorld"},
      // Build menu.
      {"scnBuildMenu", S, "TheWorld"}, {"btnBMCScenery", B, "scnBuildMenu"},
      {"btnBMCPublicServices", B, "scnBuildMenu"}, {"btnBMCAirportSupport", B, "scnBuildMenu"},
      {"btnBMCStorageFacilities", B, "scnBuildMenu"}, {"btnBMCAirsideNavigation", B, "scnBuildMenu"},
      {"btnBMCTransportation", B, "scnBuildMenu"}, {"btnBMCEmergencyServices", B, "scnBuildMenu"},
      {"sttBMCategory", T, "scnBuildMenu"}, {"scnBMCategories", S, "scnBuildMenu"},
      {"btnBMObject0", B, "scnBuildMenu"}, {"btnBMObject1", B, "scnBuildMenu"}, {"btnBMObject2", B, "scnBuildMenu"},
      {"btnBMObject3", B, "scnBuildMenu"}, {"stcBMHighlight", ST, "scnBuildMenu"},
      {"sbBMBuildings", SB, "scnBuildMenu"}, {"sttBMName", T, "scnBuildMenu"},
      {"sttBMDimensions", T, "scnBuildMenu"}, {"sttBMBuildCost", T, "scnBuildMenu"},
      {"btnBMClose", B, "scnBuildMenu"},
      // Demolish dialog.
      {"scnDemolishDlg", S, "TheWorld"}, {"btnDDAccept", B, "scnDemolishDlg"},
      {"btnDDCancel", B, "scnDemolishDlg"},
      // The in-game bar.
      {"sttIGBudget", T, "scnInGame"}, {"btnIGBuildMenu", B, "scnInGame"}, {"btnIGDestroy", B, "scnInGame"},
      {"btnIGInfo", B, "scnInGame"}, {"btnIGContracts", B, "scnInGame"}, {"btnIGPurchaseLand", B, "scnInGame"},
      {"btnIGMessages", B, "scnInGame"}, {"btnIGGameDialog", B, "scnInGame"}, {"sldGameSpeed", SL, "scnInGame"},
      {"btnIGSpeedPause", B, "scnInGame"}, {"btnIGSpeedNormal", B, "scnInGame"}, {"btnIGSpeedFast", B, "scnInGame"},
      {"btnIGSpeedFastest", B, "scnInGame"}, {"btnIGTimeHelp", B, "scnInGame"}, {"sttIGTime", T, "scnInGame"},
      {"sttIGDate", T, "scnInGame"}, {"stcIGWeatherNow", ST, "scnInGame"}, {"sttIGWeather", T, "scnInGame"},
      {"sttIGTemp", T, "scnInGame"}, {"sttIGWind", T, "scnInGame"}, {"tbPCStatus", T, "scnInGame"},
      {"sttPLMToolTip", T, "scnInGame"}, {"btnIGCamRotateLeft", B, "scnInGame"},
      {"btnIGCamRotateRight", B, "scnInGame"}, {"btnIGCamTiltUp", B, "scnInGame"},
      {"btnIGCamTiltDown", B, "scnInGame"}, {"btnIGCamZoomIn", B, "scnInGame"}, {"btnIGCamZoomOut", B, "scnInGame"},
      // Land purchase and sale.
      {"sttPLLocationName", T, "scnPurchaseLand"}, {"sttPLBudget", T, "scnPurchaseLand"},
      {"btnPLPurchase", B, "scnPurchaseLand"}, {"btnPLUndo", B, "scnPurchaseLand"},
      {"btnPLCancel", B, "scnPurchaseLand"}, {"btnPLCostView", B, "scnPurchaseLand"},
      {"btnPLAccept", B, "scnPurchaseLand"}, {"scnSaleDialog", S, "TheWorld"}, {"sttSDCost", T, "scnSaleDialog"},
      {"sttSDValue", T, "scnSaleDialog"}, {"btnSDSell", B, "scnSaleDialog"}, {"btnSDCancel", B, "scnSaleDialog"},
      {"scnInvalidSaleDialog", S, "TheWorld"}, {"scnOccupiedDialog", S, "TheWorld"},
      {"scnInvalidLandDialog", S, "TheWorld"}, {"mlILDNote", ML, "scnInvalidLandDialog"},
      {"scnInsufficientLandDialog", S, "TheWorld"}, {"scnRefusedLandDialog", S, "TheWorld"},
      {"mlRLDNote", ML, "scnRefusedLandDialog"}, {"btnRefusedLandDialogOK", B, "scnRefusedLandDialog"},
      // Zoning and control-tower refusals, the contractor's complaint.
      {"scnZoningDialog", S, "TheWorld"}, {"scnControlTowerDialog", S, "TheWorld"},
      {"mlCTDNote", ML, "scnControlTowerDialog"},
      {"scnContractorDissatisfied", S, "TheWorld"}, {"mlConDMessage", ML, "scnContractorDissatisfied"},
      // Help, mini-map, objectives, requirements.
      {"scnHelp", S, "TheWorld"}, {"mlHelpText", ML, "scnHelp"}, {"btnHelpNext", B, "scnHelp"},
      {"scnMap", S, "TheWorld"}, {"stcMAPBackground", ST, "scnMap"}, {"scnObjectiveMenu", S, "TheWorld"},
      {"mlOMMessage", ML, "scnObjectiveMenu"}, {"sttOMScreenName", T, "scnObjectiveMenu"},
      {"btnOMQuit", B, "scnObjectiveMenu"}, {"btnOMWinLose", B, "scnObjectiveMenu"},
      {"scnRequirementsDlg", S, "TheWorld"}, {"lbReqList", L, "scnRequirementsDlg"},
      {"sbReqScroll", SB, "scnRequirementsDlg"},
      // Events dialog.
      {"scnIGEventsDlg", S, "TheWorld"}, {"chkIGAPAlwaysSlow", C, "scnIGEventsDlg"},
      {"chkIGAPNeverSlow", C, "scnIGEventsDlg"}, {"chkIGAPPlaneLanding", C, "scnIGEventsDlg"},
      {"chkIGAPPlaneTakeoff", C, "scnIGEventsDlg"}, {"chkIGAPVehicleArrive", C, "scnIGEventsDlg"},
      {"chkIGAPVehicleLeave", C, "scnIGEventsDlg"}, {"chkIGAPEmergency", C, "scnIGEventsDlg"},
      {"chkIGAPSecurity", C, "scnIGEventsDlg"}, {"chkIGAPSafety", C, "scnIGEventsDlg"},
      {"chkIGAPFlightDelay", C, "scnIGEventsDlg"}, {"chkIGAPFlightCancel", C, "scnIGEventsDlg"},
      {"chkIGAPContractOffer", C, "scnIGEventsDlg"}, {"chkIGAPContractRenew", C, "scnIGEventsDlg"},
      {"btnIGAPApply", B, "scnIGEventsDlg"},
      // Console.
      {"scnConsole", S, "TheWorld"}, {"tbConsole", TB, "scnConsole"},
      // Game menu, save, overwrite, in-game load and options, PDA.
      {"scnGameDialog", S, "TheWorld"}, {"sttGDMOverText", T, "scnGameDialog"},
      {"btnGDMSave", B, "scnGameDialog"}, {"btnGDMLoad", B, "scnGameDialog"},
      {"btnGDMOptions", B, "scnGameDialog"}, {"btnGDMQuit", B, "scnGameDialog"},
      {"btnGDMResume", B, "scnGameDialog"},
      {"scnSave", S, "TheWorld"}, {"lbSSaveGames", GUIKIND_LISTBOX, "scnSave"},
      {"tbSSaveName", GUIKIND_TEXTBOX, "scnSave"}, {"btnSDelete", B, "scnSave"}, {"stcSScreenshot", ST, "scnSave"},
      {"stcSScreenshotFrame", ST, "scnSave"},
      {"btnSSave", B, "scnSave"}, {"scnOverwriteDialog", S, "TheWorld"}, {"btnODYes", B, "scnOverwriteDialog"},
      {"btnODNo", B, "scnOverwriteDialog"}, {"scnIGLoad", S, "TheWorld"},
      {"scnLoadRefusedDialog", S, "TheWorld"}, {"sttLRDTitle", T, "scnLoadRefusedDialog"},
      {"sttLRDReason", T, "scnLoadRefusedDialog"}, {"btnLRDOK", B, "scnLoadRefusedDialog"},
      {"lbLSaveGames", GUIKIND_LISTBOX, "scnIGLoad"}, {"stLSaveName", GUIKIND_TEXTBOX, "scnIGLoad"},
      {"btnLLoad", B, "scnIGLoad"}, {"btnLDelete", B, "scnIGLoad"}, {"stcLScreenshot", ST, "scnIGLoad"},
      {"stcLScreenshotFrame", ST, "scnIGLoad"},
      {"scnIGOptions", S, "TheWorld"}, {"chkOHelp", GUIKIND_CHECKBOX, "scnIGOptions"},
      {"chkODayNight", GUIKIND_CHECKBOX, "scnIGOptions"}, {"grpOSliders", GUIKIND_GROUP, "scnIGOptions"},
      {"sbOMusicVolume", SB, "grpOSliders"}, {"sbOSoundVolume", SB, "grpOSliders"},
      {"btnOAccept", B, "scnIGOptions"}, {"btnOSlowDown", B, "scnIGOptions"}, {"scnPDA", S, "TheWorld"},
      {"lbPDASubjects", GUIKIND_LISTBOX, "scnPDA"}, {"mltbPDABody", GUIKIND_MLTEXTBOX, "scnPDA"},
      {"btnPDAUp", B, "scnPDA"}, {"btnPDADown", B, "scnPDA"}, {"btnPDADelete", B, "scnPDA"},
      {"btnPDADeleteAll", B, "scnPDA"}, {"sttIGPDAMessage", T, nullptr}, {"btnBMMessages", B, nullptr},
      // Object panel, its sub-panels and their dropdowns.
      {"scnObjectProperties", S, "TheWorld"}, {"stOPName", T, "scnObjectProperties"},
      {"stOPBuildDate", T, "scnObjectProperties"}, {"stOPBuildDateData", T, "scnObjectProperties"},
      {"stOPOriginalCostData", T, "scnObjectProperties"}, {"stOPUsageChargeData", T, "scnObjectProperties"},
      {"stOPConditionData", T, "scnObjectProperties"}, {"scnOPStaffing", S, "scnObjectProperties"},
      {"sldOPStaSlider", SL, "scnOPStaffing"}, {"scnOPStorage", S, "scnObjectProperties"},
      {"stcOPStoCapacityData", T, "scnOPStorage"}, {"scnOPStoDropdown", S, "scnOPStorage"},
      {"lbOPStoDDList", L, "scnOPStoDropdown"}, {"stcOPStoSelection", TB, "scnOPStorage"},
      {"stcOPStoLogo", ST, "scnOPStorage"}, {"scnOPTurnaround", S, "scnObjectProperties"},
      {"scnOPTDropdown", S, "scnOPTurnaround"}, {"lbOPTDDList", L, "scnOPTDropdown"},
      {"stcOPTSelection", TB, "scnOPTurnaround"}, {"stcOPTStars", T, "scnOPTurnaround"},
      {"stcOPTCharges", T, "scnOPTurnaround"}, {"stcOPTAffect", T, "scnOPTurnaround"},
      {"scnOPTurnaround2", S, "scnObjectProperties"}, {"scnOPT2Dropdown", S, "scnOPTurnaround2"},
      {"lbOPT2DDList", L, "scnOPT2Dropdown"}, {"stcOPT2Selection", TB, "scnOPTurnaround2"},
      {"stcOPT2Logo", ST, "scnOPTurnaround2"}, {"scnOPPostOffice", S, "scnObjectProperties"},
      {"scnOPPODropdown", S, "scnOPPostOffice"}, {"lbOPPODDList", L, "scnOPPODropdown"},
      {"stcOPPOSelection", TB, "scnOPPostOffice"}, {"stcOPPOLogo", ST, "scnOPPostOffice"},
      {"scnOPMaintain", S, "scnObjectProperties"}, {"scnOPMDropdown", S, "scnOPMaintain"},
      {"lbOPMDDList", L, "scnOPMDropdown"}, {"stcOPMSelection", TB, "scnOPMaintain"},
      {"stcOPMStars", T, "scnOPMaintain"}, {"stcOPMCharges", T, "scnOPMaintain"},
      {"stcOPMAffect", T, "scnOPMaintain"}, {"scnOPMaintain2", S, "scnObjectProperties"},
      {"scnOPM2Dropdown", S, "scnOPMaintain2"}, {"lbOPM2DDList", L, "scnOPM2Dropdown"},
      {"stcOPM2Selection", TB, "scnOPMaintain2"}, {"stcOPM2Logo", ST, "scnOPMaintain2"},
      {"scnOPHotelGasRetail", S, "scnObjectProperties"}, {"stOPHGRContractDateData", T, "scnOPHotelGasRetail"},
      {"stOPHGRRentData", T, "scnOPHotelGasRetail"}, {"stOPHGRAttitudeData", T, "scnOPHotelGasRetail"},
      // The panel's buttons: close, staffing, and each block's dropdown.
      {"btnOPClose", B, "scnObjectProperties"}, {"btnOPStaDown", B, "scnOPStaffing"},
      {"btnOPStaUp", B, "scnOPStaffing"}, {"btnOPStoDrop", B, "scnOPStorage"}, {"btnOPTDrop", B, "scnOPTurnaround"},
      {"btnOPT2Drop", B, "scnOPTurnaround2"}, {"btnOPPODrop", B, "scnOPPostOffice"},
      {"btnOPMDrop", B, "scnOPMaintain"}, {"btnOPM2Drop", B, "scnOPMaintain2"},
      // Terminal editor and its read-outs.
      {"scnTerminal", S, "TheWorld"}, {"btnTermCheckin", B, "scnTerminal"}, {"btnTermBaggage", B, "scnTerminal"},
      {"btnTermPublic", B, "scnTerminal"}, {"btnTermSecurity", B, "scnTerminal"},
      {"btnTermRetail", B, "scnTerminal"}, {"btnTermItem0", B, "scnTerminal"}, {"btnTermItem1", B, "scnTerminal"},
      {"btnTermItem2", B, "scnTerminal"}, {"btnTermItem3", B, "scnTerminal"}, {"btnTermItem4", B, "scnTerminal"},
      {"stcDrag", ST, "scnTerminal"}, {"btnTermQueueDown", B, "scnTerminal"}, {"btnTermQueueUp", B, "scnTerminal"},
      {"tbTermTooltips", TB, "scnTerminal"}, {"stTermName", T, "scnTerminal"},
      {"stTermInfoHeading0", T, "scnTerminal"}, {"stTermInfoData0", T, "scnTerminal"},
      {"stTermInfoData1", T, "scnTerminal"}, {"stTermInfoData2", T, "scnTerminal"},
      {"stTermInfoData3", T, "scnTerminal"}, {"stTermInfoData4", T, "scnTerminal"},
      {"stTermInfoData5", T, "scnTerminal"}, {"stTermInfoData6", T, "scnTerminal"},
      {"stTermInfoData7", T, "scnTerminal"}, {"stTermInfoData8", T, "scnTerminal"},
      {"stTermInfoData9", T, "scnTerminal"}, {"btnTermDone", B, "scnTerminal"},
      // Terminal object panel.
      {"scnTermObjectProperties", S, "TheWorld"}, {"stTOPName", T, "scnTermObjectProperties"},
      {"stTOPBuildDateData", T, "scnTermObjectProperties"}, {"stTOPOriginalCostData", T, "scnTermObjectProperties"},
      {"stTOPUsageChargeData", T, "scnTermObjectProperties"}, {"scnTOPCheckin", S, "scnTermObjectProperties"},
      {"scnTOPCDropdown", S, "scnTOPCheckin"}, {"lbTOPCDDList", L, "scnTOPCDropdown"},
      {"stcTOPCSelection", TB, "scnTOPCheckin"}, {"stcTOPCLogo", ST, "scnTOPCheckin"},
      {"stcTOPCDDBackground", ST, "scnTOPCDropdown"}, {"btnTOPClose", B, "scnTermObjectProperties"},
      {"btnTOPCDrop", B, "scnTOPCheckin"},
  };
  // The same helper is used as for the main file, so an unresolved name here stops only the rest
  // of this table.
  CheckWidgets(fe, widgets, sizeof(widgets) / sizeof(widgets[0]));
  // Dialogs, sub-panels and the two drag and highlight statics all start hidden. Code then shows
  // them on demand, so a visible one at load would appear over the game view at once.
  for (const char* hidden :
       {"scnLoading", "scnPurchaseLand", "scnDemolishDlg", "stcBMHighlight", "scnSaleDialog", "scnInvalidSaleDialog",
        "scnOccupiedDialog", "scnInvalidLandDialog", "scnInsufficientLandDialog", "scnRefusedLandDialog",
        "scnZoningDialog",
        "scnControlTowerDialog", "scnContractorDissatisfied", "scnHelp", "scnMap", "scnObjectiveMenu",
        "scnRequirementsDlg", "scnIGEventsDlg", "scnConsole", "scnObjectProperties", "scnTerminal",
        "scnTermObjectProperties", "scnOPStaffing", "scnOPStorage", "scnOPTurnaround", "scnOPTurnaround2",
        "scnOPPostOffice", "scnOPMaintain", "scnOPMaintain2", "scnOPHotelGasRetail", "scnTOPCheckin", "stcDrag"})
    EXPECT_FALSE(fe.Visible(hidden)) << hidden;
  // The game menu family, the PDA and its message line are checked the same way, in a separate
  // list.
  for (const char* hidden : {"scnGameDialog", "scnSave", "scnOverwriteDialog", "scnIGLoad", "scnIGOptions", "scnPDA",
                             "sttIGPDAMessage", "scnLoadRefusedDialog"})
    EXPECT_FALSE(fe.Visible(hidden)) << hidden;
  // The panel starts outside the screen, at the right edge.
  EXPECT_FLOAT_EQ(fe.rig.gui.FindEntity("scnBuildMenu")->GetPositionX(), 20.0f);
  // The tooltip line lies over the middle of the plot: clicks go through it.
  EXPECT_FALSE(fe.rig.gui.FindEntity("sttPLMToolTip")->IsSolid());
  // So do the land panel's texts, which reach over its buttons.
  for (const char* text : {"sttPLLocationName", "sttPLBudget"})
    EXPECT_FALSE(fe.rig.gui.FindEntity(text)->IsSolid()) << text;

  // Contract screen, its rows and detail panels, the information sheet and
  // the awards dialog.
  {
    // G is new in this block. C, TB, L and ML shadow the outer constants with the same values, and
    // S, B, T, ST and SB come from the enclosing test.
    constexpr int32_t G = GUIKIND_GROUP, C = GUIKIND_CHECKBOX, TB = GUIKIND_TEXTBOX, L = GUIKIND_LISTBOX,
                      ML = GUIKIND_MLTEXTBOX;
    // These are rows with fixed names. Rows whose names are built from a number or a term follow
    // below.
    const Widget contracts[] = {
        {"scnContractMenu", S, "TheWorld"}, {"grpCMView", G, "scnContractMenu"},
        {"chkCMPendingContracts", C, "grpCMView"}, {"chkCMActiveContracts", C, "grpCMView"},
        {"grpCMKind", G, "scnContractMenu"}, {"chkCMAirlineContracts", C, "grpCMKind"},
        {"chkCMFlightContracts", C, "grpCMKind"}, {"chkCMBusinessContracts", C, "grpCMKind"},
        {"chkCMHotelContracts", C, "grpCMKind"}, {"chkCMGasContracts", C, "grpCMKind"},
        {"sttCMContractType", T, "scnContractMenu"}, {"btnCMViewProposal", B, "scnContractMenu"},
        {"sbCMListScroll", SB, "scnContractMenu"},
        {"scnContractProposal_Airline", S, "TheWorld"}, {"stcCPALogo", ST, "scnContractProposal_Airline"},
        {"sttCPAName", TB, "scnContractProposal_Airline"}, {"sttCPASatisfaction", T, "scnContractProposal_Airline"},
        {"sttCPABonus", T, "scnContractProposal_Airline"},
        {"sttCPAExpirationDateHeading", T, "scnContractProposal_Airline"},
        {"sttCPAExpirationDate", T, "scnContractProposal_Airline"},
        {"btnCPAReject", B, "scnContractProposal_Airline"}, {"btnCPAAccept", B, "scnContractProposal_Airline"},
        {"btnCPANegotiate", B, "scnContractProposal_Airline"},
        {"scnContractProposal_Business", S, "TheWorld"}, {"sttBusinessNameData", T, "scnContractProposal_Business"},
        {"sttBusinessTypeData", T, "scnContractProposal_Business"}, {"sttLocationData", T, nullptr},
        {"sttAirportInitialData", T, nullptr}, {"sttBusinessInitialData", T, nullptr},
        {"sttAirportMonthlyData", T, nullptr}, {"sttBusinessMonthlyData", T, nullptr},
        {"sttContractExpiresHeader", T, nullptr}, {"sttContractExpiresData", T, nullptr},
        {"chkCPBMonthlyFee", C, "scnContractProposal_Business"}, {"chkCPBInitialFee", C, "scnContractProposal_Business"},
        {"btnCPBAccept", B, "scnContractProposal_Business"}, {"btnCPBReject", B, "scnContractProposal_Business"},
        {"btnCPBNegotiate", B, "scnContractProposal_Business"},
        {"scnAirportInfo", S, "TheWorld"}, {"sbAIListScroll", SB, "scnAirportInfo"},
        {"stcAIList", ST, "scnAirportInfo"}, {"btnAIObjectives", B, "scnAirportInfo"},
        {"btnAIAwards", B, "scnAirportInfo"},
        {"scnAwards", S, "TheWorld"}, {"lbAwards", L, "scnAwards"}, {"stcAwardDisplay", ST, "scnAwards"},
        {"mltbAwardDescription", ML, "scnAwards"},
        // The airline panel's requirements dialog, shared with the misc
        // dialogs, and each scene's own close button.
        {"scnRequirementsDlg", S, "TheWorld"}, {"lbReqList", L, "scnRequirementsDlg"},
        {"sbReqScroll", SB, "scnRequirementsDlg"}, {"btnContractClose", B, "scnContractMenu"},
        {"btnCPAClose", B, "scnContractProposal_Airline"}, {"btnCPBClose", B, "scnContractProposal_Business"},
        {"btnAIClose", B, "scnAirportInfo"}, {"btnAWClose", B, "scnAwards"},
    };
    // The fixed rows are checked first, including the row for scnContractMenu, which the built
    // rows use as a parent.
    CheckWidgets(fe, contracts, sizeof(contracts) / sizeof(contracts[0]));
    // Widgets whose names are made from a number or a term.
    const auto check = [&](const std::string& name, int32_t kind, const std::string& parent) {
      // The row borrows pointers into the caller's strings. That works because the strings live
      // until check returns, and CheckWidgets keeps none of them.
      const Widget one[] = {{name.c_str(), kind, parent.c_str()}};
      // A count of one makes the helper check just this row, with the same trace label and
      // fatal-stop behavior.
      CheckWidgets(fe, one, 1);
    };
    // Four contract rows, numbered 0 to 3. For example, r = 2 gives the scene scnContract2 under
    // the contract menu, with stcCM2Background, stcCM2Logo, sttCM2Name, sttCM2Type and
    // sttCM2OfferDate under it.
    for (int r = 0; r < 4; ++r) {
      // row is the parent scene's name and n is the bare number used inside the child names.
      const std::string row = "scnContract" + std::to_string(r), n = std::to_string(r);
      check(row, S, "scnContractMenu");
      check("stcCM" + n + "Background", ST, row);
      check("stcCM" + n + "Logo", ST, row);
      check("sttCM" + n + "Name", T, row);
      check("sttCM" + n + "Type", T, row);
      check("sttCM" + n + "OfferDate", T, row);
    }
    // Eighteen fee and service terms, each giving three widgets on the airline proposal.
    for (const char* term : {"LandingFee1", "LandingFee2", "LandingFee3", "LandingFee4", "LandingFee5",
                              "ParkingFee1", "ParkingFee2", "ParkingFee3", "ParkingFee4", "ParkingFee5",
                              "PeakSurcharge", "PassengerFee", "Refueling", "AircraftMaint", "Security", "Catering",
                              "Storage", "ColdStorage"}) {
      // Converting to a string once lets the three names below be built with +.
      const std::string t = term;
      // For example, "Security" gives chkCPASecurity here, then sttCPASecurity and
      // sttCPASecurityOffer below. All three must sit directly under the airline proposal scene.
      check("chkCPA" + t, C, "scnContractProposal_Airline");
      check("sttCPA" + t, T, "scnContractProposal_Airline");
      check("sttCPA" + t + "Offer", T, "scnContractProposal_Airline");
    }
    for (int line = 1; line <= 22; ++line) {
      const std::string n = std::to_string(line);
      // Every line's text box must have scnAILines as its direct parent. That scene is not in the
      // fixed rows, so it is checked only as a parent name.
      check("tbLine" + n, TB, "scnAILines");
      check("stAIHeading" + n, T, "scnAILines");
      // Every heading is authored.
      auto* heading = dynamic_cast<GUIStaticText*>(fe.rig.gui.FindEntity("stAIHeading" + n));
      // dynamic_cast gives null both when the heading is not found and when it is some other kind,
      // and either case ends the test here.
      ASSERT_NE(heading, nullptr);
      // An empty heading fails, and the line number is printed so the unwritten line can be found.
      EXPECT_FALSE(heading->GetText().empty()) << line;
    }
    // The contract, proposal, information and awards scenes start hidden, as the other in-game
    // screens do.
    for (const char* hidden :
         {"scnContractMenu", "scnContractProposal_Airline", "scnContractProposal_Business", "scnAirportInfo",
          "scnAwards"})
      EXPECT_FALSE(fe.Visible(hidden)) << hidden;
  }
}

// Depth-first walk that keeps every scroll bar at any depth, such as the volume bars inside
// grpOMSliders. The entity passed in must not be null.
void CollectScrollBars(GUIEntity* entity, std::vector<GUIScrollBar*>* bars) {
  // dynamic_cast matches any GUIScrollBar, whatever kind value or name the widget has.
  if (auto* bar = dynamic_cast<GUIScrollBar*>(entity)) bars->push_back(bar);
  for (GUIEntity* child : entity->Children()) CollectScrollBars(child, bars);
}

// Every scroll bar of both files keeps its arrows within its own width: an
// arrow left at its default size stands beside the bar as a stray square.
TEST(MainGuiContract, EveryScrollBarsArrowsFitItsBar) {
  // Both files are loaded, as in the test above, but the log is not captured here; only geometry
  // is checked.
  FrontEndRig fe;
  ASSERT_TRUE(fe.LoadMainMenu());
  ASSERT_TRUE(fe.rig.gui.LoadGUIFile(DataDir() + "ingame.gui"));
  std::vector<GUIScrollBar*> bars;
  // The walk starts at the world root, so scroll bars from both files are found.
  CollectScrollBars(fe.rig.gui.GetWorld(), &bars);
  // More than four bars are required, so a walk that finds too few cannot pass with almost nothing
  // checked.
  ASSERT_GT(bars.size(), 4u);
  for (GUIScrollBar* bar : bars) {
    SCOPED_TRACE(bar->GetName());
    // Widths are compared after scaling. For example, a bar of width 32 at ScaleX 0.5 measures 16,
    // and an arrow of width 16 at ScaleX 1 fits it.
    const float barWidth = bar->ScaleX() * bar->GetWidth();
    // Both arrows are checked the same way. A bar may lack either one.
    for (GUIButton* arrow : {bar->GetDecreaseButton(), bar->GetIncreaseButton()}) {
      // A bar without this arrow has nothing to fit, so it is skipped rather than failed.
      if (!arrow) continue;
      // The small tolerance allows for float rounding in the scale products, so an arrow exactly
      // as wide as its bar still passes.
      EXPECT_LE(arrow->ScaleX() * arrow->GetWidth(), barWidth + 1e-4f);
    }
  }
}

}  // namespace
}  // namespace frontend
