#pragma once
// The screens' side of `GameScreens`: the widget, scene and text box that
// shows each thing the simulation and the construction ask to show, driven
// through the installed widgets (`SimulationWidgets`) and, for a toggle or a
// look-up, the table's GUI. Kept in this header, without state of its own,
// so that the in-game bar installs it in the game and the simulation's test
// kit installs the same one over its recorders.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/StringUtil.h"
#include "engine/services/GlobalWrapper.h"
#include "engine/services/Panelis.h"
#include "gui/core/GUIEntity.h"
#include "gui/core/GUIWorld.h"
#include "simulation/GameScreens.h"
#include "simulation/SimulationWidgets.h"

namespace screens {

// By GameScreen, in its order.
inline constexpr const char* kGameScreenScenes[] = {
    "scnHelp",           "scnContractorDissatisfied", "scnZoningDialog",     "scnControlTowerDialog",
    "scnDemolishDlg",    "scnSaleDialog",             "scnInvalidSaleDialog", "scnOccupiedDialog",
    "scnInvalidLandDialog", "scnInsufficientLandDialog", "scnRefusedLandDialog", "scnGameDialog", "scnMap",
    "scnConsole",        "scnObjectProperties",       "scnTerminal",
};
static_assert(std::size(kGameScreenScenes) == static_cast<size_t>(GameScreen::kCount));

// By GameLabel, in its order.
inline constexpr const char* kGameLabelWidgets[] = {
    "sttIGTime", "sttIGDate", "sttPLBudget", "sttIGBudget", "sttSDCost", "sttSDValue", "sttPLMToolTip", "tbPCStatus",
};
static_assert(std::size(kGameLabelWidgets) == static_cast<size_t>(GameLabel::kCount));

// The scenes that are part of the game's view rather than dialogs over it.
inline constexpr const char* kViewScenes[] = {
    "scnLoading", "scnInGame", "scnPurchaseLand", "scnBuildMenu", "scnMap", "scnPDANotice", "scnHelp", "scnConsole",
};

// The panels that stand beside the view: the world takes clicks while they
// show (another building's panel, a demolition).
inline constexpr const char* kSideScenes[] = {"scnObjectProperties", "scnTermObjectProperties"};

inline constexpr const char* kHelpTextBox = "mlHelpText";
inline constexpr const char* kContractorMessageBox = "mlConDMessage";
inline constexpr const char* kRefusedLandNoteBox = "mlRLDNote";
inline constexpr const char* kGameSpeedSlider = "sldGameSpeed";
inline constexpr const char* kMiniMapPicture = "stcMAPBackground";
inline constexpr const char* kBuildMenuCategories = "scnBMCategories";

inline const char* SceneOf(GameScreen screen) {
  const auto index = static_cast<size_t>(screen);
  return index < std::size(kGameScreenScenes) ? kGameScreenScenes[index] : "";
}

// The message dialogs that stop the clock while they show.
inline bool HoldsTheClock(GameScreen screen) {
  switch (screen) {
    case GameScreen::ContractorDissatisfied:
    case GameScreen::ZoningDialog:
    case GameScreen::ControlTowerDialog:
    case GameScreen::DemolishDialog:
    case GameScreen::SaleDialog:
    case GameScreen::InvalidSaleDialog:
    case GameScreen::OccupiedDialog:
    case GameScreen::InvalidLandDialog:
    case GameScreen::InsufficientLandDialog:
    case GameScreen::RefusedLandDialog:
      return true;
    default:
      return false;
  }
}

inline const char* LabelOf(GameLabel label) {
  const auto index = static_cast<size_t>(label);
  return index < std::size(kGameLabelWidgets) ? kGameLabelWidgets[index] : "";
}

class GameScreensByName : public GameScreens {
 public:
  // The widget messages that show and hide a scene.
  static constexpr uint32_t kShow = 30;
  static constexpr uint32_t kHide = 31;

  explicit GameScreensByName(cCore_GlobalWrapper* table = nullptr) : table_(table) {}
  void SetTable(cCore_GlobalWrapper* table) { table_ = table; }

