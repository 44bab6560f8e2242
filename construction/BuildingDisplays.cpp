// What placed buildings show above their roofs (construction, fire,
// breakdown and discontent icons, turning in place), the "default"
// animations of the building models in use, and the placement tint.
#include <algorithm>

#include "base/StringUtil.h"
#include "construction/BOInstance.h"
#include "construction/BuildableObject.h"
#include "construction/BuildingManager.h"
#include "construction/GamePlot.h"
#include "engine/config/ConfigManager.h"
#include "engine/entity/EntityManager.h"
#include "engine/services/C3DBaseShader.h"
#include "engine/services/C3DModel.h"
#include "engine/services/Core3D.h"
#include "engine/services/GlobalWrapper.h"
#include "simulation/StatManager.h"

namespace {

// The order of the entries sets which icon each status kind shows, because SetUpStatusModels fills
// statusModels[kind] from kIcons[kind] and ShowIcon uses that same kind to index statusModels and
// statusGroups.
struct IconSource {
  const char* model;
  const char* shader;
};

constexpr IconSource kIcons[kStatusGroupCount] = {
    {"polymesh_planeCC_ConstructionIcon", "Interface\\Icons\\construction_icon.jsm"},
    {"polymesh_planeCC_FireIcon", "Interface\\Icons\\fire_icon.jsm"},
    {"polymesh_planeCC_BreakdownIcon", "Interface\\Icons\\breakdown_icon.jsm"},
    {"polymesh_planeCC_MadEmployeeIcon", "Interface\\Icons\\mademployee_icon.jsm"},
};

}  // namespace

// Creates one icon model per status kind, with its shader, and skips kinds that already have a
// model. Calling it again only fills kinds whose creation failed earlier. It does nothing while no
// graphics service is present.
void cEntity_BuildingManager::SetUpStatusModels() {
  Core3D* graphics = table_ ? table_->graphics : nullptr;
  if (!graphics) return;
  const std::string base = GetManager() ? GetManager()->GetResourcePath() : std::string();
  for (uint32_t kind = 0; kind < kStatusGroupCount; ++kind) {
    if (statusModels[kind]) continue;
    C3DModel* model = graphics->CreateModel(40, kIcons[kind].model);
    // A kind whose model cannot be created keeps a null slot. ShowIcon still tracks buildings for
    // that kind but draws nothing for them.
    if (!model) continue;
    model->SetWidth(1.0f);
    model->SetHeight(1.0f);
    // The shader path is the manager's resource path followed by the table's relative path.
    // Without a manager the base is empty and the relative path is used alone.
    if (C3DBaseShader* shader = graphics->CreateShader(8, base + kIcons[kind].shader)) {
      model->SetShader(0, shader);
      // The model holds the shader from here on.
      graphics->ReleaseResource(shader);
    }
    statusModels[kind] = model;
  }
}

// Places the icon over the footprint centre of the building's type. The centre is turned by the
// instance's quarter-turn rotation, scaled from plot cells to world units, and raised to the
// type's icon height plus 0.6.
void cEntity_BuildingManager::BuildIconMatrix(BOInstance* instance, float spin) {
  if (!instance) return;
  cBuildableObject* type = instance->GetType();
  const int32_t cx = type ? type->GetCentreX() : 0;
  const int32_t cy = type ? type->GetCentreY() : 0;
  int32_t tx = cx, tz = cy;
  // Only the low two bits of the rotation count, so a rotation of 5 acts as 1. For example, a
  // centre of (2, 3) becomes the offset (3, -2) under rotation 1 and (-2, -3) under rotation 2.
  switch (instance->rotation & 3) {
    case 1: tx = cy; tz = -cx; break;
    case 2: tx = -cx; tz = -cy; break;
    case 3: tx = -cy; tz = cx; break;
    default: break;
  }
  // The footprint centre counts plot cells, whichever grid the view picks
  // in (a world restored from a save is built on the coarse one).
  const float s = table_ && table_->gamePlot ? table_->gamePlot->GetCellSize() : 1.0f;
  // Without a type the centre is (0, 0) and the icon sits 2.6 above the building's own position.
  const float height = type ? type->GetIconHeight() : 2.0f;
  JMatrix m = JMatrix::Identity();
  // A spin of zero skips the rotation step, and ShowIcon always passes zero.
  if (spin != 0.0f) JMath_MatrixRotateY(m, spin);
  // The building's position comes from the translation row of its world matrix. The next call adds
  // the turned centre offset and the height.
  JMath_MatrixTranslate(m, instance->world.m[3][0], instance->world.m[3][1], instance->world.m[3][2]);
  JMath_MatrixTranslate(m, static_cast<float>(tx) * s, height + 0.6f, static_cast<float>(tz) * s);
  instance->iconMatrix = m;
}

