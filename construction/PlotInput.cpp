// The plot as the game world's input socket: the pointer becomes a plot
// cell, the cell drives the placement highlight, the land purchase drags (in
// the fixed land view) or the building hand; and the in-game shortcuts.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "construction/BOInstance.h"
#include "construction/BuildPlacement.h"
#include "construction/BuildableObject.h"
#include "construction/BuildingManager.h"
#include "construction/GameNeighbours.h"
#include "construction/GamePlot.h"
#include "construction/OID.h"
#include "engine/config/ConfigManager.h"
#include "engine/entity/EntityManager.h"
#include "engine/frame/BaseCamera.h"
#include "engine/frame/GameManager.h"
#include "engine/services/Core3D.h"
#include "engine/services/GlobalWrapper.h"
#include "engine/services/InputPackets.h"
#include "engine/services/Panelis.h"
#include "gui/core/GUIEntity.h"
#include "platform/DebugOutput.h"
#include "platform/Paths.h"
#include "scene/SceneCamera.h"
#include "simulation/ActionBuildMenu.h"
#include "simulation/GameScreens.h"
#include "simulation/SimulationClock.h"
#include "simulation/SimulationServices.h"

namespace {

constexpr CoreStatus kNotHandled = static_cast<CoreStatus>(0x80004005);
constexpr uint8_t kLeftButton = 1;
constexpr uint8_t kRightButton = 2;

// DirectInput scan codes of the shortcuts.
enum Key : uint8_t {
  kKeyEscape = 0x01,
  kKey1 = 0x02,
  kKeyTab = 0x0F,
  kKeyE = 0x12,
  kKeyR = 0x13,
  kKeyT = 0x14,
  kKeyP = 0x19,
  kKeyLeftBracket = 0x1A,
  kKeyRightBracket = 0x1B,
  kKeyA = 0x1E,
  kKeyS = 0x1F,
  kKeyF = 0x21,
  kKeyGrave = 0x29,
  kKeyB = 0x30,
  kKeyN = 0x31,
  kKeyM = 0x32,
  kKeyF5 = 0x3F,
  kKeyF9 = 0x43,
  kKeyPadMinus = 0x4A,
  kKeyPadPlus = 0x4E,
  kKeyF11 = 0x57,
  kKeyDelete = 0xD3,
};

// The build-category shortcuts: key, category.
struct CategoryKey {
  uint8_t key;
  uint32_t category;
};
constexpr CategoryKey kCategoryKeys[] = {
    {kKeyS, 0}, {kKeyP, 1}, {kKeyA, 2}, {kKeyF, 3}, {kKeyN, 4}, {kKeyT, 5}, {kKeyE, 6},
};

// Screenshot names are tried from 1 up to this; a folder this full gets no
// more.
constexpr int kMaxScreenShots = 100000;

}  // namespace

cBuildPlacement& cEntity_GamePlot::Placement() {
  if (!table_) table_ = GameTableOf(this);
  if (!hand_) hand_ = std::make_shared<cBuildPlacement>(table_);
  hand_->SetTable(table_);
  return *hand_;
}

bool cEntity_GamePlot::IsLandView() {
  SceneCamera* camera = SceneCameraOf(table_);
  return camera && camera->fixedView;
}

// --- Pointer ----------------------------------------------------------------------

bool cEntity_GamePlot::WorldPointToViewCell(float wx, float wz, int32_t* cx, int32_t* cz) {
  const float rx = wx - originX_;
  const float rz = wz + originZ_;
  const bool inside = rx > 0.0f && rx < worldSizeX_ && rz > 0.0f && rz < worldSizeZ_;
  const float sx = viewWidth_ ? worldSizeX_ / viewWidth_ : 1.0f;
  const float sz = viewHeight_ ? worldSizeZ_ / viewHeight_ : 1.0f;
  // Far-off points are held to the grid before the integer conversion.
  const float fx = std::clamp(std::trunc(rx / sx), 0.0f, static_cast<float>(std::max(1, int{viewWidth_}) - 1));
  const float fz = std::clamp(std::trunc(rz / sz), 0.0f, static_cast<float>(std::max(1, int{viewHeight_}) - 1));
  *cx = std::isfinite(fx) ? static_cast<int32_t>(fx) : 0;
  *cz = std::isfinite(fz) ? static_cast<int32_t>(fz) : 0;
  return inside;
}

