/*
 * Runs the build menu. Execute splits each command string into a word and a value, then dispatches
 * to one of these actions: toggling the sliding panel, choosing a category, redrawing after a
 * scroll, hovering or selecting an item. Choosing a category fills items with the reached building
 * types of that category. The scroll bar writes that category's scrollValue, and ListOffset turns
 * it into the index shown on button 0, so the item buttons, ItemOnButton and the in-hand highlight
 * all read one window of items. Opening or closing the panel flips the bottom bar's enabled state
 * and sets moving until a "SetMoving false" arrives.
 */
#include "screens/BuildMenuScreen.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "base/StringUtil.h"
#include "construction/BOInstance.h"
#include "construction/BuildPlacement.h"
#include "construction/BuildableObject.h"
#include "construction/BuildingManager.h"
#include "construction/GamePlot.h"
#include "construction/OID.h"
#include "engine/entity/ActionFactory.h"
#include "engine/entity/EntityManager.h"
#include "engine/services/Core3D.h"
#include "engine/services/GlobalWrapper.h"
#include "engine/services/Panelis.h"
#include "gui/core/GUIButton.h"
#include "gui/core/GUIScrollBar.h"
#include "gui/core/GUIStaticText.h"
#include "scene/AudioManager.h"
#include "screens/ScreenCommand.h"
#include "screens/ScreenWidgets.h"
#include "simulation/ContractManager.h"
#include "simulation/EventManager.h"

namespace {

constexpr CoreStatus kNotHandled = screens::kNotHandled;
constexpr const char* kScreen = "BuildMenuScreen";
// Seven categories, one per category button and one per slot of shownOffset and scrollValue.
// kStorageCategory is the index of the storage-facilities button, which stays disabled while no
// storage type is reached.
constexpr uint32_t kCategories = 7;
constexpr uint32_t kStorageCategory = 3;
// Scroll page size. The scroll bar's maximum is the item count less kPage, and ListOffset
// subtracts kPage again, so the last page shows three items and leaves the fourth button hidden.
constexpr int32_t kPage = 3;
// Panel travel per toggle: the panel moves by minus this to open and by plus this to close.
constexpr float kSlide = 4.453125f;

// The bottom bar's buttons, disabled while the panel is open and enabled while it is closed.
const char* const kBarButtons[] = {"btnIGBuildMenu", "btnIGDestroy",     "btnIGInfo",      "btnIGContracts",
                                   "btnIGPurchaseLand", "btnIGMessages", "btnIGGameDialog"};

// The help topic a selected type starts: class, the type's name (none: any),
// topic.
struct HelpRow {
  uint8_t classCode;
  const char* name;
  uint32_t topic;
};
// SelectObject starts the topic of the first row whose class matches and whose name, when given,
// resolves to the selected type's id. Cargo and cold storage share topic 5, and a class with no
// row starts no topic.
constexpr HelpRow kHelpRows[] = {
    {kClass_Terminal, nullptr, 2},         {kClass_Admin, nullptr, 3},
    {kClass_Storage, "hangar", 4},         {kClass_Storage, "cargo", 5},
    {kClass_Storage, "cold storage", 5},
    {kClass_Runway, nullptr, 6},           {kClass_Organizational, "control tower", 7},
    {kClass_Parking, nullptr, 8},          {kClass_Emergency, "fire station", 9},
    {kClass_Security, "police station", 10}, {kClass_Service, "turnaround", 11},
    {kClass_Service, "Plane Maintain", 12},
};

// The word and what follows it: the first word is cut at a blank or "|";
// the value runs to the next "|".
struct Words {
  std::string word;
  std::string value;
};

// Example: "ActivateCategory 3|x" gives the word "ActivateCategory" and the value "3". A string
// with no separator after its word, such as "ToggleMenu", leaves the value empty. A string made
// only of blanks and bars leaves both empty.
Words ParseWords(const std::string& params) {
  Words out;
  const size_t first = params.find_first_not_of(" |");
  if (first == std::string::npos) return out;
  const size_t end = params.find_first_of(" |", first);
  out.word = params.substr(first, end == std::string::npos ? std::string::npos : end - first);
  if (end == std::string::npos) return out;
  const std::string rest = params.substr(end + 1);
  out.value = rest.substr(0, rest.find('|'));
  return out;
}

// The first token of a value, cut at a blank or "|".
int32_t IndexOf(const std::string& value) {
  const size_t first = value.find_first_not_of(" |");
  if (first == std::string::npos) return -1;
  // atoi gives 0 for a token that is not a number, so -1 comes back only when there is no token.
  // Example: "2 rest" gives 2. When no separator follows the token, the npos length makes substr
  // run to the end of the string.
  return std::atoi(value.substr(first, value.find_first_of(" |", first) - first).c_str());
}

}  // namespace

