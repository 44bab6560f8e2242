// The build-menu screen and the demolish dialog on the real GUI over the
// building hand's road world: opening and closing the panel, categories
// and their item buttons, the info texts, selecting a type for placement,
// road placement, and the dialog's two words.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "construction/tests/HandWorld.h"
#include "gui/core/GUIScrollBar.h"
#include "gui/core/tests/GUITestKit.h"
#include "screens/ActionDemolishDialog.h"
#include "screens/BuildMenuScreen.h"

namespace {

constexpr CoreStatus kNotHandled = static_cast<CoreStatus>(0x80150003);

struct ScreenWorld : handtest::HandWorld {
  ScreenWorld() : HandWorld(false) {
    panel = kit.Make<GUIScene>(GUIKIND_SCENE, "scnBuildMenu", nullptr, 0, 0, 0);
    for (int i = 0; i < 4; ++i)
      kit.Make<GUIButton>(GUIKIND_BUTTON, "btnBMObject" + std::to_string(i), panel, 0, -1.0f * i, 0);
    kit.Make<GUIScrollBar>(GUIKIND_SCROLLBAR, "sbBMBuildings", panel, 0, 0, 0);
    for (const char* text : {"sttBMCategory", "sttBMName", "sttBMDimensions", "sttBMBuildCost"})
      kit.Make<GUIStaticText>(GUIKIND_STATICTEXT, text, panel, 0, 0, 0);
    kit.Make<GUIStatic>(GUIKIND_STATIC, "stcBMHighlight", panel, 0, 0, 0)->SetVisible(0);
    for (const char* button : {"btnBMCStorageFacilities", "btnIGBuildMenu", "btnIGDestroy", "btnIGInfo",
                               "btnIGContracts", "btnIGPurchaseLand", "btnIGMessages", "btnIGGameDialog"})
      kit.Make<GUIButton>(GUIKIND_BUTTON, button, nullptr, 0, 0, 0);
    table().gui = &kit.gui;
    screen = new BuildMenuScreen(&table());
    table().actionFactory->RegisterAction(screen, false);
    slide = new guitest::Recorder("MultiAction");
    table().actionFactory->RegisterAction(slide, false);
  }
  ~ScreenWorld() {
    buildings.SetPlacementObject(nullptr, true);
    table().gui = nullptr;
    table().graphics = nullptr;
  }

  CoreStatus Say(const std::string& words, cEntity_Base* target = nullptr) { return screen->Execute(target, 0, words); }
  GUIEntity* Widget(const std::string& name) { return kit.gui.FindEntity(name); }
  bool Visible(const std::string& name) { return *Widget(name)->IsVisiblePtr() != 0; }
  bool Enabled(const std::string& name) { return *Widget(name)->IsEnabledPtr() != 0; }
  std::string Text(const std::string& name) { return static_cast<GUIStaticText*>(Widget(name))->GetText(); }
  // `n` types of the category, reached unless told.
  std::vector<simkit::FakeType*> Types(uint8_t cls, uint8_t category, int n, uint32_t tech = 0) {
    std::vector<simkit::FakeType*> made;
    for (int i = 0; i < n; ++i) {
      simkit::FakeType* type = buildings.Define(cls, "Type" + std::to_string(++made_), 2, 3);
      type->SetCategory(category);
      type->techLevel = tech;
      type->SetThumbnail("thumb.jsm");
      made.push_back(type);
    }
    return made;
  }