bool cEntity_GamePlot::PickCell(int32_t* cx, int32_t* cz) {
  float hx = 0.0f, hz = 0.0f;
  *cx = *cz = 0;
  const bool ground = PickGround(pointerX_, pointerY_, &hx, &hz);
  overPlot_ = ground && WorldPointToViewCell(hx, hz, cx, cz);
  pointerCellX_ = *cx;
  pointerCellZ_ = *cz;
  if (overPlot_ || !ground || !viewWidth_ || !viewHeight_) return overPlot_;
  // Off the plot the ground point still has a cell: the one under the
  // pointer, counted on past the plot's edge.
  const auto unbounded = [](float r, float size, uint16_t cells) {
    const float cell = std::floor(r / (size / cells));
    const float held = std::clamp(cell, -static_cast<float>(cells), 2.0f * cells - 1.0f);
    return std::isfinite(held) ? static_cast<int32_t>(held) : 0;
  };
  pointerCellX_ = unbounded(hx - originX_, worldSizeX_, viewWidth_);
  pointerCellZ_ = unbounded(hz + originZ_, worldSizeZ_, viewHeight_);
  return overPlot_;
}

void cEntity_GamePlot::GetPointerCell(int32_t* cx, int32_t* cz) const {
  *cx = pointerCellX_;
  *cz = pointerCellZ_;
}

bool cEntity_GamePlot::PickCellAt(int32_t x, int32_t y, int32_t* cx, int32_t* cz) {
  *cx = *cz = 0;
  float hx = 0.0f, hz = 0.0f;
  return PickGround(x, y, &hx, &hz) && WorldPointToViewCell(hx, hz, cx, cz);
}

bool cEntity_GamePlot::PickGround(int32_t x, int32_t y, float* hx, float* hz) {
  if (!table_) table_ = GameTableOf(this);
  cGameManager* game = GameManagerOf(table_);
  cEntity_BaseCamera* camera = game ? game->GetCamera() : nullptr;
  if (!camera || !table_) return false;
  const platform::RECT& rect = table_->clientRect;
  const float w = static_cast<float>(rect.right - rect.left);
  const float h = static_cast<float>(rect.bottom - rect.top);
  if (camera->ScreenToRay(x, y, w, h, &pickStart_, &pickEnd_) < 0) return false;
  const float dy = pickEnd_.y - pickStart_.y;
  if (dy == 0.0f) return false;
  const float t = (GetOriginY() - pickStart_.y) / dy;
  *hx = pickStart_.x + t * (pickEnd_.x - pickStart_.x);
  *hz = pickStart_.z + t * (pickEnd_.z - pickStart_.z);
  return true;
}

void cEntity_GamePlot::MovePlacementPreview(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (purchaseActive_ || saleActive_) return;
  highlight_ = PreviewRect{x, y, w, h};
  PositionHighlight(x, y);
  // The quad is one view cell: stretched over the rest.
  highlightMatrix_.m[0][0] = static_cast<float>(std::max(1, w));
  highlightMatrix_.m[2][2] = static_cast<float>(std::max(1, h));
}

void cEntity_GamePlot::ShowPlacementPreview(BOInstance* object, bool valid) {
  previewObject_ = object;
  previewValid_ = object && valid;
  if (object) BuildFootprintGridMesh(object);
}

BOInstance* cEntity_GamePlot::GetPreviewObject() {
  // The manager may have dropped the object since it was previewed.
  cEntity_BuildingManager* manager = table_ ? table_->buildingManager : nullptr;
  return manager && previewObject_ && manager->GetPlacementObject() == previewObject_ ? previewObject_ : nullptr;
}

