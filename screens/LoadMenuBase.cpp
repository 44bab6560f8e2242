#include "screens/LoadMenuBase.h"

#include <vector>

#include "engine/services/GlobalWrapper.h"
#include "engine/services/Panelis.h"
#include "game/GameKV9.h"
#include "game/KV9GameManager.h"
#include "game/world/KV9GameScenario.h"
#include "gui/core/GUIListBox.h"
#include "gui/core/GUIStatic.h"
#include "platform/DebugOutput.h"
#include "scene/AudioManager.h"
#include "screens/ScreenWidgets.h"

LoadMenuBase::LoadMenuBase(const char* actionName, cCore_GlobalWrapper* table, const LoadMenuWidgets& widgets)
    : cAction_Base(actionName), table_(dynamic_cast<cKV9_GlobalWrapper*>(table)), widgets_(widgets) {
  LoadMenuBase::Reset();
}

void LoadMenuBase::Reset() {
  gameFile.clear();
  chosenFile_.clear();
  gameType = savefiles::kNormalFolder;
}

std::span<const LoadMenuBase::EventRow> LoadMenuBase::Events() {
  static constexpr EventRow kRows[] = {
      {"LoadSaveGames", [](LoadMenuBase& s, const screens::ScreenEvent& e) { return s.OnLoadSaveGames(e.command); }},
      {"SetGameFile",
       [](LoadMenuBase& s, const screens::ScreenEvent& e) {
         std::string_view rest = e.command.rest;
         s.SetGameFile(savefiles::Parameter(&rest));
         return status::Ok;
       }},
      {"HandleUpdate",
       [](LoadMenuBase& s, const screens::ScreenEvent&) {
         s.HandleUpdate();
         return screens::kNotHandled;
       }},
      {"SetGameType", [](LoadMenuBase& s, const screens::ScreenEvent& e) { return s.OnSetGameType(e.command); }},
      {"LoadScenario", [](LoadMenuBase& s, const screens::ScreenEvent&) { return s.LoadScenario(); }},
      {"DeleteScenario", [](LoadMenuBase& s, const screens::ScreenEvent&) { return s.DeleteScenario(); }},
  };
  return kRows;
}

CoreStatus LoadMenuBase::Execute(cEntity_Base*, uintptr_t, const std::string& params) {
  if (!table_ || params.empty()) return screens::kNotHandled;
  return screens::RunEventRow(Events(), *this, {screens::CutCommand(params, screens::kBlankOrBar)});
}

CoreStatus LoadMenuBase::OnLoadSaveGames(const screens::Command& command) {
  std::string_view rest = command.rest;
  const std::string name = savefiles::Parameter(&rest);
  auto* list = name.empty() ? nullptr : screens::FindWidget<GUIListBox>(table_->gui, name, widgets_.screen);
  if (!list) return screens::kNotHandled;
  const CoreStatus result = LoadSaveGames(list);
  AfterListing(name, list);
  return result;
}

CoreStatus LoadMenuBase::OnSetGameType(const screens::Command& command) {
  std::string_view rest = command.rest;
  const std::string word = screens::NextWord(&rest, screens::kBlankOrBar);
  const std::string name = savefiles::Parameter(&rest);
  if (!savefiles::IsSafeFolderWord(word)) {
    platform::DebugPrintf("[%s] refused the folder \"%s\"\n", widgets_.screen, word.c_str());
    return screens::kNotHandled;
  }
  auto* list = name.empty() ? nullptr : screens::FindWidget<GUIListBox>(table_->gui, name, widgets_.screen);
  if (!list) return screens::kNotHandled;
  gameType = word + "\\";
  return LoadSaveGames(list);
}

CoreStatus LoadMenuBase::LoadSaveGames(GUIListBox* list) {
  const CoreStatus result = savefiles::FillSaveList(table_, gameType, list);
  auto* preview = screens::FindWidget<GUIStatic>(table_->gui, widgets_.preview, widgets_.screen);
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

void LoadMenuBase::SetGameFile(const std::string& name) {
  gameFile = name + savefiles::kExtension;
  chosenFile_ = gameFile;
  std::vector<uint8_t> bytes;
  bool headerOk = false;
  const savefiles::PreviewKind kind = savefiles::ReadPreview(table_, gameType, gameFile, &bytes, &headerOk);
  if (!headerOk) gameFile.clear();
  OnSaveChosen(name, headerOk);
  if (kind != savefiles::PreviewKind::kNone)
    savefiles::ShowPreviewImage(table_, widgets_.screen, widgets_.preview, bytes.data(),
                                static_cast<uint32_t>(bytes.size()), &heldPreview_);
}

void LoadMenuBase::OnSaveChosen(const std::string&, bool) {}

void LoadMenuBase::ClearGameFile() {
  if (auto* preview = screens::FindWidget<GUIStatic>(table_->gui, widgets_.preview, widgets_.screen))
    preview->SetVisible(0);
  gameFile.clear();
  chosenFile_.clear();
}

CoreStatus LoadMenuBase::LoadChosenSave(bool inGame) {
  // Nothing chosen: nothing to load and nothing to tell.
  if (chosenFile_.empty()) return screens::kNotHandled;
  // The whole file is checked before anything is left or cleared: a bad
  // save leaves the front end, or the running game, as it was, and the
  // player is told why.
  SaveRefusal refusal = SaveRefusal::kNone;
  savefiles::SaveChecksOut(table_, gameType, chosenFile_, &refusal);
  // A save whose header failed when it was chosen is not loaded, whatever
  // the file holds by now.
  if (refusal == SaveRefusal::kNone && gameFile.empty()) refusal = SaveRefusal::kNotASave;
  if (refusal != SaveRefusal::kNone) {
    savefiles::ShowLoadRefusal(table_, widgets_.screen, refusal);
    return screens::kNotHandled;
  }
  auto* game = table_->game;
  if (!game || (inGame && !table_->gameManager)) return screens::kNotHandled;
  // Clearing the world resets this screen too: the name is kept across it.
  const std::string name = gameFile;
  if (inGame) {
    table_->gameManager->ClearWorld();
    if (table_->audioManager) table_->audioManager->StopAllSounds();
  }
  if (table_->scenario) table_->scenario->campaignGame = 0;
  // From the save folder, whatever the last game was: a campaign scenario
  // leaves the scenario reading from the scenario folder.
  auto* scenario = dynamic_cast<cKV9_GameScenario*>(table_->scenario);
  if (scenario) scenario->isScenarioFile = false;
  if (status::Failed(game->LoadGame(name, inGame))) {
    // In the game the world is gone by now: the player goes back to the
    // main menu either way, and is told there.
    if (scenario) scenario->ShowMainMenu();
    savefiles::ShowLoadRefusal(table_, widgets_.screen, SaveRefusal::kUnreadable);
    return screens::kNotHandled;
  }
  return status::Ok;
}

bool LoadMenuBase::DeleteListedSave(GUIListBox* list, const std::string& name) {
  if (name.empty() || !savefiles::DeleteSave(table_, gameType, name + savefiles::kExtension)) return false;
  savefiles::RemoveListLine(list, name);
  if (list->GetSelection() >= 0) SetGameFile(list->GetSelectedText());
  else ClearGameFile();
  // The delete button's binding refreshes the buttons only after a delete
  // that reports success; the in-game dialog's never does, so the buttons
  // are brought in line with what is left here.
  HandleUpdate();
  return true;
}
