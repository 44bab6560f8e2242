// Buying and selling land: the drag selection, purchase, sale, undo and the
// commit that ends the land phase.
#include <algorithm>

#include "construction/BuildableObject.h"
#include "construction/BuildingManager.h"
#include "construction/GamePlot.h"
#include "construction/PlotWorld.h"
#include "engine/services/GlobalWrapper.h"
#include "platform/DebugOutput.h"
#include "simulation/GameScreens.h"
#include "simulation/MoneyText.h"
#include "simulation/StatManager.h"

namespace {

// Null-tolerant path to the stat manager; callers below guard a null result, treating it as zero
// cash or skipping the display and charge.
cEntity_StatManager* StatsOf(cKV9_GlobalWrapper* table) { return table ? table->statManager : nullptr; }

}  // namespace

// Price of one block; with no world, land costs nothing.
float cEntity_GamePlot::LandPrice() { return world_ ? world_->GetLandPrice() : 0.0f; }

// Turns the drag's anchor and current corner into an ordered block rectangle clamped to the grid,
// so a drag in any direction or past the edge still gives x0 <= x1 and y0 <= y1. For example,
// anchor x 5 and corner x -3 on a 10-block-wide grid give x0 0 and x1 5.
void cEntity_GamePlot::SelectionRect(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1) const {
  *x0 = std::clamp(std::min(anchorX_, cornerX_), 0, blocksX_ - 1);
  *x1 = std::clamp(std::max(anchorX_, cornerX_), 0, blocksX_ - 1);
  *y0 = std::clamp(std::min(anchorY_, cornerY_), 0, blocksZ_ - 1);
  *y1 = std::clamp(std::max(anchorY_, cornerY_), 0, blocksZ_ - 1);
}

// Block indices are row-major over blocksX_, so with blocksX_ 10, block 23 is column 3, row 2, and
// its first cell sits at row 2 * cellsPerBlock_, column 3 * cellsPerBlock_ of the cell grid.
void cEntity_GamePlot::MarkBlockCells(uint32_t block, uint32_t value, bool reset) {
  const uint32_t bx = block % blocksX_, by = block / blocksX_;
  MarkCellRect((by * cellsPerBlock_) * width_ + bx * cellsPerBlock_, cellsPerBlock_, cellsPerBlock_, value, 0, reset,
               nullptr, false);
}

// Reports whether any cell of the block holds a word other than 0 or 0xFF, the two values this
// file writes for sold and bought cells, so any other word was placed there later.
bool cEntity_GamePlot::BlockHasBuiltCells(uint32_t block) {
  const uint32_t bx = block % blocksX_, by = block / blocksX_;
  for (uint32_t y = by * cellsPerBlock_; y < (by + 1u) * cellsPerBlock_; ++y)
    for (uint32_t x = bx * cellsPerBlock_; x < (bx + 1u) * cellsPerBlock_; ++x) {
      const uint32_t word = GetCellWord(y * width_ + x);
      if (word != 0 && word != 0xFF) return true;
    }
  return false;
}

// Tests a block rectangle for an owned block inside it or touching it along a side. The scan
// covers the rectangle grown by one block each way, skipping the four diagonal corner blocks and
// anything off the grid. With no corner posts recorded, any rectangle passes.
bool cEntity_GamePlot::IsAdjacentToOwned(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (corners_.empty()) return true;
  for (int32_t by = y - 1; by <= y + h; ++by) {
    for (int32_t bx = x - 1; bx <= x + w; ++bx) {
      // For a 1 x 1 rectangle at (3, 3), the skipped blocks are (2, 2), (4, 2), (2, 4) and (4, 4);
      // the other five, the block itself included, are checked.
      const bool cornerOfRing = (bx == x - 1 || bx == x + w) && (by == y - 1 || by == y + h);
      if (cornerOfRing || bx < 0 || by < 0 || bx >= blocksX_ || by >= blocksZ_) continue;
      if (IsOwned(static_cast<uint32_t>(by) * blocksX_ + static_cast<uint32_t>(bx))) return true;
    }
  }
  return false;
}

