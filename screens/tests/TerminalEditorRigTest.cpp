// The terminal interior editor on the in-game rig: a commuter terminal
// (half its floor unusable) placed through the building manager, the
// editor's words against its widgets, the terminal's records and the cash,
// and random drags, moves and deletes that must keep the floor consistent.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "construction/TerminalInstance.h"
#include "engine/entity/EntityManager.h"
#include "engine/frame/RenderService.h"
#include "engine/services/C3DBaseShader.h"
#include "engine/services/C3DModel.h"
#include "game/KV9GameManager.h"
#include "simulation/TerminalItem.h"
#include "gui/core/GUIButton.h"
#include "gui/core/GUIStatic.h"
#include "gui/core/Widget.h"
#include "screens/ActionIGTermObjectInfo.h"
#include "screens/ActionInsideTerminal.h"
#include "screens/ScreenCommand.h"
#include "screens/tests/PlacedBuildingsRig.h"
#include "simulation/BusinessContract.h"

namespace ingame {
namespace {

using screens::kNotHandled;

std::string CellName(const char* prefix, int x, int y) {
  char name[40];
  std::snprintf(name, sizeof name, "%s%02d%02d", prefix, x, y);
  return name;
}

class TerminalEditorRig : public PlacedBuildingsRig {
 protected:
  void SetUp() override {
    PlacedBuildingsRig::SetUp();
    if (HasFatalFailure()) return;
    terminal = dynamic_cast<TerminalInstance*>(Place(kClass_Terminal, "Commuter Terminal", 1, 2, 2));
    ASSERT_NE(terminal, nullptr);
    editor = ActionInsideTerminal::GetInstance();
    ASSERT_NE(editor, nullptr);
  }
  void Open() {
    Select(terminal, "scnTerminal");
    ASSERT_TRUE(rig.Visible("scnTerminal"));
  }
  CoreStatus Run(const std::string& command, cEntity_Base* sender = nullptr) {
    return editor->Execute(sender, 0, command);
  }
  GUIEntity* Find(const std::string& name) { return rig.Gui().FindEntity(name); }
  // The game's render services are active: the world is drawn.
  bool WorldShown() {
    int found = 0;
    for (const char* name : cKV9_GameManager::kRenderServiceNames) {
      auto* service = dynamic_cast<cRenderService*>(rig.Table().entityManager->FindEntity(name));
      if (!service) continue;
      ++found;
      if (!service->IsActive()) return false;
    }
    EXPECT_GT(found, 0) << "the game's render services";
    return found > 0;
  }
  TerminalItemNode* At(int x, int y) {
    for (TerminalItemNode& node : terminal->items)
      if (static_cast<int>(node.x) == x && static_cast<int>(node.y) == y) return &node;
    return nullptr;
  }
  // The list slot showing the record of that name in the category, after
  // scrolling the list to it; -1 when it is not offered.
  int SlotOf(int category, const std::string& name) {
    Run("SetActiveCategory " + std::to_string(category));
    for (size_t p = 0; p < editor->pieceList.size(); ++p) {
      const TerminalItem* record = editor->RecordOfTag(ActionInsideTerminal::PieceTag(category, editor->pieceList[p]));
      if (!record || record->name != name) continue;
      while (editor->scrollIndex + 4 < static_cast<int>(p)) Run("increaseindex");
      return static_cast<int>(p) - editor->scrollIndex;
    }
    return -1;
  }
  // The floor as the placements say it should be: a cell is taken by at
  // most one piece, and occupied exactly where one stands.
  void ExpectFloorMatchesPlacements() {
    int cover[12][12] = {};
    for (const TerminalItemNode& node : terminal->items) {
      for (int a = 0; a < node.item->width; ++a)
        for (int b = 0; b < node.item->length; ++b) ++cover[node.y + b][node.x + a];
    }
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 12; ++x) {
        EXPECT_LE(cover[y][x], 1) << x << "," << y;
        EXPECT_EQ(terminal->occupied[y][x] != 0, cover[y][x] == 1) << x << "," << y;
        if (cover[y][x]) EXPECT_TRUE(terminal->usable[y][x]) << x << "," << y;
      }
    }
  }

  TerminalInstance* terminal = nullptr;
  ActionInsideTerminal* editor = nullptr;
};

