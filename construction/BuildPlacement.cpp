#include "construction/BuildPlacement.h"

#include <algorithm>
#include <cstdlib>

#include "base/StringUtil.h"
#include "construction/ApronReach.h"
#include "construction/BOInstance.h"
#include "construction/BuildableObject.h"
#include "construction/BuildingManager.h"
#include "construction/Facilities.h"
#include "construction/GameNeighbours.h"
#include "construction/GamePlot.h"
#include "construction/OID.h"
#include "construction/RoadManager.h"
#include "construction/TaxiwayManager.h"
#include "engine/entity/EntityManager.h"
#include "engine/services/Core3D.h"
#include "engine/services/GlobalWrapper.h"
#include "scene/AudioManager.h"
#include "scene/KV9InputManager.h"
#include "scene/SceneCamera.h"
#include "scene/SceneCursor.h"
#include "simulation/ActionBuildMenu.h"
#include "simulation/GameScenario.h"
#include "simulation/GameScreens.h"
#include "simulation/StatManager.h"

namespace {

constexpr uint8_t kRoadClass = 4;
// A placement preview floats this far above the ground so it is not hidden
// by the pavement or the plot overlays beneath it.
constexpr float kPreviewLift = 0.02f;

// Cell content flags of pavement (low bits of the content word).
constexpr uint32_t kContentTaxiway = 4;
constexpr uint32_t kContentApron = 8;

bool IsLargeForDialog(BOInstance* building) {
  cBuildableObject* type = building ? building->GetType() : nullptr;
  if (!type) return false;
  switch (type->GetClass()) {
    case kClass_Terminal:
    case kClass_Runway:
    case kClass_Amenity:
      return true;
    case kClass_Storage:
      if (auto* storage = dynamic_cast<cStorageFacility*>(type))
        return storage->providesStorage != 0 || storage->providesColdStorage != 0;
      return false;
    default:
      return false;
  }
}

// A road-class type's own strip, unturned: at least one cell each way.
int32_t TypeWidth(BOInstance* object) { return std::max<int32_t>(1, object->GetType()->GetWidthRotated(0)); }
int32_t TypeLength(BOInstance* object) { return std::max<int32_t>(1, object->GetType()->GetLengthRotated(0)); }

}  // namespace

cBuildPlacement::~cBuildPlacement() {
  ReleasePreview();
  if (previewShader_ && table_ && table_->graphics) table_->graphics->ReleaseResource(previewShader_);
}

cEntity_BuildingManager* cBuildPlacement::Manager() const { return table_ ? table_->buildingManager : nullptr; }

std::string cBuildPlacement::ResourcePath() const {
  return table_ && table_->entityManager ? table_->entityManager->GetResourcePath() : std::string();
}

void cBuildPlacement::ShowDemolishDialog(bool visible) {
  if (GameScreens* screens = GetGameScreens()) screens->ShowScreen(GameScreen::DemolishDialog, visible);
}

// --- Cursor events -------------------------------------------------------------

void cBuildPlacement::OnCursorInput(const MousePacket& packet, int32_t x, int32_t y) {
  cEntity_GamePlot* plot = table_ ? table_->gamePlot : nullptr;
  cEntity_BuildingManager* manager = Manager();
  if (!plot || !manager) return;
  if (x < 0 || y < 0 || x >= plot->GetWidth() || y >= plot->GetHeight()) return;
  // Land not owned: nothing is acted on there, but the object in hand still
  // follows the pointer, shown as refused.
  if ((plot->GetCellWord(static_cast<uint32_t>(y) * plot->GetWidth() + static_cast<uint32_t>(x)) & 0xFF) == 0) {
    FollowOffLand(packet, x, y);
    return;
  }
  const MousePacket& l = last_.packet;
  if (lastValid_ && last_.x == x && last_.y == y && l.pressed == packet.pressed && l.held == packet.held &&
      l.released == packet.released && packet.dz == 0)
    return;
  last_ = CursorEvent{packet, x, y};
  lastValid_ = true;

  if (manager->demolishMode && (packet.pressed & kLeft) && !manager->GetPlacementObject()) {
    if (IsLargeForDialog(manager->GetInstanceAt(x, y))) {
      pending_ = CursorEvent{packet, x, y};
      pendingValid_ = true;
      ShowDemolishDialog(true);
      return;
    }
  }
  if (!manager->GetPlacementObject()) {
    OnSelectInput(packet, x, y);
  } else {
    OnPlacementInput(packet, x, y);
  }
}

