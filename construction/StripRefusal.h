#pragma once
// Why a road, taxiway or apron strip lays nothing, and the words the player
// reads for it in the in-game bar's status line.
#include <cstdint>
#include <string>

enum class StripRefusal : uint8_t {
  kNone,
  kOffPlot,      // the strip reaches past the plot's edge
  kNotOwned,     // a cell is land the player does not own
  kBuilding,     // a cell holds a building
  kPavement,     // a cell holds pavement this kind may not cross
  kAlreadyLaid,  // every cell already holds this kind
  kSquare,       // the road would fill a square of four cells
  kAlongside,    // the road would run alongside another road
  kCash,         // the price is more than the cash
  kNoType,       // the data names no such type
};

// The sentence for `kind` ("road", "taxiway" or "apron"): why the strip lays
// nothing, with its price when the cash is short.
std::string StripRefusalText(const char* kind, StripRefusal why, float price);