TEST_F(TerminalEditorRig, ShowBuildsTheGridTheListAndTheReadOuts) {
  ASSERT_FALSE(terminal->items.empty()) << "the type's default pieces";
  Open();
  EXPECT_EQ(editor->activeCategory, 3) << "always opens on security";
  EXPECT_FALSE(rig.Enabled("btnTermSecurity"));
  EXPECT_TRUE(rig.Enabled("btnTermCheckin"));
  for (int x = 0; x < 12; ++x) {
    for (int y = 0; y < 12; ++y) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      GUIEntity* cell = Find(CellName("stcTermAvailable", x, y));
      const TerminalItemNode* piece = At(x, y);
      if (piece) {
        EXPECT_NE(dynamic_cast<GUIButton*>(cell), nullptr) << "a placed piece's button";
      } else if (terminal->usable[y][x] && !terminal->occupied[y][x]) {
        EXPECT_NE(dynamic_cast<GUIStatic*>(cell), nullptr) << "a free cell's marker";
      } else {
        EXPECT_EQ(cell, nullptr);
      }
      const bool block = x % 2 == 0 && y % 2 == 0 && !terminal->usable[y][x];
      EXPECT_EQ(Find(CellName("stcTermUnavailable", x, y)) != nullptr, block);
    }
  }
  EXPECT_NE(Find("stcTermUnavailable0006"), nullptr) << "the commuter terminal's back half has no floor";
  EXPECT_EQ(rig.Text("stTermName"), terminal->name);
  EXPECT_EQ(rig.Text("stTermInfoHeading0"), "Date Built");
  EXPECT_EQ(rig.Text("stTermInfoData9"), "100%");
  char cash[48];
  std::snprintf(cash, sizeof cash, "$%.02f", Cash());
  EXPECT_EQ(rig.Text("stTermInfoData2"), cash);
  // The list shows the security pieces of the current year.
  for (int k = 0; k < 5; ++k) {
    const std::string button = "btnTermItem" + std::to_string(k);
    EXPECT_EQ(rig.Widget(button)->IsVisible(), k < static_cast<int>(editor->pieceList.size())) << button;
  }
}

// Each word against the editor's state; refused words change nothing.
TEST_F(TerminalEditorRig, WordsAndTheirRefusals) {
  Open();
  struct Case {
    const char* command;
    CoreStatus result;
  };
  const Case cases[] = {
      {"", kNotHandled},
      {"Dance", kNotHandled},
      {"SetActiveCategory", kNotHandled},
      {"SetActiveCategory 5", kNotHandled},
      {"SetActiveCategory -1", kNotHandled},
      {"BeginDragging 5", kNotHandled},
      {"BeginDragging -1", kNotHandled},
      {"decreaseindex", kNotHandled},
      {"settooltip", kNotHandled},
      {"settooltip  |", kNotHandled},
      {"SetMoveDelete 1 2 1", kNotHandled},
      {"SetMoveDelete 11 11 2 2", kNotHandled},
      {"SetMoveDelete -1 0 1 1", kNotHandled},
      {"SetMoveDelete 0 0 3 1", kNotHandled},
      {"SetMoveDelete 9 9 1 1", kNotHandled},  // no piece there
      {"SetMoveDelete 2147483647 0 2 1", kNotHandled},  // the far edge must not overflow
      {"HandleKeyRelease uparrow", kNotHandled},
      {"HandleKeyPress F", kNotHandled},
      {"DropTerminalPiece 3 3", kNotHandled},
      {"hide", kNotHandled},
  };
  const double cash = Cash();
  const size_t pieces = terminal->items.size();
  for (const Case& c : cases) {
    Open();
    EXPECT_EQ(Run(c.command), c.result) << c.command;
    EXPECT_EQ(editor->activeCategory, 3) << c.command;
    EXPECT_EQ(editor->scrollIndex, 0) << c.command;
    EXPECT_EQ(editor->heldX, -1) << c.command;
    EXPECT_EQ(terminal->items.size(), pieces) << c.command;
  }
  EXPECT_EQ(Cash(), cash);
  // The hovered list button's digit names a list position; past the list's
  // end it is refused.
  Run("SetActiveCategory 3");
  const int32_t shown = static_cast<int32_t>(editor->pieceList.size());
  EXPECT_EQ(Run("setselectiontooltip", rig.Widget("btnTermItem0")), shown > 0 ? 0 : kNotHandled);
  if (shown > 0) EXPECT_EQ(rig.Text("tbTermTooltips"), editor->RecordOfTag(ActionInsideTerminal::PieceTag(3, editor->pieceList[0]))->name);
  if (shown < 5) EXPECT_EQ(Run("setselectiontooltip", rig.Widget("btnTermItem4")), kNotHandled);
  EXPECT_EQ(Run("setselectiontooltip", rig.Widget("stcDrag")), kNotHandled) << "no digit";
  EXPECT_EQ(Run("settooltip Mind the gap|please"), 0);
  EXPECT_EQ(rig.Text("tbTermTooltips"), "Mind the gap|please");
  EXPECT_EQ(Run("cleartooltip"), 0);
  EXPECT_EQ(rig.Text("tbTermTooltips"), "");
  EXPECT_EQ(Run("HandleKeyPress uparrow"), 0);
  EXPECT_TRUE(editor->keys[0]);
  EXPECT_EQ(Run("HandleKeyRelease uparrow"), 0);
  EXPECT_FALSE(editor->keys[0]);
  EXPECT_EQ(Run("SetActiveCategory 0"), 0);
  EXPECT_FALSE(rig.Enabled("btnTermCheckin"));
  EXPECT_TRUE(rig.Enabled("btnTermSecurity"));
  EXPECT_EQ(Run("SetActiveCategory 4"), 0);
  // Scrolling: forward enabled only past five entries.
  const int32_t entries = static_cast<int32_t>(editor->pieceList.size());
  EXPECT_EQ(rig.Enabled("btnTermQueueDown"), entries > 5);
  for (int32_t i = 0; i < entries - 5; ++i) EXPECT_EQ(Run("increaseindex"), 0);
  EXPECT_EQ(Run("increaseindex"), kNotHandled) << "past the end";
  EXPECT_FALSE(rig.Enabled("btnTermQueueDown"));
  // Escape leaves the editor.
  EXPECT_EQ(Run("HandleKeyPress ESC"), 0);
  EXPECT_FALSE(rig.Visible("scnTerminal"));
}