void cBuildPlacement::AcceptDemolish() {
  ShowDemolishDialog(false);
  if (!pendingValid_) return;
  pendingValid_ = false;
  const CursorEvent event = pending_;
  cEntity_BuildingManager* manager = Manager();
  if (!manager) return;
  if (!manager->GetPlacementObject()) {
    OnSelectInput(event.packet, event.x, event.y);
  } else {
    OnPlacementInput(event.packet, event.x, event.y);
  }
}

void cBuildPlacement::CancelDemolish() {
  pendingValid_ = false;
  ShowDemolishDialog(false);
}

void cBuildPlacement::OnSelectInput(const MousePacket& packet, int32_t x, int32_t y) {
  cEntity_GamePlot* plot = table_ ? table_->gamePlot : nullptr;
  cEntity_BuildingManager* manager = Manager();
  if (!plot || !manager) return;
  if (BOInstance* building = manager->GetInstanceAt(x, y)) {
    if (manager->demolishMode && (packet.pressed & kLeft)) {
      // The building is deleted: a later click must not compare against it.
      if (lastClicked_ == building) lastClicked_ = nullptr;
      if (plot->selectedBuilding == building) plot->selectedBuilding = nullptr;
      manager->RemoveInstance(building);
      plot->UpdateMiniMap();
      return;
    }
    const bool rightDown = ((packet.pressed | packet.held) & kRight) != 0;
    if (!(packet.pressed & kLeft) || rightDown) return;
    if (building == lastClicked_ && packet.timeStamp - lastClickTime_ < kDoubleClickTime) {
      float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
      SceneCamera* camera = SceneCameraOf(table_);
      if (camera && plot->GetCellWorldRect(building->x, building->y, &x0, &z0, &x1, &z1, true))
        camera->SetFocusXZ((x0 + x1) * 0.5f, (z0 + z1) * 0.5f);
      return;
    }
    lastClicked_ = building;
    lastClickTime_ = packet.timeStamp;
    return;
  }
  if (!manager->demolishMode) return;
  if (removalDrag_) {
    if (!(packet.released & kLeft)) {
      plot->MovePlacementPreview(std::min(x, removalX_), std::min(y, removalY_), std::abs(x - removalX_),
                                 std::abs(y - removalY_));
      return;
    }
    removalDrag_ = false;
    RemoveStrip(x, y);
    plot->UpdateMiniMap();
    return;
  }
  if (!(packet.pressed & kLeft)) return;
  const PlotCell* cell = plot->GetCellRecord(static_cast<uint32_t>(y) * plot->GetWidth() + static_cast<uint32_t>(x));
  if (!cell) return;
  cEntity_RoadManager* roads = table_->roadManager;
  if ((cell->content & kContentTaxiway) && cell->object) {
    removalMode_ = kDragTaxiway;
  } else if ((cell->content & kContentApron) && cell->object) {
    removalMode_ = kDragApron;
  } else if (roads && roads->GetSectionAt(x, y)) {
    removalMode_ = kDragRoad;
  } else {
    return;
  }
  removalDrag_ = true;
  removalX_ = x;
  removalY_ = y;
}

