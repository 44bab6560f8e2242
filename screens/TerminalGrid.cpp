// The terminal editor's floor grid: the markers of free and unusable
// cells, the buttons of placed pieces, and the drag, drop, move and delete
// of pieces, written into the terminal at once.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "base/StringUtil.h"
#include "construction/BuildingManager.h"
#include "construction/TerminalInstance.h"
#include "simulation/TerminalItem.h"
#include "engine/entity/EntityManager.h"
#include "engine/math/CameraView.h"
#include "engine/services/C3DModel.h"
#include "engine/services/Core3D.h"
#include "engine/services/GlobalWrapper.h"
#include "engine/services/Panelis.h"
#include "gui/core/GUIButton.h"
#include "gui/core/GUIGeometry.h"
#include "gui/core/GUIScene.h"
#include "gui/core/GUIStatic.h"
#include "gui/core/WidgetMessages.h"
#include "platform/DebugOutput.h"
#include "screens/ActionInsideTerminal.h"
#include "screens/ScreenWidgets.h"
#include "simulation/ContractManager.h"
#include "simulation/Simulation.h"

namespace {

// kCell is the step between neighbouring cells in CellX and CellY, kMarker is the scale of a free
// cell's marker and of each cell a piece button spans, and kReach is the largest offset per axis,
// in scene units, at which CellUnderRay still counts a hit on a marker.
constexpr float kCell = 0.6640625f;
constexpr float kMarker = 0.625f;
constexpr float kReach = 0.390625f;
// How far a pick ray reaches into a perspective view, as the GUI's pick.
constexpr float kPickDepth = 500.0f;

// X grows with the column and Y falls as the row grows, so CellX(1) is 2.91015625 + 0.6640625 =
// 3.57421875 and CellY(1) is -4.98046875.
float CellX(int x) { return 2.91015625f + kCell * static_cast<float>(x); }
float CellY(int y) { return -4.31640625f - kCell * static_cast<float>(y); }

constexpr const char* kAvailable = "stcTermAvailable";
constexpr const char* kUnavailable = "stcTermUnavailable";

// Kind 0 takes the free-cell prefix and any other kind takes the unusable prefix, with two
// zero-padded digits each for x and y. For example, kind 0 at (3, 12) gives
// "stcTermAvailable0312". Cells kept inside the grid produce names that fit the 32-byte buffer.
std::string CellName(int kind, int x, int y) {
  char name[32];
  std::snprintf(name, sizeof name, "%s%02d%02d", kind == 0 ? kAvailable : kUnavailable, x, y);
  return name;
}
std::string AvailableName(int x, int y) { return CellName(0, x, y); }
std::string UnavailableName(int x, int y) { return CellName(1, x, y); }

// Whether the name is one a cell widget of the grid can have (the prefix of
// either kind in any case, then two digits of x and two of y); its kind and
// cell then, which may lie off the grid.
bool CellOfName(std::string_view name, int* kind, int* x, int* y) {
  // The size test alone tells the two prefixes apart, since their lengths differ, so at most one
  // kind passes it.
  for (const int k : {0, 1}) {
    const std::string_view prefix = k == 0 ? kAvailable : kUnavailable;
    if (name.size() != prefix.size() + 4 || !str::StartsWithNoCase(name, prefix)) continue;
    const std::string_view digits = name.substr(prefix.size());
    // A name of the right length and prefix but with a non-digit tail is rejected at once. For
    // example, "STCTERMAVAILABLE0103" gives kind 0, x 1 and y 3.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    *kind = k;
    *x = (digits[0] - '0') * 10 + (digits[1] - '0');
    *y = (digits[2] - '0') * 10 + (digits[3] - '0');
    return true;
  }
  return false;
}

// Cell arrays on the terminal are indexed [y][x], while GridCells is indexed [kind][x][y]. Both
// rely on this bound before any access.
bool InGrid(int x, int y) { return x >= 0 && y >= 0 && x < ActionInsideTerminal::kSide && y < ActionInsideTerminal::kSide; }

}  // namespace

