// The terminal editor drawn by the real program on the gl renderer (SDL's
// offscreen driver): a new game started through the menus, a commuter
// terminal placed and opened, a piece dropped and an image list shown
// beside the grid; the frame kept as a screenshot beside the test's build
// and pixels read back where the cross of a block without floor, a free
// cell's marker, the dropped piece and the list's highlight show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "construction/BuildingManager.h"
#include "construction/GamePlot.h"
#include "construction/OID.h"
#include "construction/TerminalInstance.h"
#include "simulation/TerminalItem.h"
#include "engine/entity/EntityManager.h"
#include "engine/services/Core3D.h"
#include "game/world/TerrainManager.h"
#include "game/world/TerrainSurface.h"
#include "game/KV9GameManager.h"
#include "gui/core/GUIEntity.h"
#include "platform/tests/ScreenshotBmp.h"
#include "screens/ActionInsideTerminal.h"
#include "screens/KV9ImageList.h"
#include "screens/ScreenWidgets.h"
#include "screens/tests/ProgramRig.h"

namespace frontend {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr float kPixelsPerUnit = 40.0f;  // 20 x 15 interface units on 800 x 600

struct Colour {
  float r = 0, g = 0, b = 0;
  float Sum() const { return r + g + b; }
};

float ShareDistance(Colour a, Colour b) {
  const float sa = std::max(a.Sum(), 1.0f), sb = std::max(b.Sum(), 1.0f);
  return std::max({std::fabs(a.r / sa - b.r / sb), std::fabs(a.g / sa - b.g / sb), std::fabs(a.b / sa - b.b / sb)});
}

Colour Unpack(uint32_t p) { return {float((p >> 16) & 255), float((p >> 8) & 255), float(p & 255)}; }

// The centre of a grid cell on the screen.
void CellCentre(int x, int y, int* px, int* py) {
  *px = static_cast<int>((2.91015625f + 0.6640625f * x + 0.3125f) * kPixelsPerUnit);
  *py = static_cast<int>((4.31640625f + 0.6640625f * y + 0.3125f) * kPixelsPerUnit);
}

class TerminalPixelProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(SCREENSHOT_DIR);
    ASSERT_TRUE(program.StartAtMainMenu()) << program.Failure();
    ASSERT_TRUE(program.StartNewGame("btnNAmerica")) << program.Failure();
  }
  Colour Mean(int x, int y, int r) const {
    Colour c;
    int n = 0;
    for (int j = std::max(0, y - r); j <= std::min(kHeight - 1, y + r); ++j)
      for (int i = std::max(0, x - r); i <= std::min(kWidth - 1, x + r); ++i, ++n) {
        const Colour p = Unpack(pixels[size_t(j) * kWidth + size_t(i)]);
        c.r += p.r, c.g += p.g, c.b += p.b;
      }
    return n ? Colour{c.r / float(n), c.g / float(n), c.b / float(n)} : c;
  }

  ProgramRig program;
  std::vector<uint32_t> pixels;
};

