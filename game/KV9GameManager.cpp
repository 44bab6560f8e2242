/*
 * Carries the game manager from construction through Init, command and language registration and
 * the per-frame update, and gives access to the named render services, the particle factories and
 * the ambient traffic. The constructor installs the scene host, sets the first loading text and
 * takes the working directory as the base directory. Init then binds the cursor and sets each
 * render service's viewport before the save and scenario directories are derived from the resource
 * path. Update runs the engine frame and then, once, enters the main menu. The render services are
 * looked up by name on each call, so a missing one is skipped.
 */
#include "game/KV9GameManager.h"

#include <filesystem>
#include <new>
#include <system_error>

#include "base/StringUtil.h"
#include "simulation/PathFinder.h"
#include "engine/config/CommandRegistry.h"
#include "engine/config/LanguageManager.h"
#include "engine/entity/EntityManager.h"
#include "engine/files/StringHolder.h"
#include "engine/frame/BaseCursor.h"
#include "engine/frame/ParticleFactory.h"
#include "engine/frame/RenderService.h"
#include "engine/frame/RenderServiceItem.h"
#include "engine/services/GlobalWrapper.h"
#include "engine/services/Panelis.h"
#include "game/GameCamera.h"
#include "game/GameCommands.h"
#include "game/GameCursor.h"
#include "game/GameSceneHost.h"
#include "game/Skyvane.h"
#include "game/KV9ActionManager.h"
#include "gui/core/GUIEntity.h"
#include "gui/core/GUIWorld.h"
#include "platform/DebugOutput.h"
#include "scene/AudioManager.h"
#include "scene/SceneHost.h"
#include "simulation/Simulation.h"

// Defined here and declared extern in the header.
bool g_mainFrameRenderInProgress = false;
bool g_loadingFrameInProgress = false;

namespace {

// Entities of the ambient traffic carry this flag bit.
constexpr uint32_t kEntityFlag_Ambient = 0x20000;

// Only entities that carry the ambient bit and are render service items change; every other entity
// is left as it is.
void SetAmbientsVisible(const std::vector<cEntity_Base*>& entities, bool visible) {
  for (cEntity_Base* entity : entities) {
    if (!(entity->GetFlags() & kEntityFlag_Ambient)) continue;
    if (auto* item = dynamic_cast<cRenderServiceItem*>(entity)) item->SetVisible(visible);
  }
}

// The text the loading screens show, shared by every loading step.
StringHolder* g_loadingText = nullptr;

struct KeywordBinding {
  const char* language;
  const char* keyword;
  const char* command;
};

// Each row maps a keyword in one language to a command by name; DefineLanguages creates a language
// that does not exist yet before it adds the keyword.
constexpr KeywordBinding kGameKeywords[] = {
    {"ConfigCommon", "gamecamera", "GameCameraCommand"},
    {"GameCameraLanguage", "property", "GameCameraPropCommand"},
    {"GameCameraLanguage", "service", "CameraServiceCommand"},
    {"GameCameraLanguage", "}", "GameCameraEndLangCommand"},
    {"ConfigCommon", "gamecursor", "GameCursorCommand"},
    {"GameCursorLanguage", "property", "GameCursorPropCommand"},
    {"GameCursorLanguage", "service", "CursorServiceCommand"},
    {"GameCursorLanguage", "state", "GameCursorStateCommand"},
    {"GameCursorLanguage", "}", "GameCursorEndLangCommand"},
};

// A failed lookup gives an empty string, which makes the base directory just a backslash.
std::string CurrentDirectory() {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::current_path(error);
  return error ? std::string() : path.string();
}

}  // namespace