// With an index table the lookup is a plain array read, and cells off the grid give null. Without
// one, the scene is searched by the cell's name.
GUIEntity* ActionInsideTerminal::FindCellWidget(GUIScene* scene, GridCells* fresh, int kind, int x, int y) {
  if (!scene) return nullptr;
  if (fresh) return InGrid(x, y) ? fresh->widgets[kind][x][y] : nullptr;
  return scene->FindChild(CellName(kind, x, y));
}

// The widget is spawned and named but not added to the scene. The caller sets it up and adds it,
// after which the scene owns it.
GUIEntity* ActionInsideTerminal::MakeCellWidget(GUIScene* scene, GridCells* fresh, int guiKind, int kind, int x,
                                                int y) {
  Panelis* gui = table_ ? table_->gui : nullptr;
  if (!gui || !scene) return nullptr;
  // A widget of the same name goes first: a cell holds one marker or button.
  while (GUIEntity* old = FindCellWidget(scene, fresh, kind, x, y)) {
    // Breaking out when the scene itself is found or a destroy fails keeps the loop from spinning
    // on the same widget. Clearing the index slot is what ends the loop when an index table is in
    // use.
    if (old == scene || scene->DestroyChild(old) != status::Ok) break;
    if (fresh) fresh->widgets[kind][x][y] = nullptr;
  }
  GUIEntity* made = nullptr;
  if (gui->SpawnWidget(guiKind, &made) < 0 || !made) return nullptr;
  made->SetName(CellName(kind, x, y));
  return made;
}

void ActionInsideTerminal::ShowAvailableCell(int x, int y) { ShowAvailableCell(Scene(), nullptr, x, y); }

// The marker's mouse0_up sends "DropTerminalPiece x y", so releasing a drag over a free cell asks
// this screen to drop the piece on that cell.
void ActionInsideTerminal::ShowAvailableCell(GUIScene* scene, GridCells* fresh, int x, int y) {
  if (!InGrid(x, y)) return;
  GUIEntity* marker = MakeCellWidget(scene, fresh, GUIKIND_STATIC, 0, x, y);
  if (!marker) return;
  marker->SetScale(kMarker, kMarker, 1.0f, false);
  marker->SetPosition(CellX(x), CellY(y), -0.1f, false);
  marker->SetUVCoords(0.0f, 0.0f, 1.0f, 1.0f);
  marker->SetHoverSound("", false);
  marker->SetClickSound("", false);
  marker->Initialize();
  // A free cell shows the pale box that also marks the maze game's movers.
  Core3D* graphics = table_->graphics;
  const std::string root = table_->entityManager ? table_->entityManager->GetResourcePath() : std::string();
  // The shader is released right after being set, because the marker and its model hold their own
  // references. If the texture can't be made, the marker keeps its default look.
  if (C3DBaseShader* box =
          graphics ? graphics->CreateShader(8, root + "Interface\\InGame\\Terminal\\highlightbox.dds") : nullptr) {
    marker->SetShader(box);
    if (C3DModel* model = marker->GetModel()) model->SetShader(0, box);
    graphics->ReleaseResource(box);
  }
  char drop[48];
  std::snprintf(drop, sizeof drop, "DropTerminalPiece %d %d", x, y);
  marker->BindAction("mouse0_up", "InsideTerminal", drop);
  scene->AddChild(marker, true);
  if (fresh) fresh->widgets[0][x][y] = marker;
}

void ActionInsideTerminal::HideAvailableCell(int x, int y) { HideAvailableCell(Scene(), nullptr, x, y); }

// Only the free-cell marker is removed here. Because a piece button shares its name, a button
// sitting on (x, y) would be destroyed too.
void ActionInsideTerminal::HideAvailableCell(GUIScene* scene, GridCells* fresh, int x, int y) {
  if (GUIEntity* marker = FindCellWidget(scene, fresh, 0, x, y)) {
    scene->DestroyChild(marker);
    if (fresh) fresh->widgets[0][x][y] = nullptr;
  }
}

void ActionInsideTerminal::ShowUnavailableCell(int x, int y) { ShowUnavailableCell(Scene(), nullptr, x, y); }