// Starts a purchase drag on one block and judges that block alone. Cash below one block's price
// refuses first, then an unavailable block, then one not beside owned land. Only an accepted block
// enters purchaseList_ and has its cost shown; the selection mesh and tooltip are updated either
// way.
void cEntity_GamePlot::BeginPurchaseSelection(int32_t x, int32_t y) {
  EnsureBitmaps();
  anchorX_ = cornerX_ = x;
  anchorY_ = cornerY_ = y;
  selectionMode_ = LandMode::Purchasing;
  purchaseActive_ = true;
  purchaseList_.clear();
  const uint32_t index = static_cast<uint32_t>(y) * blocksX_ + static_cast<uint32_t>(x);
  cEntity_StatManager* stats = StatsOf(table_);
  const double cash = stats ? stats->block.cash : 0.0;
  PurchaseRefusal why = PurchaseRefusal::None;
  if (LandPrice() > cash) {
    why = PurchaseRefusal::TooDear;
  } else if (IsUnavailable(index)) {
    why = PurchaseRefusal::NotForSale;
  } else if (!IsAdjacentToOwned(x, y, 1, 1)) {
    why = PurchaseRefusal::NotBeside;
  }
  // One block is recorded as the refused count, which the cash refusal text multiplies by the
  // price.
  JudgePurchase(why, 1);
  if (why == PurchaseRefusal::None) {
    purchaseList_.push_back(static_cast<int16_t>(index));
    if (stats) stats->ShowLandCost(1);
  }
  PositionSelectionMesh();
  UpdatePriceTooltip();
}

// Moves the drag corner and rebuilds the purchase list from scratch over the whole rectangle, so
// shrinking the drag drops blocks again. Owned blocks are skipped, and unavailable ones are only
// flagged.
void cEntity_GamePlot::ExtendPurchaseSelection(int32_t x, int32_t y) {
  cornerX_ = x;
  cornerY_ = y;
  int32_t x0, y0, x1, y1;
  SelectionRect(&x0, &y0, &x1, &y1);
  purchaseList_.clear();
  bool notForSale = false;
  for (int32_t by = y0; by <= y1; ++by)
    for (int32_t bx = x0; bx <= x1; ++bx) {
      const uint32_t index = static_cast<uint32_t>(by) * blocksX_ + static_cast<uint32_t>(bx);
      if (IsOwned(index)) continue;
      if (IsUnavailable(index)) {
        notForSale = true;
      } else {
        purchaseList_.push_back(static_cast<int16_t>(index));
      }
    }
  cEntity_StatManager* stats = StatsOf(table_);
  const uint32_t count = static_cast<uint32_t>(purchaseList_.size());
  PurchaseRefusal why = PurchaseRefusal::None;
  // Without a stat manager, nothing is refused for cash. Not-for-sale is reported only when the
  // rectangle holds no purchasable block at all, so a drag that merely includes unavailable blocks
  // can still buy the rest.
  if (stats && !stats->CanAffordLand(count)) {
    why = PurchaseRefusal::TooDear;
  } else if (count == 0 && notForSale) {
    why = PurchaseRefusal::NotForSale;
  } else if (!IsAdjacentToOwned(x0, y0, x1 - x0 + 1, y1 - y0 + 1)) {
    why = PurchaseRefusal::NotBeside;
  }
  JudgePurchase(why, count);
  if (stats) stats->ShowLandCost(count);
  PositionSelectionMesh();
  UpdatePriceTooltip();
}

// Starts a sale drag. The block counts only if it is owned; an unowned start greys the selection
// instead of giving a refusal message.
void cEntity_GamePlot::BeginSaleSelection(int32_t x, int32_t y) {
  EnsureBitmaps();
  anchorX_ = cornerX_ = x;
  anchorY_ = cornerY_ = y;
  selectionMode_ = LandMode::Selling;
  saleActive_ = true;
  saleList_.clear();
  const uint32_t index = static_cast<uint32_t>(y) * blocksX_ + static_cast<uint32_t>(x);
  if (IsOwned(index)) {
    saleList_.push_back(static_cast<int16_t>(index));
    // landMode_ decides what PurchaseSelection and SellSelection accept. selectionMode_ remembers
    // which drag this is, so ClearPurchaseState and CancelSale can restore it.
    landMode_ = LandMode::Selling;
  } else {
    landMode_ = LandMode::Greyed;
  }
  if (cEntity_StatManager* stats = StatsOf(table_)) stats->ShowLandValue(static_cast<uint32_t>(saleList_.size()));
  PositionSelectionMesh();
  UpdatePriceTooltip();
}