TEST_F(TerminalPixelProbe, CrossMarkerPieceAndHighlightShowTheirColours) {
  cKV9_GlobalWrapper* table = program.GameTable();
  cEntity_GamePlot* plot = table->gamePlot;
  cEntity_BuildingManager* buildings = table->buildingManager;
  ASSERT_NE(plot, nullptr);
  plot->BeginPurchaseSelection(0, 0);
  plot->ExtendPurchaseSelection(5, 5);
  plot->PurchaseSelection();
  ASSERT_TRUE(plot->CommitTransactions());
  const uint16_t id = buildings->FindTypeIndexByName(kClass_Terminal, "Commuter Terminal");
  BOInstance* object = buildings->SelectBuildingType(kClass_Terminal, id, 1);
  ASSERT_NE(object, nullptr);
  ASSERT_TRUE(buildings->CanPlaceAt(object, 2, 2));
  buildings->SetPlacementPosition(object, 2, 2);
  buildings->FinishPlacement(object, kClass_Terminal);
  auto* terminal = dynamic_cast<TerminalInstance*>(object);
  ASSERT_NE(terminal, nullptr);
  plot->selectedBuilding = terminal;
  program.Gui()->FindEntity("scnTerminal")->OnMessage(0, screens::kMsgShow, 0);
  ActionInsideTerminal* editor = ActionInsideTerminal::GetInstance();
  ASSERT_NE(editor, nullptr);

  // A check-in desk dropped on a free cell of the front half.
  ASSERT_EQ(editor->Execute(nullptr, 0, "SetActiveCategory 0"), 0);
  ASSERT_EQ(editor->Execute(nullptr, 0, "BeginDragging 0"), 0);
  TerminalItem* desk = editor->RecordOfTag(ActionInsideTerminal::PieceTag(0, editor->pieceList[0]));
  ASSERT_NE(desk, nullptr);
  int dropX = -1, dropY = -1;
  for (int y = 0; y < 6 && dropX < 0; ++y)
    for (int x = 0; x + desk->width <= 12 && dropX < 0; x += 2) {
      int fx = x, fy = y;
      if (editor->FootprintFits(terminal, *desk, &fx, &fy) && fx == x && fy == y) dropX = x, dropY = y;
    }
  ASSERT_GE(dropX, 0);
  ASSERT_TRUE(editor->PlacePiece(dropX, dropY));
  editor->Execute(nullptr, 0, "EndDragging");
  int freeX = -1, freeY = -1;
  for (int y = 0; y < 12 && freeX < 0; ++y)
    for (int x = 0; x < 12 && freeX < 0; ++x)
      if (terminal->usable[y][x] && !terminal->occupied[y][x]) freeX = x, freeY = y;
  ASSERT_GE(freeX, 0);

  // An image list beside the grid, its second item selected.
  cEntity_Base* made = nullptr;
  ASSERT_EQ(table->entityManager->CreateEntityByName(cKV9ImageList::kSpawnName, &made), status::Ok);
  auto* list = dynamic_cast<cKV9ImageList*>(made);
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->GetHighlight(), nullptr);
  list->SetName("lstProbe");
  list->SetHeight(1.0f);
  list->SetWidth(1.0f);
  list->SetPosition(12.0f, -9.0f, 0.2f, false);
  list->Initialize();
  list->SetScale(4.0f, 3.0f, 1.0f, true);
  list->SetTextScale(0.3f, 0.75f, 1.0f);
  const std::string root = table->entityManager->GetResourcePath();
  C3DBaseShader* amber = table->graphics->CreateShader(8, root + "Interface\\MainMenu\\highlight.dds");
  ASSERT_NE(amber, nullptr);
  list->SetHighlightShader(amber);
  table->graphics->ReleaseResource(amber);
  for (const char* item : {"Alpha", "Bravo", "Charlie"}) list->AddItem(item);
  list->SetSelection(1);
  program.Gui()->FindEntity("scnTerminal")->AddChild(list, true);

  const std::string path = std::string(SCREENSHOT_DIR) + "/terminal-editor.bmp";
  ASSERT_TRUE(program.SaveScreenshot(path));
  ASSERT_TRUE(platform::testing::ReadScreenshotBmp(path, kWidth, kHeight, &pixels));

  int px = 0, py = 0;
  // The cross at the middle of the first block without floor: red.
  ASSERT_FALSE(terminal->usable[6][0]);
  px = static_cast<int>((2.91015625f + 0.6640625f * 0 + 0.634765625f) * kPixelsPerUnit);
  py = static_cast<int>((4.31640625f + 0.6640625f * 6 + 0.64453125f) * kPixelsPerUnit);
  const Colour cross = Mean(px, py, 1);
  EXPECT_GT(cross.r, cross.g + 60.0f) << cross.r << " " << cross.g << " " << cross.b;
  EXPECT_GT(cross.r, cross.b + 60.0f);
  // A free cell's marker: the pale green box.
  CellCentre(freeX, freeY, &px, &py);
  const Colour marker = Mean(px, py, 3);
  EXPECT_GT(marker.g, marker.r + 20.0f) << marker.r << " " << marker.g << " " << marker.b;
  EXPECT_GT(marker.g, marker.b + 20.0f);
  // The dropped desk shows its own picture, not the marker's.
  CellCentre(dropX, dropY, &px, &py);
  const Colour piece = Mean(px, py, 3);
  TerrainImage picture;
  std::string why;
  ASSERT_TRUE(LoadTerrainImage(RunTreeDir() + "/data/Interface/TerminalObjects/checkin.tga", &picture, &why)) << why;
  Colour expected;
  for (uint32_t p : picture.pixels) {
    const Colour q = Unpack(p);
    expected.r += q.r, expected.g += q.g, expected.b += q.b;
  }
  EXPECT_LT(ShareDistance(piece, expected), 0.1f) << piece.r << " " << piece.g << " " << piece.b;
  EXPECT_GT(ShareDistance(piece, marker), 0.03f);
  // The list's highlight on its second line: amber.
  const float lineY = 9.0f + 0.75f * 1.5f;
  const Colour highlight = Mean(static_cast<int>(12.5f * kPixelsPerUnit), static_cast<int>(lineY * kPixelsPerUnit), 2);
  EXPECT_GT(highlight.r, highlight.b + 80.0f) << highlight.r << " " << highlight.g << " " << highlight.b;
}

}  // namespace
}  // namespace frontend
