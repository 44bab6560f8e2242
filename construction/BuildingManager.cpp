/*
 * Keeps the building types in one vector per class, indexed by id, with eight level slots per id,
 * beside a name list per class that assigns ids. Reset and ClearAllInstances take down every
 * placed building: status icons, building links on road nodes, hooks, fire, animations, sounds,
 * then each type's instances and the per-kind lists. Exit runs Reset before deleting the types and
 * releasing the status models. DeleteTypes nulls each slot, so the destructor's second pass frees
 * nothing twice. Render draws each type that has instances through its batched model, then the
 * placement thumbnail and the status icon models.
 */
#include "construction/BuildingManager.h"

#include <algorithm>

#include "base/StringUtil.h"
#include "construction/BOInstance.h"
#include "construction/BuildableObject.h"
#include "construction/BuildingInstances.h"
#include "construction/GamePlot.h"
#include "simulation/PathFinder.h"
#include "simulation/TerminalItem.h"
#include "engine/config/ConfigManager.h"
#include "engine/frame/BaseCamera.h"
#include "engine/frame/GameManager.h"
#include "engine/math/JMatrix.h"
#include "engine/services/C3DModel.h"
#include "engine/services/Core3D.h"
#include "engine/services/GlobalWrapper.h"
#include "scene/AudioManager.h"
#include "scene/SceneCamera.h"
#include "simulation/SimulationClock.h"
#include "simulation/SimulationServices.h"

cEntity_BuildingManager::cEntity_BuildingManager(cEntity_Manager* owner, uint32_t typeWord)
    : cEntity_Base(owner, typeWord),
      categories_{"Scenery",           "Public Services",    "Airport Support",   "Storage Facilities",
                  "Airside Navigation", "Transportation",     "Emergency Services"} {
  table_ = GameTableOf(this);
  if (table_ && table_->configManager) {
    float rate = 0.0f;
    // The default decay rate stays when there is no configuration or the key is missing.
    if (table_->configManager->GetFloat("App", "BaseRateOfDecay", rate)) baseRateOfDecay = rate;
  }
}

cEntity_BuildingManager::~cEntity_BuildingManager() {
  for (auto& group : terminalObjects) {
    // The terminal objects are owned here; the groups are emptied after deletion.
    for (TerminalItem* item : group) delete item;
    group.clear();
  }
  delete placement_;
  placement_ = nullptr;
  DeleteTypes();
}

void cEntity_BuildingManager::DeleteTypes() {
  for (auto& list : types_) {
    for (BOLevels& levels : list) {
      for (cBuildableObject*& type : levels.levels) {
        delete type;
        type = nullptr;
      }
    }
  }
}

// Reset runs first because clearing the instances still reaches the types, which are deleted just
// after.
CoreStatus cEntity_BuildingManager::Exit() {
  Reset();
  DeleteTypes();
  for (C3DModel*& model : statusModels) {
    if (!model) continue;
    // A status model goes back through the graphics service when there is one, and otherwise
    // releases itself.
    if (table_ && table_->graphics) {
      table_->graphics->ReleaseResource(model);
    } else {
      model->Release();
    }
    model = nullptr;
  }
  return cEntity_Base::Exit();
}

std::string cEntity_BuildingManager::GetCategoryName(uint8_t category) {
  // Beyond the seven category names, the answer is an empty string.
  return category < categories_.size() ? categories_[category] : std::string();
}

uint16_t cEntity_BuildingManager::GetCategoryTypeCount(uint8_t category) {
  return category < kCategoryCount ? categoryCounts_[category] : 0;
}

cBuildableObject* cEntity_BuildingManager::GetBuildingType(uint8_t classCode, uint16_t id, uint8_t level) {
  if (classCode >= kBuildingClassCount || level >= kBuildingLevelCount) return nullptr;
  if (id >= types_[classCode].size()) return nullptr;
  // Within range the answer can still be null: an id may lack that level.
  return types_[classCode][id].levels[level];
}

uint16_t cEntity_BuildingManager::GetTypeIdCount(uint8_t classCode) {
  return classCode < kBuildingClassCount ? static_cast<uint16_t>(types_[classCode].size()) : 0;
}

