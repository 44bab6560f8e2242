// Land chosen by the pointer alone in the real program's land view: a new
// game, land bought with a drag, then a drag that the plot refuses (land not
// touching the owned land) followed by a drag that touches it. The refused
// drag shows grey and no price and buys nothing, and on release its dialog
// says why, until OK closes it; the next drag selects,
// shows its price while the button is held, and buys on release, whether it
// follows straight on, after COST VIEW, or after ACCEPT and LAND again. BUY
// with nothing selected buys nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "construction/GamePlot.h"
#include "engine/services/Panelis.h"
#include "gui/core/GUIEntity.h"
#include "gui/core/GUIStaticText.h"
#include "gui/core/GUITextBox.h"
#include "screens/tests/ProgramRig.h"
#include "simulation/StatManager.h"

namespace frontend {
namespace {

using LandMode = cEntity_GamePlot::LandMode;

// How the refusal dialog begins for land that touches no owned land.
constexpr const char* kNotBeside = "New land must touch the land you own along a side";

class LandDragProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.StartAtMainMenu()) << program.Failure();
    ASSERT_TRUE(program.StartNewGame("btnNAmerica")) << program.Failure();
    plot = program.GameTable()->gamePlot;
    ASSERT_NE(plot, nullptr);
    ASSERT_TRUE(program.Shown("scnPurchaseLand"));
  }

  double Cash() const { return program.GameTable()->statManager->block.cash; }
  bool Owned(int32_t bx, int32_t by) const {
    return plot->IsOwned(static_cast<uint32_t>(by) * plot->GetBlockCountX() + static_cast<uint32_t>(bx));
  }
  uint32_t OwnedBlocks() const {
    uint32_t n = 0;
    for (int32_t by = 0; by < plot->GetBlockCountZ(); ++by)
      for (int32_t bx = 0; bx < plot->GetBlockCountX(); ++bx) n += Owned(bx, by) ? 1u : 0u;
    return n;
  }
  std::string PriceShown() const {
    auto* tip = dynamic_cast<GUIStaticText*>(program.Gui()->FindEntity("sttPLMToolTip"));
    return tip ? tip->GetText() : std::string("(no tooltip)");
  }

  // The window pixel of a block's middle in the land view, whose view cells
  // are the blocks.
  ::testing::AssertionResult BlockPixel(int32_t bx, int32_t by, int* x, int* y) const {
    float x0, z0, x1, z1;
    if (!plot->GetCellWorldRect(static_cast<uint16_t>(bx), static_cast<uint16_t>(by), &x0, &z0, &x1, &z1, true) ||
        !program.WorldPoint((x0 + x1) / 2, plot->GetOriginY(), (z0 + z1) / 2, x, y))
      return ::testing::AssertionFailure() << "block " << bx << " " << by << " is not in view";
    return ::testing::AssertionSuccess();
  }

  // The pointer pressed on one block and moved onto another, the button
  // still held.
  void Press(int32_t bx0, int32_t by0, int32_t bx1, int32_t by1) {
    int ax, ay, bx, by;
    ASSERT_TRUE(BlockPixel(bx0, by0, &ax, &ay));
    ASSERT_TRUE(BlockPixel(bx1, by1, &bx, &by));
    ASSERT_TRUE(program.PlayToEnd("0 move -4000 -4000\n0 move " + std::to_string(ax) + " " + std::to_string(ay) +
                                  "\n40 button down 0\n80 move " + std::to_string(bx - ax) + " " +
                                  std::to_string(by - ay) + "\n"));
  }
  // The button let go on the block the pointer is on.
  void Release(int32_t bx, int32_t by) {
    ASSERT_TRUE(program.PlayToEnd("# click cell " + std::to_string(bx) + " " + std::to_string(by) +
                                  ": the drag's last block\n0 button up 0\n"))
        << program.ScriptFailure();
  }

  // A drag the plot refuses: grey and no price while held, nothing bought;
  // on release the refusal dialog says why (`why` begins its note), and OK
  // closes it.
  void RefusedDrag(int32_t bx0, int32_t by0, int32_t bx1, int32_t by1, const std::string& why) {
    const double cash = Cash();
    const uint32_t owned = OwnedBlocks();
    Press(bx0, by0, bx1, by1);
    EXPECT_TRUE(plot->IsPurchaseDragActive()) << "the press began no selection";
    EXPECT_EQ(plot->GetLandMode(), LandMode::Greyed);
    EXPECT_EQ(PriceShown(), " ");
    Release(bx1, by1);
    EXPECT_DOUBLE_EQ(Cash(), cash);
    EXPECT_EQ(OwnedBlocks(), owned);
    ASSERT_TRUE(program.Shown("scnRefusedLandDialog")) << "the refused drag said nothing";
    auto* note = dynamic_cast<GUITextBox*>(program.Gui()->FindEntity("mlRLDNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->GetText().rfind(why, 0), 0u) << note->GetText();
    ASSERT_TRUE(program.Click("btnRefusedLandDialogOK"));
    EXPECT_FALSE(program.Shown("scnRefusedLandDialog"));
  }

  // A drag over land touching the owned land: selected and priced while
  // held, bought on release.
  void BuyingDrag(int32_t bx0, int32_t by0, int32_t bx1, int32_t by1) {
    const double cash = Cash();
    const uint32_t owned = OwnedBlocks();
    const uint32_t blocks = static_cast<uint32_t>((bx1 - bx0 + 1) * (by1 - by0 + 1));
    Press(bx0, by0, bx1, by1);
    EXPECT_TRUE(plot->IsPurchaseDragActive()) << "the press began no selection";
    EXPECT_EQ(plot->GetLandMode(), LandMode::Purchasing) << "the selection is refused";
    EXPECT_EQ(plot->GetPurchaseList().size(), blocks);
    const std::string price = PriceShown();
    EXPECT_EQ(price.rfind('$', 0), 0u) << "no price shown: \"" << price << "\"";
    Release(bx1, by1);
    EXPECT_LT(Cash(), cash) << "nothing charged";
    EXPECT_EQ(OwnedBlocks(), owned + blocks);
    for (int32_t by = by0; by <= by1; ++by)
      for (int32_t bx = bx0; bx <= bx1; ++bx) EXPECT_TRUE(Owned(bx, by)) << "block " << bx << " " << by;
  }

  // BUY clicked on its middle; the script stops when the click lands on
  // anything else.
  void ClickBuy() {
    int box[4];
    ASSERT_TRUE(program.WidgetPixelBox("btnPLPurchase", box));
    ASSERT_TRUE(program.PlayToEnd("0 move -4000 -4000\n0 move " + std::to_string((box[0] + box[2]) / 2) + " " +
                                  std::to_string((box[1] + box[3]) / 2) +
                                  "\n# click btnPLPurchase: BUY\n20 button down 0\n60 button up 0\n"))
        << program.ScriptFailure();
    ASSERT_TRUE(program.RunFrames(10));
  }

  ProgramRig program;
  cEntity_GamePlot* plot = nullptr;
};

// Each case: what the player did before, then a refused drag away from the
// owned land and a drag over the next block column beside it.
TEST_F(LandDragProgram, ADragAfterARefusedOneSelectsPricesAndBuys) {
  // The corner a start runway fits on, its road entrance on the west edge.
  BuyingDrag(0, 0, 2, 3);
  struct Case {
    const char* name;
    std::function<void()> before;
  };
  const Case cases[] = {
      {"straight on", [] {}},
      {"after COST VIEW", [this] { ASSERT_TRUE(program.Click("btnPLCostView")); }},
      {"after ACCEPT and LAND again",
       [this] {
         ASSERT_TRUE(program.Click("btnPLAccept", 60));
         ASSERT_TRUE(program.Shown("scnInGame")) << "the land was not accepted";
         for (int i = 0; i < 8 && program.Shown("scnHelp"); ++i) ASSERT_TRUE(program.Click("btnHelpClose"));
         ASSERT_TRUE(program.Click("btnIGPurchaseLand", 60));
         ASSERT_TRUE(program.Shown("scnPurchaseLand"));
       }},
  };
  int32_t column = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.before();
    RefusedDrag(column + 8, 12, column + 9, 14, kNotBeside);
    BuyingDrag(column, 0, column, 3);
    ++column;
  }
}

