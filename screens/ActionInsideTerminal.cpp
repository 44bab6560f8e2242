/*
 * Runs the terminal furnishing editor. Show opens it over the terminal selected on the game plot,
 * hides the world, and fills the piece list, the list buttons, the grid and the read-outs; Hide
 * and Close show the world again. Pieces of the active category are kept in pieceList as indexes
 * into the building manager's groups, and each list button carries a tag that RecordOfTag turns
 * back into a record. A move starts in OnSetMoveDelete, which picks the piece up and records its
 * cell in heldX and heldY. OnCheckCursorPos then drops or deletes it, and Show, Hide and
 * OnCheckCursorPos each restore a piece still held.
 */
#include "screens/ActionInsideTerminal.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string_view>

#include "base/StringUtil.h"
#include "construction/BuildableObject.h"
#include "construction/BuildingManager.h"
#include "construction/GamePlot.h"
#include "construction/TerminalInstance.h"
#include "simulation/TerminalItem.h"
#include "engine/config/KeyNames.h"
#include "engine/services/C3DModel.h"
#include "engine/services/GlobalWrapper.h"
#include "engine/services/Panelis.h"
#include "game/KV9GameManager.h"
#include "gui/core/GUIButton.h"
#include "gui/core/GUIScene.h"
#include "gui/core/GUIStaticText.h"
#include "gui/core/GUITextBox.h"
#include "gui/core/Widget.h"
#include "screens/ActionIGTermObjectInfo.h"
#include "screens/PanelText.h"
#include "screens/CommandTable.h"
#include "screens/ScreenCommand.h"
#include "screens/ScreenWidgets.h"
#include "simulation/AirportManager.h"
#include "simulation/ContractManager.h"
#include "simulation/Simulation.h"
#include "simulation/StatManager.h"

namespace {

constexpr const char* kScreen = "InsideTerminal";
constexpr const char* kScene = "scnTerminal";
constexpr const char* kPiecePanel = "scnTermObjectProperties";
// Indexed by activeCategory, so entry n is the button of category n.
constexpr const char* kCategoryButtons[] = {"btnTermCheckin", "btnTermBaggage", "btnTermPublic", "btnTermSecurity",
                                            "btnTermRetail"};
// The category the editor always opens on.
constexpr uint8_t kSecurity = 3;
constexpr uint8_t kDikEscape = 1;
constexpr uint8_t kDikUp = 0xC8, kDikDown = 0xD0, kDikLeft = 0xCB, kDikRight = 0xCD;

}  // namespace

ActionInsideTerminal::ActionInsideTerminal(cCore_GlobalWrapper* table)
    : cAction_Base("InsideTerminal"), table_(dynamic_cast<cKV9_GlobalWrapper*>(table)) {
  updated = 1;
  Reset();
}

// Clears all editor state: the drag, the arrow keys, the maze, the bot state and the piece list.
// Held cells at -1 mean nothing is held.
void ActionInsideTerminal::Reset() {
  heldX = heldY = -1;
  moving = false;
  std::fill(std::begin(keys), std::end(keys), false);
  activeCategory = 0;
  std::fill(std::begin(maze), std::end(maze), 0u);
  for (auto& bot : botDirections) std::fill(std::begin(bot), std::end(bot), false);
  for (auto& target : botTargets) target[0] = target[1] = 0.0f;
  pieceList.clear();
  scrollIndex = 0;
}

TerminalInstance* ActionInsideTerminal::GetTerminal() {
  cEntity_GamePlot* plot = table_ ? table_->gamePlot : nullptr;
  cEntity_BuildingManager* buildings = table_ ? table_->buildingManager : nullptr;
  BOInstance* building = plot ? plot->selectedBuilding : nullptr;
  if (!building || !buildings) return nullptr;
  // Only a building the manager still has placed counts, and only if it is a terminal. Anything
  // else gives null, so callers treat the editor as having nothing open.
  if (!screens::IsPlacedBuilding(buildings, building)) return nullptr;
  return dynamic_cast<TerminalInstance*>(building);
}

GUIScene* ActionInsideTerminal::Scene() {
  return screens::FindWidget<GUIScene>(table_ ? table_->gui : nullptr, kScene, kScreen);
}

GUIEntity* ActionInsideTerminal::SceneChild(const std::string& name) {
  GUIScene* scene = Scene();
  return scene ? scene->FindChild(name) : nullptr;
}