const std::string* cEntity_BuildingManager::GetTypeName(uint8_t classCode, uint16_t id) {
  if (classCode >= kBuildingClassCount || id >= typeNames_[classCode].size()) return nullptr;
  return &typeNames_[classCode][id];
}

// The comparison ignores case and runs over the list in order. A name not found is appended, so
// the call always returns a usable id and may grow the list. With three names known, a new one
// gets id 3.
uint16_t cEntity_BuildingManager::FindTypeIndexByName(uint8_t classCode, const std::string& name) {
  if (classCode >= kBuildingClassCount) return kInvalidTypeId;
  std::vector<std::string>& names = typeNames_[classCode];
  for (size_t i = 0; i < names.size(); ++i) {
    if (str::EqualsNoCase(names[i], name)) return static_cast<uint16_t>(i);
  }
  names.push_back(name);
  return static_cast<uint16_t>(names.size() - 1);
}

bool cEntity_BuildingManager::RegisterType(cBuildableObject* type) {
  if (!type) return false;
  const uint8_t classCode = type->GetClass();
  const uint16_t id = type->GetId();
  const uint8_t level = type->GetLevel();
  // 8191 is where SetId holds an id that does not fit: every such type would
  // share it, so none is taken.
  if (classCode >= kBuildingClassCount || id >= kInvalidTypeId) return false;
  std::vector<BOLevels>& list = types_[classCode];
  // A taken slot is refused, and the registry keeps its first type there.
  if (id < list.size() && list[id].levels[level]) return false;
  // Growing the list fills the new ids with empty level slots.
  if (id >= list.size()) list.resize(static_cast<size_t>(id) + 1);
  list[id].levels[level] = type;
  const uint8_t category = type->GetCategory();
  // Each registered level counts once, so an id with three levels adds three to its category.
  if (category < kCategoryCount) ++categoryCounts_[category];
  if (!type->GetOwner()) type->SetOwner(this);
  type->UpdateFootprintBounds();
  return true;
}

cBuildableObject* cEntity_BuildingManager::FindTypeByName(const std::string& name, uint8_t level) {
  if (level >= kBuildingLevelCount) return nullptr;
  // Classes are scanned in order, ids ascending within each, and the first match wins.
  for (auto& list : types_) {
    for (BOLevels& levels : list) {
      cBuildableObject* type = levels.levels[level];
      if (type && str::EqualsNoCase(type->GetName(), name)) return type;
    }
  }
  return nullptr;
}

uint32_t cEntity_BuildingManager::GetInstanceCountOfType(OID word) {
  cBuildableObject* type = GetBuildingType(OidClass(word), OidId(word), OidLevel(word));
  return type ? type->GetInstanceCount() : 0;
}

void cEntity_BuildingManager::InitClassNames() {
  classNames_ = {"Object",   "Building", "Amenity", "Parking",            "Road",     "Terminal",    "Administration",
                 "Storage",  "Runway",   "Emergency Services", "Security", "Service", "Organization"};
}

bool cEntity_BuildingManager::GetTechFlag(uint32_t index) {
  return index < kTechnologyFlagCount && technologyFlags[index] != 0;
}

const std::vector<BOInstance*>& cEntity_BuildingManager::GetTerminals() { return terminals; }

void cEntity_BuildingManager::GetRoadAccessCells(BOInstance* instance, std::vector<RoadAccessCell>& out) {
  out.clear();
  const std::vector<RAStruct>* points =
      instance && instance->GetType() ? instance->GetType()->GetRoadAccessPoints() : nullptr;
  if (!points) return;
  for (const RAStruct& point : *points) {
    // Each access point is turned as a one-cell rectangle, then moved to the instance's place. A
    // negative result wraps in the 16-bit cell coordinates.
    const FootprintRect turned = RotateRect(FootprintRect{point.x, point.y, 1, 1}, instance->rotation);
    RoadAccessCell cell;
    cell.x = static_cast<uint16_t>(turned.x + instance->x);
    cell.y = static_cast<uint16_t>(turned.y + instance->y);
    // The points turn the way RotateRect turns cells: a quarter turn takes
    // a point facing -y to one facing -x, one direction step back.
    cell.direction = static_cast<uint8_t>((point.direction + 4 - (instance->rotation & 3)) & 3);
    out.push_back(cell);
  }
}