void ActionInsideTerminal::ShowUnavailableCell(GUIScene* scene, GridCells* fresh, int x, int y) {
  if (!InGrid(x, y)) return;
  GUIEntity* marker = MakeCellWidget(scene, fresh, GUIKIND_STATIC, 1, x, y);
  if (!marker) return;
  // The cross is scaled to about twice a free marker and is placed only on even cells by
  // RefreshGrid, so one cross covers a block of two by two cells.
  marker->SetScale(1.26953125f, 1.2890625f, 1.0f, false);
  marker->SetPosition(CellX(x), CellY(y), -0.1f, false);
  marker->Initialize();
  // Disabled so the cross takes no clicks, although its hover still shows the "Unavailable"
  // tooltip.
  marker->SetEnabled(0);
  Core3D* graphics = table_->graphics;
  const std::string root = table_->entityManager ? table_->entityManager->GetResourcePath() : std::string();
  if (C3DBaseShader* cross = graphics ? graphics->CreateShader(8, root + "Interface\\InGame\\Terminal\\xout.dds") : nullptr) {
    // The marker keeps its own reference.
    marker->SetShader(cross);
    if (C3DModel* model = marker->GetModel()) model->SetShader(0, cross);
    graphics->ReleaseResource(cross);
  }
  marker->BindAction("mouseover_enter", "InsideTerminal", "SetTooltip Unavailable");
  scene->AddChild(marker, true);
  if (fresh) fresh->widgets[1][x][y] = marker;
}

// This path has no index table and goes by name search alone.
void ActionInsideTerminal::HideUnavailableCell(int x, int y) {
  GUIScene* scene = Scene();
  if (GUIEntity* marker = scene ? scene->FindChild(UnavailableName(x, y)) : nullptr) scene->DestroyChild(marker);
}

void ActionInsideTerminal::RefreshGrid() {
  GUIScene* scene = Scene();
  if (!scene) return;
  // Every marker and piece button off the scene in one pass over its
  // widgets; the cells made below are then kept in `fresh`.
  std::vector<GUIEntity*> cells;
  // Widgets to destroy are gathered before any is destroyed, so the children list is not changed
  // while it is walked.
  for (GUIEntity* child : scene->Children()) {
    int kind = 0, x = 0, y = 0;
    if (CellOfName(child->NameRef(), &kind, &x, &y)) cells.push_back(child);
  }
  for (GUIEntity* cell : cells) scene->DestroyChild(cell);
  TerminalInstance* terminal = GetTerminal();
  if (!terminal) return;
  GridCells fresh;
  // Stepping by two puts one cross on each two-by-two block, checked at the block's top-left cell.
  for (int x = 0; x < kSide; x += 2) {
    for (int y = 0; y < kSide; y += 2) {
      if (!terminal->usable[y][x]) ShowUnavailableCell(scene, &fresh, x, y);
    }
  }
  // "show" writes the read-outs once after the grid.
  for (const TerminalItemNode& node : terminal->items) AddPieceButton(scene, &fresh, node, false);
  for (int x = 0; x < kSide; ++x) {
    for (int y = 0; y < kSide; ++y) {
      if (terminal->usable[y][x] && !terminal->occupied[y][x]) ShowAvailableCell(scene, &fresh, x, y);
    }
  }
}

