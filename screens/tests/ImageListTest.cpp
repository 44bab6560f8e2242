// The game's image list, spawned by its name through the game's spawn table
// on the in-game rig and driven through the real GUI's input: line count,
// scroll bar and text area, clamps, scrolling, the highlight, and the
// action text a click runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/entity/ActionBase.h"
#include "engine/entity/ActionFactory.h"
#include "engine/entity/EntityManager.h"
#include "engine/services/InputPackets.h"
#include "gui/core/GUIScrollBar.h"
#include "gui/core/GUIStatic.h"
#include "gui/core/GUIStaticText.h"
#include "gui/core/GUIWorld.h"
#include "gui/core/WidgetMessages.h"
#include "screens/KV9ImageList.h"
#include "screens/tests/InGameRig.h"

namespace ingame {
namespace {

class RecordingAction : public cAction_Base {
 public:
  explicit RecordingAction(const char* name = "ImageListRecorder") : cAction_Base(name) {}
  CoreStatus Execute(cEntity_Base*, uintptr_t, const std::string& params) override {
    texts.push_back(params);
    return 0;
  }
  std::vector<std::string> texts;
};

class ImageListRig : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rig.StartNewGame("Harrow Bay")) << rig.Failure();
    cEntity_Base* made = nullptr;
    ASSERT_EQ(rig.Table().entityManager->CreateEntityByName(cKV9ImageList::kSpawnName, &made), status::Ok);
    list = dynamic_cast<cKV9ImageList*>(made);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->GetHighlight(), nullptr) << "the spawn makes the highlight";
    ASSERT_NE(list->GetScrollBar(), nullptr) << "and the scroll bar";
    list->SetName("lstTest");
    list->SetHeight(1.0f);
    list->SetWidth(1.0f);
    list->SetPosition(12.0f, -1.0f, 0.9f, false);
    list->Initialize();
    list->SetScale(6.0f, 3.0f, 1.0f, true);
    list->SetTextScale(0.5f, 1.0f, 1.0f);  // no font: a line step of 1, three lines
    rig.Gui().GetWorld()->AddChild(list, true);
    recorder = new RecordingAction();
    cAction_Factory* factory = rig.Table().actionFactory;
    ASSERT_TRUE(factory->RegisterAction(recorder, false));
    list->SetAction(factory->GetAction("ImageListRecorder"));
  }

  std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (GUIStaticText* line : list->Lines()) out.push_back(line->GetText());
    return out;
  }

  InGameRig rig;
  cKV9ImageList* list = nullptr;
  RecordingAction* recorder = nullptr;
};

TEST_F(ImageListRig, LinesScrollBarAndTextAreaFollowTheItems) {
  for (const char* item : {"Alpha", "Bravo", "Charlie", "Delta", "Echo"}) list->AddItem(item);
  EXPECT_EQ(list->LineCount(), 3);
  EXPECT_TRUE(list->GetScrollBar()->IsVisible());
  EXPECT_FLOAT_EQ(list->TextArea()[2], 0.9f);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Alpha", "Bravo", "Charlie"}));

  struct Case {
    int32_t select;
    int32_t selection;
    int32_t top;
    bool highlighted;
  };
  const Case cases[] = {{7, 4, 2, true}, {-5, -1, 0, false}, {0, 0, 0, true}, {3, 3, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.select);
    list->SetSelection(c.select);
    EXPECT_EQ(list->GetSelection(), c.selection);
    EXPECT_EQ(list->GetTopIndex(), c.top);
    EXPECT_EQ(list->GetHighlight()->IsVisible(), c.highlighted);
    EXPECT_EQ(list->GetSelectedText(), c.highlighted ? list->GetItem(c.selection) : "");
  }
  list->SetTopIndex(99);
  EXPECT_EQ(list->GetTopIndex(), 2);
  list->SetTopIndex(-3);
  EXPECT_EQ(list->GetTopIndex(), 0);
  EXPECT_EQ(list->GetItem(5), "");
  EXPECT_EQ(list->GetItem(-1), "");
  EXPECT_EQ(list->FindItem("dELTA"), 3);
  EXPECT_EQ(list->FindItem("Foxtrot"), -1);

  // Removing while scrolled to the end: every line shows an item.
  list->SetTopIndex(2);
  EXPECT_TRUE(list->RemoveItem(4));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Bravo", "Charlie", "Delta"}));
  EXPECT_FALSE(list->RemoveItem(4));
  EXPECT_TRUE(list->RemoveShownItemByText("bravo"));
  EXPECT_EQ(list->ItemCount(), 3);
  EXPECT_FALSE(list->GetScrollBar()->IsVisible()) << "everything fits again";
  EXPECT_FLOAT_EQ(list->TextArea()[2], 1.0f);
  // The selected first item removed: no selection.
  list->SetSelection(0);
  EXPECT_TRUE(list->RemoveItem(0));
  EXPECT_EQ(list->GetSelection(), -1);

  // A line step of 0 shows no lines; a taller area after scrolling keeps
  // every line on an item.
  list->SetTextScale(0.5f, 0.0f, 1.0f);
  EXPECT_EQ(list->LineCount(), 0);
  list->SetTextScale(0.5f, 1.0f, 1.0f);
  for (const char* item : {"Foxtrot", "Golf", "Hotel", "India"}) list->AddItem(item);
  list->SetTopIndex(3);
  list->SetScale(6.0f, 5.0f, 1.0f, true);
  EXPECT_EQ(list->LineCount(), 5);
  EXPECT_LE(list->GetTopIndex() + list->LineCount(), list->ItemCount());
  list->ClearItems();
  EXPECT_EQ(list->LineCount(), 0);
  EXPECT_EQ(list->GetSelection(), -1);
}