TerminalItem* cEntity_BuildingManager::FindTerminalObject(const std::string& name) {
  for (auto& group : terminalObjects) {
    for (TerminalItem* item : group) {
      if (item && str::EqualsNoCase(item->name, name)) return item;
    }
  }
  return nullptr;
}

TerminalInstance* cEntity_BuildingManager::FindTerminalInstanceOfType(uint32_t word) {
  for (BOInstance* terminal : terminals) {
    // A matching word whose instance is not a terminal gives null here, and the type's own
    // instances are not searched then.
    if (terminal->word == word) return dynamic_cast<TerminalInstance*>(terminal);
  }
  cBuildableObject* type = GetBuildingType(OidClass(word), OidId(word), OidLevel(word));
  if (!type) return nullptr;
  // A terminal not yet in the terminal list is still found among its type's placed instances.
  for (BOInstance* instance : type->PlacedInstances()) {
    if (instance->word == word) return dynamic_cast<TerminalInstance*>(instance);
  }
  return nullptr;
}

BOInstance* cEntity_BuildingManager::GetInstanceAt(int32_t x, int32_t y) {
  cEntity_GamePlot* plot = table_ ? table_->gamePlot : nullptr;
  if (!plot || x < 0 || y < 0 || x >= plot->GetWidth() || y >= plot->GetHeight()) return nullptr;
  // Cells are stored row by row: on a plot 64 wide, cell (3, 2) has index 2 * 64 + 3 = 131.
  const PlotCell* cell = plot->GetCellRecord(static_cast<uint32_t>(y) * plot->GetWidth() + x);
  // The class sits in bits 4 to 7 of the cell content. A class of kClass_None or above means the
  // cell holds no building.
  if (!cell || !cell->object || ((cell->content >> 4) & 0xF) >= kClass_None) return nullptr;
  return static_cast<BOInstance*>(cell->object);
}

CoreStatus cEntity_BuildingManager::LoadDataTables() {
  InitClassNames();
  LoadBaseBuildings("BaseBuildings.kvb");
  LoadTerminalObjects("TerminalObjects.kvb");
  LoadAmbientVehicles("AmbientVehicles.kvb");
  SetUpStatusModels();
  // Returns 0 whatever the table loaders report.
  return 0;
}

void cEntity_BuildingManager::SetPlacementObject(BOInstance* object, bool destroy) {
  // Setting the same object again never deletes it. Without `destroy` the old object is simply let
  // go, and whoever holds it keeps it.
  if (placement_ && placement_ != object && destroy) delete placement_;
  placement_ = object;
}

void cEntity_BuildingManager::SetPlacementPosition(BOInstance* object, uint16_t x, uint16_t y) {
  if (!object) return;
  object->x = x;
  object->y = y;
  const uint8_t rotation = object->rotation & 3;
  JMatrix m = JMatrix::Identity();
  // A quarter turn is pi/2 radians: rotation 3 turns the model by 4.712 radians.
  JMath_MatrixRotateY(m, 1.5707963f * static_cast<float>(rotation));
  float wx = 0.0f, wz = 0.0f, wy = 0.0f, s = 0.0f;
  cEntity_GamePlot* plot = table_ ? table_->gamePlot : nullptr;
  if (plot) {
    // A model is drawn from its anchor cell's corner, as the footprint's
    // cells are counted from it. Turned about that corner, the model would
    // swing off the cells its turned footprint takes: it is shifted back by
    // one cell along x for the turns 2 and 3 and along z for 1 and 2.
    // Cells count in 16 bits, as the footprint test counts them: a ghost
    // left of or above the plot (a negative cell) shows there.
    s = plot->GetCellSize();
    // A cell of 65535 reads as -1, one cell left of the plot's origin. The x axis adds the origin,
    // while z subtracts it.
    wx = plot->GetOriginX() + static_cast<float>(static_cast<int16_t>(x)) * s;
    wz = static_cast<float>(static_cast<int16_t>(y)) * s - plot->GetOriginZ();
    wy = plot->GetGroundHeight();
  }
  // With a cell size of 4, rotation 2 moves the model 4 units along both x and z; rotation 0 moves
  // it by nothing. Without a plot the size is 0, and the model is only turned at the world origin.
  if (rotation == 2 || rotation == 3) wx += s;
  if (rotation == 1 || rotation == 2) wz += s;
  JMath_MatrixTranslate(m, wx, wy, wz);
  object->world = m;
}