// Rebuilds the sale list from every owned block in the rectangle. An empty list greys the
// selection, which SellSelection then treats as a cancel.
void cEntity_GamePlot::ExtendSaleSelection(int32_t x, int32_t y) {
  cornerX_ = x;
  cornerY_ = y;
  int32_t x0, y0, x1, y1;
  SelectionRect(&x0, &y0, &x1, &y1);
  saleList_.clear();
  for (int32_t by = y0; by <= y1; ++by)
    for (int32_t bx = x0; bx <= x1; ++bx) {
      const uint32_t index = static_cast<uint32_t>(by) * blocksX_ + static_cast<uint32_t>(bx);
      if (IsOwned(index)) saleList_.push_back(static_cast<int16_t>(index));
    }
  landMode_ = saleList_.empty() ? LandMode::Greyed : LandMode::Selling;
  if (cEntity_StatManager* stats = StatsOf(table_)) {
    stats->ShowLandValue(static_cast<uint32_t>(saleList_.size()));
    if (!saleList_.empty()) stats->ShowLandCost(static_cast<uint32_t>(saleList_.size()));
  }
  PositionSelectionMesh();
  UpdatePriceTooltip();
}

// Stores the verdict and block count for PurchaseRefusalText, and greys the selection on any
// refusal; PurchaseSelection reads that mode to turn the release into DropPurchaseDrag.
void cEntity_GamePlot::JudgePurchase(PurchaseRefusal why, uint32_t blocks) {
  purchaseRefusal_ = why;
  refusedBlocks_ = blocks;
  landMode_ = why == PurchaseRefusal::None ? LandMode::Purchasing : LandMode::Greyed;
}

// Builds the message for the current refusal. It is empty when no purchase drag is active or
// nothing was refused, which DropPurchaseDrag takes to mean no dialog.
std::string cEntity_GamePlot::PurchaseRefusalText() {
  if (!purchaseActive_) return {};
  switch (purchaseRefusal_) {
    case PurchaseRefusal::None:
      return {};
    case PurchaseRefusal::TooDear: {
      cEntity_StatManager* stats = StatsOf(table_);
      // The cost is the price per block times refusedBlocks_; for example, a price of 500 over 4
      // blocks quotes 2000.
      const double cost = static_cast<double>(LandPrice()) * refusedBlocks_;
      return "This land costs " + FormatBudget(cost) + ", more than the " + FormatBudget(stats ? stats->block.cash : 0.0) +
             " you have. Drag over fewer blocks, or buy more land when the airport has earned it.";
    }
    case PurchaseRefusal::NotForSale:
      return "This land is not for sale.";
    case PurchaseRefusal::NotBeside:
      return "New land must touch the land you own along a side; a corner is not enough. Start the drag on your "
             "land or on a block beside it.";
  }
  return {};
}

void cEntity_GamePlot::DropPurchaseDrag() {
  // The text must be read before ClearPurchaseState, which resets purchaseActive_ and the refusal
  // and would leave it empty.
  const std::string why = PurchaseRefusalText();
  ClearPurchaseState();
  if (why.empty()) return;
  if (GameScreens* screens = GetGameScreens()) screens->SetScreenText(GameScreen::RefusedLandDialog, why);
  ShowScreen(GameScreen::RefusedLandDialog, true);
}

// Ends the purchase drag without buying anything and zeroes the shown cost.
void cEntity_GamePlot::ClearPurchaseState() {
  purchaseActive_ = false;
  purchaseList_.clear();
  purchaseRefusal_ = PurchaseRefusal::None;
  // Returns to the mode set when the current drag began.
  landMode_ = selectionMode_;
  if (cEntity_StatManager* stats = StatsOf(table_)) stats->ShowLandCost(0);
  UpdatePriceTooltip();
}