// BUY with nothing selected, at the start and after refused drags (away from
// the land, dearer than the cash): no land, no charge. Each button of the land panel takes a click on its middle.
TEST_F(LandDragProgram, BuyWithNothingSelectedBuysNothing) {
  for (const char* button : {"btnPLPurchase", "btnPLUndo", "btnPLCancel", "btnPLCostView", "btnPLAccept"}) {
    int box[4];
    ASSERT_TRUE(program.WidgetPixelBox(button, box)) << button;
    const std::string middle = std::to_string((box[0] + box[2]) / 2) + " " + std::to_string((box[1] + box[3]) / 2);
    ASSERT_TRUE(program.PlayToEnd("0 move -4000 -4000\n0 move " + middle + "\n"));
    GUIEntity* hover = program.Gui()->GetHoverEntity();
    EXPECT_EQ(hover ? hover->GetName() : std::string("nothing"), button) << "at " << middle;
  }
  const double cash = Cash();
  ClickBuy();
  EXPECT_DOUBLE_EQ(Cash(), cash);
  EXPECT_EQ(OwnedBlocks(), 0u);
  EXPECT_EQ(plot->GetUndoDepth(), 0u);
  BuyingDrag(0, 0, 2, 3);
  RefusedDrag(10, 10, 11, 11, kNotBeside);
  const double bought = Cash();
  // Land beside the land owned but dearer than the cash.
  program.GameTable()->statManager->block.cash = 1.0;
  RefusedDrag(3, 0, 3, 1, "This land costs ");
  program.GameTable()->statManager->block.cash = bought;
  ClickBuy();
  EXPECT_DOUBLE_EQ(Cash(), bought);
  EXPECT_EQ(OwnedBlocks(), 12u);
}

}  // namespace
}  // namespace frontend