void ActionInsideTerminal::EnableWidget(const std::string& name, bool enabled) {
  if (auto* widget = screens::FindChildWidget<GUIEntity>(Scene(), name, kScreen)) widget->SetEnabled(enabled ? 1 : 0);
}

TerminalItem* ActionInsideTerminal::RecordOfTag(uint32_t tag) {
  cEntity_BuildingManager* buildings = table_ ? table_->buildingManager : nullptr;
  // A tag holds the category in its top 8 bits and the index in its low 16, e.g. 0x03000005 is
  // category 3, index 5. An out-of-range category or index gives null.
  const uint32_t category = tag >> 24;
  const uint32_t index = tag & 0xFFFF;
  if (!buildings || category >= kTerminalObjectGroups) return nullptr;
  const auto& group = buildings->terminalObjects[category];
  return index < group.size() ? group[index] : nullptr;
}

void ActionInsideTerminal::AddFunds(double amount) {
  if (table_ && table_->statManager) table_->statManager->AddFunds(amount);
}

void ActionInsideTerminal::RecomputeRatings() {
  if (table_ && table_->statManager) table_->statManager->RecomputeRatings();
}

void ActionInsideTerminal::SetTooltip(const std::string& text) {
  if (auto* box = screens::FindWidget<GUITextBox>(table_ ? table_->gui : nullptr, "tbTermTooltips", kScreen))
    box->SetText(text, true);
}

namespace {

// The `count` numbers after the word; false when one is missing.
bool ReadNumbers(std::string_view rest, int32_t* out, int count) {
  // Reads up to count words. A missing word stops with false, and the slots before it stay
  // written.
  for (int i = 0; i < count; ++i) {
    const std::string token = screens::NextWord(&rest, screens::kBlankOrBar);
    if (token.empty()) return false;
    out[i] = screens::DecimalInt(token);
  }
  return true;
}

}  // namespace

CoreStatus ActionInsideTerminal::Execute(cEntity_Base* sender, uintptr_t source, const std::string& params) {
  // Event words are cut on blanks or bars. The sender and source are passed on for the tooltip,
  // info and key handlers.
  return screens::RunEventRow(Events(), *this, {screens::CutCommand(params, screens::kBlankOrBar), sender, source});
}

std::span<const ActionInsideTerminal::EventRow> ActionInsideTerminal::Events() {
  using Editor = ActionInsideTerminal;
  using Event = screens::ScreenEvent;
  static constexpr EventRow kRows[] = {
      {"show", [](Editor& s, const Event&) { return s.Show(); }},
      {"hide",
       [](Editor& s, const Event&) {
         s.Hide();
         return screens::kNotHandled;
       }},
      {"SetActiveCategory", [](Editor& s, const Event& e) { return s.OnSetActiveCategory(e.command.rest); }},
      {"BeginDragging", [](Editor& s, const Event& e) { return s.OnBeginDragging(e.command.rest); }},
      {"EndDragging",
       [](Editor& s, const Event&) {
         if (GUIEntity* drag = s.SceneChild("stcDrag")) drag->SetVisible(0);
         return CoreStatus{0};
       }},
      {"increaseindex", [](Editor& s, const Event&) { return s.StepIndex(true); }},
      {"decreaseindex", [](Editor& s, const Event&) { return s.StepIndex(false); }},
      {"settooltip",
       [](Editor& s, const Event& e) {
         const std::string_view rest = e.command.rest;
         // A rest made only of blanks or bars is refused. Otherwise the whole rest, inner spaces
         // included, becomes the tooltip.
         if (rest.find_first_not_of(screens::kBlankOrBar) == std::string_view::npos) return screens::kNotHandled;
         s.SetTooltip(std::string(rest));
         return CoreStatus{0};
       }},
      {"setselectiontooltip", [](Editor& s, const Event& e) { return s.OnSetSelectionTooltip(e.sender); }},
      {"cleartooltip",
       [](Editor& s, const Event&) {
         s.SetTooltip("");
         return CoreStatus{0};
       }},
      {"SetMoveDelete", [](Editor& s, const Event& e) { return s.OnSetMoveDelete(e.command.rest); }},
      {"CheckCursorPos", [](Editor& s, const Event&) { return s.OnCheckCursorPos(); }},
      {"ShowItemInfo", [](Editor& s, const Event& e) { return s.OnShowItemInfo(e.sender); }},
      {"HandleKeyRelease", [](Editor& s, const Event& e) { return s.OnKey(e.command.rest, e.sender, false); }},
      {"HandleKeyPress", [](Editor& s, const Event& e) { return s.OnKey(e.command.rest, e.sender, true); }},
  };
  return kRows;
}