// A click on a line through the GUI's input selects its item, runs the
// action with the prefix and the item, and highlights it; with the trigger
// on button down the release runs nothing.
TEST_F(ImageListRig, AClickOnALineRunsTheActionWithTheItemsText) {
  for (const char* item : {"Alpha", "Bravo", "Charlie", "Delta", "Echo"}) list->AddItem(item);
  list->SetPrefix("Choose");
  ASSERT_TRUE(rig.ClickWidget("lstTest's Line 1"));
  EXPECT_EQ(list->GetSelection(), 1);
  EXPECT_TRUE(list->GetHighlight()->IsVisible());
  EXPECT_EQ(recorder->texts, std::vector<std::string>{"Choose Bravo"});

  list->SetSuffix("now");
  list->SetTriggerEvent(GUIMSG_MOUSE_DOWN);
  recorder->texts.clear();
  ASSERT_TRUE(rig.HoverWidget("lstTest's Line 2"));
  rig.Press();
  EXPECT_EQ(recorder->texts, std::vector<std::string>{"Choose Charlie now"});
  rig.Release();
  EXPECT_EQ(recorder->texts.size(), 1u) << "the release runs nothing";
  EXPECT_EQ(list->GetSelection(), 2);
  // A press on the list itself, beside its lines, picks no item.
  MousePacket press;
  press.pressed = 1;
  list->OnMessage(EntityWord(list), GUIMSG_MOUSE_DOWN, reinterpret_cast<uintptr_t>(&press));
  EXPECT_EQ(list->GetSelection(), 2);
  EXPECT_EQ(recorder->texts.size(), 1u);

  // The scroll bar's messages move the view, clamped; the answer is the
  // widget base's.
  EXPECT_FALSE(list->OnMessage(0, GUIMSG_SBM_DOWN, 0));
  EXPECT_EQ(list->GetTopIndex(), 1);
  list->OnMessage(0, GUIMSG_SBM_PAGEDOWN, 0);
  EXPECT_EQ(list->GetTopIndex(), 2);
  list->OnMessage(0, GUIMSG_SBM_MAX, 0);
  EXPECT_EQ(list->GetTopIndex(), 0);
  list->OnMessage(0, GUIMSG_SBM_MIN, 0);
  EXPECT_EQ(list->GetTopIndex(), 2);
  EXPECT_EQ(list->GetScrollBar()->GetValue(), 0) << "the bar runs opposite to the list";

  // The bar's own buttons clicked through the GUI's input scroll the list
  // a line at a time, clamped at both ends.
  GUIScrollBar* bar = list->GetScrollBar();
  ASSERT_NE(bar->GetDecreaseButton(), nullptr);
  ASSERT_NE(bar->GetIncreaseButton(), nullptr);
  const std::string down = bar->GetDecreaseButton()->GetName();
  const std::string up = bar->GetIncreaseButton()->GetName();
  ASSERT_EQ(rig.Gui().FindEntity(down), bar->GetDecreaseButton()) << "a name of its own";
  ASSERT_EQ(rig.Gui().FindEntity(up), bar->GetIncreaseButton());
  list->SetTopIndex(0);
  const struct {
    const std::string* button;
    int32_t top;
  } clicks[] = {{&down, 1}, {&down, 2}, {&down, 2}, {&up, 1}, {&up, 0}, {&up, 0}};
  for (const auto& click : clicks) {
    ASSERT_TRUE(rig.ClickWidget(*click.button)) << *click.button;
    EXPECT_EQ(list->GetTopIndex(), click.top) << *click.button;
    EXPECT_EQ(Shown().front(), list->GetItem(click.top));
  }
}

// The list holds one reference to its bound action: binding another gives
// the first back to the factory, and a click runs the new one.
TEST_F(ImageListRig, BindingAnotherActionGivesTheFirstBack) {
  for (const char* item : {"Alpha", "Bravo"}) list->AddItem(item);
  cAction_Factory* factory = rig.Table().actionFactory;
  const int32_t held = recorder->referenceCount;
  auto* other = new RecordingAction("ImageListOther");
  ASSERT_TRUE(factory->RegisterAction(other, false));
  list->SetAction(factory->GetAction("ImageListOther"));
  EXPECT_EQ(recorder->referenceCount, held - 1) << "the first action given back";
  EXPECT_EQ(other->referenceCount, 1);
  ASSERT_TRUE(rig.ClickWidget("lstTest's Line 0"));
  EXPECT_TRUE(recorder->texts.empty());
  EXPECT_EQ(other->texts, std::vector<std::string>{"Alpha"});
}

}  // namespace
}  // namespace ingame