namespace {

// A button of a piece at its cell, with the record's looks and events.
GUIButton* BuildPieceButton(GUIEntity* made, const TerminalItem& record, int x, int y, float z) {
  auto* button = dynamic_cast<GUIButton*>(made);
  if (!button) return nullptr;
  button->CreateCaption();
  button->CreateTooltip();
  button->SetCaption("", false);
  button->SetTooltipText("");
  // For example, a piece two wide and one long is scaled 1.25 by 0.625. That size alone takes the
  // top half of the texture in V, and every other size takes the whole texture.
  button->SetScale(kMarker * record.width, kMarker * record.length, 1.0f, false);
  button->SetPosition(CellX(x), CellY(y), z, false);
  if (record.width == 2 && record.length == 1) {
    button->SetUVCoords(0.0f, 0.0f, 1.0f, 0.5f);
  } else {
    button->SetUVCoords(0.0f, 0.0f, 1.0f, 1.0f);
  }
  button->Initialize();
  button->BindAction("mouseover_exit", "InsideTerminal", "ClearTooltip");
  button->BindAction("mouseover_enter", "InsideTerminal", "SetTooltip " + record.name);
  char text[64];
  std::snprintf(text, sizeof text, "SetMoveDelete %d %d %d %d", x, y, record.width, record.length);
  // The left button reports the anchor cell and footprint so a move or delete knows which cells to
  // free, while the right button selects the piece for the info panel.
  button->BindAction("mouse0_down", "InsideTerminal", text);
  std::snprintf(text, sizeof text, "SetSelectedItem %d %d", x, y);
  button->BindAction("mouse1_down", "IGTermObjectInfo", text);
  button->BindAction("mouse1_click", "InsideTerminal", "ShowItemInfo");
  return button;
}

// The default and normal states share one look. Only the default state is applied now, and the
// others are used as the pointer hovers or presses.
void ApplyLooks(GUIButton* button, C3DBaseShader* def, C3DBaseShader* over, C3DBaseShader* pressed) {
  button->SetStateShader(GUIBUTTON_DEFAULT, def);
  button->SetStateShader(GUIBUTTON_NORMAL, def);
  button->SetStateShader(GUIBUTTON_MOUSEOVER, over);
  button->SetStateShader(GUIBUTTON_ACTIVE, pressed);
  button->ApplyStateModel(GUIBUTTON_DEFAULT);
  button->ApplyStateShader(GUIBUTTON_DEFAULT);
  // What the button draws now; it keeps its own reference.
  button->SetShader(def);
  if (C3DModel* model = button->GetModel(); model && def) model->SetShader(0, def);
}

}  // namespace

void ActionInsideTerminal::AddPieceButton(const TerminalItemNode& node, bool refreshInfo) {
  AddPieceButton(Scene(), nullptr, node, refreshInfo);
}

void ActionInsideTerminal::AddPieceButton(GUIScene* scene, GridCells* fresh, const TerminalItemNode& node,
                                          bool refreshInfo) {
  TerminalInstance* terminal = GetTerminal();
  // Only the anchor cell has to lie on the grid. Footprint cells past the edge are skipped below.
  if (!terminal || !node.item || !InGrid(static_cast<int>(node.x), static_cast<int>(node.y))) return;
  const TerminalItem& record = *node.item;
  const int x = static_cast<int>(node.x);
  const int y = static_cast<int>(node.y);
  // The button takes slot 0, the free-marker name of its anchor, so MakeCellWidget first destroys
  // that cell's marker.
  GUIButton* button = BuildPieceButton(MakeCellWidget(scene, fresh, GUIKIND_BUTTON, 0, x, y), record, x, y, -0.1f);
  if (!button) return;
  Core3D* graphics = table_->graphics;
  const std::string root = table_->entityManager ? table_->entityManager->GetResourcePath() : std::string();
  // A look the renderer cannot make falls back to the common button.
  const auto look = [&](const std::string& path) -> C3DBaseShader* {
    if (!graphics) return nullptr;
    C3DBaseShader* made = graphics->CreateShader(8, root + path);
    // The fallback can also fail, leaving a null look that ApplyLooks hands on unchanged.
    return made ? made : graphics->CreateShader(8, root + "Interface\\Common\\Button.jsm");
  };
  C3DBaseShader* def = look(record.defShaderName);
  C3DBaseShader* over = look(record.movShaderName);
  C3DBaseShader* pressed = look(record.depShaderName);
  ApplyLooks(button, def, over, pressed);
  // ApplyLooks has given the button its own references, so the ones from CreateShader go back
  // here.
  for (C3DBaseShader* made : {def, over, pressed})
    if (made) graphics->ReleaseResource(made);
  cEntity_BuildingManager* buildings = table_->buildingManager;
  // The tag joins the piece's kind with its position in that kind's list on the building manager.
  // When the item isn't in that list, or there is no manager, no tag is exchanged.
  if (buildings && record.kind < kTerminalObjectGroups) {
    const auto& group = buildings->terminalObjects[record.kind];
    const auto found = std::find(group.begin(), group.end(), node.item);
    if (found != group.end())
      button->ExchangeTag(PieceTag(record.kind, static_cast<uint32_t>(found - group.begin())));
  }
  // For example, a two-by-two piece at (4, 6) marks (4, 6), (5, 6), (4, 7) and (5, 7) as occupied
  // and hides the markers of the last three. The anchor's marker is already gone.
  for (int a = 0; a < record.width; ++a) {
    for (int b = 0; b < record.length; ++b) {
      if (!InGrid(x + a, y + b)) continue;
      terminal->occupied[y + b][x + a] = 1;
      if (a || b) HideAvailableCell(scene, fresh, x + a, y + b);
    }
  }
  if (refreshInfo) RefreshTerminalInfo();
  scene->AddChild(button, true);
  if (fresh) fresh->widgets[0][x][y] = button;
}