// table_ is null when the wrapper is not a cKV9_GlobalWrapper, and every method checks for that
// before using it.
BuildMenuScreen::BuildMenuScreen(cCore_GlobalWrapper* table) : table_(dynamic_cast<cKV9_GlobalWrapper*>(table)) {
  Initialize();
}

void BuildMenuScreen::Initialize() {
  open = 0;
  moving = false;
  currentCategory = kNoCategory;
  std::fill(std::begin(shownOffset), std::end(shownOffset), 0);
  // The largest int32 makes n - value - kPage negative for any item count, so ListOffset yields 0
  // until a scroll bar changes the value.
  std::fill(std::begin(scrollValue), std::end(scrollValue), 0x7FFFFFFF);
  items.clear();
  Panelis* gui = table_ ? table_->gui : nullptr;
  if (!gui || !gui->GetWorld()) return;
  // Made in the front end, before the in-game interface is loaded: there is
  // no panel or bar to put back yet, and nothing is missing.
  GUIEntity* panel = gui->FindEntity("scnBuildMenu");
  if (!panel) return;
  // Puts the panel back where a closed panel sits, matching open = 0. The bar is enabled because
  // it is enabled whenever the panel is closed.
  panel->SetPositionX(20.0f, true);
  EnableBar(true);
}

void BuildMenuScreen::EnableBar(bool enabled) {
  // The bar's buttons, found in one walk of the GUI.
  std::array<std::string_view, std::size(kBarButtons)> names{};
  std::copy(std::begin(kBarButtons), std::end(kBarButtons), names.begin());
  std::array<GUIEntity*, std::size(kBarButtons)> found{};
  // Entries not found stay null and are reported one by one. The buttons that were found are still
  // set.
  screens::FindEntities(table_ ? table_->gui : nullptr, names.data(), names.size(), found.data());
  for (size_t i = 0; i < names.size(); ++i) {
    if (found[i]) {
      found[i]->SetEnabled(enabled ? 1 : 0);
    } else {
      screens::ReportMissingWidget(kScreen, std::string(names[i]), false);
    }
  }
}

void BuildMenuScreen::SetText(const char* widget, const std::string& text) {
  Panelis* gui = table_ ? table_->gui : nullptr;
  if (auto* label = screens::FindWidget<GUIStaticText>(gui, widget, kScreen)) label->SetText(text, true);
}

int32_t BuildMenuScreen::ListOffset() const {
  if (currentCategory >= kCategories) return 0;
  const int64_t n = static_cast<int64_t>(items.size());
  // Example: 10 items, scroll value 7 gives max(0, 10 - 7 - 3) = 0, so the buttons show items 0-3.
  // A scroll value of 0 gives offset 7, so buttons 0-2 show items 7-9 and button 3 is empty. Fewer
  // than kPage items always give 0.
  return static_cast<int32_t>(std::max<int64_t>(0, n - scrollValue[currentCategory] - kPage));
}

cBuildableObject* BuildMenuScreen::ItemOnButton(int32_t button) const {
  if (currentCategory >= kCategories || button < 0 || button >= kItemButtons) return nullptr;
  const size_t index = static_cast<size_t>(ListOffset() + button);
  // Past the end of items the button shows nothing, and RefreshItemButtons hides it.
  return index < items.size() ? items[index] : nullptr;
}