void cBuildPlacement::RemoveStrip(int32_t x, int32_t y) {
  cEntity_GamePlot* plot = table_->gamePlot;
  const int32_t x0 = std::min(x, removalX_), x1 = std::max(x, removalX_);
  const int32_t y0 = std::min(y, removalY_), y1 = std::max(y, removalY_);
  cEntity_RoadManager* roads = table_->roadManager;
  cEntity_TaxiwayManager* taxiways = table_->taxiwayManager;
  for (int32_t cy = y0; cy <= y1; ++cy) {
    for (int32_t cx = x0; cx <= x1; ++cx) {
      if (removalMode_ == kDragRoad) {
        if (roads) roads->RemoveRoadAt(static_cast<uint16_t>(cx), static_cast<uint16_t>(cy));
        continue;
      }
      // Each removal may split or drop sections: read the cell afresh.
      const PlotCell* cell =
          plot->GetCellRecord(static_cast<uint32_t>(cy) * plot->GetWidth() + static_cast<uint32_t>(cx));
      if (!cell || !cell->object || !taxiways) continue;
      auto* section = static_cast<PavementSection*>(cell->object);
      if (removalMode_ == kDragApron && (cell->content & kContentApron)) {
        taxiways->ClearApronCell(section, static_cast<uint16_t>(cx), static_cast<uint16_t>(cy));
      } else if (removalMode_ == kDragTaxiway && (cell->content & kContentTaxiway)) {
        taxiways->ClearTaxiwayCell(section, static_cast<uint16_t>(cx), static_cast<uint16_t>(cy));
      }
    }
  }
}

void cBuildPlacement::StripFrom(BOInstance* object, int32_t x, int32_t y, int32_t* sx, int32_t* sy, int32_t* w,
                                int32_t* l) const {
  const int32_t tw = TypeWidth(object), tl = TypeLength(object);
  const int32_t x0 = std::min(x, anchorX_), x1 = std::max(x, anchorX_ + tw - 1);
  const int32_t y0 = std::min(y, anchorY_), y1 = std::max(y, anchorY_ + tl - 1);
  if (y1 - y0 < x1 - x0) {
    *sx = x0;
    *w = x1 - x0 + 1;
    *sy = anchorY_;
    *l = tl;
  } else {
    *sx = anchorX_;
    *w = tw;
    *sy = y0;
    *l = y1 - y0 + 1;
  }
}

// The one test of a strip, for the preview and for the release alike: what
// the road or the taxiway manager would lay.
cBuildPlacement::StripVerdict cBuildPlacement::JudgeStrip(BOInstance* object, int32_t sx, int32_t sy, int32_t w,
                                                          int32_t l) const {
  StripVerdict verdict;
  verdict.why = StripRefusal::kOffPlot;
  cEntity_GamePlot* plot = table_->gamePlot;
  cEntity_BuildingManager* manager = Manager();
  if (!plot || !manager || w <= 0 || l <= 0) return verdict;
  if (sx < 0 || sy < 0 || sx + w > plot->GetWidth() || sy + l > plot->GetHeight()) return verdict;
  const auto ux = static_cast<uint16_t>(sx), uy = static_cast<uint16_t>(sy);
  const auto uw = static_cast<uint16_t>(w), ul = static_cast<uint16_t>(l);
  const uint16_t id = object->GetType()->GetId();
  verdict.why = StripRefusal::kNoType;
  if (id == manager->FindTypeIndexByName(kRoadClass, "Road")) {
    if (table_->roadManager)
      verdict.laid = table_->roadManager->CanPlaceRoad(ux, uy, uw, ul, true, &verdict.why, &verdict.price);
  } else if (cEntity_TaxiwayManager* taxiways = table_->taxiwayManager) {
    const bool taxiway = id == manager->FindTypeIndexByName(kRoadClass, "Taxiway");
    if (taxiway || id == manager->FindTypeIndexByName(kRoadClass, "Apron")) {
      verdict.laid = taxiways->CheckLay(taxiway ? cEntity_TaxiwayManager::kTaxiway : cEntity_TaxiwayManager::kApron,
                                        ux, uy, uw, ul, &verdict.why, &verdict.price, &verdict.bare);
    }
  }
  // Bare cells matter only beside laid ones: a refused strip is refused whole.
  if (!verdict.laid || std::find(verdict.bare.begin(), verdict.bare.end(), 1) == verdict.bare.end())
    verdict.bare.clear();
  return verdict;
}

