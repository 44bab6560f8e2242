/*
 * Turns a StripRefusal into the sentence the player reads. Each sentence starts "No <kind> laid:
 * ", and kind falls back to "pavement" when null. kNone gives an empty string, kOffPlot and
 * kNotOwned share one sentence, and only kCash uses the price, formatted by FormatBudget.
 */
#include "construction/StripRefusal.h"

#include "simulation/MoneyText.h"

std::string StripRefusalText(const char* kind, StripRefusal why, float price) {
  const std::string no = std::string("No ") + (kind ? kind : "pavement") + " laid: ";
  switch (why) {
    case StripRefusal::kNone:
      return std::string();
    case StripRefusal::kOffPlot:
    case StripRefusal::kNotOwned:
      return no + "the strip leaves your land.";
    case StripRefusal::kBuilding:
      return no + "the strip runs into a building.";
    case StripRefusal::kPavement:
      return no + "other paving lies there.";
    case StripRefusal::kAlreadyLaid:
      return no + "it lies there already.";
    case StripRefusal::kSquare:
      return no + "roads may not fill a square of four tiles.";
    case StripRefusal::kAlongside:
      return no + "it would run alongside another road.";
    case StripRefusal::kCash:
      return no + "it costs " + FormatBudget(price) + ", more than your cash.";
    case StripRefusal::kNoType:
      return no + "the game data has no such type.";
  }
  // A value outside the listed enumerators also yields an empty string.
  return std::string();
}