void cEntity_GamePlot::SetAreaPreview(int32_t x, int32_t y, int32_t w, int32_t l, bool refused) {
  areaPreview_ = PreviewRect{x, y, w, l};
  areaPreviewRefused_ = refused;
  SetAreaPreviewRefusedCells({});
  if (w <= 0 || l <= 0) return;
  const float s = GetCellSize();
  areaPreviewMatrix_ = JMatrix::Identity();
  areaPreviewMatrix_.m[0][0] = static_cast<float>(w);
  areaPreviewMatrix_.m[2][2] = static_cast<float>(l);
  areaPreviewMatrix_.m[3][0] = originX_ + static_cast<float>(x) * s;
  areaPreviewMatrix_.m[3][1] = originY_ + kAreaPreviewLift;
  areaPreviewMatrix_.m[3][2] = static_cast<float>(y) * s - originZ_;
  C3DModel* model = models_[kMesh_AreaPreview];
  C3DBaseShader* material = materials_[refused ? kMaterial_Selling : kMaterial_Highlight];
  if (model && material) model->SetShader(0, material);
  BuildAreaGridMesh(x, y, w, l);
}

BOInstance* cEntity_GamePlot::BuildingUnderPointer(bool onPlot, int32_t cx, int32_t cz) {
  cEntity_BuildingManager* manager = table_ ? table_->buildingManager : nullptr;
  if (!manager) return nullptr;
  // The building drawn under the pointer, finished or not: its model where
  // the last pick's ray meets one (a tall model hides the ground behind
  // it), else the one whose footprint holds the ground cell.
  BOInstance* building = manager->GetInstanceOnRay(pickStart_, pickEnd_);
  if (!building && onPlot) building = manager->GetInstanceAt(cx, cz);
  return building;
}

bool cEntity_GamePlot::FootprintCellOf(BOInstance* building, int32_t* x, int32_t* y) {
  cEntity_BuildingManager* manager = table_ ? table_->buildingManager : nullptr;
  if (!building || !manager) return false;
  FootprintRecord footprint;
  building->CallTypeFootprintCells(&footprint);
  for (uint8_t r = 0; footprint.rects && r < footprint.count; ++r) {
    const FootprintRect& rect = footprint.rects[r];
    for (int32_t row = 0; row < rect.l; ++row) {
      for (int32_t col = 0; col < rect.w; ++col) {
        const int32_t fx = building->x + rect.x + col, fy = building->y + rect.y + row;
        if (manager->GetInstanceAt(fx, fy) != building) continue;
        *x = fx;
        *y = fy;
        return true;
      }
    }
  }
  return false;
}

void cEntity_GamePlot::AimAtBuildingInView(int32_t* cx, int32_t* cz) {
  // A model met this far above the ground stands over it; flat ones (a
  // runway, a parking lot) hide nothing.
  constexpr float kStandsOver = 0.15f;
  cEntity_BuildingManager* manager = table_ ? table_->buildingManager : nullptr;
  BOInstance* object = manager ? manager->GetPlacementObject() : nullptr;
  if (!object || !object->GetType() || object->GetType()->GetClass() != kClass_Road) return;
  if (viewWidth_ != width_ || viewHeight_ != height_) return;
  // Only a model drawn at the pointer's pixel aims: its triangles, not its
  // box, so open ground beside a building (under the overhang of its box)
  // stays the ground the pointer is on.
  float at = 0.0f;
  BOInstance* building = manager->GetInstanceSeenOnRay(pickStart_, pickEnd_, &at);
  if (!building || manager->GetInstanceAt(*cx, *cz) == building) return;
  const float dy = pickEnd_.y - pickStart_.y;
  if (dy >= 0.0f) return;
  // The model is met standing over the ground and before the ground the
  // cell was picked on: that cell lies behind the model, out of sight.
  const float ground = (GetOriginY() - pickStart_.y) / dy;
  if (at >= ground || pickStart_.y + at * dy - GetOriginY() < kStandsOver) return;
  FootprintRecord footprint;
  building->CallTypeFootprintCells(&footprint);
  int64_t best = -1;
  int32_t bx = *cx, bz = *cz;
  for (uint8_t i = 0; footprint.rects && i < footprint.count; ++i) {
    const FootprintRect& r = footprint.rects[i];
    if (r.w == 0 || r.l == 0) continue;
    const int32_t x0 = static_cast<int16_t>(building->x) + r.x, z0 = static_cast<int16_t>(building->y) + r.y;
    const int32_t nx = std::clamp(*cx, x0, x0 + r.w - 1), nz = std::clamp(*cz, z0, z0 + r.l - 1);
    const int64_t d = int64_t{nx - *cx} * (nx - *cx) + int64_t{nz - *cz} * (nz - *cz);
    if (best < 0 || d < best) best = d, bx = nx, bz = nz;
  }
  if (best < 0 || bx < 0 || bz < 0 || bx >= width_ || bz >= height_) return;
  *cx = bx;
  *cz = bz;
}