CoreStatus BuildMenuScreen::Execute(cEntity_Base* target, uintptr_t source, const std::string& params) {
  const Words words = ParseWords(params);
  const std::string& word = words.word;
  if (word.empty()) return kNotHandled;
  cEntity_BuildingManager* manager = table_ ? table_->buildingManager : nullptr;
  // Taken once, before any handler changes the placement object. While an object is in hand,
  // hovering leaves the read-outs empty.
  const bool inHand = manager && manager->GetPlacementObject();
  if (str::EqualsNoCase(word, "ToggleMenu")) return ToggleMenu(source);
  if (str::EqualsNoCase(word, "SetMoving")) {
    if (words.value.empty()) return kNotHandled;
    // Any value other than "true" (in any case) or "1" clears moving.
    moving = str::EqualsNoCase(words.value, "true") || words.value == "1";
    // source carries the sending entity as an integer. When it is a widget, its pending
    // multi-action is run.
    if (auto* widget = dynamic_cast<GUIEntity*>(reinterpret_cast<cEntity_Base*>(source)))
      widget->RunPendingMultiAction();
    return 0;
  }
  if (str::EqualsNoCase(word, "ActivateCategory")) {
    // A value that is not a number gives category 0. Out-of-range categories are ignored, but
    // demolish mode is left in every case.
    const int32_t category = std::atoi(words.value.c_str());
    if (category >= 0 && static_cast<uint32_t>(category) < kCategories)
      ShowCategory(static_cast<uint32_t>(category), false);
    if (table_ && table_->gamePlot) table_->gamePlot->Placement().LeaveDemolishMode();
    return 0;
  }
  if (str::EqualsNoCase(word, "Update")) {
    // Redraws only when the offset differs from the one last drawn for this category, for example
    // after the scroll bar moved scrollValue.
    if (currentCategory < kCategories && ListOffset() != shownOffset[currentCategory]) {
      RefreshItemButtons();
      if (!inHand && hoveredButton_ >= 0) {
        RefreshInfo();
        ShowInfo(ItemOnButton(hoveredButton_));
      }
    }
    return 0;
  }
  if (str::EqualsNoCase(word, "MouseOver")) {
    // Recorded even while an object is in hand, so that a later Update knows which button the
    // pointer rests on.
    hoveredButton_ = IndexOf(words.value);
    if (!inHand) ShowInfo(ItemOnButton(hoveredButton_));
    return 0;
  }
  if (str::EqualsNoCase(word, "MouseExit")) {
    hoveredButton_ = -1;
    if (!inHand) RefreshInfo();
    return 0;
  }
  if (str::EqualsNoCase(word, "SelectObject"))
    return SelectObject(dynamic_cast<GUIEntity*>(target), IndexOf(words.value));
  return kNotHandled;
}

// The keys send the words the bar's and the menu's buttons send, from the
// buttons themselves.
void BuildMenuScreen::ToggleFromKey() {
  // source 0 means the key toggle has no sender whose pending multi-action would run. ToggleMenu
  // does not use the target.
  Execute(screens::FindWidget<GUIEntity>(table_ ? table_->gui : nullptr, "btnIGBuildMenu", kScreen), 0,
          "ToggleMenu");
}

void BuildMenuScreen::ActivateCategoryFromKey(uint32_t category) {
  static constexpr const char* kCategoryButtons[] = {
      "btnBMCScenery",           "btnBMCPublicServices",    "btnBMCAirportSupport",    "btnBMCStorageFacilities",
      "btnBMCAirsideNavigation", "btnBMCTransportation",    "btnBMCEmergencyServices",
  };
  // Keys for indexes past the seven category buttons do nothing.
  if (category >= std::size(kCategoryButtons)) return;
  // Going through Execute means a category key also leaves demolish mode, as the button does.
  Execute(screens::FindWidget<GUIEntity>(table_ ? table_->gui : nullptr, kCategoryButtons[category], kScreen), 0,
          "ActivateCategory " + std::to_string(category));
}