TEST_F(TerminalEditorRig, DropsMovesAndDeletes) {
  Open();
  TerminalItem* body = buildings->FindTerminalObject("Metal Detector");
  ASSERT_NE(body, nullptr);
  // A 2 x 2 piece is snapped to even cells; one over the missing floor is
  // refused without a charge.
  const int slot = SlotOf(0, "Check-In Desk");
  ASSERT_GE(slot, 0);
  TerminalItem* desk = buildings->FindTerminalObject("Check-In Desk");
  ASSERT_NE(desk, nullptr);
  struct Case {
    int x, y;
    bool placed;
    int atX, atY;
  };
  // The check-in desk is 2 x 1: an odd x goes one left.
  const Case cases[] = {{7, 4, true, 6, 4}, {6, 4, false, 0, 0}, {10, 7, false, 0, 0}, {8, 5, true, 8, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    ASSERT_EQ(Run("BeginDragging " + std::to_string(slot)), 0);
    EXPECT_TRUE(rig.Widget("stcDrag")->IsVisible());
    const double cash = Cash();
    EXPECT_EQ(editor->PlacePiece(c.x, c.y), c.placed);
    if (c.placed) {
      ASSERT_NE(At(c.atX, c.atY), nullptr);
      EXPECT_EQ(At(c.atX, c.atY)->item, desk);
      EXPECT_DOUBLE_EQ(Cash(), cash - desk->price);
      EXPECT_NE(dynamic_cast<GUIButton*>(Find(CellName("stcTermAvailable", c.atX, c.atY))), nullptr);
      EXPECT_EQ(Find(CellName("stcTermAvailable", c.atX + 1, c.atY)), nullptr);
    } else {
      EXPECT_DOUBLE_EQ(Cash(), cash);
    }
    Run("EndDragging");
    ExpectFloorMatchesPlacements();
  }
  const std::string placedOn = desk->date;
  EXPECT_FALSE(placedOn.empty());

  // A move costs nothing; a drop on a taken cell puts the piece back.
  auto* button = Find(CellName("stcTermAvailable", 6, 4));
  ASSERT_NE(button, nullptr);
  double cash = Cash();
  ASSERT_EQ(Run("SetMoveDelete 6 4 2 1", button), 0);
  EXPECT_FALSE(terminal->occupied[4][6]) << "the held piece's cells show free";
  EXPECT_TRUE(editor->PlacePiece(2, 5));
  EXPECT_NE(At(2, 5), nullptr);
  EXPECT_EQ(At(6, 4), nullptr);
  EXPECT_DOUBLE_EQ(Cash(), cash);
  Run("CheckCursorPos");
  ExpectFloorMatchesPlacements();

  button = Find(CellName("stcTermAvailable", 8, 5));
  ASSERT_EQ(Run("SetMoveDelete 8 5 2 1", button), 0);
  EXPECT_FALSE(editor->PlacePiece(2, 5)) << "taken";
  Run("hide");  // left mid-drag: the piece stays where it was
  EXPECT_EQ(editor->heldX, -1);
  EXPECT_NE(At(8, 5), nullptr);
  ExpectFloorMatchesPlacements();
  EXPECT_NE(dynamic_cast<GUIButton*>(Find(CellName("stcTermAvailable", 8, 5))), nullptr);

  // Dropped away from the grid: deleted, without a refund.
  Open();
  button = Find(CellName("stcTermAvailable", 8, 5));
  ASSERT_EQ(Run("SetMoveDelete 8 5 2 1", button), 0);
  cash = Cash();
  rig.MoveTo(5, 5);
  EXPECT_EQ(Run("CheckCursorPos"), 0);
  EXPECT_EQ(At(8, 5), nullptr);
  EXPECT_DOUBLE_EQ(Cash(), cash);
  EXPECT_FALSE(rig.Widget("stcDrag")->IsVisible());
  ExpectFloorMatchesPlacements();

  // A second piece taken up before the first one's release: the first goes
  // back where it stood.
  button = Find(CellName("stcTermAvailable", 2, 5));
  ASSERT_EQ(Run("SetMoveDelete 2 5 2 1", button), 0);
  const TerminalItemNode second = terminal->items.front();
  GUIEntity* secondButton = Find(CellName("stcTermAvailable", static_cast<int>(second.x), static_cast<int>(second.y)));
  ASSERT_EQ(Run("SetMoveDelete " + std::to_string(second.x) + " " + std::to_string(second.y) + " " +
                    std::to_string(second.item->width) + " " + std::to_string(second.item->length),
                secondButton),
            0);
  EXPECT_TRUE(terminal->occupied[5][2]);
  EXPECT_NE(dynamic_cast<GUIButton*>(Find(CellName("stcTermAvailable", 2, 5))), nullptr);
  Run("hide");
  ExpectFloorMatchesPlacements();
}

// A new piece dropped at the pointer lands on the free cell under it.
// A drop at the pointer takes the free cell whose marker the player sees
// under it on the GUI's perspective view (cells near and far from the
// middle), and buys the piece.
// A piece taken up frees its own footprint, whatever size the command
// claims: a larger claim must not free the neighbour's cells below it.
TEST_F(TerminalEditorRig, TakingUpAPieceFreesOnlyItsOwnCells) {
  Open();
  const int slot = SlotOf(0, "Check-In Desk");
  ASSERT_GE(slot, 0);
  for (int y : {4, 5}) {
    ASSERT_EQ(Run("BeginDragging " + std::to_string(slot)), 0);
    ASSERT_TRUE(editor->PlacePiece(6, y));
    Run("EndDragging");
  }
  auto* button = Find(CellName("stcTermAvailable", 6, 4));
  ASSERT_NE(button, nullptr);
  ASSERT_EQ(Run("SetMoveDelete 6 4 2 2", button), 0);
  EXPECT_FALSE(terminal->occupied[4][6]) << "the held piece's cells show free";
  EXPECT_TRUE(terminal->occupied[5][6]) << "the piece below keeps its cells";
  EXPECT_TRUE(terminal->occupied[5][7]);
  Run("hide");
  ExpectFloorMatchesPlacements();
}

// The word names the piece by its cell: the piece's button goes whichever
// widget sent it, and a sender that is another widget stays in the scene.
TEST_F(TerminalEditorRig, TakingUpAPieceRemovesItsButtonAndNoOtherWidget) {
  struct Case {
    const char* sender;  // null: the word comes from no widget
    int x, y;
  };
  const Case cases[] = {{"btnTermDone", 6, 4}, {"stcDrag", 8, 5}, {nullptr, 2, 5}};
  Open();
  const int slot = SlotOf(0, "Check-In Desk");
  ASSERT_GE(slot, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sender ? c.sender : "no widget");
    ASSERT_EQ(Run("BeginDragging " + std::to_string(slot)), 0);
    ASSERT_TRUE(editor->PlacePiece(c.x, c.y));
    Run("EndDragging");
    const std::string cell = CellName("stcTermAvailable", c.x, c.y);
    ASSERT_NE(dynamic_cast<GUIButton*>(Find(cell)), nullptr);
    GUIEntity* sender = c.sender ? Find(c.sender) : nullptr;
    ASSERT_EQ(Run("SetMoveDelete " + std::to_string(c.x) + " " + std::to_string(c.y) + " 2 1", sender), 0);
    EXPECT_EQ(dynamic_cast<GUIButton*>(Find(cell)), nullptr) << "the piece's button is gone";
    if (c.sender) EXPECT_EQ(Find(c.sender), sender) << "the sender stays";
    EXPECT_EQ(editor->heldX, c.x);
    // Dropped where it stood, it shows its button again.
    EXPECT_TRUE(editor->PlacePiece(c.x, c.y));
    EXPECT_NE(dynamic_cast<GUIButton*>(Find(cell)), nullptr);
    ExpectFloorMatchesPlacements();
  }
}