CoreStatus ActionInsideTerminal::OnSetActiveCategory(std::string_view rest) {
  int32_t category = 0;
  // Refused when the number is missing or lies outside 0 to kCategories - 1.
  if (!ReadNumbers(rest, &category, 1) || category < 0 || category >= kCategories) return screens::kNotHandled;
  SetActiveCategory(static_cast<uint8_t>(category));
  return 0;
}

CoreStatus ActionInsideTerminal::OnBeginDragging(std::string_view rest) {
  int32_t slot = 0;
  if (!ReadNumbers(rest, &slot, 1) || slot < 0 || slot >= kListButtons) return screens::kNotHandled;
  // The slot must also show a piece, e.g. with scrollIndex 2 and slot 1, pieceList needs at least
  // 4 entries.
  if (scrollIndex + slot >= static_cast<int32_t>(pieceList.size())) return screens::kNotHandled;
  BeginDrag(SceneChild("btnTermItem" + std::to_string(slot)));
  return 0;
}

CoreStatus ActionInsideTerminal::StepIndex(bool forward) {
  // last is the highest index that still fills every button, e.g. with 9 pieces and kListButtons
  // at 6 it is 3. With no more pieces than buttons it is 0.
  const int32_t last = std::max<int32_t>(0, static_cast<int32_t>(pieceList.size()) - kListButtons);
  const int32_t next = scrollIndex + (forward ? 1 : -1);
  // The buttons' enabled state normally keeps the index in range; a word
  // that would leave it is refused.
  if (next < 0 || next > last) return screens::kNotHandled;
  scrollIndex = next;
  // A step one way always makes the opposite step possible again, and reaching an end disables
  // that end's arrow.
  EnableWidget(forward ? "btnTermQueueUp" : "btnTermQueueDown", true);
  if (forward && scrollIndex == last) EnableWidget("btnTermQueueDown", false);
  if (!forward && scrollIndex == 0) EnableWidget("btnTermQueueUp", false);
  LayoutPieceButtons();
  return 0;
}

CoreStatus ActionInsideTerminal::OnSetSelectionTooltip(cEntity_Base* sender) {
  auto* widget = dynamic_cast<GUIEntity*>(sender);
  const std::string name = widget ? widget->GetName() : std::string();
  // The sender's last character is read as its slot digit, so only names ending in 0–9 work. For
  // example, "btnTermItem2" with scrollIndex 3 reads pieceList[5].
  if (name.empty() || name.back() < '0' || name.back() > '9') return screens::kNotHandled;
  const size_t position = static_cast<size_t>(scrollIndex + (name.back() - '0'));
  if (position >= pieceList.size()) return screens::kNotHandled;
  // The tag is rebuilt from the active category, so this reads the same record that
  // LayoutPieceButtons put on that button.
  const TerminalItem* record = RecordOfTag(PieceTag(activeCategory, pieceList[position]));
  if (!record) return screens::kNotHandled;
  SetTooltip(record->name);
  return 0;
}

CoreStatus ActionInsideTerminal::OnSetMoveDelete(std::string_view rest) {
  int32_t v[4] = {};
  if (!ReadNumbers(rest, v, 4)) return screens::kNotHandled;
  TerminalInstance* terminal = GetTerminal();
  // Width and length must each be 1 or 2, and the footprint must fit the kSide grid, e.g. a piece
  // 2 wide can start at most at x kSide - 2.
  const bool inside = v[0] >= 0 && v[1] >= 0 && v[2] >= 1 && v[2] <= 2 && v[3] >= 1 && v[3] <= 2 &&
                      v[0] <= kSide - v[2] && v[1] <= kSide - v[3];
  if (!terminal || !inside) return screens::kNotHandled;
  // Only a piece whose top-left corner is at the given cell matches.
  const auto placed = std::find_if(terminal->items.begin(), terminal->items.end(), [&](const TerminalItemNode& n) {
    return n.item && static_cast<int32_t>(n.x) == v[0] && static_cast<int32_t>(n.y) == v[1];
  });
  if (placed == terminal->items.end()) return screens::kNotHandled;
  // A drag whose release never came: that piece goes back first.
  if (heldX >= 0 && (heldX != v[0] || heldY != v[1])) RestoreHeldPiece();
  // The piece's own button goes and the drag starts from it, whichever
  // widget sent the word: any other sender (the DONE button, a free cell's
  // marker) stays in the scene. Looked up before the pick-up below gives
  // the piece's cells free markers of the same names.
  GUIEntity* button = PieceButtonAt(v[0], v[1]);
  // The piece's own footprint is freed, whatever size the command claims:
  // freeing the claimed one could free a neighbour's cells.
  PickUpPiece(v[0], v[1], placed->item->width, placed->item->length);
  if (button && table_->gui) table_->gui->DestroyEntity(button);
  BeginDrag(button);
  moving = true;
  return 0;
}