void cEntity_GamePlot::SetAreaPreviewRefusedCells(const std::vector<uint8_t>& cells) {
  const int32_t w = areaPreview_.w, l = areaPreview_.h;
  const bool fits = w > 0 && l > 0 && cells.size() == static_cast<size_t>(w) * static_cast<size_t>(l);
  areaRefusedCells_ = fits ? cells : std::vector<uint8_t>();
  // The strip drawn in two parts instead of its one quad: the bare cells in
  // the refused colour, the others as laid; one quad a run along a row.
  std::vector<RenderVertex> v[2];
  std::vector<uint16_t> i[2];
  const float s = GetCellSize();
  const float y = originY_ + kAreaPreviewLift;
  for (int32_t row = 0; fits && row < l; ++row) {
    for (int32_t col = 0; col < w;) {
      const bool bare = areaRefusedCells_[static_cast<size_t>(row) * w + col] != 0;
      int32_t end = col;
      while (end < w && (areaRefusedCells_[static_cast<size_t>(row) * w + end] != 0) == bare) ++end;
      std::vector<RenderVertex>& vs = v[bare ? 1 : 0];
      std::vector<uint16_t>& is = i[bare ? 1 : 0];
      if (vs.size() + 4 <= 0xFFFF) {
        const float x0 = originX_ + static_cast<float>(areaPreview_.x + col) * s;
        const float x1 = originX_ + static_cast<float>(areaPreview_.x + end) * s;
        const float z0 = static_cast<float>(areaPreview_.y + row) * s - originZ_;
        const float z1 = z0 + s;
        const auto b = static_cast<uint16_t>(vs.size());
        vs.push_back(PlotVertex(x0, y, z0, 0, 0));
        vs.push_back(PlotVertex(x1, y, z0, static_cast<float>(end - col), 0));
        vs.push_back(PlotVertex(x1, y, z1, static_cast<float>(end - col), 1));
        vs.push_back(PlotVertex(x0, y, z1, 0, 1));
        for (uint16_t k : {0, 1, 2, 0, 2, 3}) is.push_back(static_cast<uint16_t>(b + k));
      }
      col = end;
    }
  }
  SetMesh(kMesh_AreaLaid, "polymesh_plane_AreaLaid", std::move(v[0]), std::move(i[0]), kMaterial_Highlight);
  SetMesh(kMesh_AreaRefused, "polymesh_plane_AreaRefused", std::move(v[1]), std::move(i[1]), kMaterial_Selling);
}

bool cEntity_GamePlot::IsAreaCellShownRefused(int32_t x, int32_t y) const {
  const PreviewRect& a = areaPreview_;
  if (x < a.x || y < a.y || x >= a.x + a.w || y >= a.y + a.h) return false;
  if (areaPreviewRefused_) return true;
  const size_t index = static_cast<size_t>(y - a.y) * static_cast<size_t>(a.w) + static_cast<size_t>(x - a.x);
  return index < areaRefusedCells_.size() && areaRefusedCells_[index] != 0;
}

void cEntity_GamePlot::ShowStatus(const std::string& text) {
  if (text == statusText_) return;
  statusText_ = text;
  if (GameScreens* screens = GetGameScreens()) screens->SetLabelText(GameLabel::Status, text, fonts_[kFont_Status]);
}