void cBuildPlacement::SayRefused(BOInstance* object, const StripVerdict& verdict) {
  cEntity_GamePlot* plot = table_ ? table_->gamePlot : nullptr;
  if (!plot || verdict.laid) return;
  const std::string kind = object && object->GetType() ? str::ToLower(object->GetType()->GetName()) : std::string();
  plot->ShowStatus(StripRefusalText(kind.c_str(), verdict.why, verdict.price));
  previewSaid_ = false;
}

void cBuildPlacement::SayWhyPreviewRefused(BOInstance* object, const StripVerdict& verdict) {
  const bool says = !verdict.laid && verdict.why != StripRefusal::kNone && verdict.why != StripRefusal::kAlreadyLaid;
  if (says) {
    SayRefused(object, verdict);
    previewSaid_ = true;
  } else if (previewSaid_) {
    ClearStatus();
  }
}

void cBuildPlacement::ClearStatus() {
  if (cEntity_GamePlot* plot = table_ ? table_->gamePlot : nullptr) plot->ShowStatus(std::string());
  previewSaid_ = false;
}

cBuildPlacement::StripVerdict cBuildPlacement::ShowStripPreview(BOInstance* object, int32_t sx, int32_t sy,
                                                               int32_t w, int32_t l, bool refused) {
  cEntity_BuildingManager* manager = Manager();
  cEntity_GamePlot* plot = table_->gamePlot;
  // Off the plot the cell is negative or past the far edge: kept in 16 bits,
  // it shows there, under the pointer.
  manager->SetPlacementPosition(object, static_cast<uint16_t>(sx), static_cast<uint16_t>(sy));
  object->world.m[3][1] += kPreviewLift;
  const bool turned = (object->rotation & 1) != 0;
  const auto pw = static_cast<uint16_t>(std::min<int32_t>(turned ? l : w, 255));
  const auto pl = static_cast<uint16_t>(std::min<int32_t>(turned ? w : l, 255));
  previewMesh_ = BuildPreviewQuad(previewMesh_, pw, pl);
  StripVerdict verdict;
  if (refused) {
    verdict.why = StripRefusal::kNotOwned;
  } else {
    verdict = JudgeStrip(object, sx, sy, w, l);
  }
  const bool shownRefused = !verdict.laid;
  plot->SetAreaPreview(sx, sy, w, l, shownRefused);
  if (!shownRefused) plot->SetAreaPreviewRefusedCells(verdict.bare);
  manager->TintPlacementPreview(object, !shownRefused);
  return verdict;
}

void cBuildPlacement::FollowOffLand(const MousePacket& packet, int32_t x, int32_t y) {
  cEntity_BuildingManager* manager = Manager();
  BOInstance* object = manager->GetPlacementObject();
  // The next event back on the land is acted on, whatever cell it is on.
  lastValid_ = false;
  if (!object || !object->GetType()) return;
  if (object->GetType()->GetClass() != kRoadClass) {
    ShowBuildingGhost(object, x, y);
    return;
  }
  if (dragging_ && (packet.held & kLeft) && !(packet.released & kLeft)) {
    // The strip reaches off the land: shown, and refused.
    int32_t sx, sy, w, l;
    StripFrom(object, x, y, &sx, &sy, &w, &l);
    SayWhyPreviewRefused(object, ShowStripPreview(object, sx, sy, w, l, true));
    return;
  }
  // A drag let go here lays nothing: the strip would cross land not owned.
  if (dragging_ && (packet.released & kLeft)) {
    StripVerdict offLand;
    offLand.why = StripRefusal::kNotOwned;
    SayRefused(object, offLand);
  }
  dragging_ = false;
  anchorX_ = x;
  anchorY_ = y;
  // Land not owned is plain to see, and lies behind the bar where the
  // pointer rests: the strip shows refused, with no words.
  ShowStripPreview(object, x, y, TypeWidth(object), TypeLength(object), true);
}

