/*
 * Wires the test world: the table gets the recording renderer and configuration, resources come
 * from the source data folder, and base.cfg is loaded.
 */
#include "scene/tests/SceneTestWorld.h"

#include "engine/entity/EntityManager.h"

namespace scenetest {

std::string DataDir() { return std::string(GAME_SOURCE_DIR) + "/data/"; }

SceneWorld::SceneWorld() {
  table.SetGraphics(&renderer);
  table.SetConfigManager(&config);
  table.entityManager->SetResourcePath(DataDir());
  config.LoadConfig(DataDir() + "base.cfg");
}

SceneWorld::~SceneWorld() = default;

}  // namespace scenetest
