#include "game/KV9GamePlot.h"

#include "engine/entity/EntityManager.h"
#include "engine/services/GlobalWrapper.h"
#include "game/KV9GameManager.h"
#include "game/world/TerrainManager.h"
#include "simulation/GameScenario.h"

cKV9_GamePlot::cKV9_GamePlot(cEntity_Manager* manager)
    : cEntity_GamePlot(manager, kEntityType_Base), game_(manager, "cKV9_GamePlot") {
  SetTable(game_.Table());
  SetWorld(this);
}

CoreStatus cKV9_GamePlot::BuildWorld() { return cEntity_GamePlot::BuildWorld(); }

CoreStatus cKV9_GamePlot::ClearWorld() {
  cEntity_GamePlot::ClearWorld();
  return status::Ok;
}

void cKV9_GamePlot::SetGridSize(int32_t cells, int32_t second) {
  if (cells < 1 || second < 1 || cells > 0xFFFF || second > 0xFFFF) return;
  SetDimensions(static_cast<uint16_t>(cells), static_cast<uint16_t>(second));
}

// The plot does nothing when the pointer enters or leaves the widgets: its
// placement handler only hears the packets the GUI lets through.
void cKV9_GamePlot::OnCursorMessageA() {}

void cKV9_GamePlot::OnCursorMessageB() {}

// The plot's own switch keeps the overview flag, the cost view's pause and
// the placement drop: the land screen's commands read them.
void cKV9_GamePlot::SetGameViewActive(bool active) { cEntity_GamePlot::SetGameViewActive(active); }

float cKV9_GamePlot::GetLandPrice() {
  cKV9_GlobalWrapper* t = game_.Table();
  cEntity_GameScenario* scenario = t ? game_.Live(t->scenario) : nullptr;
  return scenario ? scenario->GetLandPrice() : 0.0f;
}

std::string cKV9_GamePlot::GetPlotTexture() {
  cKV9_GlobalWrapper* t = game_.Table();
  cEntity_GameScenario* scenario = t ? game_.Live(t->scenario) : nullptr;
  return scenario ? scenario->GetPlotTexture() : std::string();
}

float cKV9_GamePlot::GetHeightAt(float x, float z) {
  cKV9_GameManager* manager = game_.GameManager();
  auto* terrain =
      manager ? dynamic_cast<cEntity_TerrainManager*>(game_.Live(manager->GetTerrainManagerEntity())) : nullptr;
  // The terrain's grid runs -64..64 over the world's -640..640.
  return terrain ? terrain->GetHeightAt(x / 10.0f, z / 10.0f) : GetOriginY();
}