// Shows or hides the icon of `kind` on the building; false when nothing
// changed.
static bool ShowIcon(cEntity_BuildingManager& manager, uint32_t kind, BOInstance* instance, bool show) {
  // The list is searched linearly. An instance is added only while it is absent, so it appears at
  // most once per kind.
  auto& list = manager.statusGroups[kind];
  auto it = std::find(list.begin(), list.end(), instance);
  C3DModel* model = manager.statusModels[kind];
  if (it != list.end()) {
    if (show) return false;
    // The icon is removed through the same iconMatrix address it was added with.
    if (model) model->RemoveInstance(&instance->iconMatrix);
    list.erase(it);
    return true;
  }
  if (!show) return false;
  list.push_back(instance);
  // The matrix is built before the instance reaches the model, so the icon is added at the
  // building's current position.
  manager.BuildIconMatrix(instance, 0.0f);
  if (model) model->AddInstance(&instance->iconMatrix);
  return true;
}

// The pattern the three trouble displays share: nothing while the building
// is under construction; showing one first hides the other two. False when
// the display is not to be touched.
static bool PrepareTroubleDisplay(cEntity_BuildingManager& manager, uint32_t kind, BOInstance* instance,
                                  bool show) {
  // Buildings still under construction are left alone, as are null ones. This helper never touches
  // the construction icon.
  if (!instance || instance->constructionTimeLeft != 0) return false;
  if (show) {
    // Hides every kind from kIcon_Fire up to the last group except the one being shown, so at most
    // one trouble icon stays up. Kinds below kIcon_Fire are not touched.
    for (uint32_t other = cEntity_BuildingManager::kIcon_Fire; other < kStatusGroupCount; ++other)
      if (other != kind) ShowIcon(manager, other, instance, false);
  }
  return true;
}

// Fire is shown as particles through SetOnFire unless the App/Particles setting exists and differs
// from "true" in any letter case. Only in that case does the fire icon appear. The particle path
// never adds or removes the fire icon.
void cEntity_BuildingManager::UpdateInstanceParticles(BOInstance* instance, bool show) {
  if (!PrepareTroubleDisplay(*this, kIcon_Fire, instance, show)) return;
  std::string setting;
  const bool found = table_ && table_->configManager && table_->configManager->GetString("App", "Particles", setting);
  if (!found || str::EqualsNoCase(setting, "true")) {
    instance->SetOnFire(show, table_);
    return;
  }
  ShowIcon(*this, kIcon_Fire, instance, show);
}

void cEntity_BuildingManager::UpdateInstanceFireIcon(BOInstance* instance, bool show) {
  if (PrepareTroubleDisplay(*this, kIcon_Fire, instance, show)) ShowIcon(*this, kIcon_Fire, instance, show);
}

void cEntity_BuildingManager::UpdateInstanceBreakdownIcon(BOInstance* instance, bool show) {
  if (PrepareTroubleDisplay(*this, kIcon_Breakdown, instance, show)) ShowIcon(*this, kIcon_Breakdown, instance, show);
}

void cEntity_BuildingManager::SetMadEmployeeIcon(BOInstance* instance, bool show) {
  if (PrepareTroubleDisplay(*this, kIcon_Discontent, instance, show)) ShowIcon(*this, kIcon_Discontent, instance, show);
}

// Looks through the building type's model for an animation named exactly "default" and plays the
// first match. The match's index is written to `index` (narrowed to uint8_t) only when one is
// found. Returns false, leaving `index` untouched, when there is no model or no such animation.
bool cEntity_BuildingManager::PlayDefaultAnimation(BOInstance* instance, uint8_t* index) {
  C3DModel* model = instance && instance->GetType() ? instance->GetType()->GetModelObject() : nullptr;
  if (!model) return false;
  const int32_t count = model->GetAnimationCount();
  for (int32_t i = 0; i < count; ++i) {
    if (model->GetAnimationName(i) != "default") continue;
    model->PlayAnimation(i, 1.0f, 1.0f, true, false);
    if (index) *index = static_cast<uint8_t>(i);
    return true;
  }
  return false;
}