// The "stcDrag" picture takes over from the pressed button. It copies that button's look, size,
// UVs and tag, and sits 0.1 in front of it.
void ActionInsideTerminal::BeginDrag(GUIEntity* source) {
  auto* drag = dynamic_cast<Widget*>(SceneChild("stcDrag"));
  auto* from = dynamic_cast<Widget*>(source);
  if (!drag || !from) return;
  const uint32_t tag = static_cast<uint32_t>(from->GetTag());
  TerminalItem* record = RecordOfTag(tag);
  if (!record) return;
  MousePacket release{};
  release.released = 1;
  // The source is sent a release and a pointer exit so it drops its pressed and hover state before
  // the drag takes the pointer.
  from->OnMessage(0, GUIMSG_MOUSE_UP, reinterpret_cast<uintptr_t>(&release));
  from->OnMessage(0, GUIMSG_MOUSE_EXIT, 0);
  drag->SetShader(record->defShader.get());
  if (C3DModel* model = drag->GetModel()) model->SetShader(0, record->defShader.get());
  drag->SetScale(from->ScaleX(), from->ScaleY(), 1.0f, false);
  drag->SetPosition(from->GetPositionX(), from->GetPositionY(), from->GetPositionZ() + 0.1f, false);
  float u[2];
  float v[2];
  from->GetUV0(u);
  from->GetUV1(v);
  drag->SetUVCoords(u[0], v[0], u[1], v[1]);
  drag->UpdateTransform();
  drag->ExchangeTag(tag);
  drag->SetVisible(1);
  Panelis* gui = table_->gui;
  if (gui) gui->SetHoverEntity(drag);
  drag->SetHitPoint(from->GetHitPointX(), from->GetHitPointY());
  // Setting the hover entity and the hit point before firing mouse0_down lets the drag follow the
  // pointer from where the button was grabbed.
  drag->FireEvent(0, "mouse0_down");
}

GUIEntity* ActionInsideTerminal::PieceButtonAt(int x, int y) {
  // A cell's widget is a piece's button or a free cell's marker, under one name.
  return dynamic_cast<GUIButton*>(SceneChild(AvailableName(x, y)));
}

// Calling ShowAvailableCell on the anchor destroys the piece's button, since it bears the same
// name, and puts a free marker there. The terminal's item list is left unchanged; only the grid
// and occupied change.
void ActionInsideTerminal::PickUpPiece(int x, int y, int width, int height) {
  TerminalInstance* terminal = GetTerminal();
  if (!terminal) return;
  for (int a = 0; a < width; ++a) {
    for (int b = 0; b < height; ++b) {
      if (!InGrid(x + a, y + b)) continue;
      ShowAvailableCell(x + a, y + b);
      terminal->occupied[y + b][x + a] = 0;
    }
  }
  // The held anchor is what PlacePiece, RestoreHeldPiece and DeleteHeldPiece act on, and -1 means
  // nothing is held.
  heldX = x;
  heldY = y;
}

void ActionInsideTerminal::RestoreHeldPiece() {
  if (heldX < 0 || heldY < 0) return;
  TerminalInstance* terminal = GetTerminal();
  const int x = heldX;
  const int y = heldY;
  // Held is cleared before anything can fail, so a missing terminal or item still leaves nothing
  // held.
  heldX = heldY = -1;
  if (!terminal) return;
  for (const TerminalItemNode& node : terminal->items) {
    if (static_cast<int>(node.x) == x && static_cast<int>(node.y) == y && node.item) {
      // The button takes the name of the cell's marker, replacing it.
      AddPieceButton(node);
      return;
    }
  }
}