// Buys the unowned blocks of the dragged rectangle, pays for them, records them for undo, and
// refreshes the owned-land mesh and the mini-map.
void cEntity_GamePlot::PurchaseSelection() {
  // Nothing is bought without a purchase selection, or with a refused one.
  if (!purchaseActive_ || landMode_ != LandMode::Purchasing) {
    DropPurchaseDrag();
    return;
  }
  int32_t x0, y0, x1, y1;
  SelectionRect(&x0, &y0, &x1, &y1);
  // The pixels and cell marks cover the whole rectangle, blocks already owned included.
  FillBlockPixels(x0, y0, x1, y1, kPalette[kPaletteOwnedEmpty], 1);
  MarkCellRect(static_cast<uint32_t>(y0 * cellsPerBlock_) * width_ + static_cast<uint32_t>(x0 * cellsPerBlock_),
               static_cast<uint32_t>((x1 - x0 + 1) * cellsPerBlock_), static_cast<uint32_t>((y1 - y0 + 1) * cellsPerBlock_),
               0xFF, 0, false, nullptr, false);
  // A purchase that reaches a grid edge while no entrance exists places the entrance on that edge,
  // eight cells past the start of the middle block along it. Edges are tried left, right, top,
  // then bottom. For example, x0 0 with y0 2 and y1 4 gives midY 3 and, at 16 cells per block, the
  // entrance at column 0, row 56. A rectangle touching no edge leaves it unset.
  if (!HasEntrance()) {
    const int32_t midX = x0 + (x1 - x0) / 2, midY = y0 + (y1 - y0) / 2;
    if (x0 == 0) {
      SetEntranceCell(0, static_cast<uint16_t>(midY * cellsPerBlock_ + 8));
    } else if (x1 == blocksX_ - 1) {
      SetEntranceCell(static_cast<uint16_t>(width_ - 1), static_cast<uint16_t>(midY * cellsPerBlock_ + 8));
    } else if (y0 == 0) {
      SetEntranceCell(static_cast<uint16_t>(midX * cellsPerBlock_ + 8), 0);
    } else if (y1 == blocksZ_ - 1) {
      SetEntranceCell(static_cast<uint16_t>(midX * cellsPerBlock_ + 8), static_cast<uint16_t>(height_ - 1));
    }
  }
  std::vector<int16_t> bought;
  // Unavailable blocks inside the rectangle are set owned but are neither charged nor listed, so
  // undoing the purchase leaves them owned.
  for (int32_t bx = x0; bx <= x1; ++bx)
    for (int32_t by = y0; by <= y1; ++by) {
      const uint32_t index = static_cast<uint32_t>(by) * blocksX_ + static_cast<uint32_t>(bx);
      if (IsOwned(index)) continue;
      SetBit(owned_, index, true);
      if (!IsUnavailable(index)) bought.push_back(static_cast<int16_t>(index));
    }
  if (!bought.empty()) {
    const uint32_t count = static_cast<uint32_t>(bought.size());
    // Entries go in at the front, and UndoTransaction takes the newest from there. A purchase
    // entry is a plain block list, which is how undo tells it from a sale.
    undoList_.insert(undoList_.begin(), std::move(bought));
    if (cEntity_StatManager* stats = StatsOf(table_)) stats->ChargeLandPurchase(count);
    // Posts change only when something was bought. transactionCount_ counts purchases, and undo
    // matches cornerUndo_ records against it.
    UpdateCorners(x0, y0, x1, y1);
    ++transactionCount_;
    BuildPurchasedMesh();
  }
  UpdateMiniMap();
  ClearPurchaseState();
}

// Checks the sale rectangle cell by cell before asking for confirmation. A rectangle holding the
// entrance cell or any built cell gets its own dialog and the sale is cancelled. Only when every
// cell passes does the sale dialog open and true come back; the sale itself waits for
// SellSelection.
bool cEntity_GamePlot::ConfirmSale() {
  int32_t x0, y0, x1, y1;
  SelectionRect(&x0, &y0, &x1, &y1);
  for (int32_t y = y0 * cellsPerBlock_; y < (y1 + 1) * cellsPerBlock_; ++y)
    for (int32_t x = x0 * cellsPerBlock_; x < (x1 + 1) * cellsPerBlock_; ++x) {
      if (HasEntrance() && x == GetEntranceX() && y == GetEntranceY()) {
        ShowScreen(GameScreen::InvalidSaleDialog, true);
        CancelSale();
        return false;
      }
      const uint32_t word = GetCellWord(static_cast<uint32_t>(y) * width_ + static_cast<uint32_t>(x));
      // Uses the same built test as BlockHasBuiltCells, here over every cell of the rectangle.
      if (word != 0 && word != 0xFF) {
        ShowScreen(GameScreen::OccupiedDialog, true);
        CancelSale();
        return false;
      }
    }
  ShowScreen(GameScreen::SaleDialog, true);
  return true;
}

// Ends the sale drag, zeroes both shown figures and closes the sale dialog; every refused sale
// ends here too.
void cEntity_GamePlot::CancelSale() {
  saleActive_ = false;
  saleList_.clear();
  landMode_ = selectionMode_;
  if (cEntity_StatManager* stats = StatsOf(table_)) {
    stats->ShowLandCost(0);
    stats->ShowLandValue(0);
  }
  ShowScreen(GameScreen::SaleDialog, false);
  UpdatePriceTooltip();
}