// Keeps one entry per building type, matched by type word, with a use count. The first building of
// a type records the type and the animation index with count 1. Later buildings only raise the
// count, and their `index` is ignored. Each call with a typed instance sets modelUseFlag.
void cEntity_BuildingManager::AddModelUse(BOInstance* instance, uint8_t index) {
  if (!instance || !instance->GetType()) return;
  modelUseFlag = 1;
  for (ModelUse& use : modelUses) {
    if (use.type && SameType(use.type->GetTypeWord(), instance->word)) {
      ++use.count;
      return;
    }
  }
  modelUses.push_back(ModelUse{instance->GetType(), index, 1});
}

// Lowers the count of the first entry whose type matches and drops the entry at zero. It returns
// right after the erase, so the invalidated iterator is never advanced. An instance with no
// matching entry changes nothing.
void cEntity_BuildingManager::RemoveModelUse(BOInstance* instance) {
  if (!instance) return;
  for (auto it = modelUses.begin(); it != modelUses.end(); ++it) {
    if (!it->type || !SameType(it->type->GetTypeWord(), instance->word)) continue;
    if (--it->count == 0) modelUses.erase(it);
    return;
  }
}

// Checks only the footprint and the price, because the opening test is not asked for.
bool cEntity_BuildingManager::PlacementFits(BOInstance* object, int32_t x, int32_t y) {
  return PlacementRefusalAt(object, x, y, false) == PlacementRefusal::kNone;
}

// The tests run in a fixed order and the first failure wins: missing object or type, coordinates
// outside 0..65535, footprint, cash, and then, only when askOpening is set, the object's
// WouldOpen.
PlacementRefusal cEntity_BuildingManager::PlacementRefusalAt(BOInstance* object, int32_t x, int32_t y,
                                                             bool askOpening) {
  if (!object || !object->GetType()) return PlacementRefusal::kOffPlot;
  // The range check comes before the narrowing cast, so that x = 70000 is refused instead of
  // wrapping to 4464.
  if (x < 0 || y < 0 || x > 0xFFFF || y > 0xFFFF) return PlacementRefusal::kOffPlot;
  const auto ux = static_cast<uint16_t>(x), uy = static_cast<uint16_t>(y);
  if (!CanPlaceAt(object, ux, uy)) {
    // A manager whose own test refuses a footprint the cells would take
    // calls it occupied.
    const PlacementRefusal footprint = FootprintRefusal(object, ux, uy);
    return footprint == PlacementRefusal::kNone ? PlacementRefusal::kBuilding : footprint;
  }
  cEntity_StatManager* stats = table_ ? table_->statManager : nullptr;
  // Without a stat manager the cash counts as 0, so any type with a positive build cost is refused
  // for cash.
  const double cash = stats ? stats->block.cash : 0.0;
  if (static_cast<double>(object->GetType()->GetBuildCost()) > cash) return PlacementRefusal::kCash;
  if (askOpening && !object->WouldOpen(table_)) return PlacementRefusal::kNoTower;
  return PlacementRefusal::kNone;
}

// A coordinate of -1 means keep the placement object's current x or y. The same verdict both tints
// the preview and is returned.
bool cEntity_BuildingManager::UpdatePlacementTint(int32_t x, int32_t y) {
  BOInstance* object = GetPlacementObject();
  if (!object || !object->GetType()) return false;
  if (x == -1) x = object->x;
  if (y == -1) y = object->y;
  // Refused exactly where a click is: the footprint, the price, and what
  // the object asks of the airport when it is opened.
  const bool valid = PlacementRefusalAt(object, x, y) == PlacementRefusal::kNone;
  TintPlacementPreview(object, valid);
  return valid;
}

// For each part of the type's thumbnail model whose shader is a material shader, layer 1 is
// disabled when the placement is valid and enabled when it is not. Parts with other shader kinds
// are skipped, and a type with no thumbnail model leaves nothing tinted.
void cEntity_BuildingManager::TintPlacementPreview(BOInstance* object, bool valid) {
  C3DModel* preview = object && object->GetType() ? object->GetType()->GetThumbnailObject() : nullptr;
  if (!preview) return;
  const uint16_t parts = preview->GetPartCount();
  for (uint16_t i = 0; i < parts; ++i) {
    auto* material = dynamic_cast<C3DMaterialShader*>(preview->GetShader(i));
    if (!material) continue;
    material->SetLayerBlend(0, false, true);
    if (valid) {
      material->DisableLayer(1);
    } else {
      material->EnableLayer(1);
    }
  }
}