cKV9_GameManager::cKV9_GameManager(cEntity_Manager* entityManager) : cGameManager(entityManager) {
  // The cast gives null when the table is not the game's, and the methods that test table_ then
  // skip their game-table steps.
  table_ = dynamic_cast<cKV9_GlobalWrapper*>(GetTable());
  // The scene's audio and particle managers reach the game through its host.
  InstallSceneHost(&GameSceneHost());
  SetLoadingText("Beginning initialization...");
  // For a working directory of C:\Game this gives C:\Game\.
  baseDirectory_ = CurrentDirectory() + "\\";
}

cKV9_GameManager::~cKV9_GameManager() {
  // A run that never reached Terminate still frees the path finder it made.
  if (pathFinder_) {
    // The table's field is cleared only while it still points to this finder, so a finder
    // installed by other code is kept.
    if (table_ && table_->pathFinder == pathFinder_) table_->pathFinder = nullptr;
    delete pathFinder_;
  }
}

StringHolder** cKV9_GameManager::GetLoadingTextHolder() { return &g_loadingText; }

void cKV9_GameManager::SetLoadingText(const std::string& text) { StringHolder::Get(g_loadingText) = text; }

const std::string& cKV9_GameManager::GetLoadingText() { return StringHolder::Get(g_loadingText); }

CoreStatus cKV9_GameManager::Init(cCore_ConfigManager* configManager) {
  platform::OutputDebugTrace("**--** [KV9_GAMEMANAGER::INIT] BASE INIT\n");
  // A failed base init returns before the cursor and viewports are touched.
  if (status::Failed(cGameManager::Init(configManager))) return status::Fail;
  if (cEntity_BaseCursor* cursor = GetCursor()) {
    if (table_) {
      cursor->BindCamera(table_->graphics, 0);
      if (table_->gui) table_->gui->SetCursorSocket(cursor);
    }
  }
  platform::OutputDebugTrace("**--** [KV9_GAMEMANAGER::INIT] RENDER INIT\n");
  if (table_) {
    for (cRenderService* service : GetRenderServices()) service->SetViewport(&table_->clientRect);
  }
  cEntity_Manager* entities = GetEntityManager();
  const std::string resources = entities ? entities->GetResourcePath() : std::string();
  saveDirectory_ = resources + "Save\\";
  scenarioDirectory_ = resources + "Scenarios\\";
  platform::OutputDebugTrace("[KV9GM::Init] FINISHED INIT\n");
  return status::Ok;
}

void cKV9_GameManager::Shutdown() {
  cGameManager::Shutdown();
  // Only the pointers are dropped here; shrink_to_fit also gives back the vector's storage.
  particleFactories_.clear();
  particleFactories_.shrink_to_fit();
}

CoreStatus cKV9_GameManager::RegisterCommands() {
  if (status::Failed(cGameManager::RegisterCommands())) return status::Fail;
  // These names must match the command names used in kGameKeywords, since the languages reach the
  // commands by name.
  CommandMap commands{
      {"GameCameraCommand", &GameCameraCommand},
      {"GameCameraEndLangCommand", &GameCameraEndLangCommand},
      {"GameCameraPropCommand", &GameCameraPropCommand},
      {"GameCursorCommand", &GameCursorCommand},
      {"GameCursorEndLangCommand", &GameCursorEndLangCommand},
      {"GameCursorPropCommand", &GameCursorPropCommand},
      {"GameCursorStateCommand", &GameCursorStateCommand},
  };
  GetTable()->commandRegistry->RegisterAll(commands);
  return status::Ok;
}

void cKV9_GameManager::CreateActionManager() {
  // With nothrow a failed allocation passes null to SetActionManager instead of throwing.
  SetActionManager(new (std::nothrow) cKV9_ActionManager(GetEntityManager()));
}

CoreStatus cKV9_GameManager::DefineLanguages() {
  if (status::Failed(cGameManager::DefineLanguages())) return status::Fail;
  LanguageManager* languages = GetTable()->languageManager;
  for (const KeywordBinding& b : kGameKeywords) {
    std::string language = b.language;
    std::string keyword = b.keyword;
    std::string command = b.command;
    languages->GetOrCreateLanguage(language);
    languages->AddKeyword(language, keyword, command);
  }
  return status::Ok;
}

