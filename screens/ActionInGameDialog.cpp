#include "screens/ActionInGameDialog.h"

#include "base/StringUtil.h"
#include "construction/BuildPlacement.h"
#include "construction/GamePlot.h"
#include "engine/entity/EntityBase.h"
#include "engine/entity/EntityManager.h"
#include "engine/services/GlobalWrapper.h"
#include "engine/services/Panelis.h"
#include "engine/services/SoundMgr.h"
#include "game/KV9GameManager.h"
#include "game/world/KV9GameScenario.h"
#include "gui/core/GUIEntity.h"
#include "gui/core/GUIStaticText.h"
#include "scene/AudioManager.h"
#include "screens/KeyCodeToName.h"
#include "screens/CommandTable.h"
#include "screens/ScreenCommand.h"
#include "screens/ScreenWidgets.h"
#include "simulation/SimulationClock.h"
#include "simulation/SimulationServices.h"

namespace {

constexpr const char* kScreen = "ActionInGameDialog";
constexpr const char* kOverText = "sttGDMOverText";

struct Hover {
  const char* word;
  const char* text;
};
constexpr Hover kHovers[] = {
    {"Save", "Save This Game"},
    {"Load", "Load A Game"},
    {"Options", "Change Options"},
    {"Quit", "Quit This Game"},
};

void SetOverText(cKV9_GlobalWrapper* table, const std::string& text) {
  if (auto* over = screens::FindWidget<GUIStaticText>(table->gui, kOverText, kScreen)) over->SetText(text, true);
}

// The screens of the bar the menu would stand on, each on the same panel
// as the menu: open under it, they left its buttons standing on their panel
// with no edge of its own. They close when the menu opens, each a dialog
// before the screen it was opened from (the awards go back to the sheet).
constexpr const char* kScreensUnderTheMenu[] = {
    "scnRequirementsDlg", "scnContractProposal_Airline", "scnContractProposal_Business", "scnContractMenu",
    "scnAwards",          "scnAirportInfo",              "scnPDA",                       "scnIGEventsDlg",
};

// Closes each open one the way its own CLOSE does (its hide event runs),
// then gives the menu the keyboard back.
void CloseScreensUnder(cKV9_GlobalWrapper* table, cEntity_Base* menu) {
  Panelis* gui = table->gui;
  if (!gui) return;
  bool closed = false;
  for (const char* name : kScreensUnderTheMenu) {
    GUIEntity* screen = gui->FindEntity(name);
    if (!screen || !screen->IsVisible()) continue;
    screen->OnMessage(reinterpret_cast<uintptr_t>(screen), screens::kMsgHide, 0);
    closed = true;
  }
  if (auto* scene = dynamic_cast<GUIEntity*>(menu); closed && scene && scene->IsVisible()) gui->SetFocus(scene);
}

}  // namespace

ActionInGameDialog::ActionInGameDialog(cCore_GlobalWrapper* table) : cAction_Base("InGameDialog"), table_(table) {}

std::string ActionInGameDialog::HoverText(const std::string& word) {
  for (const Hover& hover : kHovers) {
    if (str::EqualsNoCase(word, hover.word)) return hover.text;
  }
  return {};
}

CoreStatus ActionInGameDialog::Execute(cEntity_Base* sender, uintptr_t source, const std::string& params) {
  if (!Table() || params.empty()) return screens::kNotHandled;
  return screens::RunEventRow(Events(), *this, {screens::CutCommand(params, screens::kBlankOrBar), sender, source});
}

std::span<const ActionInGameDialog::EventRow> ActionInGameDialog::Events() {
  using Dialog = ActionInGameDialog;
  using Event = screens::ScreenEvent;
  static constexpr EventRow kRows[] = {
      {"EndScenario", [](Dialog& s, const Event&) { return s.EndScenario(); }},
      {"HandleKeyPress",
       [](Dialog&, const Event& e) {
         std::string_view rest = e.command.rest;
         const std::string key = screens::NextWord(&rest, screens::kBlankOrBar);
         if (!IsEscapeKeyName(key)) return screens::kNotHandled;
         if (e.sender) e.sender->OnMessage(reinterpret_cast<uintptr_t>(e.sender), screens::kMsgHide, 0);
         return status::Ok;
       }},
      {"show",
       [](Dialog& s, const Event& e) {
         cKV9_GlobalWrapper* table = s.Table();
         if (table->gamePlot) table->gamePlot->Placement().LeaveDemolishMode();
         CloseScreensUnder(table, e.sender);
         SetOverText(table, "");
         // The game waits while the player is in the menu. The bar's
         // buttons hide the menu also when it is not open, so the menu's
         // pause is held or not, never counted.
         if (cSimulation_Clock* clock = GameClockOf(table)) clock->HoldPause(PauseReason::GameMenu);
         return screens::kNotHandled;
       }},
      {"hide",
       [](Dialog& s, const Event&) {
         if (cSimulation_Clock* clock = GameClockOf(s.Table())) clock->ReleasePause(PauseReason::GameMenu);
         return screens::kNotHandled;
       }},
      {"MouseOver",
       [](Dialog& s, const Event& e) {
         std::string_view rest = e.command.rest;
         // A bare "MouseOver" empties the text.
         SetOverText(s.Table(), HoverText(screens::NextWord(&rest, screens::kBlank)));
         return screens::kNotHandled;
       }},
  };
  return kRows;
}

cKV9_GlobalWrapper* ActionInGameDialog::Table() const { return dynamic_cast<cKV9_GlobalWrapper*>(table_); }

CoreStatus ActionInGameDialog::EndScenario() {
  cKV9_GlobalWrapper* table = Table();
  if (table->gameManager) table->gameManager->ClearWorld();
  if (auto* scenario = dynamic_cast<cKV9_GameScenario*>(table->scenario)) scenario->ShowMainMenu();
  if (table->sound) table->sound->StopAll();
  if (table->audioManager) {
    const std::string resources = table->entityManager ? table->entityManager->GetResourcePath() : "";
    table->audioManager->PlayMusic(resources + cKV9_GameManager::kMenuMusic);
    table->audioManager->PlaySoundLoop("");
  }
  return screens::kNotHandled;
}