CoreStatus BuildMenuScreen::ToggleMenu(uintptr_t source) {
  // Toggles are ignored while the panel slides. The "SetMoving false" at the end of the slide
  // command, or the jump branch below, clears moving.
  if (moving) return 0;
  // The first opening shows category 0 with force set, so its items and scroll bar are filled.
  if (currentCategory == kNoCategory) ShowCategory(0, true);
  Panelis* gui = table_ ? table_->gui : nullptr;
  GUIEntity* panel = screens::FindWidget<GUIEntity>(gui, "scnBuildMenu", kScreen);
  if (!panel) return kNotHandled;
  // table_ is non-null here, because the panel was found through table_->gui.
  cAction_Factory* factory = table_->actionFactory;
  cAction_Base* slide = factory ? factory->GetAction("MultiAction") : nullptr;
  cEntity_EventManager* events = table_->eventManager;
  char command[96];
  if (open) {
    // The slide action moves the panel by kSlide and then sends "BuildMenu SetMoving false" back
    // to this screen.
    std::snprintf(command, sizeof command, "1 MoveWidget %.6f 0.0 0.0 %.6f;BuildMenu SetMoving false", kSlide, kSlide);
    // The menu the object was taken from goes away: the object is put down
    // with it, as Escape or the right button puts it down.
    cEntity_BuildingManager* manager = table_->buildingManager;
    if (manager && manager->GetPlacementObject() && table_->gamePlot)
      table_->gamePlot->Placement().SetPlacementObject(nullptr, true);
  } else {
    if (events) events->ClearHelpWait(1, 1, 6);
    std::snprintf(command, sizeof command, "1 MoveWidget %.6f 0.0 0.0 %.6f;BuildMenu SetMoving false", -kSlide,
                  kSlide);
    if (table_->gamePlot) table_->gamePlot->Placement().LeaveDemolishMode();
    // Opening clears a waiting help item and starts help topic 1.
    if (events) events->StartHelpTopic(1);
  }
  moving = true;
  // open flips only after the command has been chosen from its old value.
  open = open ? 0 : 1;
  // The bar is disabled while the panel is open.
  EnableBar(!open);
  if (table_->audioManager) {
    const std::string root = table_->entityManager ? table_->entityManager->GetResourcePath() : std::string();
    table_->audioManager->PlaySound(root + "Sounds\\INT_ddown.wav", false, 0);
  }
  if (slide) {
    slide->Execute(panel, source, command);
    // The action is released right after it runs, so the screen keeps no reference to it.
    factory->ReleaseAction(slide);
  } else {
    // Without the sliding action the panel jumps: nothing will report the
    // end of a move.
    panel->MoveBy(open ? -kSlide : kSlide, 0.0f, 0.0f, true);
    moving = false;
  }
  // Rechecked on every opening, because the storage types reached can change while the panel is
  // closed.
  if (open) RefreshStorageButton();
  return 0;
}

void BuildMenuScreen::RefreshStorageButton() {
  Panelis* gui = table_ ? table_->gui : nullptr;
  GUIEntity* button = screens::FindWidget<GUIEntity>(gui, "btnBMCStorageFacilities", kScreen);
  if (!button) return;
  const uint8_t wanted = HasStorageItems() ? 1 : 0;
  // Set only when it differs, so an unchanged button is not touched.
  if (*button->IsEnabledPtr() != wanted) button->SetEnabled(wanted);
}

bool BuildMenuScreen::HasStorageItems() {
  cEntity_BuildingManager* manager = table_ ? table_->buildingManager : nullptr;
  if (!manager) return false;
  const uint16_t ids = manager->GetTypeCount(kClass_Storage);
  // Any id at any level of the storage class whose technology level is reached is enough.
  for (uint16_t id = 0; id < ids; ++id) {
    for (uint8_t level = 0; level < kBuildingLevelCount; ++level) {
      cBuildableObject* type = manager->GetBuildingType(kClass_Storage, id, level);
      if (type && cBuildPlacement::TechLevelReached(manager, type->GetTechLevel())) return true;
    }
  }
  return false;
}

void BuildMenuScreen::CollectCategoryItems() {
  items.clear();
  cEntity_BuildingManager* manager = table_ ? table_->buildingManager : nullptr;
  if (!manager) return;
  cEntity_ContractManager* contracts = table_->contractManager;
  // Visits class, then id, then level, so items keep that order on the buttons.
  for (uint8_t cls = 0; cls < kBuildingClassCount; ++cls) {
    const uint16_t ids = manager->GetTypeCount(cls);
    for (uint16_t id = 0; id < ids; ++id) {
      for (uint8_t level = 0; level < kBuildingLevelCount; ++level) {
        cBuildableObject* type = manager->GetBuildingType(cls, id, level);
        if (!type || type->GetCategory() != currentCategory) continue;
        if (!cBuildPlacement::TechLevelReached(manager, type->GetTechLevel())) continue;
        // An amenity is offered only for a signed business not yet placed.
        if (cls == kClass_Amenity &&
            (!type->GetBusinessContract() || !contracts || !contracts->IsBusinessUnplaced(type->GetBusinessContract())))
          continue;
        items.push_back(type);
      }
    }
  }
}

