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
#include "gui/core/GUIStaticText.h"
#include "scene/AudioManager.h"
#include "screens/KeyCodeToName.h"
#include "screens/CommandTable.h"
#include "screens/ScreenCommand.h"
#include "screens/ScreenWidgets.h"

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
       [](Dialog& s, const Event&) {
         cKV9_GlobalWrapper* table = s.Table();
         if (table->gamePlot) table->gamePlot->Placement().LeaveDemolishMode();
         SetOverText(table, "");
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