bool cBuildPlacement::ShowBuildingGhost(BOInstance* object, int32_t x, int32_t y) {
  cEntity_BuildingManager* manager = Manager();
  manager->SetPlacementPosition(object, static_cast<uint16_t>(x), static_cast<uint16_t>(y));
  object->world.m[3][1] += kPreviewLift;
  // The tint is refused exactly where a click is: the footprint's cells,
  // the price against the cash, and the object's own opening test, whose
  // refusal a click still hears (the runway's control tower dialog).
  const bool valid = manager->UpdatePlacementTint(-1, -1);
  if (cEntity_GamePlot* plot = table_->gamePlot) plot->ShowPlacementPreview(object, valid);
  const PlacementRefusal why =
      valid ? PlacementRefusal::kNone
            : manager->PlacementRefusalAt(object, static_cast<int16_t>(object->x), static_cast<int16_t>(object->y));
  if (valid) {
    SayLinksMet(object);
  } else {
    SayBuildingRefused(object, why);
  }
  // The opening test is weighed last, after the footprint and the price:
  // a ghost refused only by it still fits.
  return why == PlacementRefusal::kNone || why == PlacementRefusal::kNoTower;
}

void cBuildPlacement::SayBuildingRefused(BOInstance* object, PlacementRefusal why) {
  cEntity_GamePlot* plot = table_ ? table_->gamePlot : nullptr;
  cBuildableObject* type = object ? object->GetType() : nullptr;
  if (!plot || !type) return;
  plot->ShowStatus(PlacementRefusalText(type->GetName(), why, type->GetBuildCost()));
  previewSaid_ = false;
}

// A building's model can stand over the cell before its door, so a road one
// cell short of the door looks as if it met it; and nothing on the model
// shows where its service vehicles can drive. The words say which it is.
void cBuildPlacement::SayLinksMet(BOInstance* object) {
  cEntity_GamePlot* plot = table_ ? table_->gamePlot : nullptr;
  cEntity_RoadManager* roads = table_ ? table_->roadManager : nullptr;
  if (!plot) return;
  std::string said;
  std::vector<RoadAccessCell> doors;
  if (roads) Manager()->GetRoadAccessCells(object, doors);
  if (!doors.empty()) {
    bool met = true;
    for (const RoadAccessCell& door : doors) {
      int32_t fx = 0, fy = 0;
      RoadAccessFrontCell(door, &fx, &fy);
      met = met && roads->IsConnectedRoadCell(fx, fy);
    }
    said = met ? kRoadAtDoor : kNoRoadAtDoor;
  }
  const std::string apron = ApronReachText(JudgeApronReach(table_, object));
  if (!apron.empty()) said += (said.empty() ? "" : "\n") + apron;
  if (said.empty()) {
    ClearStatus();
    return;
  }
  plot->ShowStatus(said);
  previewSaid_ = false;
}

void cBuildPlacement::OnPlacementInput(const MousePacket& packet, int32_t x, int32_t y) {
  cEntity_BuildingManager* manager = Manager();
  cEntity_GamePlot* plot = table_ ? table_->gamePlot : nullptr;
  BOInstance* object = manager ? manager->GetPlacementObject() : nullptr;
  if (!plot || !object || !object->GetType()) return;
  const bool pavement = object->GetType()->GetClass() == kRoadClass;
  const bool leftHeld = (packet.held & kLeft) != 0;
  const bool leftReleased = (packet.released & kLeft) != 0;

  bool valid = false;
  if (!pavement) {
    // The ghost is tinted at once, paused clock or not: refused where it
    // cannot stand or cannot be paid for, as a click there is.
    valid = ShowBuildingGhost(object, x, y);
  } else if (!leftHeld && !leftReleased) {
    // Between drags the strip preview is the type's footprint under the
    // pointer, tested as a click there lays it.
    SayWhyPreviewRefused(object, ShowStripPreview(object, x, y, TypeWidth(object), TypeLength(object)));
  }

  if (packet.pressed & kLeft) {
    if (pavement) {
      // The camera holds still while a strip is dragged, so the cells
      // under the pointer stay where the player sees them. (Its fixed land
      // view would send the drag's own packets to the land purchase and
      // hide the pavement being laid.)
      if (SceneCamera* camera = SceneCameraOf(table_)) camera->HoldStill();
      ClearStatus();
      dragging_ = true;
      anchorX_ = x;
      anchorY_ = y;
      int32_t sx, sy, w, l;
      StripFrom(object, x, y, &sx, &sy, &w, &l);
      ShowStripPreview(object, sx, sy, w, l);
    } else if (valid && object->OnOpen(table_)) {
      CommitBuilding(object, packet, x, y);
    }
    // A commit may have ended placement or handed over a new object.
    object = manager->GetPlacementObject();
    if (!object) return;
  }

  if (pavement && dragging_ && leftHeld) {
    int32_t sx, sy, w, l;
    StripFrom(object, x, y, &sx, &sy, &w, &l);
    SayWhyPreviewRefused(object, ShowStripPreview(object, sx, sy, w, l));
  }
  if (pavement && dragging_ && leftReleased) {
    LayStrip(object, x, y);
    dragging_ = false;
    // Back to a single footprint under the pointer.
    anchorX_ = x;
    anchorY_ = y;
    ShowStripPreview(object, x, y, TypeWidth(object), TypeLength(object));
  }

  if (packet.pressed & kRight) {
    SetPlacementObject(nullptr, true);
    LeaveDemolishMode();
    return;
  }
  if (packet.pressed & kMiddle) RotatePlacementObject();
}