void BuildMenuScreen::ShowCategory(uint32_t category, bool force) {
  if (category >= kCategories) return;
  // A refused storage category leaves currentCategory and the shown items as they were.
  if (category == kStorageCategory && !HasStorageItems()) return;
  // Reselecting the shown category without force keeps its items and scroll as they are.
  if (category == currentCategory && !force) return;
  currentCategory = category;
  CollectCategoryItems();
  Panelis* gui = table_ ? table_->gui : nullptr;
  if (auto* bar = screens::FindWidget<GUIScrollBar>(gui, "sbBMBuildings", kScreen)) {
    // Each category's bar is bound to its own scrollValue slot, so a category keeps its scroll
    // position when the player comes back to it.
    bar->BindValue(&scrollValue[category]);
    bar->SetMax(static_cast<int32_t>(items.size()) - kPage);
    bar->SetPageSize(kPage);
    bar->SetEnabled(1);
    bar->SetSnapThumb(1);
    bar->SetValue(scrollValue[category]);
    bar->SetSnapThumb(0);
  }
  cEntity_BuildingManager* manager = table_ ? table_->buildingManager : nullptr;
  if (manager) SetText("sttBMCategory", manager->GetCategoryName(static_cast<uint8_t>(category)));
  // Showing category 1 starts help topic 15.
  if (category == 1 && table_->eventManager) table_->eventManager->StartHelpTopic(15);
  if (force) RefreshStorageButton();
  RefreshItemButtons();
}

void BuildMenuScreen::RefreshItemButtons() {
  if (currentCategory >= kCategories) return;
  // Recording the offset drawn lets the Update word skip redraws until a scroll changes it.
  shownOffset[currentCategory] = ListOffset();
  Panelis* gui = table_ ? table_->gui : nullptr;
  Core3D* graphics = table_ ? table_->graphics : nullptr;
  const std::string root = table_ && table_->entityManager ? table_->entityManager->GetResourcePath() : std::string();
  for (int32_t i = 0; i < kItemButtons; ++i) {
    char name[24];
    std::snprintf(name, sizeof name, "btnBMObject%d", i);
    auto* button = screens::FindWidget<GUIButton>(gui, name, kScreen);
    if (!button) continue;
    cBuildableObject* type = ItemOnButton(i);
    if (!type) {
      button->SetVisible(0);
      continue;
    }
    button->SetVisible(1);
    // One shader made from the type's thumbnail, found under the resource path, serves every
    // button state and the button's model.
    C3DBaseShader* look = graphics ? graphics->CreateShader(8, root + type->GetThumbnail()) : nullptr;
    for (int32_t state : {GUIBUTTON_MOUSEOVER, GUIBUTTON_NORMAL, GUIBUTTON_DEFAULT, GUIBUTTON_ACTIVE})
      button->SetStateShader(state, look);
    button->ApplyStateModel(GUIBUTTON_NORMAL);
    button->ApplyStateShader(GUIBUTTON_NORMAL);
    if (C3DModel* model = button->GetModel(); model && look) model->SetShader(0, look);
    // The button keeps its own references.
    if (look) graphics->ReleaseResource(look);
    char info[24];
    std::snprintf(info, sizeof info, "ShowInfo %d", i);
    button->BindAction("mouse1_click", "BuildMenu", info);
  }
  // The window of items may have moved, so the in-hand frame is placed again or hidden.
  FollowItemInHand();
}

void BuildMenuScreen::FollowItemInHand() {
  Panelis* gui = table_ ? table_->gui : nullptr;
  auto* highlight = screens::FindWidget<GUIEntity>(gui, "stcBMHighlight", kScreen);
  if (!highlight) return;
  cEntity_BuildingManager* manager = table_ ? table_->buildingManager : nullptr;
  BOInstance* inHand = manager ? manager->GetPlacementObject() : nullptr;
  cBuildableObject* type = inHand ? inHand->GetType() : nullptr;
  // The frame marks the button that shows the item in hand; another
  // category, or a scroll that moves the item off the buttons, leaves no
  // button to mark.
  for (int32_t i = 0; type && i < kItemButtons; ++i) {
    cBuildableObject* shown = ItemOnButton(i);
    // A type is matched on class, id and level together, as it was collected.
    if (!shown || shown->GetClass() != type->GetClass() || shown->GetId() != type->GetId() ||
        shown->GetLevel() != type->GetLevel())
      continue;
    char name[24];
    std::snprintf(name, sizeof name, "btnBMObject%d", i);
    if (GUIEntity* button = screens::FindWidget<GUIEntity>(gui, name, kScreen)) {
      PlaceHighlight(highlight, button, i);
      return;
    }
  }
  highlight->SetVisible(0);
}

void BuildMenuScreen::PlaceHighlight(GUIEntity* highlight, GUIEntity* button, int32_t index) {
  highlight->SetVisible(1);
  // The frame sits a fixed step below the button's own Y position.
  if (button) highlight->SetPositionY(button->GetPositionY() - 0.078125f, true);
  // Button 3 gets a shorter vertical scale than the other buttons.
  highlight->SetScale(1.9140625f, index == 3 ? 0.8203125f : 1.9140625f, 1.0f, true);
}

