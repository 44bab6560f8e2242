/*
 * Starts play from the front end. Execute first requires the game's wrapper, then cuts the command
 * word at a blank and runs the matching row, "new" or "load". Both rows clear the campaign flag
 * before starting, and both call CameraAndMusic afterwards.
 */
#include "screens/ActionStartScenario.h"

#include "base/StringUtil.h"
#include "engine/entity/EntityManager.h"
#include "engine/services/GlobalWrapper.h"
#include "game/GameCamera.h"
#include "game/GameKV9.h"
#include "game/KV9GameManager.h"
#include "game/WorldPartOps.h"
#include "platform/DebugOutput.h"
#include "scene/AudioManager.h"
#include "screens/CommandTable.h"
#include "screens/ScreenCommand.h"
#include "simulation/GameScenario.h"

ActionStartScenario::ActionStartScenario(cCore_GlobalWrapper* table) : cAction_Base("StartScenario"), table_(table) {}

CoreStatus ActionStartScenario::Execute(cEntity_Base*, uintptr_t, const std::string& params) {
  if (!dynamic_cast<cKV9_GlobalWrapper*>(table_)) return screens::kNotHandled;
  // Only a blank ends the command word here: "new|random" is one word.
  const screens::ScreenEvent event{screens::CutCommand(params, screens::kBlank)};
  // An empty or all-blank argument is refused before any lookup is made.
  if (event.command.word.empty()) return screens::kNotHandled;
  // Any other word is taken and does nothing.
  const EventRow* row = screens::FindCommandRow(Events(), event.command.word);
  return row ? row->run(*this, event) : status::Ok;
}

std::span<const ActionStartScenario::EventRow> ActionStartScenario::Events() {
  using Start = ActionStartScenario;
  using Event = screens::ScreenEvent;
  static constexpr EventRow kRows[] = {
      {"new", [](Start& s, const Event& e) { return s.StartNew(e.command.rest); }},
      {"load", [](Start& s, const Event& e) { return s.Load(e.command.rest); }},
  };
  return kRows;
}

CoreStatus ActionStartScenario::StartNew(std::string_view rest) {
  auto* table = static_cast<cKV9_GlobalWrapper*>(table_);
  // The mode word ends at a blank or a bar, so both "new random" and "new image|name" split
  // correctly.
  const std::string mode = screens::NextWord(&rest, screens::kBlankOrBar);
  if (table->scenario) table->scenario->campaignGame = 0;
  cEntity_GameCamera* camera = table->gameManager ? table->gameManager->GetGameCamera() : nullptr;
  // The camera's fixedView flag is set before the start. CameraAndMusic later enters the fixed
  // view only if that flag has been cleared by then.
  if (camera) camera->fixedView = 1;
  std::string mapName;
  // "random" leaves mapName empty. Any mode other than "image" or "random" is refused, but only
  // after the campaign flag and the camera flag have already been set.
  if (str::EqualsNoCase(mode, "image")) {
    // The name runs to the next bar, blanks and all.
    mapName = screens::NextWord(&rest, screens::kBar);
    if (mapName.empty()) return screens::kNotHandled;
  } else if (!str::EqualsNoCase(mode, "random")) {
    return screens::kNotHandled;
  }
  if (!table->game || status::Failed(table->game->StartNewGame(mapName))) {
    platform::OutputDebugString("[ActionStartScenario] the new game did not start\n");
    return screens::kNotHandled;
  }
  // A headless run's log shows that the game left the front end.
  platform::OutputDebugTrace("[ActionStartScenario] a new game started\n");
  CameraAndMusic(table);
  // The loading progress is set to 100 only after a successful start.
  if (table->gameManager) table->gameManager->SetLoadingProgress(100);
  return status::Ok;
}

CoreStatus ActionStartScenario::Load(std::string_view rest) {
  auto* table = static_cast<cKV9_GlobalWrapper*>(table_);
  // The file name ends at the first blank, so only the first word of the rest is loaded.
  const std::string file = screens::NextWord(&rest, screens::kBlank);
  if (file.empty()) return screens::kNotHandled;
  if (table->scenario) table->scenario->campaignGame = 0;
  const CoreStatus loaded = table->game ? table->game->LoadGame(file, false) : status::Fail;
  // The camera and music step runs even when the load failed or there is no game; only the
  // returned status reports the failure.
  CameraAndMusic(table);
  return status::Failed(loaded) ? screens::kNotHandled : status::Ok;
}

void ActionStartScenario::CameraAndMusic(cKV9_GlobalWrapper* table) {
  cEntity_GameCamera* camera = table->gameManager ? table->gameManager->GetGameCamera() : nullptr;
  if (camera && !camera->fixedView) camera->EnterFixedView(false);
  auto* scenario = dynamic_cast<ScenarioOps*>(table->scenario);
  const std::string music = scenario ? scenario->GetMusic() : std::string();
  // Music plays only when the scenario names a track. It is found under the resource path's
  // "Sounds\" folder.
  if (!music.empty() && table->audioManager && table->entityManager)
    table->audioManager->PlayMusic(table->entityManager->GetResourcePath() + "Sounds\\" + music);
}