void cKV9_GameManager::Update() {
  // The frame counts as paused only at a speed of exactly 0.0; with no table or no simulation it
  // is never paused.
  const bool paused = table_ && table_->simulation && table_->simulation->clock.GetSpeed() == 0.0f;
  cGameManager::Update(paused);
  // The rest runs once: mainMenuPending_ is cleared further down.
  if (!mainMenuPending_) return;
  cEntity_Manager* entities = GetEntityManager();
  if (table_ && table_->audioManager && entities)
    table_->audioManager->PlayMusic(entities->GetResourcePath() + kMenuMusic);
  // Two steps of 4 move the bar by 0.04 each, and the final 100 ends the loading display.
  SetLoadingProgress(4);
  Panelis* gui = table_ ? table_->gui : nullptr;
  if (gui) {
    // Without its description file there is no main menu: the start stops
    // (the GUI has said why it could not read it).
    if (!gui->LoadGUIFile("main.gui") && table_->application)
      table_->application->StopWithFailure("Loading failed: cannot read \"main.gui\"");
    // The splash graphic is removed whether or not main.gui could be read.
    gui->DestroyEntityByName("SplashGraphic");
  }
  SetLoadingProgress(4);
  if (gui) {
    if (GUIEntity* menu = gui->FindEntity("scnMainMenu")) menu->SetVisible(1);
  }
  mainMenuPending_ = 0;
  SetLoadingProgress(100);
  if (GetCursor()) GetCursor()->Show();
}

void cKV9_GameManager::SetLightColour(float r, float g, float b) {
  // The same colour goes to each named render service that exists; missing ones are skipped.
  for (const char* name : kRenderServiceNames) {
    if (cRenderService* service = FindRenderService(name)) service->SetAmbientLight(JVector(r, g, b));
  }
}

cRenderService* cKV9_GameManager::FindRenderService(const char* name) {
  cEntity_Manager* entities = GetEntityManager();
  return entities ? dynamic_cast<cRenderService*>(entities->FindEntity(name)) : nullptr;
}

cEntity_ParticleFactory* cKV9_GameManager::GetParticleFactory(uint16_t index) {
  // An index at or past the end gives null; a uint16_t index cannot go beyond 65535.
  return index < particleFactories_.size() ? particleFactories_[index] : nullptr;
}

cEntity_ParticleFactory* cKV9_GameManager::FindParticleFactory(const char* name) {
  if (!name) return nullptr;
  for (cEntity_ParticleFactory* factory : particleFactories_) {
    // The first factory whose name matches, ignoring case, wins; null entries are skipped.
    if (factory && str::EqualsNoCase(factory->GetParams().name, name)) return factory;
  }
  return nullptr;
}

cEntity_GameCamera* cKV9_GameManager::GetGameCamera() { return dynamic_cast<cEntity_GameCamera*>(GetCamera()); }

void cKV9_GameManager::HideWorld() {
  for (const char* name : kRenderServiceNames) {
    if (cRenderService* service = FindRenderService(name)) service->SetActive(false);
  }
}

void cKV9_GameManager::ShowWorld() {
  for (const char* name : kRenderServiceNames) {
    if (cRenderService* service = FindRenderService(name)) service->SetActive(true);
  }
}

bool cKV9_GameManager::IsWorldHidden() {
  // Only the first named service, RenderService, is checked, and a missing one counts as not
  // hidden.
  cRenderService* world = FindRenderService(kRenderServiceNames[0]);
  return world && !world->IsActive();
}

// Only entities that carry the ambient flag change.
void cKV9_GameManager::HideAmbients() { SetAmbientsVisible(GetEntities(), false); }

void cKV9_GameManager::ShowAmbients() { SetAmbientsVisible(GetEntities(), true); }
