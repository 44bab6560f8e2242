#pragma once
// Why a building in hand may not be built where it stands, and the words
// the player reads for it in the in-game bar's status line.
#include <cstdint>
#include <string>

// In the order the placement test weighs them: the first that holds is the
// one said.
enum class PlacementRefusal : uint8_t {
  kNone,
  kOffPlot,   // part of the footprint lies past the edge of the map
  kNotOwned,  // part of it lies on land the player does not own
  kBuilding,  // another building stands on part of it
  kRoad,      // a road runs under part of it
  kCash,      // the price is more than the cash
  kNoTower,   // a runway that no finished control tower has room for
};

// The sentence for the building named `name`: why it cannot be built there,
// with its price when the cash is short; empty for kNone.
std::string PlacementRefusalText(const std::string& name, PlacementRefusal why, float price);
