/*
 * Builds a game manager over the engine's real core for tests and runs its loading sequence with
 * fake spawns where the test asks for them. The constructor wires the renderer, configuration and
 * binding table into one service table and reads base.cfg from the source tree. Init writes a
 * start-up script and runs the manager's Init. Load and LoadRealTable then swap fakes into the
 * action factory and call InitGameSystem, so Init must come first. A shared log records the fakes'
 * calls, and the constructor resets it.
 */
#include "game/tests/GameTestWorld.h"

#include "base/StringUtil.h"
#include "engine/entity/ActionFactory.h"
#include "engine/entity/ActionManager.h"
#include "engine/entity/EntityManager.h"
#include "scene/KV9InputManager.h"

namespace gametest {

FakeLog& Log() {
  // A function-local static, so the log outlives each world and each test. The constructor
  // overwrites it to start empty.
  static FakeLog log;
  return log;
}

std::vector<std::unique_ptr<cSpawn_Base>> MakeFakeSpawns() {
  // One fake per managed part. The vector owns them, so it must outlive their registration in the
  // action factory.
  std::vector<std::unique_ptr<cSpawn_Base>> spawns;
  spawns.push_back(std::make_unique<FakeSpawn<LScenario>>());
  spawns.push_back(std::make_unique<FakeSpawn<LTerrain>>());
  spawns.push_back(std::make_unique<FakeSpawn<LRoads>>());
  spawns.push_back(std::make_unique<FakeSpawn<LTaxiways>>());
  spawns.push_back(std::make_unique<FakeSpawn<LPlot>>());
  spawns.push_back(std::make_unique<FakeSpawn<LAmbient>>());
  spawns.push_back(std::make_unique<FakeSpawn<LBuildings>>());
  spawns.push_back(std::make_unique<FakeSpawn<LWeather>>());
  spawns.push_back(std::make_unique<FakeSpawn<LAirport>>());
  return spawns;
}

std::string DataDir() { return std::string(GAME_SOURCE_DIR) + "/data/"; }

const char* const kServicesScript =
    "timeservice TimeService {\n}\n"
    "renderservice RenderService {\n}\n"
    "renderservice EnvironmentService {\n}\n"
    "renderservice AmbientRenderService {\n}\n"
    "renderservice AlphaService {\n}\n"
    "particleservice ParticleService {\n}\n"
    "gamecamera MainCamera {\n}\n"
    "camera CursorCamera {\n}\n"
    "gamecursor MainCursor {\n property Camera CursorCamera;\n}\n";

namespace {
// The log takes a plain function for its loading text, so the manager is reached through this
// file-local pointer.
cKV9_GameManager* g_textSource = nullptr;
std::string CurrentLoadingText() { return g_textSource ? g_textSource->GetLoadingText() : std::string(); }
}  // namespace

GameWorld::GameWorld()
    : table(cKV9_GlobalWrapper::InputManagerHooks{&cKV9_InputManager::Create, &cKV9_InputManager::Destroy}) {
  Log() = FakeLog();
  table.SetGraphics(&renderer);
  table.SetConfigManager(&config);
  // An 800 by 600 client area.
  table.clientRect = platform::RECT{0, 0, 800, 600};
  // Set before any loading, so entity resources are looked up under the data folder unless a test
  // points elsewhere.
  table.entityManager->SetResourcePath(DataDir());
  // The parser is pointed at the table before base.cfg is read.
  config.GetParser()->SetTarget(&table);
  config.LoadConfig(DataDir() + "base.cfg");
  // The manager is made only after the configuration has been loaded.
  manager = std::make_unique<cKV9_GameManager>(table.entityManager);
  table.gameManager = manager.get();
  cKV9_ConfigManager::SetBindingTable(&table);
  g_textSource = manager.get();
  Log().loadingText = &CurrentLoadingText;
}

GameWorld::~GameWorld() {
  // The manager is shut down while the table's options and the binding table are still in place.
  manager->Shutdown();
  table.ClearConfigOptions();
  manager.reset();
  table.gameManager = nullptr;
  g_textSource = nullptr;
  Log().loadingText = nullptr;
  cKV9_ConfigManager::SetBindingTable(nullptr);
}

CoreStatus GameWorld::Init(const std::string& script) {
  dir.Write("startup.cfg", script);
  manager->SetStartupScript(dir.File("startup.cfg"));
  return manager->Init(&config);
}

void GameWorld::Replace(cSpawn_Base* fake, bool file) {
  if (cActionManager* actions = manager->GetActionManager()) {
    // Compared without case, so every spawn whose name matches in any case is taken out. Without
    // an action manager, nothing is removed.
    for (cSpawn_Base* own : actions->GetSpawns()) {
      if (str::EqualsNoCase(own->GetName(), fake->GetName())) table.actionFactory->UnregisterSpawn(own);
    }
  }
  if (file) table.actionFactory->RegisterSpawn(fake);
}

CoreStatus GameWorld::Load(const std::string& leaveOut) {
  if (status::Failed(Init())) return status::Fail;
  fakeSpawns = MakeFakeSpawns();
  // The fake whose name matches leaveOut is still unregistered, so that name ends with no spawn at
  // all.
  for (auto& spawn : fakeSpawns) Replace(spawn.get(), !str::EqualsNoCase(spawn->GetName(), leaveOut));
  return manager->InitGameSystem();
}

CoreStatus GameWorld::LoadRealTable(const std::vector<std::string>& fakes) {
  if (status::Failed(Init())) return status::Fail;
  fakeSpawns = MakeFakeSpawns();
  for (auto& spawn : fakeSpawns) {
    // A fake is swapped in once for each matching name. Names that match no fake change nothing.
    for (const std::string& name : fakes) {
      if (str::EqualsNoCase(spawn->GetName(), name)) Replace(spawn.get(), true);
    }
  }
  return manager->InitGameSystem();
}

cEntity_Base* GameWorld::Find(const std::string& name) { return table.entityManager->FindEntity(name); }

}  // namespace gametest