CoreStatus ActionInsideTerminal::OnCheckCursorPos() {
  if (!DropPieceAtCursor()) DeleteHeldPiece();
  // A held piece that found no place goes back where it stood.
  RestoreHeldPiece();
  if (GUIEntity* drag = SceneChild("stcDrag")) drag->SetVisible(0);
  moving = false;
  return 0;
}

CoreStatus ActionInsideTerminal::OnShowItemInfo(cEntity_Base* sender) {
  ActionIGTermObjectInfo* info = ActionIGTermObjectInfo::GetInstance();
  const TerminalItemNode* piece = info ? info->SelectedPiece() : nullptr;
  // One named piece starts the arcade instead of the properties panel. It is found through the
  // info panel's selection, not through the sender.
  if (piece && piece->item && str::EqualsNoCase(piece->item->name, "Bramwick Arcade")) {
    StartArcade();
  } else if (GUIEntity* panel = PiecePanel()) {
    panel->OnMessage(reinterpret_cast<uintptr_t>(sender), screens::kMsgShow, 0);
  }
  return screens::kNotHandled;
}

CoreStatus ActionInsideTerminal::OnKey(std::string_view rest, cEntity_Base* sender, bool press) {
  const std::string key = screens::NextWord(&rest, screens::kBlankOrBar);
  const uint8_t code = KeyNameToScanCode(key);
  // Arrow keys map to slots 0 up, 1 down, 2 right and 3 left; any other key gives -1.
  const int index = code == kDikUp ? 0 : code == kDikDown ? 1 : code == kDikRight ? 2 : code == kDikLeft ? 3 : -1;
  if (press && code == kDikEscape) {
    // A piece's panel lies over the editor: Escape closes the topmost only,
    // wherever in the editor or the panel the keys are.
    if (PiecePanelShown()) {
      HidePiecePanel();
      return 0;
    }
    // With no panel open, Escape ends the arcade and hides the scene. It then runs this editor's
    // own "hide" event, so a held piece is restored and the world shown again.
    EndArcade();
    if (GUIScene* scene = Scene()) {
      scene->OnMessage(0, screens::kMsgHide, 0);
      Execute(sender, 0, "hide");
    }
    return 0;
  }
  // An Escape release and every non-arrow key end here and are refused.
  if (index < 0) return screens::kNotHandled;
  if (press) {
    keys[index] = true;
    return 0;
  }
  // A release counts only after a press of the same key was recorded.
  if (!keys[index]) return screens::kNotHandled;
  keys[index] = false;
  return 0;
}

CoreStatus ActionInsideTerminal::Show() {
  TerminalInstance* terminal = GetTerminal();
  if (!terminal) {
    // Nothing to furnish: the editor does not open over a missing terminal.
    Close();
    return screens::kNotHandled;
  }
  RestoreHeldPiece();
  moving = false;
  // The previous category's button is re-enabled before the switch to security disables that
  // category's button, the same order SetActiveCategory uses. RebuildPieceList then resets the
  // scroll index.
  EnableWidget(kCategoryButtons[activeCategory], true);
  activeCategory = kSecurity;
  EnableWidget(kCategoryButtons[activeCategory], false);
  RebuildPieceList();
  LayoutPieceButtons();
  RefreshGrid();
  RecomputeRatings();
  RefreshTerminalInfo();
  // The world is hidden only after the editor's contents are built.
  if (table_->gameManager) table_->gameManager->HideWorld();
  return 0;
}

