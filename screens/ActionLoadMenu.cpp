#include "screens/ActionLoadMenu.h"

#include <vector>

#include "engine/services/GlobalWrapper.h"
#include "engine/services/Panelis.h"
#include "game/GameKV9.h"
#include "game/world/KV9GameScenario.h"
#include "gui/core/GUIButton.h"
#include "gui/core/GUIListBox.h"
#include "gui/core/GUIScrollBar.h"
#include "gui/core/GUIStatic.h"
#include "platform/DebugOutput.h"
#include "screens/SaveGameFiles.h"
#include "screens/ScreenCommand.h"
#include "screens/ScreenWidgets.h"

namespace {

constexpr const char* kScreen = "ActionLoadMenu";
constexpr const char* kList = "lbLMSaveGames";
constexpr const char* kScrollBar = "sbLMSaveScrollbar";
constexpr const char* kDelete = "btnLMDelete";
constexpr const char* kPreview = "stcLMScreenshot";

}  // namespace

ActionLoadMenu::ActionLoadMenu(cCore_GlobalWrapper* table)
    : cAction_Base("LoadMenu"), table_(dynamic_cast<cKV9_GlobalWrapper*>(table)) {
  Reset();
}

void ActionLoadMenu::Reset() {
  gameFile.clear();
  gameType = savefiles::kNormalFolder;
}

CoreStatus ActionLoadMenu::Execute(cEntity_Base*, uintptr_t, const std::string& params) {
  if (!table_ || params.empty()) return screens::kNotHandled;
  const screens::Command command = screens::CutCommand(params, screens::kBlankOrBar);
  std::string_view rest = command.rest;
  if (command.Is("LoadSaveGames")) {
    const std::string name = savefiles::Parameter(&rest);
    auto* list = name.empty() ? nullptr : screens::FindWidget<GUIListBox>(table_->gui, name, kScreen);
    if (!list) return screens::kNotHandled;
    const CoreStatus result = LoadSaveGames(list);
    HandleUpdate();
    FitScrollBar(list);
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
  if (command.Is("DeleteScenario")) return DeleteScenario();
  return screens::kNotHandled;
}

CoreStatus ActionLoadMenu::LoadSaveGames(GUIListBox* list) {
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

void ActionLoadMenu::SetGameFile(const std::string& name) {
  gameFile = name + savefiles::kExtension;
  std::vector<uint8_t> bytes;
  bool headerOk = false;
  const savefiles::PreviewKind kind = savefiles::ReadPreview(table_, gameType, gameFile, &bytes, &headerOk);
  if (!headerOk) gameFile.clear();
  if (kind != savefiles::PreviewKind::kNone)
    savefiles::ShowPreviewImage(table_, kScreen, kPreview, bytes.data(), static_cast<uint32_t>(bytes.size()), &heldPreview_);
}

void ActionLoadMenu::ClearGameFile() {
  if (auto* preview = screens::FindWidget<GUIStatic>(table_->gui, kPreview, kScreen)) preview->SetVisible(0);
  gameFile.clear();
}

void ActionLoadMenu::HandleUpdate() {
  auto* list = screens::FindWidget<GUIListBox>(table_->gui, kList, kScreen);
  auto* button = screens::FindWidget<GUIButton>(table_->gui, kDelete, kScreen);
  if (!list || !button) return;
  button->SetEnabled(list->GetSelection() >= 0 ? 1 : 0);
}

void ActionLoadMenu::FitScrollBar(GUIListBox* list) {
  auto* bar = screens::FindWidget<GUIScrollBar>(table_->gui, kScrollBar, kScreen);
  if (!bar) return;
  // A zero line height would divide by zero: no visible line then.
  const float lineHeight = list->GetTextScaleY();
  const int32_t visible = lineHeight > 0.0f ? static_cast<int32_t>(list->ScaleY() / lineHeight) : 0;
  int32_t maximum = list->GetLineCount() - visible;
  if (maximum < 0) maximum = 0;
  screens::ScrollBarToListEnd(bar, list, maximum);
}

CoreStatus ActionLoadMenu::LoadScenario() {
  if (gameFile.empty()) return screens::kNotHandled;
  // A bad save is refused here, before the front end is left.
  if (!savefiles::SaveChecksOut(table_, gameType, gameFile)) return screens::kNotHandled;
  auto* game = table_->game;
  if (!game) return screens::kNotHandled;
  if (table_->scenario) table_->scenario->campaignGame = 0;
  // From the save folder, whatever the last game was: a campaign scenario
  // leaves the scenario reading from the scenario folder.
  if (auto* scenario = dynamic_cast<cKV9_GameScenario*>(table_->scenario)) scenario->isScenarioFile = false;
  const std::string name = gameFile;
  if (status::Failed(game->LoadGame(name, false))) {
    if (auto* scenario = dynamic_cast<cKV9_GameScenario*>(table_->scenario)) scenario->ShowMainMenu();
    return screens::kNotHandled;
  }
  return status::Ok;
}

CoreStatus ActionLoadMenu::DeleteScenario() {
  auto* list = screens::FindWidget<GUIListBox>(table_->gui, kList, kScreen);
  if (!list || list->GetSelection() < 0) return screens::kNotHandled;
  const std::string name = list->GetSelectedText();
  if (!savefiles::DeleteSave(table_, gameType, name + savefiles::kExtension)) return screens::kNotHandled;
  savefiles::RemoveListLine(list, name);
  if (list->GetSelection() >= 0) SetGameFile(list->GetSelectedText());
  else ClearGameFile();
  return status::Ok;
}
