#pragma once
// The scene managers' test world on the real engine core: the service table
// the managers read, a recording renderer, the engine's configuration manager
// with the source tree's base.cfg settings, and a scratch folder. No game
// manager and no scene host: each test hands a manager what it needs.
#include <string>

#include "engine/config/ConfigManager.h"
#include "engine/services/GlobalWrapper.h"
#include "engine/services/tests/FakeCore3D.h"
#include "platform/tests/ScratchDir.h"

namespace scenetest {

// The source tree's data folder, with a trailing separator.
std::string DataDir();

struct SceneWorld {
  SceneWorld();
  ~SceneWorld();
  SceneWorld(const SceneWorld&) = delete;
  SceneWorld& operator=(const SceneWorld&) = delete;

  fake3d::FakeCore3D renderer;
  cKV9_GlobalWrapper table;
  cCore_ConfigManager config;
  ScratchDir dir;
};

}  // namespace scenetest
