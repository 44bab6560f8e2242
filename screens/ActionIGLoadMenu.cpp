#include "screens/ActionIGLoadMenu.h"

#include <vector>

#include "base/StringUtil.h"
#include "engine/services/GlobalWrapper.h"
#include "engine/services/Panelis.h"
#include "game/GameKV9.h"
#include "game/KV9GameManager.h"
#include "game/world/KV9GameScenario.h"
#include "gui/core/GUIButton.h"
#include "gui/core/GUIListBox.h"
#include "gui/core/GUIStatic.h"
#include "gui/core/GUITextBox.h"
#include "platform/DebugOutput.h"
#include "scene/AudioManager.h"
#include "screens/SaveGameFiles.h"
#include "screens/ScreenCommand.h"
#include "screens/ScreenWidgets.h"

namespace {

constexpr const char* kScreen = "ActionIGLoadMenu";
constexpr const char* kList = "lbLSaveGames";
constexpr const char* kName = "stLSaveName";
constexpr const char* kLoad = "btnLLoad";
constexpr const char* kDelete = "btnLDelete";
constexpr const char* kPreview = "stcLScreenshot";

}  // namespace

ActionIGLoadMenu::ActionIGLoadMenu(cCore_GlobalWrapper* table)
    : cAction_Base("IGLoadMenu"), table_(dynamic_cast<cKV9_GlobalWrapper*>(table)) {
  Reset();
}

void ActionIGLoadMenu::Reset() {
  gameFile.clear();
  gameType = savefiles::kNormalFolder;
  validSave = false;
}

CoreStatus ActionIGLoadMenu::Execute(cEntity_Base*, uintptr_t, const std::string& params) {
  if (!table_ || params.empty()) return screens::kNotHandled;
  const screens::Command command = screens::CutCommand(params, screens::kBlankOrBar);
  std::string_view rest = command.rest;
  if (command.Is("LoadSaveGames")) {
    const std::string name = savefiles::Parameter(&rest);
    auto* list = name.empty() ? nullptr : screens::FindWidget<GUIListBox>(table_->gui, name, kScreen);
    if (!list) return screens::kNotHandled;
    const CoreStatus result = LoadSaveGames(list);
    if (str::EqualsNoCase(name, kList)) HandleUpdate();
    return result;
  }
  if (command.Is("SetGameFile")) {
    SetGameFile(savefiles::Parameter(&rest));
    return status::Ok;
  }
  if (command.Is("HandleUpdate")) {
    HandleUpdate();
    return screens::kNotHandled;
  }
  if (command.Is("SetGameType")) {
    const std::string word = screens::NextWord(&rest, screens::kBlankOrBar);
    const std::string name = savefiles::Parameter(&rest);
    if (!savefiles::IsSafeFolderWord(word)) {
      platform::DebugPrintf("[%s] refused the folder \"%s\"\n", kScreen, word.c_str());
      return screens::kNotHandled;
    }
    auto* list = name.empty() ? nullptr : screens::FindWidget<GUIListBox>(table_->gui, name, kScreen);
    if (!list) return screens::kNotHandled;
    gameType = word + "\\";
    return LoadSaveGames(list);
  }
  if (command.Is("LoadScenario")) return LoadScenario();
  if (command.Is("DeleteScenario")) {
    DeleteScenario();
    return screens::kNotHandled;
  }
  return screens::kNotHandled;
}

CoreStatus ActionIGLoadMenu::LoadSaveGames(GUIListBox* list) {
  const CoreStatus result = savefiles::FillSaveList(table_, gameType, list);
  auto* preview = screens::FindWidget<GUIStatic>(table_->gui, kPreview, kScreen);
  if (list->GetLineCount() == 0) {
    if (preview) preview->SetVisible(0);
    return result;
  }
  list->SetSelection(0);
  const std::string first = list->GetLine(0);
  if (first.empty()) return result;
  SetGameFile(first);
  if (preview) preview->SetVisible(1);
  return result;
}

void ActionIGLoadMenu::SetGameFile(const std::string& name) {
  gameFile = name + savefiles::kExtension;
  if (auto* box = screens::FindWidget<GUITextBox>(table_->gui, kName, kScreen)) box->SetText(name, true);
  std::vector<uint8_t> bytes;
  bool headerOk = false;
  const savefiles::PreviewKind kind = savefiles::ReadPreview(table_, gameType, gameFile, &bytes, &headerOk);
  validSave = headerOk;
  if (!headerOk) gameFile.clear();
  if (kind != savefiles::PreviewKind::kNone)
    savefiles::ShowPreviewImage(table_, kScreen, kPreview, bytes.data(), static_cast<uint32_t>(bytes.size()), &heldPreview_);
}

void ActionIGLoadMenu::ClearGameFile() {
  if (auto* preview = screens::FindWidget<GUIStatic>(table_->gui, kPreview, kScreen)) preview->SetVisible(0);
  if (auto* box = screens::FindWidget<GUITextBox>(table_->gui, kName, kScreen)) box->SetText("", true);
  gameFile.clear();
}

void ActionIGLoadMenu::HandleUpdate() {
  auto* remove = screens::FindWidget<GUIButton>(table_->gui, kDelete, kScreen);
  auto* load = screens::FindWidget<GUIButton>(table_->gui, kLoad, kScreen);
  auto* box = screens::FindWidget<GUITextBox>(table_->gui, kName, kScreen);
  auto* list = screens::FindWidget<GUIListBox>(table_->gui, kList, kScreen);
  if (!remove || !load || !box || !list) return;
  const std::string name = box->GetText();
  const uint8_t on = !name.empty() && list->GetSelection() >= 0 && str::EqualsNoCase(list->GetSelectedText(), name);
  remove->SetEnabled(on);
  load->SetEnabled(on);
}

CoreStatus ActionIGLoadMenu::LoadScenario() {
  if (!validSave || gameFile.empty()) return screens::kNotHandled;
  // The whole file is checked before the running game is cleared: a bad
  // save leaves the game as it was.
  if (!savefiles::SaveChecksOut(table_, gameType, gameFile)) return screens::kNotHandled;
  auto* game = table_->game;
  if (!game || !table_->gameManager) return screens::kNotHandled;
  // The clear resets this screen too: the name is kept across it.
  const std::string name = gameFile;
  table_->gameManager->ClearWorld();
  if (table_->audioManager) table_->audioManager->StopAllSounds();
  if (table_->scenario) table_->scenario->campaignGame = 0;
  // From the save folder, whatever the last game was: a campaign scenario
  // leaves the scenario reading from the scenario folder.
  if (auto* scenario = dynamic_cast<cKV9_GameScenario*>(table_->scenario)) scenario->isScenarioFile = false;
  if (status::Failed(game->LoadGame(name, true))) {
    // The world is gone: the player goes back to the main menu.
    if (auto* scenario = dynamic_cast<cKV9_GameScenario*>(table_->scenario)) scenario->ShowMainMenu();
    return screens::kNotHandled;
  }
  return status::Ok;
}

void ActionIGLoadMenu::DeleteScenario() {
  auto* box = screens::FindWidget<GUITextBox>(table_->gui, kName, kScreen);
  auto* list = screens::FindWidget<GUIListBox>(table_->gui, kList, kScreen);
  if (!box || !list) return;
  const std::string name = box->GetText();
  if (name.empty() || !savefiles::DeleteSave(table_, gameType, name + savefiles::kExtension)) return;
  savefiles::RemoveListLine(list, name);
  if (list->GetSelection() >= 0) SetGameFile(list->GetSelectedText());
  else ClearGameFile();
}
