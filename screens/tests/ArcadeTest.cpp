// The maze game of the terminal editor on the in-game rig, its random
// draws from a seeded platform::Rand and the arrow keys scripted.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "construction/TerminalInstance.h"
#include "gui/core/GUIStaticText.h"
#include "platform/Random.h"
#include "screens/ActionIGTermObjectInfo.h"
#include "screens/ActionInsideTerminal.h"
#include "screens/ScreenCommand.h"
#include "screens/tests/PlacedBuildingsRig.h"
#include "simulation/BusinessContract.h"

namespace ingame {
namespace {

using Editor = ActionInsideTerminal;
constexpr uint32_t kWalls = Editor::kWallWest | Editor::kWallEast | Editor::kWallSouth | Editor::kWallNorth;

uint32_t MirrorX(uint32_t cell) {
  uint32_t out = cell & ~(Editor::kWallWest | Editor::kWallEast);
  if (cell & Editor::kWallWest) out |= Editor::kWallEast;
  if (cell & Editor::kWallEast) out |= Editor::kWallWest;
  return out;
}
uint32_t MirrorY(uint32_t cell) {
  uint32_t out = cell & ~(Editor::kWallNorth | Editor::kWallSouth);
  if (cell & Editor::kWallNorth) out |= Editor::kWallSouth;
  if (cell & Editor::kWallSouth) out |= Editor::kWallNorth;
  return out;
}

class ArcadeRig : public PlacedBuildingsRig {
 protected:
  void SetUp() override {
    PlacedBuildingsRig::SetUp();
    if (HasFatalFailure()) return;
    editor = Editor::GetInstance();
    ASSERT_NE(editor, nullptr);
  }
  GUIEntity* Scene() { return rig.Gui().FindEntity("scnQuorb"); }
  GUIEntity* Sprite(const std::string& name) { return Scene() ? Scene()->FindChild(name) : nullptr; }
  std::string Lives() {
    auto* text = dynamic_cast<GUIStaticText*>(Sprite("sttQuorbLives"));
    return text ? text->GetText() : "";
  }
  Editor* editor = nullptr;
};

TEST_F(ArcadeRig, TheMazeIsSymmetricClosedAndFullOfBagsOutsideThePen) {
  for (uint32_t seed : {1u, 44u, 2026u}) {
    SCOPED_TRACE(seed);
    platform::SRand(seed);
    // Directions left from an earlier game do not carry over.
    editor->botDirections[5][1] = true;
    editor->StartArcade();
    for (const auto& bot : editor->botDirections)
      for (bool direction : bot) EXPECT_FALSE(direction);
    ASSERT_NE(Scene(), nullptr);
    int sx = -1;
    int sy = -1;
    ASSERT_TRUE(editor->StartCell(&sx, &sy));
    for (int x = 0; x < 32; ++x) {
      for (int y = 2; y < 24; ++y) {
        // Walls and the pen mirror; the bags do too but for the start cell.
        const uint32_t cell = editor->CellAt(x, y) & ~Editor::kBag;
        EXPECT_EQ(editor->CellAt(31 - x, y) & ~Editor::kBag, MirrorX(cell)) << x << "," << y;
        // The pen's door (its top middle cells) opens only outwards.
        const bool door = (x == 15 || x == 16) && (y == 12 || y == 13);
        if (!door) EXPECT_EQ(editor->CellAt(x, 25 - y) & ~Editor::kBag, MirrorY(cell)) << x << "," << y;
        const bool pen = x >= 14 && x <= 17 && y >= 12 && y <= 13;
        EXPECT_EQ((editor->CellAt(x, y) & Editor::kPen) != 0, pen) << x << "," << y;
        const bool start = x == sx && y == sy;
        EXPECT_EQ((editor->CellAt(x, y) & Editor::kBag) != 0, !pen && !start) << x << "," << y;
        EXPECT_EQ(Sprite([&] {
                    char name[24];
                    std::snprintf(name, sizeof name, "QuorbBag%02d%02dN", x, y);
                    return std::string(name);
                  }()) != nullptr,
                  !pen && !start);
      }
    }
    for (int y = 2; y < 24; ++y) {
      EXPECT_TRUE(editor->CellAt(0, y) & Editor::kWallWest) << y;
      EXPECT_TRUE(editor->CellAt(31, y) & Editor::kWallEast) << y;
    }
    for (int x = 0; x < 32; ++x) {
      EXPECT_TRUE(editor->CellAt(x, 2) & Editor::kWallNorth) << x;
      EXPECT_TRUE(editor->CellAt(x, 23) & Editor::kWallSouth) << x;
    }
    // Outside the maze every side is a wall.
    EXPECT_EQ(editor->CellAt(-1, 5) & kWalls, kWalls);
    EXPECT_EQ(editor->CellAt(32, 5) & kWalls, kWalls);
    EXPECT_EQ(editor->CellAt(3, 24) & kWalls, kWalls);
    EXPECT_EQ(Lives(), "Lives: 3");
    editor->EndArcade();
    rig.Frames(1);
    EXPECT_EQ(Scene(), nullptr);
  }
}

// A bag is 100.00 of real cash once the player moves; standing still
// collects nothing. Without bot sprite 0 no bot moves.
TEST_F(ArcadeRig, BagsPayOnlyWhenThePlayerMoves) {
  platform::SRand(7);
  editor->StartArcade();
  ASSERT_NE(Scene(), nullptr);
  Scene()->DestroyChild(Sprite("QuorbBot0"));
  GUIEntity* bot1 = Sprite("QuorbBot1");
  ASSERT_NE(bot1, nullptr);
  const float botX = bot1->GetPositionX();
  const float botY = bot1->GetPositionY();
  // The player onto a bag cell with an open east side.
  int bx = -1;
  int by = -1;
  for (int x = 0; x < 31 && bx < 0; ++x)
    for (int y = 2; y < 24 && bx < 0; ++y)
      if ((editor->CellAt(x, y) & Editor::kBag) && !(editor->CellAt(x, y) & Editor::kWallEast)) bx = x, by = y;
  ASSERT_GE(bx, 0);
  GUIEntity* player = Sprite("QuorbPlayer");
  ASSERT_NE(player, nullptr);
  player->SetPosition(0.625f * bx + 0.15625f, -0.625f * by - 0.15625f, player->GetPositionZ(), true);
  const double cash = Cash();
  editor->ArcadeTick();
  EXPECT_DOUBLE_EQ(Cash(), cash) << "no arrow held";
  EXPECT_TRUE(editor->CellAt(bx, by) & Editor::kBag);
  ASSERT_EQ(editor->Execute(nullptr, 0, "HandleKeyPress rightarrow"), 0);
  editor->ArcadeTick();
  EXPECT_DOUBLE_EQ(Cash(), cash + 100.0);
  EXPECT_FALSE(editor->CellAt(bx, by) & Editor::kBag);
  char budget[48];
  std::snprintf(budget, sizeof budget, "$%.02f", Cash());
  EXPECT_EQ(dynamic_cast<GUIStaticText*>(Sprite("sttQuorbBudget"))->GetText(), budget);
  editor->ArcadeTick();
  EXPECT_DOUBLE_EQ(Cash(), cash + 100.0) << "a bag pays once";
  editor->Execute(nullptr, 0, "HandleKeyRelease rightarrow");
  EXPECT_FLOAT_EQ(bot1->GetPositionX(), botX);
  EXPECT_FLOAT_EQ(bot1->GetPositionY(), botY);
  editor->EndArcade();
}

// Each catch costs a life and puts the player back on the start; the fourth
// ends the game.
TEST_F(ArcadeRig, FourCatchesEndTheGame) {
  platform::SRand(3);
  editor->StartArcade();
  GUIEntity* player = Sprite("QuorbPlayer");
  ASSERT_NE(player, nullptr);
  const float startX = player->GetPositionX();
  const float startY = player->GetPositionY();
  for (const char* lives : {"Lives: 2", "Lives: 1", "Lives: 0", ""}) {
    SCOPED_TRACE(lives);
    GUIEntity* bot = Sprite("QuorbBot0");
    ASSERT_NE(bot, nullptr);
    player = Sprite("QuorbPlayer");
    // The bot overlaps the player, a little down and to the right.
    player->SetPosition(3.28125f, -5.15625f, player->GetPositionZ(), true);
    bot->SetPosition(3.28125f + 0.1f, -5.15625f - 0.1f, bot->GetPositionZ(), true);
    std::fill(std::begin(editor->botDirections[0]), std::end(editor->botDirections[0]), false);
    editor->botDirections[0][2] = true;  // moving: the catch is judged this tick
    editor->botTargets[0][0] = 20.0f;
    editor->ArcadeTick();
    if (*lives) {
      EXPECT_EQ(Lives(), lives);
      EXPECT_FLOAT_EQ(player->GetPositionX(), startX);
      EXPECT_FLOAT_EQ(player->GetPositionY(), startY);
    }
  }
  rig.Frames(1);
  EXPECT_EQ(Scene(), nullptr) << "the game ended";
}

// The arcade piece's information opens the game; Escape ends it and
// leaves the editor.
TEST_F(ArcadeRig, TheArcadePieceOpensTheGameAndEscapeEndsIt) {
  auto* terminal = dynamic_cast<TerminalInstance*>(Place(kClass_Terminal, "Commuter Terminal", 1, 2, 2));
  ASSERT_NE(terminal, nullptr);
  TerminalItem* arcade = buildings->FindTerminalObject("Bramwick Arcade");
  ASSERT_NE(arcade, nullptr);
  ASSERT_NE(arcade->business, nullptr) << "the arcade is a business";
  int x = -1;
  for (int c = 0; c + 1 < 12 && x < 0; c += 2)
    if (terminal->usable[0][c] && !terminal->occupied[0][c] && !terminal->occupied[1][c] &&
        !terminal->occupied[0][c + 1] && !terminal->occupied[1][c + 1])
      x = c;
  ASSERT_GE(x, 0);
  terminal->AddTerminalItem(arcade, static_cast<uint32_t>(x), 0);
  Select(terminal, "scnTerminal");
  ActionIGTermObjectInfo* info = ActionIGTermObjectInfo::GetInstance();
  ASSERT_EQ(info->Execute(nullptr, 0, "SetSelectedItem " + std::to_string(x) + " 0"), 0);
  EXPECT_EQ(editor->Execute(nullptr, 0, "ShowItemInfo"), screens::kNotHandled) << "not handled, even when shown";
  ASSERT_NE(Scene(), nullptr);
  EXPECT_FALSE(rig.Widget("scnTermObjectProperties")->IsVisible());
  EXPECT_EQ(editor->Execute(nullptr, 0, "HandleKeyPress ESC"), 0);
  rig.Frames(1);
  EXPECT_EQ(Scene(), nullptr);
  EXPECT_FALSE(rig.Visible("scnTerminal"));
}

}  // namespace
}  // namespace ingame