// A piece taken up to be moved fits where it is dropped by its own
// footprint, not by the piece the drag picture last showed: a two-cell desk
// taken up by a word from no button of its own, after a one-cell-wide metal
// detector was dragged, does not land over the detector.
TEST_F(TerminalEditorRig, AMovedPieceFitsByItsOwnFootprint) {
  Open();
  const int desk = SlotOf(0, "Check-In Desk");
  ASSERT_GE(desk, 0);
  ASSERT_EQ(Run("BeginDragging " + std::to_string(desk)), 0);
  ASSERT_TRUE(editor->PlacePiece(6, 4));
  Run("EndDragging");
  const int detector = SlotOf(3, "Metal Detector");
  ASSERT_GE(detector, 0);
  ASSERT_EQ(Run("BeginDragging " + std::to_string(detector)), 0);
  ASSERT_TRUE(editor->PlacePiece(9, 4));
  Run("EndDragging");
  const TerminalItem* detectorRecord = At(9, 4) ? At(9, 4)->item : nullptr;
  ASSERT_NE(detectorRecord, nullptr);
  ASSERT_EQ(Run("SetMoveDelete 6 4 2 1"), 0);
  editor->PlacePiece(8, 4);
  ASSERT_NE(At(9, 4), nullptr);
  EXPECT_EQ(At(9, 4)->item, detectorRecord) << "the detector keeps its cells";
  // A desk that did not fit goes back where it stood as the editor closes.
  Run("hide");
  ExpectFloorMatchesPlacements();
}