// Sells the owned blocks of the rectangle, credits them and records the sale for undo; a greyed
// selection is cancelled instead.
void cEntity_GamePlot::SellSelection() {
  if (landMode_ != LandMode::Selling) {
    CancelSale();
    return;
  }
  int32_t x0, y0, x1, y1;
  SelectionRect(&x0, &y0, &x1, &y1);
  std::vector<int16_t> sold;
  for (int32_t bx = x0; bx <= x1; ++bx)
    for (int32_t by = y0; by <= y1; ++by) {
      const uint32_t index = static_cast<uint32_t>(by) * blocksX_ + static_cast<uint32_t>(bx);
      if (!IsOwned(index)) continue;
      SetBit(owned_, index, false);
      if (!IsUnavailable(index)) sold.push_back(static_cast<int16_t>(index));
    }
  // As with a purchase, the pixels and cell marks span the whole rectangle, unowned blocks
  // included.
  FillBlockPixels(x0, y0, x1, y1, kPalette[kPaletteNotOwned], 2);
  MarkCellRect(static_cast<uint32_t>(y0 * cellsPerBlock_) * width_ + static_cast<uint32_t>(x0 * cellsPerBlock_),
               static_cast<uint32_t>((x1 - x0 + 1) * cellsPerBlock_), static_cast<uint32_t>((y1 - y0 + 1) * cellsPerBlock_),
               0, 0, true, nullptr, false);
  if (!sold.empty()) {
    BuildPurchasedMesh();
    // Posts are re-checked one block beyond the rectangle, since a sold block can change the posts
    // of owned neighbours.
    UpdateCorners(x0 - 1, y0 - 1, x1 + 1, y1 + 1);
    if (cEntity_StatManager* stats = StatsOf(table_)) stats->CreditLandSale(static_cast<uint32_t>(sold.size()));
    // The leading -1 is what UndoTransaction reads to tell a sale from a purchase.
    sold.insert(sold.begin(), -1);
    undoList_.insert(undoList_.begin(), std::move(sold));
  }
  UpdateMiniMap();
  CancelSale();
}

// Reverses the newest sale or purchase. Undoing a sale re-owns and re-charges its blocks. Undoing
// a purchase is refused if anything was built on it; otherwise it clears the entrance if it lay
// there, frees and credits the blocks, and reverts the posts that purchase recorded. Either way,
// posts that no longer qualify are dropped and the mesh and mini-map are rebuilt.
void cEntity_GamePlot::UndoTransaction() {
  if (undoList_.empty()) return;
  std::vector<int16_t>& entry = undoList_.front();
  cEntity_StatManager* stats = StatsOf(table_);
  // Turns a block index back into a column and row, then recolours that one block.
  auto blockPixels = [&](int16_t block, uint32_t colour, uint8_t mode) {
    const int32_t bx = block % blocksX_, by = block / blocksX_;
    FillBlockPixels(bx, by, bx, by, colour, mode);
  };
  if (!entry.empty() && entry.front() == -1) {
    for (size_t i = 1; i < entry.size(); ++i) {
      SetBit(owned_, static_cast<uint32_t>(entry[i]), true);
      MarkBlockCells(static_cast<uint32_t>(entry[i]), 0xFF, false);
      blockPixels(entry[i], kPalette[kPaletteOwnedEmpty], 1);
    }
    // The marker is not a block, hence one fewer than the entry size.
    if (stats) stats->ChargeLandPerPlot(static_cast<uint32_t>(entry.size() - 1));
    // The sale's own corner changes are undone by re-checking every post.
    for (size_t i = 1; i < entry.size(); ++i) {
      const int32_t bx = entry[i] % blocksX_, by = entry[i] / blocksX_;
      UpdateCorners(bx - 1, by - 1, bx + 1, by + 1);
    }
  } else {
    // Undoing a purchase would wipe whatever was built on it since.
    for (int16_t block : entry) {
      if (BlockHasBuiltCells(static_cast<uint32_t>(block))) {
        ShowScreen(GameScreen::OccupiedDialog, true);
        return;
      }
    }
    if (HasEntrance() && cellsPerBlock_) {
      // The entrance cell's coordinates divide down to a block index for the lookup; the
      // cellsPerBlock_ test above keeps this from dividing by zero.
      const int32_t entranceBlock = (GetEntranceY() / cellsPerBlock_) * blocksX_ + GetEntranceX() / cellsPerBlock_;
      if (std::find(entry.begin(), entry.end(), entranceBlock) != entry.end()) SetEntranceCell(0xFFFF, 0xFFFF);
    }
    for (int16_t block : entry) {
      SetBit(owned_, static_cast<uint32_t>(block), false);
      MarkBlockCells(static_cast<uint32_t>(block), 0, true);
      blockPixels(block, kPalette[kPaletteNotOwned], 2);
    }
    if (stats) stats->CreditLandSale(static_cast<uint32_t>(entry.size()));
    if (transactionCount_) --transactionCount_;
    // Records are read from the front while their tag equals the decremented count. An added post
    // is removed; a removed post is put back unless an identical one is already there.
    while (!cornerUndo_.empty() && cornerUndo_.front().transaction == transactionCount_) {
      const CornerUndo record = cornerUndo_.front();
      cornerUndo_.erase(cornerUndo_.begin());
      if (record.added) {
        RemoveCorner(record.x, record.y, record.code);
      } else {
        auto exists = std::find_if(corners_.begin(), corners_.end(), [&](const CornerBlock& c) {
          return c.x == record.x && c.y == record.y && c.code == record.code;
        });
        if (exists == corners_.end()) corners_.push_back(CornerBlock{record.x, record.y, record.code});
      }
    }
  }
  // The entry is dropped only after the undo goes through; the occupied refusal above returns with
  // the entry still in place.
  undoList_.erase(undoList_.begin());
  // Sweeps out posts that no longer fit the ownership bitmap, after either kind of undo.
  corners_.erase(std::remove_if(corners_.begin(), corners_.end(),
                                [&](const CornerBlock& c) { return !IsCornerCandidate(c.x, c.y, owned_); }),
                 corners_.end());
  BuildPurchasedMesh();
  UpdateMiniMap();
}

