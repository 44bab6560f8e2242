/*
 * Exercises the game plot through the PlotTest fixture: a 640-cell square grid of 0.4-unit cells,
 * grouped into 40 × 40 blocks of 16 cells that the player buys and sells by block. Purchases and
 * sales go through the fixture's Buy, Sell and Drag helpers. They are checked through cash,
 * ownership, the mini-map pixels, the entrance and the dialogs the widgets record. Transactions
 * stack for undo until committed, and the owned-block bitmap drives the corner posts, the fence
 * walk and the overlay meshes. Save blobs must round-trip byte for byte and refuse malformed input
 * without changing the plot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "construction/ConstructionSpawns.h"
#include "construction/tests/PlotFixture.h"
#include "engine/files/SerializeRecord.h"

namespace {

using plottest::PlotTest;

TEST_F(PlotTest, ANewPlotIsUnownedWithTheClockStopped) {
  // 640 cells of 0.4 make a 256-unit side, so an origin of -128 centres the plot; the view cell of
  // 6.4 is one 16-cell block.
  EXPECT_EQ(plot.GetWidth(), 640);
  EXPECT_FLOAT_EQ(plot.GetCellSize(), 0.4f);
  EXPECT_FLOAT_EQ(plot.GetViewCellSize(), 6.4f);
  EXPECT_FLOAT_EQ(plot.GetOriginX(), -128.0f);
  EXPECT_EQ(sim.Clock().GetSpeed(), 0.0f);
  // The mini-map is 128 × 128 pixels, all in the unowned colour at the start.
  for (uint32_t i = 0; i < 128 * 128; ++i) ASSERT_EQ(plot.GetMiniMapPixels()[i], 0x11000000u);
  // 640 × 640 is one past the last cell; out-of-range reads give 0 and null.
  EXPECT_EQ(plot.GetCellWord(640 * 640), 0u);
  EXPECT_EQ(plot.GetCellRecord(640 * 640), nullptr);
  plot.SetFineGrid(true);
  EXPECT_EQ(plot.GetViewGridWidth(), 640);
  EXPECT_FLOAT_EQ(plot.GetViewCellSize(), 0.4f);
  // Selection size is clamped to 1 through 12, whether set directly or adjusted: 0 becomes 1, 13
  // becomes 12, and 12 − 20 stops at 1.
  plot.SetSelectionSize(0);
  EXPECT_EQ(plot.GetSelectionSize(), 1);
  plot.SetSelectionSize(13);
  EXPECT_EQ(plot.GetSelectionSize(), 12);
  plot.AdjustSelectionSize(-20);
  EXPECT_EQ(plot.GetSelectionSize(), 1);
}

// What is laid on cells is placed by the cell's own rectangle, the same in
// the land view (the view picks blocks, as while a load builds the world)
// as in the game view (cells).
TEST_F(PlotTest, AGridCellHasOneWorldRectangleWhicheverGridTheViewPicks) {
  struct Case {
    const char* name;
    uint32_t x, y;
    bool inside;
  };
  // Cell 34 lies in block 2 (34 / 16), the third block column; 640 is one past the grid in either
  // direction.
  const Case cases[] = {{"the first cell", 0, 0, true},
                        {"a cell of the third block column", 34, 24, true},
                        {"the last cell", 639, 639, true},
                        {"a column past the grid", 640, 3, false},
                        {"a row past the grid", 3, 640, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plot.SetFineGrid(true);
    float fine[4] = {-1, -1, -1, -1};
    // The fine-grid rectangle from GetCellWorldRect is the reference that both views must match.
    EXPECT_EQ(plot.GetCellWorldRect(uint16_t(c.x), uint16_t(c.y), &fine[0], &fine[1], &fine[2], &fine[3], true),
              c.inside);
    for (const bool fineView : {true, false}) {
      plot.SetFineGrid(fineView);
      float r[4] = {-1, -1, -1, -1};
      // GetGridCellWorldRect must give the same answer with the fine grid on or off. Out of range,
      // it returns false and leaves all four outputs as they were.
      ASSERT_EQ(plot.GetGridCellWorldRect(c.x, c.y, &r[0], &r[1], &r[2], &r[3]), c.inside) << fineView;
      if (!c.inside) {
        EXPECT_EQ((std::vector<float>(r, r + 4)), (std::vector<float>{-1, -1, -1, -1})) << "outputs touched";
        continue;
      }
      for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(r[i], fine[i]) << "corner word " << i << ", fine view " << fineView;
      // For x = 34 the left edge is -128 + 0.4 × 34 = -114.4, and every rectangle is a square of
      // one 0.4-unit cell.
      EXPECT_NEAR(r[0], -128.0f + 0.4f * float(c.x), 1e-3f);
      EXPECT_NEAR(r[2] - r[0], 0.4f, 1e-4f);
      EXPECT_NEAR(r[3] - r[1], 0.4f, 1e-4f);
    }
  }
}

TEST_F(PlotTest, APurchaseOnAnEdgeSetsTheRoadEntrance) {
  struct Case {
    const char* name;
    int32_t x0, y0, x1, y1;
    uint16_t entranceX, entranceY;
  };
  // Along the edge, the entrance is cell 8 of the middle block of the purchase. The top case's
  // blocks 10–12 give block 11 and cell 11 × 16 + 8 = 184; blocks 5–6 have integer middle 5,
  // giving 88. Across the edge it is 0 or 639, and with no edge it stays 0xFFFF.
  const Case cases[] = {
      {"left edge", 0, 5, 1, 6, 0, 88},
      {"right edge", 38, 10, 39, 10, 639, 168},
      {"top edge", 10, 0, 12, 1, 184, 0},
      {"bottom edge", 20, 39, 20, 39, 328, 639},
      {"no edge", 10, 10, 11, 11, 0xFFFF, 0xFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a cleared world with no entrance, so an earlier case's purchase
    // neither joins this one nor keeps its entrance.
    plot.ClearWorld();
    plot.SetEntranceCell(0xFFFF, 0xFFFF);
    ASSERT_EQ(plot.BuildWorld(), 0);
    const double before = Cash();
    Buy(c.x0, c.y0, c.x1, c.y1);
    // The charge is the price times the block count; the left-edge case buys 2 × 2 = 4 blocks.
    const uint32_t blocks = static_cast<uint32_t>((c.x1 - c.x0 + 1) * (c.y1 - c.y0 + 1));
    EXPECT_DOUBLE_EQ(before - Cash(), world.price * blocks);
    EXPECT_EQ(plot.GetEntranceX(), c.entranceX);
    EXPECT_EQ(plot.GetEntranceY(), c.entranceY);
    // 0xFF marks the block's cells as owned and empty, the same mark an undone sale restores.
    EXPECT_EQ(BlockCell(static_cast<uint32_t>(c.x0), static_cast<uint32_t>(c.y0)), 0xFFu);
    // The block's mini-map pixels are owned land, the one beside it is not.
    EXPECT_EQ(Pixel(static_cast<uint32_t>(c.x0) * 16 / 5, static_cast<uint32_t>(c.y0) * 16 / 5), 0x33000000u);
    // On a cleared world, one Buy leaves one transaction.
    EXPECT_EQ(plot.GetTransactionCount(), 1);
  }
}

TEST_F(PlotTest, LaterPurchasesMustTouchOwnedLandAlongAnEdge) {
  Buy(10, 10, 10, 10);
  struct Case {
    const char* name;
    int32_t x, y;
    cEntity_GamePlot::LandMode mode;
  };
  // Ownership must touch edge to edge: a gap or a contact at the corner only leaves the selection
  // greyed.
  const Case cases[] = {
      {"two blocks away", 12, 10, cEntity_GamePlot::LandMode::Greyed},
      {"diagonal corner only", 11, 11, cEntity_GamePlot::LandMode::Greyed},
      {"edge neighbour", 11, 10, cEntity_GamePlot::LandMode::Purchasing},
      {"above", 10, 9, cEntity_GamePlot::LandMode::Purchasing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plot.BeginPurchaseSelection(c.x, c.y);
    EXPECT_EQ(plot.GetLandMode(), c.mode);
    // The purchase state is cleared between cases, so each begins a fresh selection.
    plot.ClearPurchaseState();
  }
  // A greyed selection buys nothing on release.
  const double before = Cash();
  plot.BeginPurchaseSelection(12, 12);
  plot.PurchaseSelection();
  EXPECT_DOUBLE_EQ(Cash(), before);
  // IsOwned takes a block index of y × 40 + x.
  EXPECT_FALSE(plot.IsOwned(12 * 40 + 12));
  // A rectangle over owned land charges only the new blocks.
  Buy(10, 10, 11, 10);
  EXPECT_DOUBLE_EQ(before - Cash(), world.price);
}

TEST_F(PlotTest, LandDearerThanTheCashIsGreyed) {
  // A price above the cash greys the selection even on land that could otherwise be bought.
  world.price = static_cast<float>(Cash() * 2.0);
  plot.BeginPurchaseSelection(3, 3);
  EXPECT_EQ(plot.GetLandMode(), cEntity_GamePlot::LandMode::Greyed);
}

// A purchase drag that buys nothing says why in the land view's refusal
// dialog, when it is let go; one that buys opens no dialog.
TEST_F(PlotTest, ARefusedPurchaseSaysWhyInItsDialog) {
  Buy(10, 10, 10, 10);
  // Block (14, 10) is marked not for sale. It touches no owned land, yet its case expects the
  // not-for-sale note, so that refusal comes before the adjacency one.
  plot.SetUnavailable(10 * 40 + 14, true);
  const double price = world.price;
  struct Case {
    const char* name;
    int32_t x0, y0, x1, y1;
    double cash;       // the cash during the drag
    const char* note;  // what the dialog says, or null for no dialog
  };
  // The notes give the whole selection's price against the cash: one block at 25,000 against half
  // that, and 2 × 2 blocks at 100,000 against 3.5 × 25,000 = 87,500.
  const Case cases[] = {
      {"away from the land", 13, 13, 14, 14, 1e9, "New land must touch the land you own along a side"},
      {"touching a corner only", 11, 11, 11, 11, 1e9, "New land must touch the land you own along a side"},
      {"one block dearer than the cash", 11, 10, 11, 10, price / 2,
       "This land costs $25,000, more than the $12,500 you have."},
      {"four blocks dearer than the cash", 11, 10, 12, 11, price * 3.5,
       "This land costs $100,000, more than the $87,500 you have."},
      {"not for sale", 14, 10, 14, 10, 1e9, "This land is not for sale."},
      {"beside the land and paid for", 11, 10, 11, 10, 1e9, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim.widgets.visibleScenes.clear();
    sim.widgets.texts.clear();
    sim.stats->block.cash = c.cash;
    Drag(false, c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(plot.GetLandMode(), c.note ? cEntity_GamePlot::LandMode::Greyed : cEntity_GamePlot::LandMode::Purchasing);
    plot.PurchaseSelection();
    EXPECT_EQ(sim.widgets.visibleScenes["scnRefusedLandDialog"], c.note != nullptr);
    const std::string note = sim.widgets.texts["scnRefusedLandDialog/mlRLDNote"];
    // rfind(note, 0) == 0 checks that the dialog text starts with the expected note; anything
    // after it is not compared.
    if (c.note) EXPECT_EQ(note.rfind(c.note, 0), 0u) << note;
    // Releasing ends the drag, so the refusal reason is reset whether or not a dialog opened.
    EXPECT_EQ(plot.GetPurchaseRefusal(), cEntity_GamePlot::PurchaseRefusal::None) << "the drag is over";
  }
}

TEST_F(PlotTest, SalesAreRefusedOverTheEntranceAndBuiltCells) {
  Buy(0, 5, 2, 5);  // entrance at (0, 88), in block (0, 5)
  plot.SetCell(5 * 16 * 640 + 2 * 16 + 4, 0x10, 0xFF, false, nullptr, false);  // a building cell in block (2, 5)
  const double before = Cash();
  // The entrance block cannot be sold, and neither can a block with a built cell; each refusal
  // shows its own dialog and changes neither ownership nor cash.
  EXPECT_FALSE(Sell(0, 5, 0, 5));
  EXPECT_TRUE(sim.widgets.visibleScenes["scnInvalidSaleDialog"]);
  EXPECT_FALSE(Sell(2, 5, 2, 5));
  EXPECT_TRUE(sim.widgets.visibleScenes["scnOccupiedDialog"]);
  EXPECT_TRUE(plot.IsOwned(5 * 40 + 2));
  EXPECT_DOUBLE_EQ(Cash(), before);
  ASSERT_TRUE(Sell(1, 5, 1, 5));
  EXPECT_FALSE(sim.widgets.visibleScenes["scnSaleDialog"]);  // hidden once sold
  EXPECT_FALSE(plot.IsOwned(5 * 40 + 1));
  EXPECT_EQ(BlockCell(1, 5), 0u);
  // Pixel (4, 17) falls inside block (1, 5)'s span of 3.2–6.4 by 16–19.2 pixels, which is now back
  // to the unowned colour.
  EXPECT_EQ(Pixel(16 * 1 / 5 + 1, 5 * 16 / 5 + 1), 0x11000000u);
  // A sale refunds the block at the full purchase price.
  EXPECT_DOUBLE_EQ(Cash() - before, world.price);
}

// Undo takes the latest transaction first: the sale, then the purchase, then nothing.
TEST_F(PlotTest, UndoRevertsSalesAndPurchases) {
  Buy(0, 5, 1, 5);
  const double afterPurchase = Cash();
  ASSERT_TRUE(Sell(1, 5, 1, 5));
  const double afterSale = Cash();
  EXPECT_DOUBLE_EQ(afterSale - afterPurchase, world.price);
  plot.UndoTransaction();  // the sale: charged again, cells owned and empty
  EXPECT_TRUE(plot.IsOwned(5 * 40 + 1));
  EXPECT_EQ(BlockCell(1, 5), 0xFFu);
  EXPECT_DOUBLE_EQ(Cash(), afterPurchase);
  const double beforeUndo = Cash();
  plot.UndoTransaction();  // the purchase: refunded, entrance unset, posts gone
  EXPECT_FALSE(plot.IsOwned(5 * 40));
  EXPECT_FALSE(plot.HasEntrance());
  EXPECT_TRUE(plot.GetCorners().empty());
  // Undoing the two-block purchase refunds 2 × price.
  EXPECT_DOUBLE_EQ(Cash() - beforeUndo, 2.0 * world.price);
  EXPECT_EQ(plot.GetTransactionCount(), 0);
  EXPECT_EQ(BlockCell(0, 5), 0u);
  EXPECT_EQ(Pixel(1, 5 * 16 / 5 + 1), 0x11000000u);
  plot.UndoTransaction();  // nothing left
  // An undo on an empty stack does nothing and leaves the depth at 0.
  EXPECT_EQ(plot.GetUndoDepth(), 0u);
}

TEST_F(PlotTest, UndoingAPurchaseThatWasBuiltOnIsRefused) {
  Buy(0, 5, 1, 5);
  plot.SetCell(5 * 16 * 640 + 20, 0xF1, 0xFF, false, nullptr, false);  // road in block (1, 5)
  const double before = Cash();
  // A built cell anywhere in the purchase refuses its undo. The occupied dialog shows, and
  // ownership, entrance, cash and the undo depth all stay as they were.
  plot.UndoTransaction();
  EXPECT_TRUE(sim.widgets.visibleScenes["scnOccupiedDialog"]);
  EXPECT_TRUE(plot.IsOwned(5 * 40 + 1));
  EXPECT_TRUE(plot.HasEntrance());
  EXPECT_DOUBLE_EQ(Cash(), before);
  EXPECT_EQ(plot.GetUndoDepth(), 1u);
}

TEST_F(PlotTest, CommitNeedsTheEntranceAndRoomForTheStartRunway) {
  Buy(10, 10, 10, 10);
  // A lone block at (10, 10) touches no plot edge, so there is no entrance and the commit is
  // refused with the invalid-land dialog.
  EXPECT_FALSE(plot.CommitTransactions());
  EXPECT_TRUE(sim.widgets.visibleScenes["scnInvalidLandDialog"]);
  Buy(10, 9, 10, 9);
  Buy(10, 0, 10, 8);  // reaches the top edge: entrance set
  ASSERT_TRUE(plot.HasEntrance());
  // Committing empties the undo stack, so the next undo has nothing to revert and the land stays
  // owned.
  EXPECT_TRUE(plot.CommitTransactions());
  EXPECT_EQ(plot.GetUndoDepth(), 0u);
  plot.UndoTransaction();
  EXPECT_TRUE(plot.IsOwned(10 * 40 + 10));
}

TEST_F(PlotTest, CommitWithoutRoomForTheRunwayIsRefused) {
  Buy(0, 0, 0, 0);  // one block: the runway needs 1 x 2
  // The runway needs a 1 × 2 block footprint, accepted in either orientation.
  EXPECT_FALSE(plot.HasEnoughLand());
  EXPECT_FALSE(plot.CommitTransactions());
  EXPECT_TRUE(sim.widgets.visibleScenes["scnInsufficientLandDialog"]);
  Buy(1, 0, 1, 0);  // 2 x 1 holds it turned
  EXPECT_TRUE(plot.HasEnoughLand());
}

TEST_F(PlotTest, ThePauseKeepsTheSpeedThatRan) {
  plot.ResumeClock();
  sim.Clock().SetSpeed(3);
  // PauseClock stops the clock under a land-view hold, and ResumeClock brings back the speed that
  // ran before the pause, 3 here.
  plot.PauseClock();
  EXPECT_EQ(sim.Clock().GetSpeed(), 0.0f);
  EXPECT_EQ(sim.Clock().PauseHolds(PauseReason::LandView), 1u);
  plot.ResumeClock();
  EXPECT_EQ(sim.Clock().GetSpeed(), 3.0f);
}

TEST_F(PlotTest, CornerCodesOfOwnedShapes) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> blocks;
    int x, y;
    std::vector<uint8_t> codes;
  };
  // Codes 0 to 3 are the outer corners, running clockwise from top-left, and 5 is an inner corner,
  // as the L case names. A block inside a strip has no codes.
  const Case cases[] = {
      {"lone block", {{5, 5}}, 5, 5, {0, 1, 2, 3}},
      {"middle of a 3 x 1 strip", {{5, 5}, {6, 5}, {7, 5}}, 6, 5, {}},
      {"end of a 3 x 1 strip", {{5, 5}, {6, 5}, {7, 5}}, 5, 5, {0, 3}},
      {"bend of an L: outer bottom-left and inner top-right", {{5, 5}, {5, 6}, {6, 6}}, 5, 6, {3, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint16_t> bitmap(100, 0);
    // One bit per block of the 40 × 40 grid, in 100 words of 16 bits; block (5, 5) is bit 205,
    // which is bit 13 of word 12.
    for (auto [bx, by] : c.blocks) bitmap[(by * 40 + bx) / 16] |= static_cast<uint16_t>(1u << ((by * 40 + bx) % 16));
    bool codes[8];
    plot.GetCornerCodes(c.x, c.y, codes, bitmap);
    std::vector<uint8_t> got;
    for (uint8_t i = 0; i < 8; ++i)
      if (codes[i]) got.push_back(i);
    EXPECT_EQ(got, c.codes);
    // A block is a corner candidate exactly when it has at least one code.
    EXPECT_EQ(plot.IsCornerCandidate(c.x, c.y, bitmap), !c.codes.empty());
  }
  // Buying a strip leaves posts on its two end blocks only.
  Buy(5, 5, 7, 5);
  // A 3 × 1 strip has four outer corners, two on each end block, and none on the middle block at x
  // = 6.
  for (const CornerBlock& post : plot.GetCorners()) EXPECT_NE(post.x, 6);
  EXPECT_EQ(plot.GetCorners().size(), 4u);
}

TEST_F(PlotTest, PaintingBuildingsRaisesAndRemovalOverwrites) {
  cBuildableObject* road = buildings.Define<cBuildableObject>(kClass_Road, "Road", 1, 5, 5);
  cParkingFacility* lot = buildings.Define<cParkingFacility>(kClass_Parking, "Lot", 1, 5, 5);
  // Both 5 × 5 definitions are placed at cell (50, 50), which maps to mini-map pixel 50 × 128 /
  // 640 = 10.
  BOInstance* r = buildings.Place(road, 50, 50);
  BOInstance* p = buildings.Place(lot, 50, 50);
  plot.PaintInstanceOnMiniMap(r, true);
  plot.PaintInstanceOnMiniMap(p, true);
  // With both painted, the pixel shows the road class's colour, even though the lot was painted
  // last.
  EXPECT_EQ(Pixel(10, 10), cEntity_GamePlot::kPalette[kClass_Road]);
  plot.PaintInstanceOnMiniMap(p, false);
  // Removing the lot writes the owned-land colour over the pixel even though the road is still
  // there.
  EXPECT_EQ(Pixel(10, 10), 0x33000000u);
}

TEST_F(PlotTest, TheDefaultPlotSavesAndLoadsBack) {
  Buy(0, 5, 2, 6);
  SerialBlock blob;
  uint32_t n = 0;
  ASSERT_TRUE(plot.Save(&blob, &n));
  const uint32_t corners = static_cast<uint32_t>(plot.GetCorners().size());
  // The blob is a fixed 8 + 400 bytes, plus 6 per corner post, plus 65536 for the 128 × 128
  // mini-map at four bytes a pixel.
  EXPECT_EQ(n, 8u + 400 + 6 * corners + 65536);
  cEntity_GamePlot loaded(nullptr);
  // Loading into a separate plot and saving again must give the same bytes, so the round trip
  // loses and reorders nothing.
  ASSERT_TRUE(loaded.LoadFromBlob(blob.get(), n));
  EXPECT_TRUE(loaded.IsOwned(5 * 40 + 2));
  EXPECT_EQ(loaded.GetCorners().size(), corners);
  SerialBlock again;
  uint32_t m = 0;
  ASSERT_TRUE(loaded.Save(&again, &m));
  ASSERT_EQ(m, n);
  EXPECT_TRUE(std::equal(blob.get(), blob.get() + n, again.get()));

  cEntity_GamePlot fresh(nullptr);
  // 40 blocks of 16 cells is the 640-cell side. With nothing owned there are no posts, so the blob
  // holds only its fixed parts.
  fresh.SetDimensions(40, 16);
  fresh.BuildMiniMap();
  ASSERT_TRUE(fresh.Save(&again, &m));
  EXPECT_EQ(m, 8u + 400 + 65536);
}

TEST_F(PlotTest, CorruptPlotBlobsAreRefusedAndChangeNothing) {
  struct Case {
    const char* name;
    void (*write)(SaveRecordWriter& out);
  };
  // The side checks in these cases use the first two words: 2 × 2 = 4 cells is under the minimum
  // of 5, and 64 × 16 = 1024 is over 1023.
  const Case cases[] = {
      {"too short", [](SaveRecordWriter& out) { out.PutU16(2); }},
      {"side under 5 cells", [](SaveRecordWriter& out) {
         out.PutU16(2);
         out.PutU16(2);
       }},
      {"side over 1023 cells", [](SaveRecordWriter& out) {
         out.PutU16(64);
         out.PutU16(16);
       }},
      {"corner count beyond the end", [](SaveRecordWriter& out) {
         out.PutU16(2);
         out.PutU16(5);
         out.PutU16(0);
         out.PutU16(0);
         // A count of 1000 corner posts would run far past the blob's end.
         out.PutU32(1000);
       }},
      {"corner outside the plot", [](SaveRecordWriter& out) {
         out.PutU16(2);
         out.PutU16(5);
         out.PutU16(0);
         out.PutU16(0);
         out.PutU32(1);
         // x = 2 lies outside a plot two blocks wide.
         out.PutU16(2);
         out.PutU16(0);
         out.PutU8(0);
         out.PutU8(0);
         for (int i = 0; i < 4; ++i) out.PutU32(0);
       }},
      {"corner code 8", [](SaveRecordWriter& out) {
         out.PutU16(2);
         out.PutU16(5);
         out.PutU16(0);
         out.PutU16(0);
         out.PutU32(1);
         out.PutU16(0);
         out.PutU16(0);
         // Corner codes run from 0 to 7, so 8 is out of range.
         out.PutU8(8);
         out.PutU8(0);
         for (int i = 0; i < 4; ++i) out.PutU32(0);
       }},
      {"mini-map cut off", [](SaveRecordWriter& out) {
         out.PutU16(2);
         out.PutU16(5);
         out.PutU16(0);
         out.PutU16(0);
         out.PutU32(0);
         // Only four bytes follow where the 65536 mini-map bytes belong.
         out.PutU32(0);
       }},
  };
  Buy(0, 5, 0, 5);
  const size_t corners = plot.GetCorners().size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveRecordWriter out;
    c.write(out);
    // Every refused blob must leave the plot as it was: 40 blocks wide, block (0, 5) owned and its
    // posts intact. A load that changed anything before failing would show here.
    EXPECT_FALSE(plot.LoadFromBlob(out.Data(), static_cast<uint32_t>(out.Size())));
    EXPECT_EQ(plot.GetBlockCountX(), 40);
    EXPECT_TRUE(plot.IsOwned(5 * 40));
    EXPECT_EQ(plot.GetCorners().size(), corners);
  }
}

// The bitmap of owned blocks given, on the 40 x 40 block grid.
std::vector<uint16_t> Owned(const std::vector<std::pair<int, int>>& blocks) {
  // Same layout as the bitmap in CornerCodesOfOwnedShapes: bit by × 40 + bx.
  std::vector<uint16_t> bitmap(100, 0);
  for (auto [bx, by] : blocks) bitmap[(by * 40 + bx) / 16] |= static_cast<uint16_t>(1u << ((by * 40 + bx) % 16));
  return bitmap;
}

TEST_F(PlotTest, FenceWalksFollowTheRingClockwise) {
  struct Step {
    int x, y;
    uint8_t code;
  };
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> blocks;
    Step start;
    std::vector<Step> turns;
  };
  // Each walk starts at the ring block up-left of the owned land, with code 0, and turns clockwise
  // with y growing downward. For the lone block (5, 5) it visits (6, 4), (6, 6), (4, 6) and back
  // to (4, 4).
  const Case cases[] = {
      {"lone block", {{5, 5}}, {4, 4, 0}, {{6, 4, 1}, {6, 6, 2}, {4, 6, 3}, {4, 4, 0}}},
      {"3 x 1 strip", {{5, 5}, {6, 5}, {7, 5}}, {4, 4, 0}, {{8, 4, 1}, {8, 6, 2}, {4, 6, 3}, {4, 4, 0}}},
      {"L shape",
       {{5, 5}, {5, 6}, {6, 6}},
       {4, 4, 0},
       {{6, 4, 1}, {6, 5, 5}, {7, 5, 1}, {7, 7, 2}, {4, 7, 3}, {4, 4, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint16_t> bitmap = Owned(c.blocks);
    int x = c.start.x, y = c.start.y;
    uint8_t code = c.start.code;
    for (const Step& turn : c.turns) {
      int nx = 0, ny = 0;
      // Only the low two bits of the current code go in as the direction. TraceFenceRun writes
      // back the code at the next turn, which the next step starts from.
      uint8_t next = static_cast<uint8_t>(code & 3);
      ASSERT_TRUE(plot.TraceFenceRun(x, y, &nx, &ny, &next, bitmap));
      EXPECT_EQ(nx, turn.x);
      EXPECT_EQ(ny, turn.y);
      EXPECT_EQ(next, turn.code);
      x = nx;
      y = ny;
      code = next;
    }
  }
  int nx = 0, ny = 0;
  uint8_t bad = 4;
  // Code 4 is refused on input, and so is a start block not on the owned land's ring.
  EXPECT_FALSE(plot.TraceFenceRun(4, 4, &nx, &ny, &bad, Owned({{5, 5}})));
  uint8_t lonely = 0;
  EXPECT_FALSE(plot.TraceFenceRun(20, 20, &nx, &ny, &lonely, Owned({{5, 5}})));
}

TEST_F(PlotTest, TheFenceLeavesTheEntranceOpen) {
  Buy(0, 5, 0, 5);  // entrance at (0, 88): the left edge of block (0, 5)
  plot.BuildFenceMesh();
  const std::vector<FenceRun>& runs = plot.GetFenceRuns();
  // Four runs go round the single block. The fourth, along the left plot edge, is the gap left for
  // the entrance and ends at x = -1, outside the plot.
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_FALSE(runs[0].gap);
  EXPECT_EQ(runs[0].x1, 1);
  EXPECT_EQ(runs[0].y1, 4);
  EXPECT_TRUE(runs[3].gap);
  EXPECT_EQ(runs[3].x1, -1);
  EXPECT_EQ(runs[3].y1, 5);
  auto* fence = dynamic_cast<fake3d::FakeModel*>(plot.GetModel(cEntity_GamePlot::kMesh_Fence));
  ASSERT_NE(fence, nullptr);
  EXPECT_EQ(fence->Name(), "polymesh_Fence");
  // Three drawn runs of one quad each give 3 × 4 vertices.
  EXPECT_EQ(fence->vertices.size(), 3u * 4);  // the gap run draws nothing
}

// Two purchases, the second joining the first: the posts are those the
// owned land has, and the fence runs on the ring round it and never over it.
struct BlockRect {
  int32_t x0, y0, x1, y1;
};
struct JoinedPurchases {
  const char* name;
  BlockRect first, second;
};
class JoinedPurchaseFenceTest : public PlotTest, public ::testing::WithParamInterface<JoinedPurchases> {};

TEST_P(JoinedPurchaseFenceTest, TheFenceRunsRoundTheOwnedLandOnly) {
  const JoinedPurchases& c = GetParam();
  Buy(c.first.x0, c.first.y0, c.first.x1, c.first.y1);
  Buy(c.second.x0, c.second.y0, c.second.x1, c.second.y1);
  const std::vector<uint16_t>& owned = plot.OwnedBitmap();
  auto isOwned = [&](int32_t x, int32_t y) { return plot.TestBlockBit(x, y, owned); };
  // The expected posts are the corner codes of every block over the final owned bitmap alone. The
  // posts kept after two purchases must equal them, whatever the first purchase left behind.
  std::vector<std::tuple<int, int, int>> expected, posts;
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 40; ++x) {
      bool codes[8];
      if (!plot.GetCornerCodes(x, y, codes, owned)) continue;
      for (int code = 0; code < 8; ++code)
        if (codes[code]) expected.emplace_back(x, y, code);
    }
  for (const CornerBlock& p : plot.GetCorners()) posts.emplace_back(p.x, p.y, p.code);
  std::sort(expected.begin(), expected.end());
  std::sort(posts.begin(), posts.end());
  EXPECT_EQ(posts, expected);
  plot.BuildFenceMesh();
  // Every ring block inside the plot is walked; the plot's own edge is the
  // entrance side's, open at the entrance.
  std::vector<std::pair<int32_t, int32_t>> fenced;
  for (const FenceRun& run : plot.GetFenceRuns()) {
    // dx and dy are the signs of each run's direction, so a run is walked block by block from (x0,
    // y0) to (x1, y1) inclusive; a run of zero length records its one block.
    const int32_t dx = (run.x1 > run.x0) - (run.x1 < run.x0), dy = (run.y1 > run.y0) - (run.y1 < run.y0);
    for (int32_t x = run.x0, y = run.y0;; x += dx, y += dy) {
      fenced.emplace_back(x, y);
      if (x == run.x1 && y == run.y1) break;
    }
  }
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 40; ++x) {
      // A ring block is any unowned block inside the 40 × 40 grid with an owned block among its
      // eight neighbours; each one must lie on some fence run.
      bool ring = false;
      for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) ring = ring || isOwned(x + dx, y + dy);
      if (!ring || isOwned(x, y)) continue;
      EXPECT_NE(std::find(fenced.begin(), fenced.end(), std::make_pair(x, y)), fenced.end())
          << "ring block " << x << "," << y << " unfenced";
    }
  // What is drawn, each quad's foot from end to end, stands on no owned
  // block, on the plot's edge as anywhere.
  auto* fence = dynamic_cast<fake3d::FakeModel*>(plot.GetModel(cEntity_GamePlot::kMesh_Fence));
  ASSERT_NE(fence, nullptr);
  ASSERT_FALSE(fence->vertices.empty());
  // One block is the world side divided by 40. Each quad's foot, its first two vertices, is
  // sampled at 65 points and mapped back to a block.
  const float block = plot.GetWorldSizeX() / 40;
  for (size_t q = 0; q + 1 < fence->vertices.size(); q += 4) {
    const RenderVertex &a = fence->vertices[q], &b = fence->vertices[q + 1];
    for (int step = 0; step <= 64; ++step) {
      const float t = static_cast<float>(step) / 64, x = a.x + (b.x - a.x) * t, z = a.z + (b.z - a.z) * t;
      const auto bx = static_cast<int32_t>(std::floor((x - plot.GetOriginX()) / block));
      // x is measured from the origin by subtracting GetOriginX, while z has GetOriginZ added, so
      // the second axis uses the opposite sign.
      const auto by = static_cast<int32_t>(std::floor((z + plot.GetOriginZ()) / block));
      ASSERT_FALSE(isOwned(bx, by)) << "the fence at " << x << "," << z << " crosses owned block " << bx << "," << by;
    }
  }
}

// The cases join purchases on each side and along each plot edge and corner, where the entrance
// side's fence is left open.
INSTANTIATE_TEST_SUITE_P(
    TwoPurchases, JoinedPurchaseFenceTest,
    ::testing::Values(JoinedPurchases{"EastOfASmallEdgePurchase", {0, 10, 1, 11}, {2, 8, 9, 14}},
                      JoinedPurchases{"SouthOfASmallEdgePurchase", {0, 10, 1, 11}, {0, 12, 6, 15}},
                      JoinedPurchases{"OverASmallEdgePurchase", {0, 10, 1, 11}, {0, 8, 7, 14}},
                      JoinedPurchases{"NorthAndNarrowerAwayFromTheEdges", {10, 10, 14, 14}, {11, 6, 12, 9}},
                      JoinedPurchases{"WestOfALargerPurchase", {10, 10, 16, 16}, {8, 12, 9, 13}},
                      JoinedPurchases{"SmallEastOfALargerEdgePurchase", {0, 10, 5, 16}, {6, 12, 7, 13}},
                      JoinedPurchases{"AlongTheTopEdgeFromTheCorner", {0, 0, 1, 1}, {2, 0, 9, 6}},
                      JoinedPurchases{"ToTheLeftEdgeFromTheTopEdge", {10, 0, 11, 1}, {0, 1, 9, 5}},
                      JoinedPurchases{"AlongTheBottomAndRightEdges", {38, 38, 39, 39}, {30, 33, 39, 37}},
                      JoinedPurchases{"AlongTheLeftEdgeFromTheBottom", {0, 36, 2, 39}, {0, 20, 6, 35}},
                      JoinedPurchases{"AlongTheBottomEdgeFromTheLeft", {0, 37, 1, 39}, {2, 30, 12, 39}}),
    [](const ::testing::TestParamInfo<JoinedPurchases>& info) { return std::string(info.param.name); });

TEST_F(PlotTest, OverlaysMarkerAndLeadIn) {
  EXPECT_EQ(plot.GetModel(cEntity_GamePlot::kMesh_Markers), nullptr);
  plot.BuildMarkers();
  // The marker mesh exists only once there is an entrance; before any purchase, BuildMarkers
  // leaves it null.
  EXPECT_EQ(plot.GetModel(cEntity_GamePlot::kMesh_Markers), nullptr);  // no entrance, no marker
  Buy(0, 5, 0, 5);
  auto* owned = dynamic_cast<fake3d::FakeModel*>(plot.GetModel(cEntity_GamePlot::kMesh_Purchased));
  ASSERT_NE(owned, nullptr);
  EXPECT_EQ(owned->Name(), "polymesh_GamePlot_PurchasedMesh");
  ASSERT_EQ(owned->vertices.size(), 4u);  // one block, one quad
  EXPECT_EQ(owned->indices.size(), 6u);
  // The quad starts at the plot's west edge, -128, and spans one block of 6.4 units.
  EXPECT_FLOAT_EQ(owned->vertices[0].x, -128.0f);
  EXPECT_FLOAT_EQ(owned->vertices[2].x - owned->vertices[0].x, 6.4f);
  Buy(1, 5, 3, 6);  // owned land of 4 x 1 and 3 x 1 below: two quads
  owned = dynamic_cast<fake3d::FakeModel*>(plot.GetModel(cEntity_GamePlot::kMesh_Purchased));
  EXPECT_EQ(owned->vertices.size(), 8u);
  plot.BuildMarkers();
  auto* marker = dynamic_cast<fake3d::FakeModel*>(plot.GetModel(cEntity_GamePlot::kMesh_Markers));
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->vertices.size(), 5u);
  EXPECT_EQ(marker->indices.size(), 12u);
  plot.BuildRoadLeadInMesh();
  auto* road = dynamic_cast<fake3d::FakeModel*>(plot.GetModel(cEntity_GamePlot::kMesh_RoadLeadIn));
  ASSERT_NE(road, nullptr);
  // The lead-in has 44 vertices and 126 indices, and its last vertex lies west of its first,
  // running out of the plot from the left-edge entrance.
  EXPECT_EQ(road->vertices.size(), 44u);
  EXPECT_EQ(road->indices.size(), 126u);
  EXPECT_LT(road->vertices[43].x, road->vertices[0].x);  // out of the plot to the west
  renderer.draws.clear();
  // Of the overlays built here, only the road lead-in is drawn in the translucent pass.
  plot.DrawTranslucent(nullptr, &renderer);
  ASSERT_EQ(renderer.draws.size(), 1u);
  EXPECT_EQ(renderer.draws[0].resource, road);
}

}  // namespace

namespace {

TEST(GamePlotSpawnTest, TheSpawnMakesTheNamedPlot) {
  SpawnGamePlot spawn;
  EXPECT_EQ(spawn.GetName(), "SPN::KV9:GAMEPLOT");
  // The made entity is owned by the unique_ptr and freed when the test ends; the spawn's name, the
  // plot's two base names and its default 640-cell width are checked.
  std::unique_ptr<cEntity_Base> made(spawn.Create(0, 0, nullptr, std::string()));
  auto* plot = dynamic_cast<cEntity_GamePlot*>(made.get());
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(plot->cEntity_Base::GetName(), "GamePlot");
  EXPECT_EQ(plot->cCore_Base_InputSocket::GetName(), "GamePlot");
  EXPECT_EQ(plot->GetWidth(), 640);
}

}  // namespace