bool ActionInsideTerminal::FootprintFits(TerminalInstance* terminal, const TerminalItem& record, int* x, int* y) {
  // Only footprints of one or two cells per side pass. Odd anchors are moved down to even ones,
  // and the moved values are written back to the caller.
  if (!terminal || record.width < 1 || record.width > 2 || record.length < 1 || record.length > 2) return false;
  // For example, width 2 at x 5 becomes x 4, covering columns 4 and 5.
  if (record.width == 2 && (*x & 1)) --*x;
  if (record.length == 2 && (*y & 1)) --*y;
  for (int a = 0; a < record.width; ++a) {
    for (int b = 0; b < record.length; ++b) {
      const int cx = *x + a;
      const int cy = *y + b;
      if (!InGrid(cx, cy) || !terminal->usable[cy][cx] || terminal->occupied[cy][cx]) return false;
    }
  }
  return true;
}

// A true result only means a cell was found under the pointer. PlacePiece may still refuse the
// piece.
bool ActionInsideTerminal::DropPieceAtCursor() {
  GUIEntity* drag = SceneChild("stcDrag");
  Panelis* gui = table_ ? table_->gui : nullptr;
  GUIScene* scene = Scene();
  CameraView* view = gui ? gui->GetCamera() : nullptr;
  const platform::RECT* client = gui ? gui->GetWrapperBlockRef() : nullptr;
  if (!drag || !drag->IsVisible() || !scene || !view || !client) return false;
  const float width = static_cast<float>(client->right - client->left);
  const float height = static_cast<float>(client->bottom - client->top);
  if (width <= 0.0f || height <= 0.0f) return false;
  // The ray through the pointer as the GUI's own pick casts it, so that a
  // perspective view drops on the marker the player sees under the pointer.
  CameraView lens = *view;
  // The copy is changed so the view the GUI draws with is left as it was.
  if (lens.perspective) lens.focalDistance = kPickDepth;
  const GUIRay ray = ScreenRay(lens, static_cast<float>(gui->GetCursorX()), static_cast<float>(gui->GetCursorY()),
                               width, height);
  int x = 0;
  int y = 0;
  if (!CellUnderRay(ray, &x, &y)) return false;
  PlacePiece(x, y);
  return true;
}

// Widgets are indexed in a depth-first walk from the root, and the first widget met for a slot
// keeps it, so a later widget of the same name is ignored.
void ActionInsideTerminal::IndexCellWidgets(GUIEntity* root, GridCells* cells) {
  if (!root) return;
  int kind = 0, x = 0, y = 0;
  if (CellOfName(root->NameRef(), &kind, &x, &y) && InGrid(x, y) && !cells->widgets[kind][x][y])
    cells->widgets[kind][x][y] = root;
  for (GUIEntity* child : root->Children()) IndexCellWidgets(child, cells);
}

bool ActionInsideTerminal::CellUnderRay(const GUIRay& ray, int* cellX, int* cellY) {
  GUIScene* scene = Scene();
  if (!scene) return false;
  // Each cell's marker as a search of the scene by its name finds it, from
  // one walk of the scene.
  GridCells markers;
  IndexCellWidgets(scene, &markers);
  bool found = false;
  float best = 0.0f;
  for (int x = 0; x < kSide; ++x) {
    for (int y = 0; y < kSide; ++y) {
      auto* marker = dynamic_cast<GUIStatic*>(markers.widgets[0][x][y]);
      // Only free-cell slots holding a GUIStatic with a positive size are tried.
      if (!marker || marker->GetWidth() <= 0.0f || marker->GetHeight() <= 0.0f) continue;
      // Where the ray meets the marker's face, as a share of its box from
      // the middle, then in scene units.
      float fx = 0.0f;
      float fy = 0.0f;
      if (!marker->FacePoint(ray, &fx, &fy)) continue;
      // For example, a hit at 0.75 of the width gives hx 0.25 and, at scale 0.625, dx 0.15625,
      // which is inside kReach. Among all markers in reach the nearest to its own middle wins.
      const float hx = fx / marker->GetWidth() - 0.5f;
      const float hy = fy / marker->GetHeight() - 0.5f;
      const float dx = std::fabs(hx * marker->ScaleX());
      const float dy = std::fabs(hy * marker->ScaleY());
      const float d = std::sqrt(dx * dx + dy * dy);
      if (std::isfinite(d) && dx < kReach && dy < kReach && (!found || d < best)) {
        found = true;
        best = d;
        *cellX = x;
        *cellY = y;
      }
    }
  }
  return found;
}

