/*
 * Turns a placement refusal into the status-line sentence. Most reasons share the "here" prefix
 * naming the building; the cash and tower reasons drop it; kNone gives an empty string.
 */
#include "construction/PlacementRefusal.h"

#include "simulation/MoneyText.h"

std::string PlacementRefusalText(const std::string& name, PlacementRefusal why, float price) {
  const std::string here = "Cannot build the " + name + " here: ";
  switch (why) {
    case PlacementRefusal::kNone:
      return std::string();
    case PlacementRefusal::kOffPlot:
      return here + "it reaches past the edge of the map.";
    case PlacementRefusal::kNotOwned:
      return here + "the land is not yours. LAND on the bar buys more.";
    case PlacementRefusal::kBuilding:
      return here + "another building stands there.";
    case PlacementRefusal::kRoad:
      return here + "a road runs there.";
    case PlacementRefusal::kCash:
      // The price is written with FormatBudget, the same money form used elsewhere in the bar.
      return "Cannot build the " + name + ": it costs " + FormatBudget(price) + ", more than your cash.";
    case PlacementRefusal::kNoTower:
      return "Cannot build the " + name + ": no finished control tower has room for it.";
  }
  // This is reached only for a value outside the listed enumerators, which also gets the empty
  // string.
  return std::string();
}