// Ends the land phase. It needs an entrance and enough land; each refusal shows its dialog and
// returns false. Success clears the undo history, so nothing bought or sold so far can be undone.
bool cEntity_GamePlot::CommitTransactions() {
  if (!HasEntrance()) {
    ShowScreen(GameScreen::InvalidLandDialog, true);
    return false;
  }
  if (!enoughLand_) {
    ShowScreen(GameScreen::InsufficientLandDialog, true);
    return false;
  }
  undoList_.clear();
  cornerUndo_.clear();
  transactionCount_ = 0;
  return true;
}

// Sizes the starting runway in blocks from the level-1 "2000 Meter Runway" type. Without that
// type, both sides are one block and the warning prints only once.
void cEntity_GamePlot::ComputeRunwayBlocks() {
  cEntity_BuildingManager* buildings = table_ ? table_->buildingManager : nullptr;
  cBuildableObject* runway = nullptr;
  if (buildings) {
    const uint16_t id = buildings->FindTypeIndexByName(kClass_Runway, "2000 Meter Runway");
    runway = buildings->GetBuildingType(kClass_Runway, id, 1);
  }
  if (!runway) {
    if (!runwayWarned_)
      platform::DebugPrintf("[cEntity_GamePlot] no \"2000 Meter Runway\" at level 1: the start runway takes one block\n");
    runwayWarned_ = true;
    runwayBlocksA_ = runwayBlocksB_ = 1;
    return;
  }
  uint8_t count = 0;
  FootprintRect* rects = nullptr;
  runway->GetRects(&count, &rects);
  // The type's width and length are used unless footprint rectangles are given, in which case
  // their bounding box is.
  int32_t minX = 0, minY = 0, maxX = runway->GetWidth(), maxY = runway->GetLength();
  if (count && rects) {
    minX = minY = 32767;
    maxX = maxY = -32768;
    for (uint8_t i = 0; i < count; ++i) {
      minX = std::min<int32_t>(minX, rects[i].x);
      minY = std::min<int32_t>(minY, rects[i].y);
      maxX = std::max<int32_t>(maxX, rects[i].x + rects[i].w);
      maxY = std::max<int32_t>(maxY, rects[i].y + rects[i].l);
    }
  }
  const int32_t c = cellsPerBlock_ ? cellsPerBlock_ : 1;
  // Rounds the span up to whole blocks and keeps it within 1 to 255 so it fits the byte; a 40-cell
  // span at 16 cells per block gives (40 + 15) / 16 = 3. A zero cellsPerBlock_ counts as one.
  runwayBlocksA_ = static_cast<uint8_t>(std::clamp((maxX - minX + c - 1) / c, 1, 255));
  runwayBlocksB_ = static_cast<uint8_t>(std::clamp((maxY - minY + c - 1) / c, 1, 255));
}