bool ActionInsideTerminal::PlacePiece(int x, int y) {
  TerminalInstance* terminal = GetTerminal();
  auto* drag = dynamic_cast<Widget*>(SceneChild("stcDrag"));
  if (!terminal || !drag) return false;
  // The piece is first looked up from the drag picture's tag, which BeginDrag copied from the
  // pressed button.
  TerminalItem* record = RecordOfTag(static_cast<uint32_t>(drag->GetTag()));
  // A piece being moved fits by its own footprint: the drag picture's tag
  // can still name the piece an earlier drag showed.
  if (moving && heldX >= 0) {
    const auto held = std::find_if(terminal->items.begin(), terminal->items.end(), [&](const TerminalItemNode& n) {
      return n.item && static_cast<int>(n.x) == heldX && static_cast<int>(n.y) == heldY;
    });
    record = held != terminal->items.end() ? held->item : nullptr;
  }
  // FootprintFits may move x and y to even cells, so the cells used from here on are the checked
  // ones. A moved piece can land on its own old cells because PickUpPiece freed them.
  if (!record || !FootprintFits(terminal, *record, &x, &y)) return false;
  // One line for each change the player makes to the floor.
  if (moving && heldX >= 0) {
    const int fromX = heldX;
    const int fromY = heldY;
    heldX = heldY = -1;
    terminal->MoveTerminalItem(static_cast<uint8_t>(fromX), static_cast<uint8_t>(fromY), static_cast<uint8_t>(x),
                               static_cast<uint8_t>(y));
    // Clearing held before the move means a later RestoreHeldPiece does nothing.
    platform::DebugTracef("[InsideTerminal] %s moved from %d %d to %d %d\n", record->name.c_str(), fromX, fromY, x, y);
  } else {
    // For example, a price of 1250 is traced as "$1250.00".
    platform::DebugTracef("[InsideTerminal] %s bought for $%.02f and placed at %d %d\n", record->name.c_str(),
                          static_cast<double>(record->price), x, y);
    AddFunds(-static_cast<double>(record->price));
    // The piece's date field is filled from the simulation clock, when there is one, before the
    // piece is added.
    if (table_->simulation) table_->simulation->clock.FormatDate(record->date);
    terminal->AddTerminalItem(record, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    // Only business pieces change the list of pieces on offer, so only they rebuild and lay out
    // its buttons.
    if (record->business) {
      RebuildPieceList();
      LayoutPieceButtons();
    }
    RecomputeRatings();
  }
  // The button is made from the node now stored at the checked anchor, which replaces that cell's
  // free marker.
  for (const TerminalItemNode& node : terminal->items) {
    if (static_cast<int>(node.x) == x && static_cast<int>(node.y) == y) {
      AddPieceButton(node);
      break;
    }
  }
  // Buttons are built at z -0.1, and the placed one is brought forward to 0.
  if (GUIEntity* button = SceneChild(AvailableName(x, y))) button->SetPositionZ(0.0f, true);
  RefreshTerminalInfo();
  return true;
}

void ActionInsideTerminal::DeleteHeldPiece() {
  if (heldX < 0 || heldY < 0) return;
  TerminalInstance* terminal = GetTerminal();
  const int x = heldX;
  const int y = heldY;
  heldX = heldY = -1;
  if (!terminal) return;
  TerminalItem* record = nullptr;
  for (const TerminalItemNode& node : terminal->items)
    if (static_cast<int>(node.x) == x && static_cast<int>(node.y) == y) record = node.item;
  if (record) platform::DebugTracef("[InsideTerminal] %s at %d %d removed\n", record->name.c_str(), x, y);
  // Removal goes through the contract manager passed in, and the grid's buttons and markers are
  // not touched here.
  terminal->RemoveTerminalItemWith(static_cast<uint8_t>(x), static_cast<uint8_t>(y), table_->contractManager);
  if (record && record->business) {
    RebuildPieceList();
    LayoutPieceButtons();
  }
  RecomputeRatings();
  RefreshTerminalInfo();
}
