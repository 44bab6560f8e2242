/*
 * Builds and tears down the path finder's access nodes for a building's taxiway access rectangles.
 * Adding replaces any node on a covered cell, creates an access node there and links it to its
 * neighbours. Removing deletes the node of each covered cell.
 */
#include "simulation/TaxiwayAccessNodes.h"

#include "simulation/PathFinder.h"

bool AddTaxiwayAccessNodes(cPathFinder& finder, const std::vector<TaxiwayAccessCell>& rects) {
  for (const TaxiwayAccessCell& rect : rects) {
    const int32_t x0 = rect.x, y0 = rect.y;
    // Bounds are computed in 32 bits, so x0 + width cannot wrap the 16-bit cell fields.
    const int32_t x1 = x0 + rect.width, y1 = y0 + rect.length;
    for (int32_t x = x0; x < x1; ++x) {
      for (int32_t y = y0; y < y1; ++y) {
        if (x >= finder.width || y >= finder.height) continue;
        // The old node would stay in the node list without a cell.
        if (cPathNode* old = finder.GetNodeAt(x, y)) finder.RemoveNode(old);
        cPathNode* node = finder.AddNode(static_cast<uint16_t>(x), static_cast<uint16_t>(y), kPathNode_Access);
        if (!node) continue;
        // The left and upper neighbours already exist when this cell is made, because the loops
        // run x outer and y inner; a cell inside the rectangle gets its lower and right links when
        // those cells are made later, so only edge cells link outward.
        finder.LinkNodes(node, finder.GetNodeAt(x - 1, y));
        finder.LinkNodes(node, finder.GetNodeAt(x, y - 1));
        if (y == y1 - 1) finder.LinkNodes(node, finder.GetNodeAt(x, y + 1));
        if (x == x1 - 1) finder.LinkNodes(node, finder.GetNodeAt(x + 1, y));
      }
    }
  }
  // True for any non-empty list, even if every cell lay off the grid.
  return !rects.empty();
}

void RemoveTaxiwayAccessNodes(cPathFinder& finder, const std::vector<TaxiwayAccessCell>& rects) {
  for (const TaxiwayAccessCell& rect : rects) {
    for (int32_t x = rect.x; x < int32_t{rect.x} + rect.width; ++x) {
      for (int32_t y = rect.y; y < int32_t{rect.y} + rect.length; ++y) {
        if (cPathNode* node = finder.GetNodeAt(x, y)) finder.RemoveNode(node);
      }
    }
  }
}
