/*
 * Handles the land screen's commands by comparing the whole argument text, ignoring case, and
 * making one call on the game's land plot. "Show" needs no plot: it writes the location name with
 * a trailing colon into the caption. Every other command goes to table->gamePlot. Only
 * "CommitTransactions" passes the plot's answer back, so the caller learns when a commit was
 * refused.
 */
#include "screens/ActionPurchaseLand.h"

#include "base/StringUtil.h"
#include "construction/GamePlot.h"
#include "engine/services/GlobalWrapper.h"
#include "game/world/KV9GameScenario.h"
#include "gui/core/GUIStaticText.h"
#include "screens/ScreenCommand.h"
#include "screens/ScreenWidgets.h"

namespace {
constexpr const char* kScreen = "ActionPurchaseLand";
}  // namespace

ActionPurchaseLand::ActionPurchaseLand(cCore_GlobalWrapper* table) : cAction_Base("PurchaseLand"), table_(table) {}

CoreStatus ActionPurchaseLand::Execute(cEntity_Base*, uintptr_t, const std::string& params) {
  // The table is stored as the core type. Without the game's wrapper there is no gui, scenario or
  // plot to work on, so every command is refused.
  auto* table = dynamic_cast<cKV9_GlobalWrapper*>(table_);
  if (!table) return screens::kNotHandled;
  if (str::EqualsNoCase(params, "Show")) {
    auto* caption = screens::FindWidget<GUIStaticText>(table->gui, "sttPLLocationName", kScreen);
    auto* scenario = dynamic_cast<cKV9_GameScenario*>(table->scenario);
    // If the caption widget is missing or the scenario is of another type, the caption stays as it
    // was, and "Show" still answers 0.
    if (caption && scenario) caption->SetText(scenario->GetLocationName() + ":", true);
    return 0;
  }
  cEntity_GamePlot* plot = table->gamePlot;
  // With no plot, every command except a commit is quietly taken. A commit with no plot is
  // refused, so no caller is told that a commit happened.
  if (!plot) return str::EqualsNoCase(params, "CommitTransactions") ? screens::kNotHandled : 0;
  if (str::EqualsNoCase(params, "cancelpurchase")) {
    plot->ClearPurchaseState();
  } else if (str::EqualsNoCase(params, "undo")) {
    plot->UndoTransaction();
  } else if (str::EqualsNoCase(params, "purchase")) {
    plot->PurchaseSelection();
  } else if (str::EqualsNoCase(params, "sell")) {
    plot->SellSelection();
  } else if (str::EqualsNoCase(params, "cancelsale")) {
    plot->CancelSale();
  } else if (str::EqualsNoCase(params, "togglecostview")) {
    plot->ToggleCostView();
  } else if (str::EqualsNoCase(params, "CommitTransactions")) {
    return plot->CommitTransactions() ? 0 : screens::kNotHandled;
  }
  return 0;
}