void BuildMenuScreen::ShowInfo(cBuildableObject* type) {
  if (!type) return;
  SetText("sttBMName", type->GetName());
  char size[32];
  // The footprint is shown unrotated as width by length, for example "2 x 3".
  std::snprintf(size, sizeof size, "%d x %d", type->GetWidthRotated(0), type->GetLengthRotated(0));
  SetText("sttBMDimensions", size);
  char cost[48];
  // Example: a build cost of 1500 is shown as "$1500.00".
  std::snprintf(cost, sizeof cost, "$%.2f", static_cast<double>(type->GetBuildCost()));
  SetText("sttBMBuildCost", cost);
}

void BuildMenuScreen::RefreshInfo() {
  // The highlight and the three read-outs, found in one walk of the GUI.
  static constexpr std::string_view kNames[] = {"stcBMHighlight", "sttBMDimensions", "sttBMBuildCost", "sttBMName"};
  GUIEntity* found[std::size(kNames)] = {};
  // The first entry is hidden and the three texts are emptied. A missing entry is reported, and
  // the flag tells the report when an entity was found but is not a static text.
  screens::FindEntities(table_ ? table_->gui : nullptr, kNames, std::size(kNames), found);
  if (found[0]) {
    found[0]->SetVisible(0);
  } else {
    screens::ReportMissingWidget(kScreen, std::string(kNames[0]), false);
  }
  for (size_t i = 1; i < std::size(kNames); ++i) {
    if (auto* label = dynamic_cast<GUIStaticText*>(found[i])) {
      label->SetText("", true);
    } else {
      screens::ReportMissingWidget(kScreen, std::string(kNames[i]), found[i] != nullptr);
    }
  }
}

CoreStatus BuildMenuScreen::SelectObject(GUIEntity* target, int32_t button) {
  cBuildableObject* type = ItemOnButton(button);
  cEntity_BuildingManager* manager = table_ ? table_->buildingManager : nullptr;
  // Needs a shown item, a building manager and a game plot, or the word counts as not handled.
  if (!type || !manager || !table_->gamePlot) return kNotHandled;
  BOInstance* object = manager->SelectBuildingType(type->GetClass(), type->GetId(), type->GetLevel());
  if (!object) return kNotHandled;
  // Out of sight until the cursor brings it onto the plot.
  object->world.m[3][1] -= 255.0f;
  cBuildPlacement& hand = table_->gamePlot->Placement();
  // The new object becomes the placement object, the one the cursor carries.
  hand.SetPlacementObject(object, true);
  // A new object in hand empties the read-outs, which named the item last
  // hovered while the hand was empty (perhaps of another category); they
  // stay empty while the hand holds it.
  RefreshInfo();
  Panelis* gui = table_->gui;
  if (GUIEntity* highlight = screens::FindWidget<GUIEntity>(gui, "stcBMHighlight", kScreen))
    PlaceHighlight(highlight, target, button);
  // Taking an object leaves demolish mode, as opening the panel and choosing a category do.
  hand.LeaveDemolishMode();
  // Only the first matching row starts a topic. Example: a storage type whose id equals the index
  // found for "cargo" starts topic 5.
  for (const HelpRow& row : kHelpRows) {
    if (row.classCode != type->GetClass()) continue;
    if (row.name && manager->FindTypeIndexByName(row.classCode, row.name) != type->GetId()) continue;
    if (table_->eventManager) table_->eventManager->StartHelpTopic(row.topic);
    break;
  }
  return 0;
}

void BuildMenuScreen::StartRoadPlacement() {
  // Forces category 5 even when it is already shown, so its items and buttons are rebuilt before
  // the road is taken.
  ShowCategory(5, true);
  cEntity_BuildingManager* manager = table_ ? table_->buildingManager : nullptr;
  if (!manager || !table_->gamePlot) return;
  const uint16_t id = manager->FindTypeIndexByName(kClass_Road, "Road");
  // The road is taken at level 1 of the type named "Road".
  BOInstance* road = manager->SelectBuildingType(kClass_Road, id, 1);
  if (!road) return;
  // Moved down in the same way as an object selected from the menu.
  road->world.m[3][1] -= 255.0f;
  table_->gamePlot->Placement().SetPlacementObject(road, true);
  RefreshInfo();
  // The category was shown before the road came into hand.
  FollowItemInHand();
}