  // Installs itself until Uninstall, keeping what was installed before.
  void Install() {
    previous_ = GetGameScreens();
    SetGameScreens(this);
  }
  void Uninstall() {
    if (GetGameScreens() == this) SetGameScreens(previous_);
  }

  void ShowScreen(GameScreen screen, bool visible) override {
    // A message dialog's show holds the clock and its hide gives the hold
    // back: one already in the asked state hears nothing, or ACCEPT pressed
    // again under the open dialog would hold the clock for good (and a hide
    // of a hidden one give back a hold it never took). Panels are shown
    // again on purpose: that fills them for the next building.
    if (HoldsTheClock(screen)) {
      GUIEntity* found = Find(SceneOf(screen));
      if (found && found->IsVisible() == visible) return;
    }
    if (SimulationWidgets* widgets = GetSimulationWidgets()) widgets->ShowScene(SceneOf(screen), visible);
  }
  void ToggleScreen(GameScreen screen, uintptr_t sender) override {
    GUIEntity* found = Find(SceneOf(screen));
    if (!found) return;
    found->OnMessage(sender, *found->IsVisiblePtr() ? kHide : kShow, 0);
  }
  void SetScreenText(GameScreen screen, const std::string& text) override {
    const char* box = screen == GameScreen::Help                     ? kHelpTextBox
                      : screen == GameScreen::ContractorDissatisfied ? kContractorMessageBox
                      : screen == GameScreen::RefusedLandDialog      ? kRefusedLandNoteBox
                                                                     : nullptr;
    SimulationWidgets* widgets = GetSimulationWidgets();
    if (box && widgets) widgets->SetMultiLineText(SceneOf(screen), box, text);
  }
  void BindLabel(GameLabel label, StringHolder* holder) override {
    if (SimulationWidgets* widgets = GetSimulationWidgets()) widgets->BindText(LabelOf(label), holder);
  }
  void SetLabelText(GameLabel label, const std::string& text, C3DFont* font) override {
    if (SimulationWidgets* widgets = GetSimulationWidgets()) widgets->SetLabelText(LabelOf(label), text, font);
  }
  void ShowGameSpeed(float speed) override {
    if (SimulationWidgets* widgets = GetSimulationWidgets())
      widgets->SetSliderValue(kGameSpeedSlider, static_cast<int32_t>(speed));
  }
  void ShowMiniMap(C3DImage* image) override {
    if (SimulationWidgets* widgets = GetSimulationWidgets()) widgets->SetWidgetImage(kMiniMapPicture, image);
  }
  GUIEntity* BuildMenuCategories() override { return Find(kBuildMenuCategories); }
  bool DialogOpen() override { return SceneOpenBeside(false); }
  bool WorldCovered() override { return SceneOpenBeside(true); }
  bool PointerOn(GameScreen screen) override {
    GUIEntity* scene = Find(SceneOf(screen));
    if (!scene || !scene->IsVisible() || !scene->IsActive()) return false;
    for (GUIEntity* at = table_->gui->GetHoverEntity(); at; at = at->GetParent()) {
      if (at == scene) return true;
    }
    return false;
  }

 private:
  // A shown scene of the world that is not one of the view's own, nor, with
  // `besidePanels`, a panel beside the view.
  bool SceneOpenBeside(bool besidePanels) const {
    GUIWorld* world = table_ && table_->gui ? table_->gui->GetWorld() : nullptr;
    if (!world) return false;
    const auto named = [](GUIEntity* scene, const auto& names) {
      for (const char* name : names) {
        if (str::EqualsNoCase(scene->NameRef(), name)) return true;
      }
      return false;
    };
    for (GUIEntity* scene : world->Children()) {
      if (!scene->IsVisible() || !scene->IsActive()) continue;
      if (named(scene, kViewScenes) || (besidePanels && named(scene, kSideScenes))) continue;
      return true;
    }
    return false;
  }

  GUIEntity* Find(const char* name) const {
    return table_ && table_->gui ? table_->gui->FindEntity(name) : nullptr;
  }

  cCore_GlobalWrapper* table_ = nullptr;
  GameScreens* previous_ = nullptr;
};

}  // namespace screens