CoreStatus cEntity_BuildingManager::Reset() {
  cSimulation_Clock* clock = GameClockOf(table_);
  // The manager leaves the clock before anything is cleared.
  if (clock) clock->UnregisterTimeObject(this);
  eventMask = 0;
  SetPlacementObject(nullptr, true);
  ClearAllInstances();
  modelUseFlag = 0;
  return 0;
}

void cEntity_BuildingManager::ClearAllInstances() {
  for (uint32_t g = 0; g < kStatusGroupCount; ++g) {
    while (!statusGroups[g].empty()) {
      // Each icon's matrix is taken from its group's model before the building leaves the group.
      if (statusModels[g]) statusModels[g]->RemoveInstance(&statusGroups[g].front()->iconMatrix);
      statusGroups[g].erase(statusGroups[g].begin());
    }
  }
  // No road node may keep naming a building that is about to go.
  if (cPathFinder* finder = table_ ? table_->pathFinder : nullptr) {
    for (cPathNode* node = finder->GetNodeListHead(); node; node = node->next)
      for (RoadSideBuilding*& side : node->buildings) side = nullptr;
  }
  // Only buildings in `placed` get the removal hook, the fire reset, the animation release and the
  // sound removal. Those still under construction leave only through the icon groups above and
  // their type's instances.
  for (BOInstance* instance : placed) {
    if (hooks.onBuildingRemoved) hooks.onBuildingRemoved(instance);
    instance->SetOnFire(false, table_);
    if (modelUseFlag) RemoveModelUse(instance);
    if (table_ && table_->audioManager) table_->audioManager->RemoveBuildingSounds(instance);
  }
  // Each type drops its own instances before the per-kind lists are emptied.
  for (auto& list : types_)
    for (BOLevels& levels : list)
      for (cBuildableObject* type : levels.levels)
        if (type) type->ClearInstances(true);
  terminals.clear();
  runways.clear();
  adminBuildings.clear();
  amenities.clear();
  maintenanceServices.clear();
  controlTowers.clear();
  placed.clear();
  modelUses.clear();
}

CoreStatus cEntity_BuildingManager::Render(C3DPass* pass, Core3D* renderer) {
  if (!renderer) return 0;
  if (cGameManager* game = GameManagerOf(table_)) {
    auto* camera = dynamic_cast<SceneCamera*>(game->GetCamera());
    // While the scene camera suppresses drawing, nothing is drawn, not even the placement preview.
    if (camera && camera->suppressDrawing) return 0;
  }
  for (auto& list : types_) {
    for (BOLevels& levels : list) {
      for (cBuildableObject* type : levels.levels) {
        // A type's batched model carries all its instances, so it is drawn once with an identity
        // matrix. Types without instances, or without a model, are skipped.
        if (!type || type->GetInstanceCount() == 0 || !type->GetModelObject()) continue;
        const JMatrix identity = JMatrix::Identity();
        renderer->DrawModel(pass, type->GetModelObject(), &identity);
      }
    }
  }
  // The placement object is drawn through its type's thumbnail, at the world matrix
  // SetPlacementPosition gives it.
  if (placement_ && placement_->GetType() && placement_->GetType()->GetThumbnailObject())
    renderer->DrawModel(pass, placement_->GetType()->GetThumbnailObject(), &placement_->world);
  for (uint32_t g = 0; g < kStatusGroupCount; ++g) {
    // A status model is drawn only while its group holds at least one building.
    if (statusGroups[g].empty() || !statusModels[g]) continue;
    const JMatrix identity = JMatrix::Identity();
    renderer->DrawModel(pass, statusModels[g], &identity);
  }
  return 0;
}