CoreStatus cEntity_GamePlot::OnMouse(MousePacket* packet) {
  if (!packet) return kNotHandled;
  if (!table_) table_ = GameTableOf(this);
  pointerX_ = static_cast<uint16_t>(std::clamp<int32_t>(packet->x, 0, 0xFFFF));
  pointerY_ = static_cast<uint16_t>(std::clamp<int32_t>(packet->y, 0, 0xFFFF));
  buttonsDown_ = static_cast<uint8_t>((packet->held | packet->pressed) & ~packet->released);
  lastTimeStamp_ = packet->timeStamp;
  int32_t cx = 0, cz = 0;
  const bool hit = PickCell(&cx, &cz);
  cEntity_BuildingManager* manager = table_ ? table_->buildingManager : nullptr;
  const bool inHand = manager && manager->GetPlacementObject();
  if (hit && inHand && !IsLandView()) AimAtBuildingInView(&cx, &cz);
  if (!inHand) MovePlacementPreview(cx, cz, 1, 1);
  if (!purchaseActive_ && !saleActive_) hover_ = hit;
  if (IsLandView()) {
    HandlePlotMouse(packet, cx, cz);
    // A drag let go here ends with the highlight on the block under the
    // pointer, not on the one where the drag began.
    if (!inHand) MovePlacementPreview(cx, cz, 1, 1);
    return 0;
  }
  if (manager && !inHand && (packet->released & kRightButton)) {
    if (BOInstance* building = BuildingUnderPointer(hit, cx, cz)) {
      selectedBuilding = building;
      cBuildableObject* type = building->GetType();
      const bool terminal = type && type->GetClass() == kClass_Terminal;
      ShowScreen(terminal ? GameScreen::TerminalPanel : GameScreen::ObjectPanel, true);
    }
    packet->pressed = 0;
    packet->held = 0;
    packet->released = kRightButton;
  }
  // A demolish click takes the building a right click there opens: the
  // hand is given a cell of that building's footprint, wherever the ground
  // behind its model lies (off the plot, on land not owned, another
  // building's cell).
  if (manager && !inHand && manager->demolishMode && (packet->pressed & kLeftButton) &&
      !Placement().IsRemovalDragging()) {
    int32_t bx = 0, by = 0;
    if (FootprintCellOf(BuildingUnderPointer(hit, cx, cz), &bx, &by)) {
      Placement().OnCursorInput(*packet, bx, by);
      return 0;
    }
  }
  // A pick that missed the plot is held to its edge: that edge cell is not
  // under the pointer, so nothing there is built; an object in hand follows
  // the pointer off the plot, shown as refused.
  if (!hit) {
    if (inHand) Placement().FollowOffLand(*packet, pointerCellX_, pointerCellZ_);
    return 0;
  }
  if (cx >= 0 && cz >= 0) Placement().OnCursorInput(*packet, cx, cz);
  return 0;
}

void cEntity_GamePlot::FollowPointer() {
  // A still pointer over a moved view: what follows the pointer (the
  // highlight, the ghost in hand, a drag's strip) goes to the ground now
  // under it, as a move of the pointer to where it stands would take it.
  // The buttons held stay held, so a drag runs on.
  MousePacket still;
  still.x = pointerX_;
  still.y = pointerY_;
  still.held = buttonsDown_;
  still.timeStamp = lastTimeStamp_;
  OnMouse(&still);
}

void cEntity_GamePlot::HandlePlotMouse(MousePacket* packet, int32_t blockX, int32_t blockY) {
  if (!packet) return;
  constexpr uint8_t kLeft = 1;
  if (packet->pressed & kLeft) {
    if (!overPlot_) return;
    MovePlacementPreview(blockX, blockY, 1, 1);
    if (selectionMode_ == LandMode::Selling) {
      BeginSaleSelection(blockX, blockY);
    } else {
      BeginPurchaseSelection(blockX, blockY);
    }
    return;
  }
  if (packet->held & kLeft) {
    if (purchaseActive_) ExtendPurchaseSelection(blockX, blockY);
    if (saleActive_) ExtendSaleSelection(blockX, blockY);
    return;
  }
  if (!(packet->released & kLeft)) return;
  if (landMode_ == LandMode::Purchasing && purchaseActive_) {
    PurchaseSelection();
  } else if (landMode_ == LandMode::Selling && saleActive_) {
    ConfirmSale();
  } else {
    DropPurchaseDrag();
    saleActive_ = false;
    saleList_.clear();
  }
}

// --- Keys ----------------------------------------------------------------------------

CoreStatus cEntity_GamePlot::OnKey(KeyboardPacket* packet) {
  if (!packet || packet->released) return kNotHandled;
  if (!table_) table_ = GameTableOf(this);
  const bool ctrl = (packet->modifiers & (eKeyMod_RightCtrl | eKeyMod_LeftCtrl)) != 0;
  if (ctrl && OnCtrlKey(packet->scanCode)) return 0;
  return OnPlainKey(packet->scanCode);
}