TEST_F(TerminalEditorRig, ADropAtThePointerTakesTheCellUnderIt) {
  Open();
  const int slot = SlotOf(2, "Bench Row");
  ASSERT_GE(slot, 0);
  const TerminalItem* record = editor->RecordOfTag(ActionInsideTerminal::PieceTag(2, editor->pieceList[slot]));
  ASSERT_NE(record, nullptr);
  ASSERT_TRUE(rig.Gui().GetCamera()->perspective);
  for (auto [x, y] : {std::pair{2, 2}, std::pair{10, 5}}) {
    SCOPED_TRACE(CellName("cell ", x, y));
    ASSERT_EQ(At(x, y), nullptr) << "a free cell";
    const double cash = Cash();
    ASSERT_EQ(Run("BeginDragging " + std::to_string(slot)), 0);
    ASSERT_TRUE(rig.HoverWidget(CellName("stcTermAvailable", x, y)));
    ASSERT_EQ(Run("CheckCursorPos"), 0);
    ASSERT_NE(At(x, y), nullptr);
    EXPECT_EQ(At(x, y)->item, record);
    EXPECT_NEAR(Cash(), cash - record->price, 0.01);
  }
  ExpectFloorMatchesPlacements();
}

// Dragged through the GUI's own input, as a player drags: a piece from the
// list onto a free cell is bought and placed there, a placed piece dragged
// to another cell moves, one dragged off the grid is removed; the drag
// image goes each time.
TEST_F(TerminalEditorRig, DragsThroughTheGuisInputPlaceMoveAndRemove) {
  Open();
  ASSERT_EQ(Run("SetActiveCategory 0"), 0);
  ASSERT_FALSE(editor->pieceList.empty());
  const TerminalItem* desk = editor->RecordOfTag(ActionInsideTerminal::PieceTag(0, editor->pieceList[0]));
  ASSERT_NE(desk, nullptr);
  const double cash = Cash();
  const struct Case {
    const char* name;
    std::string from;
    std::string to;  // empty: off the grid
    std::pair<int, int> gone, placed;
  } cases[] = {
      {"from the list", "btnTermItem0", CellName("stcTermAvailable", 2, 2), {-1, -1}, {2, 2}},
      {"moved", CellName("stcTermAvailable", 2, 2), CellName("stcTermAvailable", 2, 4), {2, 2}, {2, 4}},
      {"off the grid", CellName("stcTermAvailable", 2, 4), "", {2, 4}, {-1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(rig.HoverWidget(c.from));
    rig.Press();
    if (c.to.empty()) {
      rig.MoveTo(600, 450);
    } else {
      ASSERT_TRUE(rig.HoverWidget(c.to));
    }
    rig.Release();
    if (c.gone.first >= 0) EXPECT_EQ(At(c.gone.first, c.gone.second), nullptr);
    if (c.placed.first >= 0) {
      ASSERT_NE(At(c.placed.first, c.placed.second), nullptr);
      EXPECT_EQ(At(c.placed.first, c.placed.second)->item, desk);
    }
    EXPECT_FALSE(rig.Widget("stcDrag")->IsVisible());
    EXPECT_NEAR(Cash(), cash - desk->price, 0.01) << "only the new piece is paid";
    ExpectFloorMatchesPlacements();
  }
}

// Escape with a piece's panel open over the editor closes the panel only,
// wherever the keys are (a read-out of the panel clicked, an airline just
// chosen from its dropdown, which gives the keyboard back to the panel, or
// the editor's own floor clicked); the panel goes back to its closed place.
// The next Escape leaves the editor; the game menu stays shut.
TEST_F(TerminalEditorRig, EscapeOnAPiecesPanelClosesThePanelOnly) {
  Sign(false, kList_Active);
  GUIEntity* panel = rig.Widget("scnTermObjectProperties");
  const float closedY = panel->GetPositionY();
  ASSERT_NE(At(2, 0), nullptr);
  ASSERT_EQ(At(2, 0)->item->kind, 0) << "a check-in desk";
  const std::vector<std::vector<const char*>> clicks = {
      {"stTOPName"}, {"btnTOPCDrop", "lbTOPCDDList"}, {"stTermInfoData0"}};
  for (const auto& steps : clicks) {
    SCOPED_TRACE(steps.back());
    Open();
    ASSERT_EQ(ActionIGTermObjectInfo::GetInstance()->Execute(nullptr, 0, "SetSelectedItem 2 0"), 0);
    Run("ShowItemInfo");
    ASSERT_TRUE(rig.Visible("scnTermObjectProperties"));
    for (const char* widget : steps) ASSERT_TRUE(rig.ClickWidget(widget)) << widget;
    EXPECT_FALSE(rig.Visible("scnTOPCDropdown"));
    rig.Key(1);  // Escape
    EXPECT_FALSE(rig.Visible("scnTermObjectProperties"));
    EXPECT_TRUE(rig.Visible("scnTerminal")) << "the editor under the panel stays";
    EXPECT_FALSE(WorldShown());
    EXPECT_FLOAT_EQ(panel->GetPositionY(), closedY);
    rig.Key(1);
    EXPECT_FALSE(rig.Visible("scnTerminal"));
    EXPECT_FALSE(rig.Visible("scnGameDialog"));
  }
}

// The terminal is found again on every use: demolished while the editor is
// open, nothing reads it and the editor closes.
TEST_F(TerminalEditorRig, ADemolishedTerminalClosesTheEditor) {
  Open();
  EXPECT_FALSE(WorldShown()) << "the editor hides the world";
  rig.Plot()->selectedBuilding = terminal;
  buildings->RemoveInstance(terminal);
  EXPECT_EQ(editor->GetTerminal(), nullptr);
  EXPECT_EQ(Run("SetMoveDelete 0 0 1 1"), kNotHandled);
  EXPECT_EQ(Run("show"), kNotHandled);
  EXPECT_FALSE(rig.Widget("scnTerminal")->IsVisible());
  EXPECT_TRUE(WorldShown()) << "the refused show leaves the world drawn";
  BOInstance* admin = Place(kClass_Admin, "Admin", 1, 30, 30);
  ASSERT_NE(admin, nullptr);
  // The editor open over the world (hidden) when the selection turns to a
  // building that is not a terminal: the refused show draws the world again.
  rig.Table().gameManager->HideWorld();
  ASSERT_FALSE(WorldShown());
  rig.Plot()->selectedBuilding = admin;
  EXPECT_EQ(Run("show"), kNotHandled) << "not a terminal";
  EXPECT_FALSE(rig.Widget("scnTerminal")->IsVisible());
  EXPECT_TRUE(WorldShown());
  rig.Plot()->selectedBuilding = nullptr;
}

// The grid's piece buttons are made with shaders whose making reference the
// editor gives back at once: each model and button keeps one of its own
// while it shows, and every one is returned when the grid is built again.
TEST_F(TerminalEditorRig, PieceButtonsHoldTheirOwnShaderReferences) {
  ASSERT_FALSE(terminal->items.empty());
  Open();
  std::vector<C3DBaseShader*> shaders;
  for (const TerminalItemNode& node : terminal->items) {
    SCOPED_TRACE(std::to_string(node.x) + "," + std::to_string(node.y));
    GUIEntity* button = Find(CellName("stcTermAvailable", static_cast<int>(node.x), static_cast<int>(node.y)));
    ASSERT_NE(dynamic_cast<GUIButton*>(button), nullptr);
    C3DModel* model = button->GetModel();
    ASSERT_NE(model, nullptr);
    C3DBaseShader* shader = model->GetShader(0);
    ASSERT_NE(shader, nullptr);
    EXPECT_GE(shader->GetRefCount(), 1) << "the model holds its own reference";
    shaders.push_back(shader);
  }
  // The grid made again: the old buttons go and give their references back.
  ASSERT_EQ(Run("show"), 0);
  rig.Frames(1);
  for (C3DBaseShader* shader : shaders) EXPECT_EQ(shader->GetRefCount(), 0) << shader->Name();
  Run("hide");
}

// Random drags from the list, moves and deletes: the floor always matches
// the placements and the cash falls by the new pieces' prices alone.
TEST_F(TerminalEditorRig, RandomDragsMovesAndDeletesKeepTheFloorConsistent) {
  Open();
  std::mt19937 random(44);
  double spent = 0.0;
  const double start = Cash();
  for (int step = 0; step < 150; ++step) {
    SCOPED_TRACE(step);
    const int op = static_cast<int>(random() % 3);
    const int x = static_cast<int>(random() % 12);
    const int y = static_cast<int>(random() % 12);
    if (op == 0 || terminal->items.empty()) {
      Run("SetActiveCategory " + std::to_string(random() % 5));
      if (editor->pieceList.empty()) continue;
      const int slot = static_cast<int>(random() % std::min<size_t>(5, editor->pieceList.size()));
      ASSERT_EQ(Run("BeginDragging " + std::to_string(slot)), 0);
      const TerminalItem* record = editor->RecordOfTag(
          static_cast<uint32_t>(dynamic_cast<Widget*>(rig.Widget("stcDrag"))->GetTag()));
      ASSERT_NE(record, nullptr);
      if (editor->PlacePiece(x, y)) spent += record->price;
      Run("EndDragging");
    } else {
      const TerminalItemNode node = terminal->items[random() % terminal->items.size()];
      GUIEntity* button = Find(CellName("stcTermAvailable", static_cast<int>(node.x), static_cast<int>(node.y)));
      const std::string words = "SetMoveDelete " + std::to_string(node.x) + " " + std::to_string(node.y) + " " +
                                std::to_string(node.item->width) + " " + std::to_string(node.item->length);
      ASSERT_EQ(Run(words, button), 0);
      if (op == 1) {
        editor->PlacePiece(x, y);
        Run("CheckCursorPos");  // a move that did not fit goes back
      } else {
        rig.MoveTo(5, 5);
        Run("CheckCursorPos");
      }
    }
    ExpectFloorMatchesPlacements();
    EXPECT_NEAR(Cash(), start - spent, 0.01);
    if (HasFailure()) break;
  }
  EXPECT_GT(spent, 0.0) << "some drops landed";
}

}  // namespace
}  // namespace ingame