void cBuildPlacement::LayStrip(BOInstance* object, int32_t x, int32_t y) {
  cEntity_BuildingManager* manager = Manager();
  cEntity_GamePlot* plot = table_->gamePlot;
  int32_t sx, sy, w, l;
  StripFrom(object, x, y, &sx, &sy, &w, &l);
  if (sx < 0 || sy < 0 || w <= 0 || l <= 0 || w > 0xFFFF || l > 0xFFFF) return;
  const uint16_t id = object->GetType()->GetId();
  const auto ux = static_cast<uint16_t>(sx), uy = static_cast<uint16_t>(sy);
  const auto uw = static_cast<uint16_t>(w), ul = static_cast<uint16_t>(l);
  const StripVerdict verdict = JudgeStrip(object, sx, sy, w, l);
  if (!verdict.laid) {
    SayRefused(object, verdict);
    return;
  }
  bool laid = false;
  if (id == manager->FindTypeIndexByName(kRoadClass, "Road")) {
    if (cEntity_RoadManager* roads = table_->roadManager) {
      laid = roads->PlaceRoad(ux, uy, uw, ul);
      if (laid) {
        roads->FinishRoadPlacement();
      } else {
        roads->DiscardPendingRoads();
      }
    }
  } else if (id == manager->FindTypeIndexByName(kRoadClass, "Taxiway")) {
    if (table_->taxiwayManager) laid = table_->taxiwayManager->AddTaxiway(ux, uy, uw, ul);
  } else if (id == manager->FindTypeIndexByName(kRoadClass, "Apron")) {
    if (table_->taxiwayManager) laid = table_->taxiwayManager->AddApron(ux, uy, uw, ul);
  }
  if (laid) {
    ClearStatus();
    plot->UpdateMiniMap();
  }
}

void cBuildPlacement::CommitBuilding(BOInstance* object, const MousePacket&, int32_t x, int32_t y) {
  cEntity_BuildingManager* manager = Manager();
  cEntity_GamePlot* plot = table_->gamePlot;
  cBuildableObject* type = object->GetType();
  const uint8_t classCode = type->GetClass();
  plot->UpdateMiniMap();
  cEntity_AudioManager* audio = table_->audioManager;
  if (audio) audio->PlaySound(ResourcePath() + BuildSoundForArea(FootprintArea(type)), false, 0);
  manager->FinishPlacement(object, classCode);
  object->world.m[3][1] -= kPreviewLift;
  if (audio && !type->GetSound().empty()) audio->AddBuildingSound(object, type->GetSound(), 1.0f, 6.0f);
  if (classCode == kClass_Service &&
      (str::EqualsNoCase(type->GetName(), "turnaround") || str::EqualsNoCase(type->GetName(), "Plane Maintain"))) {
    object->serviceLevel = 0;
    object->serviceValue = BOInstance::ServiceValueOf(0);
  }
  // The placed object now belongs to the manager's lists: never delete it
  // here.
  cKV9_GlobalWrapper* table = table_;
  const bool shift = table->inputManager && table->inputManager->shiftHeld;
  const double cash = table->statManager ? table->statManager->block.cash : 0.0;
  if (shift && cash > static_cast<double>(type->GetBuildCost())) {
    if (BOInstance* next = manager->SelectBuildingType(classCode, type->GetId(), type->GetLevel())) {
      SetPlacementObject(next, false);
      ShowBuildingGhost(next, x, y);
      return;
    }
  }
  SetPlacementObject(nullptr, false);
}