bool cEntity_GamePlot::OnCtrlKey(uint8_t scanCode) {
  SceneCamera* camera = SceneCameraOf(table_);
  switch (scanCode) {
    case kKey1:
      SetGridLinesVisible(!GetGridLinesVisible());
      return true;
    case kKeyPadPlus:
      if (camera) camera->SetZoom(camera->GetZoom() * 0.5f);
      return true;
    case kKeyPadMinus:
      if (camera) camera->SetZoom(camera->GetZoom() * 1.5f);
      return true;
    default:
      return false;
  }
}

void cEntity_GamePlot::ToggleScreen(GameScreen screen) {
  if (GameScreens* screens = GetGameScreens()) screens->ToggleScreen(screen, reinterpret_cast<uintptr_t>(this));
}

void cEntity_GamePlot::SaveScreenShot() {
  Core3D* graphics = table_ ? table_->graphics : nullptr;
  if (!graphics) return;
  const std::string base = table_->entityManager ? table_->entityManager->GetResourcePath() : std::string();
  for (int i = 1; i <= kMaxScreenShots; ++i) {
    char name[40];
    std::snprintf(name, sizeof name, "ScreenShot%i.bmp", i);
    std::string existing;
    if (platform::ResolvePath(name, &existing, base)) continue;
    std::string target;
    if (!platform::ResolvePathForWrite(name, &target, base)) target = base + name;
    if (!graphics->SaveScreenshot(target))
      platform::DebugPrintf("[cEntity_GamePlot::OnKey] the screenshot %s was not written\n", target.c_str());
    return;
  }
  platform::DebugPrintf("[cEntity_GamePlot::OnKey] no free screenshot name left\n");
}

CoreStatus cEntity_GamePlot::OnPlainKey(uint8_t scanCode) {
  cEntity_BuildingManager* manager = table_ ? table_->buildingManager : nullptr;
  SceneCamera* camera = SceneCameraOf(table_);
  ActionBuildMenu* menu = BuildMenuOf(table_);
  switch (scanCode) {
    case kKeyEscape:
      if (IsLandView()) {
        if (purchaseActive_) {
          ClearPurchaseState();
        } else if (saleActive_) {
          CancelSale();
        }
        return 0;
      }
      // The topmost goes first: what is in hand, demolish mode, the build
      // menu, and only then does the game menu open.
      if (manager && manager->GetPlacementObject()) {
        Placement().SetPlacementObject(nullptr, true);
      } else if (manager && manager->demolishMode) {
        Placement().LeaveDemolishMode();
      } else if (menu && menu->open) {
        menu->ToggleFromKey();
      } else {
        ShowScreen(GameScreen::GameMenu, true);
      }
      return 0;
    case kKeyTab:
      Placement().RotatePlacementObject();
      return 0;
    case kKeyM: {
      cCore_ConfigManager* config = table_ ? table_->configManager : nullptr;
      if (config && config->GetWidth() == 640) return kNotHandled;
      ToggleScreen(GameScreen::MiniMap);
      return 0;
    }
    case kKeyGrave:
      ToggleScreen(GameScreen::Console);
      return 0;
    case kKeyB:
      if (camera && camera->fixedView) return 0;
      if (menu) menu->ToggleFromKey();
      return 0;
    case kKeyR:
      Placement().LeaveDemolishMode();
      if (menu) menu->StartRoadPlacement();
      return 0;
    case kKeyF9:
    case kKeyF11:
      return 0;
    case kKeyF5:
      SaveScreenShot();
      return 0;
    case kKeyDelete:
      Placement().EnterDemolishMode();
      return 0;
    case kKeyLeftBracket:
    case kKeyRightBracket:
      // The player's pause: it outlasts every dialog's until the player
      // picks a speed again.
      if (cSimulation_Clock* clock = GameClockOf(table_)) clock->SetSpeed(scanCode == kKeyLeftBracket ? 0 : 1);
      return 0;
    default:
      break;
  }
  if (menu && menu->open) {
    for (const CategoryKey& entry : kCategoryKeys) {
      if (entry.key != scanCode) continue;
      menu->ActivateCategoryFromKey(entry.category);
      return 0;
    }
  }
  return kNotHandled;
}