void ActionInsideTerminal::Hide() {
  // A piece still held when the editor goes keeps its place.
  RestoreHeldPiece();
  moving = false;
  if (GUIEntity* drag = SceneChild("stcDrag")) drag->SetVisible(0);
  HidePiecePanel();
  if (table_ && table_->gameManager) table_->gameManager->ShowWorld();
}

// Unlike Hide, Close forgets the held cell without restoring the piece, hides the scene itself and
// leaves the drag marker as it is.
void ActionInsideTerminal::Close() {
  if (GUIScene* scene = Scene()) scene->SetVisible(0);
  heldX = heldY = -1;
  moving = false;
  HidePiecePanel();
  if (table_ && table_->gameManager) table_->gameManager->ShowWorld();
}

GUIEntity* ActionInsideTerminal::PiecePanel() {
  Panelis* gui = table_ ? table_->gui : nullptr;
  return gui ? gui->FindEntity(kPiecePanel) : nullptr;
}

bool ActionInsideTerminal::PiecePanelShown() {
  GUIEntity* panel = PiecePanel();
  return panel && panel->IsVisible();
}

void ActionInsideTerminal::HidePiecePanel() {
  // The panel of a piece goes with the editor; its own hide puts it back.
  GUIEntity* panel = PiecePanel();
  // Only a visible panel is sent the hide message, so its hide handler does not run a second time.
  if (panel && panel->IsVisible()) panel->OnMessage(0, screens::kMsgHide, 0);
}

void ActionInsideTerminal::SetActiveCategory(uint8_t category) {
  EnableWidget(kCategoryButtons[activeCategory], true);
  activeCategory = category;
  EnableWidget(kCategoryButtons[activeCategory], false);
  RebuildPieceList();
  LayoutPieceButtons();
}

void ActionInsideTerminal::RebuildPieceList() {
  pieceList.clear();
  cEntity_BuildingManager* buildings = table_ ? table_->buildingManager : nullptr;
  cEntity_ContractManager* contracts = table_ ? table_->contractManager : nullptr;
  const uint32_t year = table_ && table_->simulation ? table_->simulation->clock.year : 0;
  // A record is listed only once its year has come, e.g. a record of year 1990 stays out while the
  // clock reads 1989. A record that belongs to a business is listed only while the contract
  // manager reports that business unplaced. Indexes stop at 0xFFFF so they fit a tag's low 16
  // bits.
  if (buildings && activeCategory < kTerminalObjectGroups) {
    const auto& group = buildings->terminalObjects[activeCategory];
    for (size_t i = 0; i < group.size() && i <= 0xFFFF; ++i) {
      const TerminalItem* record = group[i];
      if (!record || record->year > year) continue;
      if (record->business && !(contracts && contracts->IsBusinessUnplaced(record->business))) continue;
      pieceList.push_back(static_cast<uint32_t>(i));
    }
  }
  // A rebuilt list starts at the top, with the up arrow off. The down arrow is on only when there
  // are more pieces than buttons.
  scrollIndex = 0;
  EnableWidget("btnTermQueueUp", false);
  EnableWidget("btnTermQueueDown", pieceList.size() > static_cast<size_t>(kListButtons));
}