// --- Placement object ----------------------------------------------------------

void cBuildPlacement::SetPlacementObject(BOInstance* object, bool deleteOld) {
  cEntity_BuildingManager* manager = Manager();
  if (!manager) return;
  cEntity_GamePlot* plot = table_ ? table_->gamePlot : nullptr;
  dragging_ = false;
  // What the status line said was of the hand that goes.
  ClearStatus();
  manager->SetPlacementObject(object, deleteOld);
  if (object && object->GetType()) {
    cBuildableObject* type = object->GetType();
    if (plot) {
      if (type->GetClass() == kRoadClass) {
        anchorX_ = object->x;
        anchorY_ = object->y;
        ShowStripPreview(object, object->x, object->y, TypeWidth(object), TypeLength(object));
        plot->ShowPlacementPreview(nullptr, false);
      } else {
        plot->ShowPlacementPreview(object, manager->UpdatePlacementTint(object->x, object->y));
      }
      plot->SetHighlightVisible(false);
      plot->SetBuildingGridVisible(true);
      plot->SetSelectionSize(1);
    }
    return;
  }
  cEntity_GameScenario* scenario = table_ ? table_->scenario : nullptr;
  if (!scenario || !scenario->noCursor) {
    if (SceneCursor* cursor = SceneCursorOf(table_)) cursor->SetNormal();
  }
  if (plot) {
    plot->ShowHighlightUnderPointer();
    plot->ShowPlacementPreview(nullptr, false);
    plot->SetAreaPreview(0, 0, 0, 0);
  }
  if (SceneCamera* camera = SceneCameraOf(table_)) camera->secondFlag = 1;
  if (plot) plot->SetBuildingGridVisible(false);
  ReleasePreview();
  if (ActionBuildMenu* menu = BuildMenuOf(table_)) menu->RefreshInfo();
}

void cBuildPlacement::RotatePlacementObject() {
  cEntity_BuildingManager* manager = Manager();
  BOInstance* object = manager ? manager->GetPlacementObject() : nullptr;
  if (!object || !object->GetType() || object->GetType()->GetClass() == kRoadClass) return;
  object->rotation = object->rotation == 0 ? 3 : static_cast<uint8_t>(object->rotation - 1);
  ShowBuildingGhost(object, static_cast<int16_t>(object->x), static_cast<int16_t>(object->y));
}

// The manager keeps the mode; the hand also drops its own placement object
// and any removal drag.
bool cBuildPlacement::EnterDemolishMode() {
  cEntity_BuildingManager* manager = Manager();
  if (!manager || manager->demolishMode) return false;
  SetPlacementObject(nullptr, true);
  return manager->EnterDemolishMode();
}

bool cBuildPlacement::LeaveDemolishMode() {
  cEntity_BuildingManager* manager = Manager();
  if (!manager) return false;
  removalDrag_ = false;
  return manager->LeaveDemolishMode();
}

// --- Build sounds ----------------------------------------------------------------

uint32_t cBuildPlacement::FootprintArea(cBuildableObject* type) {
  if (!type) return 0;
  uint8_t count = 0;
  FootprintRect* rects = nullptr;
  type->GetRects(&count, &rects);
  uint32_t area = 0;
  for (uint8_t i = 0; rects && i < count; ++i) area += uint32_t{rects[i].w} * rects[i].l;
  return area;
}

const char* cBuildPlacement::BuildSoundForArea(uint32_t area) {
  if (area <= 36) return "Sounds\\INT_buildsm.wav";
  if (area <= 144) return "Sounds\\INT_buildmed.wav";
  return "Sounds\\INT_buildlg.wav";
}