  int made_ = 0;
  guitest::Kit kit;
  GUIEntity* panel = nullptr;
  BuildMenuScreen* screen = nullptr;   // owned by the action factory
  guitest::Recorder* slide = nullptr;  // owned by the action factory
};

TEST(BuildMenuScreenTest, TogglingSlidesThePanelOnceAtATime) {
  ScreenWorld w;
  w.Types(1, 0, 2);
  EXPECT_EQ(w.Say("ToggleMenu"), 0);
  EXPECT_EQ(w.screen->currentCategory, 0u);
  EXPECT_EQ(w.screen->open, 1);
  EXPECT_TRUE(w.screen->moving);
  EXPECT_FALSE(w.Enabled("btnIGContracts"));
  ASSERT_EQ(w.slide->log.size(), 1u);
  EXPECT_EQ(w.slide->log[0], "scnBuildMenu|1 MoveWidget -4.453125 0.0 0.0 4.453125;BuildMenu SetMoving false");
  EXPECT_EQ(w.roads.world.audio.calls.back(),
            "play " + w.table().entityManager->GetResourcePath() + "Sounds\\INT_ddown.wav once 0");
  // Ignored while the panel still moves.
  EXPECT_EQ(w.Say("ToggleMenu"), 0);
  EXPECT_EQ(w.slide->log.size(), 1u);
  EXPECT_EQ(w.Say("SetMoving false"), 0);
  EXPECT_FALSE(w.screen->moving);
  EXPECT_EQ(w.Say("ToggleMenu"), 0);
  EXPECT_EQ(w.screen->open, 0);
  EXPECT_TRUE(w.Enabled("btnIGContracts"));
  EXPECT_EQ(w.slide->log.back(), "scnBuildMenu|1 MoveWidget 4.453125 0.0 0.0 4.453125;BuildMenu SetMoving false");
}

TEST(BuildMenuScreenTest, SetMovingReadsItsValueToTheNextBar) {
  struct Case {
    const char* words;
    CoreStatus answer;
    bool moving;
  };
  const Case cases[] = {
      {"SetMoving TRUE", 0, true},  {"SetMoving 1", 0, true},       {"SetMoving true|more", 0, true},
      {"SetMoving true ", 0, false}, {"setmoving false", 0, false}, {"SetMoving", kNotHandled, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    ScreenWorld w;
    EXPECT_EQ(w.Say(c.words), c.answer);
    EXPECT_EQ(w.screen->moving, c.moving);
  }
}

TEST(BuildMenuScreenTest, ItemButtonsShowTheScrolledWindowOfTheCategory) {
  struct Case {
    const char* name;
    int count;
    int32_t scroll;  // the scroll bar's value after showing; -1: as shown
    std::vector<int> shown;  // item index on buttons 0-3, -1 hidden
  };
  const Case cases[] = {
      {"two items", 2, -1, {0, 1, -1, -1}},
      {"ten items at the top", 10, -1, {0, 1, 2, 3}},
      {"ten items scrolled to the end", 10, 0, {7, 8, 9, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenWorld w;
    std::vector<simkit::FakeType*> types = w.Types(9, 6, c.count);
    w.Types(9, 6, 2, 16);  // past the flags: never listed
    w.screen->ShowCategory(6, true);
    EXPECT_EQ(w.Text("sttBMCategory"), "Emergency Services");
    EXPECT_EQ(w.screen->items.size(), static_cast<size_t>(c.count));
    if (c.scroll >= 0) {
      w.screen->scrollValue[6] = c.scroll;
      EXPECT_EQ(w.Say("Update"), 0);
    }
    for (int i = 0; i < 4; ++i) {
      const std::string button = "btnBMObject" + std::to_string(i);
      EXPECT_EQ(w.Visible(button), c.shown[i] >= 0) << button;
      if (c.shown[i] < 0) continue;
      EXPECT_EQ(w.Say("MouseOver " + std::to_string(i)), 0);
      EXPECT_EQ(w.Text("sttBMName"), types[c.shown[i]]->name) << button;
    }
  }
}

// The list's offset is worked out in 64 bits: from the initial scroll value
// 0x7FFFFFFF, with no scroll bar to clamp it, a list of 0 or 1 items would
// overflow 32-bit arithmetic and show no item.
TEST(BuildMenuScreenTest, WithoutAScrollBarTheListStartsAtItsTop) {
  struct Case {
    const char* name;
    int count;
    std::vector<int> shown;  // item index on buttons 0-3, -1 hidden
  };
  const Case cases[] = {
      {"no item", 0, {-1, -1, -1, -1}},
      {"one item", 1, {0, -1, -1, -1}},
      {"two items", 2, {0, 1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenWorld w;
    ASSERT_TRUE(status::Succeeded(w.kit.gui.DestroyEntity(w.Widget("sbBMBuildings"))));
    std::vector<simkit::FakeType*> types = w.Types(9, 6, c.count);
    ASSERT_EQ(w.screen->scrollValue[6], 0x7FFFFFFF);
    w.screen->ShowCategory(6, true);
    EXPECT_EQ(w.screen->ListOffset(), 0);
    for (int i = 0; i < 4; ++i) {
      const std::string button = "btnBMObject" + std::to_string(i);
      EXPECT_EQ(w.Visible(button), c.shown[i] >= 0) << button;
      if (c.shown[i] < 0) continue;
      EXPECT_EQ(w.Say("MouseOver " + std::to_string(i)), 0);
      EXPECT_EQ(w.Text("sttBMName"), types[c.shown[i]]->name) << button;
    }
  }
}

// Each holder of a thumbnail counts its own reference: an item button's four
// state pictures and the face it shows hold five, two buttons showing one
// picture ten, and the screen gives back the reference it was made with. The
// pictures of a category shown on the same buttons in their place give
// every reference back (the fake renderer stops the test on a release below
// zero).
TEST(BuildMenuScreenTest, EachButtonStateHoldsItsOwnThumbnailReference) {
  ScreenWorld w;
  w.table().graphics = &w.kit.renderer;
  const std::string root = w.table().entityManager->GetResourcePath();
  std::vector<simkit::FakeType*> types = w.Types(9, 6, 3);
  types[0]->SetThumbnail("own.jsm");
  types[1]->SetThumbnail("shared.jsm");
  types[2]->SetThumbnail("shared.jsm");
  for (simkit::FakeType* type : w.Types(9, 2, 3)) type->SetThumbnail("other.jsm");
  // The references the renderer's shaders of that picture hold.
  const auto refs = [&](const std::string& picture) {
    int held = 0;
    for (const auto& shader : w.kit.renderer.shaders)
      if (shader->Name() == root + picture) held += shader->GetRefCount();
    return held;
  };
  struct Case {
    const char* name;
    uint32_t category;
    int own, shared, other;
  };
  const Case cases[] = {
      {"a picture on one button", 6, 5, 10, 0},
      {"another category on the same buttons", 2, 0, 0, 15},
      {"shown again", 6, 5, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w.screen->ShowCategory(c.category, true);
    EXPECT_EQ(refs("own.jsm"), c.own);
    EXPECT_EQ(refs("shared.jsm"), c.shared);
    EXPECT_EQ(refs("other.jsm"), c.other);
    auto* first = dynamic_cast<GUIButton*>(w.Widget("btnBMObject0"));
    ASSERT_NE(first, nullptr);
    for (int32_t state : {GUIBUTTON_MOUSEOVER, GUIBUTTON_NORMAL, GUIBUTTON_DEFAULT, GUIBUTTON_ACTIVE})
      EXPECT_EQ(first->GetStateShader(state), first->GetShader()) << "state " << state;
  }
}

TEST(BuildMenuScreenTest, TheStorageCategoryWaitsForAReachedStorageType) {
  ScreenWorld w;
  w.Types(7, 3, 1, 4);
  w.hand().EnterDemolishMode();
  EXPECT_EQ(w.Say("ActivateCategory 3"), 0);
  EXPECT_EQ(w.screen->currentCategory, BuildMenuScreen::kNoCategory);
  EXPECT_EQ(w.buildings.demolishMode, 0);
  EXPECT_EQ(w.Say("ToggleMenu"), 0);
  EXPECT_FALSE(w.Enabled("btnBMCStorageFacilities"));
  w.buildings.techFlags[4] = true;
  EXPECT_EQ(w.Say("ActivateCategory 3"), 0);
  EXPECT_EQ(w.screen->currentCategory, 3u);
  EXPECT_EQ(w.Text("sttBMCategory"), "Storage Facilities");
}

TEST(BuildMenuScreenTest, InfoTextsFollowTheHoverUnlessAnObjectIsInHand) {
  ScreenWorld w;
  simkit::FakeType* type = w.Types(10, 2, 1)[0];
  type->buildCost = 1234.5f;
  w.screen->ShowCategory(2, true);
  EXPECT_EQ(w.Say("MouseOver 0"), 0);
  EXPECT_EQ(w.Text("sttBMName"), type->name);
  EXPECT_EQ(w.Text("sttBMDimensions"), "2 x 3");
  EXPECT_EQ(w.Text("sttBMBuildCost"), "$1234.50");
  EXPECT_EQ(w.Say("MouseExit"), 0);
  EXPECT_EQ(w.Text("sttBMName"), "");
  EXPECT_EQ(w.Say("MouseOver 0"), 0);
  ASSERT_EQ(w.Say("SelectObject 0", w.Widget("btnBMObject0")), 0);
  EXPECT_EQ(w.Say("MouseExit"), 0);
  EXPECT_EQ(w.Say("MouseOver 0"), 0);
  for (const char* text : {"sttBMName", "sttBMDimensions", "sttBMBuildCost"}) EXPECT_EQ(w.Text(text), "") << text;
  EXPECT_EQ(w.Say("ShowInfo 0"), kNotHandled);
}

// The list scrolled (by the wheel) under a pointer resting on an item button
// names the item now on that button; with the pointer off the buttons, or an
// object in hand, the texts stay empty.
TEST(BuildMenuScreenTest, AScrolledListNamesTheItemNowUnderThePointer) {
  ScreenWorld w;
  std::vector<simkit::FakeType*> types = w.Types(9, 6, 10);
  w.screen->ShowCategory(6, true);
  ASSERT_EQ(w.Say("MouseOver 1"), 0);
  ASSERT_EQ(w.Text("sttBMName"), types[1]->name);
  w.screen->scrollValue[6] = 0;
  EXPECT_EQ(w.Say("Update"), 0);
  EXPECT_EQ(w.Text("sttBMName"), types[8]->name) << "the list ends with items 7 to 9";
  ASSERT_EQ(w.Say("MouseExit"), 0);
  w.screen->scrollValue[6] = 7;
  EXPECT_EQ(w.Say("Update"), 0);
  EXPECT_EQ(w.Text("sttBMName"), "");
  ASSERT_EQ(w.Say("MouseOver 0"), 0);
  ASSERT_EQ(w.Say("SelectObject 0", w.Widget("btnBMObject0")), 0);
  w.screen->scrollValue[6] = 0;
  EXPECT_EQ(w.Say("Update"), 0);
  EXPECT_EQ(w.Text("sttBMName"), "") << "an object in hand keeps the texts empty";
}

// An item taken after a category change is not captioned with the item
// hovered and taken in the category before: every item put in hand empties
// the texts, the road of the road placement too, and the frame marks the
// button of the item in hand.
TEST(BuildMenuScreenTest, TakingAnItemEmptiesTheTextsOfTheOneBefore) {
  struct Case {
    const char* name;
    bool byRoadPlacement;  // else the second airside item is hovered and selected
  };
  for (const Case& c : {Case{"selected", false}, Case{"road placement", true}}) {
    SCOPED_TRACE(c.name);
    ScreenWorld w;
    w.Types(4, 4, 2);
    simkit::FakeType* parking = w.Types(3, 5, 1)[0];
    cEntity_BuildingManager& manager = w.buildings;
    manager.GetBuildingType(4, manager.FindTypeIndexByName(4, "Road"), 1)->SetCategory(5);
    w.screen->ShowCategory(5, true);
    ASSERT_EQ(w.Say("MouseOver 0"), 0);
    ASSERT_EQ(w.Text("sttBMName"), parking->name);
    ASSERT_EQ(w.Say("SelectObject 0", w.Widget("btnBMObject0")), 0);
    ASSERT_EQ(w.Say("ActivateCategory 4"), 0);
    if (c.byRoadPlacement) {
      w.screen->StartRoadPlacement();
    } else {
      ASSERT_EQ(w.Say("MouseOver 1"), 0);
      ASSERT_EQ(w.Say("SelectObject 1", w.Widget("btnBMObject1")), 0);
    }
    for (const char* text : {"sttBMName", "sttBMDimensions", "sttBMBuildCost"}) EXPECT_EQ(w.Text(text), "") << text;
    BOInstance* held = w.buildings.GetPlacementObject();
    ASSERT_NE(held, nullptr);
    ASSERT_NE(held->GetType(), parking);
    int32_t shownOn = -1;
    for (int32_t i = 0; i < BuildMenuScreen::kItemButtons; ++i) {
      const size_t index = static_cast<size_t>(w.screen->ListOffset() + i);
      if (index < w.screen->items.size() && w.screen->items[index] == held->GetType()) shownOn = i;
    }
    ASSERT_GE(shownOn, 0) << "the item in hand is on no button";
    EXPECT_TRUE(w.Visible("stcBMHighlight"));
    EXPECT_FLOAT_EQ(w.Widget("stcBMHighlight")->GetPositionY(),
                    w.Widget("btnBMObject" + std::to_string(shownOn))->GetPositionY() - 0.078125f);
  }
}

TEST(BuildMenuScreenTest, SelectingAnItemPutsANewObjectInHand) {
  ScreenWorld w;
  std::vector<simkit::FakeType*> types = w.Types(8, 4, 4);
  w.screen->ShowCategory(4, true);
  w.hand().EnterDemolishMode();
  ASSERT_EQ(w.Say("SelectObject 3", w.Widget("btnBMObject3")), 0);
  BOInstance* object = w.buildings.GetPlacementObject();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetType(), types[3]);
  EXPECT_EQ(w.buildings.demolishMode, 0);
  EXPECT_TRUE(w.Visible("stcBMHighlight"));
  EXPECT_FLOAT_EQ(w.Widget("stcBMHighlight")->GetPositionY(), w.Widget("btnBMObject3")->GetPositionY() - 0.078125f);
  // Below the preview until the cursor brings it onto the plot.
  EXPECT_LT(object->world.m[3][1], -200.0f);
  struct Refusal {
    const char* words;
  };
  for (const Refusal& r : {Refusal{"SelectObject 4"}, Refusal{"SelectObject"}, Refusal{"SelectBuilding 8 0 1"},
                           Refusal{"SetHelp x"}, Refusal{"ClearHelp"}, Refusal{""}}) {
    EXPECT_EQ(w.Say(r.words), kNotHandled) << r.words;
  }
  w.buildings.refuseSelection = true;
  EXPECT_EQ(w.Say("SelectObject 0"), kNotHandled);
}

TEST(BuildMenuScreenTest, RoadPlacementShowsTransportationWithARoadInHand) {
  ScreenWorld w;
  w.screen->StartRoadPlacement();
  EXPECT_EQ(w.screen->currentCategory, 5u);
  BOInstance* road = w.buildings.GetPlacementObject();
  ASSERT_NE(road, nullptr);
  EXPECT_EQ(road->GetType()->GetName(), "Road");
}

TEST(DemolishDialogTest, AcceptDemolishesAndCancelKeeps) {
  ScreenWorld w;
  ActionDemolishDialog dialog(&w.table());
  simkit::FakeType* terminal = w.buildings.Define(5, "Terminal", 3, 3);
  w.buildings.Stand(terminal, 20, 20);
  w.buildings.demolishMode = 1;
  w.Send(handtest::Press(), 21, 21);
  EXPECT_EQ(dialog.Execute(nullptr, 0, "CancelDemolish"), 0);
  EXPECT_TRUE(w.buildings.removals.empty());
  EXPECT_EQ(dialog.Execute(nullptr, 0, "Unknown"), kNotHandled);
  w.Send(handtest::Release(), 21, 21);
  w.Send(handtest::Press(), 20, 21);
  EXPECT_EQ(dialog.Execute(nullptr, 0, "AcceptDemolish"), 0);
  EXPECT_EQ(w.buildings.removals, std::vector<std::string>{"Terminal"});
  EXPECT_FALSE(w.roads.world.widgets.visibleScenes["scnDemolishDlg"]);
}

}  // namespace