void ActionInsideTerminal::LayoutPieceButtons() {
  for (int k = 0; k < kListButtons; ++k) {
    auto* button = screens::FindChildWidget<GUIButton>(Scene(), "btnTermItem" + std::to_string(k), kScreen);
    if (!button) continue;
    const size_t p = static_cast<size_t>(scrollIndex + k);
    TerminalItem* record = p < pieceList.size() ? RecordOfTag(PieceTag(activeCategory, pieceList[p])) : nullptr;
    // A button with no piece behind it gets tag 0 and is hidden.
    if (!record) {
      button->ExchangeTag(0);
      button->SetVisible(0);
      continue;
    }
    button->ExchangeTag(PieceTag(activeCategory, pieceList[p]));
    // A piece wider than it is long shows only the top half of its texture.
    const float v = record->width > record->length ? 0.5f : 1.0f;
    button->SetUVCoords(0.0f, 0.0f, 1.0f, v);
    button->SetStateShader(GUIBUTTON_NORMAL, record->defShader.get());
    button->SetStateShader(GUIBUTTON_DEFAULT, record->defShader.get());
    button->SetStateShader(GUIBUTTON_MOUSEOVER, record->movShader.get());
    button->SetStateShader(GUIBUTTON_ACTIVE, record->depShader.get());
    button->ApplyStateModel(GUIBUTTON_DEFAULT);
    button->ApplyStateShader(GUIBUTTON_DEFAULT);
    button->SetShader(record->defShader.get());
    if (C3DModel* model = button->GetModel(); model && record->defShader.get())
      model->SetShader(0, record->defShader.get());
    // Buttons scale with the footprint at 0.625 per cell, e.g. a 2 by 1 piece gets 1.25 by 0.625.
    button->SetScale(0.625f * record->width, 0.625f * record->length, 1.0f, false);
    // Button k sits 1.328125 below button k - 1, starting 4.9609375 down. Pieces 1 wide sit
    // further right and pieces 1 long sit 0.3125 lower, e.g. button 2 holding a 1 by 1 piece lands
    // at (1.2890625, -7.9296875).
    const float x = record->width == 1 ? 1.2890625f : 0.9765625f;
    float y = -(k * 1.328125f + 4.9609375f);
    if (record->length == 1) y -= 0.3125f;
    button->SetPosition(x, y, 0.0f, true);
    button->SetVisible(1);
  }
}

void ActionInsideTerminal::RefreshTerminalInfo() {
  TerminalInstance* terminal = GetTerminal();
  if (!terminal) return;
  // The read-outs, found in one walk of the GUI.
  static constexpr std::string_view kLabels[] = {
      "stTermName",      "stTermInfoHeading0", "stTermInfoData0", "stTermInfoData1",
      "stTermInfoData2", "stTermInfoData3",    "stTermInfoData4", "stTermInfoData5",
      "stTermInfoData6", "stTermInfoData7",    "stTermInfoData8", "stTermInfoData9"};
  GUIEntity* found[std::size(kLabels)] = {};
  screens::FindEntities(table_->gui, kLabels, std::size(kLabels), found);
  size_t next = 0;
  // Each call fills the next label in kLabels order, so the twelve calls below must stay in that
  // order. A missing or wrong-type label is reported and its text dropped.
  const auto set = [&](const std::string& text) {
    const size_t i = next++;
    if (auto* label = dynamic_cast<GUIStaticText*>(found[i])) {
      label->SetText(text, true);
    } else {
      screens::ReportMissingWidget(kScreen, std::string(kLabels[i]), found[i] != nullptr);
    }
  };
  const StatBlock* stats = table_->statManager ? &table_->statManager->block : nullptr;
  char text[64];
  set(terminal->name);
  const uint32_t hours = terminal->GetConstructionTimeLeft();
  set(hours == 0 ? "Date Built" : "Days Left");
  // While the terminal is being built, the hours left become whole days rounded up, e.g. 25 hours
  // give 2 and 48 hours give 2. Once built, the stored date shows, and an empty date shows "N/A".
  std::string built = hours == 0 ? terminal->date : std::to_string(hours / 24 + (hours % 24 ? 1 : 0));
  set(built.empty() ? "N/A" : built);
  std::snprintf(text, sizeof text, "$%.02f",
                static_cast<double>(terminal->GetType() ? terminal->GetType()->GetBuildCost() : 0.0f));
  set(text);
  std::snprintf(text, sizeof text, "$%.02f", stats ? stats->cash : 0.0);
  set(text);
  const float values[] = {stats ? stats->airlineSatisfaction : 0.0f, stats ? stats->safetyRating : 0.0f,
                          stats ? stats->satisfactionRating : 0.0f, stats ? stats->securityRating : 0.0f};
  for (const float value : values) {
    std::snprintf(text, sizeof text, "%.02f", static_cast<double>(value));
    set(text);
  }
  const uint32_t traffic = table_->airportManager ? table_->airportManager->GetTraffic() : 0;
  set(std::to_string(traffic));
  // Current and earlier passengers are summed in 64 bits.
  const uint64_t passengers = stats ? uint64_t{stats->passengers} + stats->passengersEarlier : 0;
  set(std::to_string(passengers));
  // Health shows as a whole percentage, cut rather than rounded, e.g. 0.856 shows "85%".
  std::snprintf(text, sizeof text, "%d%%", static_cast<int>(terminal->GetHealth() * 100.0f));
  set(text);
}
