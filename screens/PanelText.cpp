/*
 * Helpers the property panels share: a money format with a millions fallback, hours rounded up to
 * days, text written into whichever text widget kind is found, and airline contracts gathered from
 * the contract manager. The airline lookups rebuild the active-then-offered list on every call, so
 * each answer reflects the lists at that moment.
 */
#include "screens/PanelText.h"

#include <algorithm>
#include <cstdio>

#include "base/StringUtil.h"
#include "construction/BuildingManager.h"
#include "gui/core/GUIStaticText.h"
#include "gui/core/GUITextBox.h"
#include "screens/ScreenWidgets.h"
#include "simulation/AirlineContract.h"
#include "simulation/ContractData.h"
#include "simulation/ContractManager.h"
#include "simulation/MoneyText.h"

namespace screens {

std::string PanelMoney(double amount) {
  char text[64];
  std::snprintf(text, sizeof text, "$%.02f", amount);
  // snprintf writes at most 63 characters. Up to 11 characters the plain form is kept: 1234567.89
  // gives "$1234567.89", exactly 11, while 12345678.9 gives 12 characters and takes the millions
  // form.
  if (std::char_traits<char>::length(text) <= 11) return text;
  // Past the cut-off the game's one millions format, from the amount's
  // whole cents, as the information sheet writes it.
  return FormatMillions(DollarsToCents(amount));
}

bool IsPlacedBuilding(const cEntity_BuildingManager* buildings, const BOInstance* building) {
  if (!buildings || !building) return false;
  // Finished buildings and those in the construction status group both count. The building pointer
  // is only compared, never dereferenced.
  for (const auto* list : {&buildings->placed, &buildings->statusGroups[cEntity_BuildingManager::kIcon_Construction]}) {
    if (std::find(list->begin(), list->end(), building) != list->end()) return true;
  }
  return false;
}

// Rounds up: 49 hours is 2 days and 1 hour, so 3; 48 gives 2, and 0 gives 0.
uint32_t DaysLeft(uint32_t hours) { return hours / 24 + (hours % 24 ? 1 : 0); }

void SetPanelText(GUIEntity* parent, const std::string& widget, const std::string& text, const char* screen) {
  GUIEntity* found = parent ? parent->FindChild(widget) : nullptr;
  // A static text is tried first, then a text box. found is null when the parent is null or has no
  // such child, and the report is told whether a widget of another kind was there.
  if (auto* label = dynamic_cast<GUIStaticText*>(found)) {
    label->SetText(text, true);
  } else if (auto* box = dynamic_cast<GUITextBox*>(found)) {
    box->SetText(text, true);
  } else {
    ReportMissingWidget(screen, widget, found != nullptr);
  }
}

std::vector<cAirlineContract*> DedicableAirlines(const cEntity_ContractManager* contracts) {
  std::vector<cAirlineContract*> out;
  if (!contracts) return out;
  for (uint32_t list : {kList_Active, kList_Offered}) {
    for (cAirlineContract* contract : contracts->airlineLists[list])
      if (contract) out.push_back(contract);
  }
  return out;
}

cAirlineContract* FindDedicableAirline(const cEntity_ContractManager* contracts, const std::string& name) {
  for (cAirlineContract* contract : DedicableAirlines(contracts))
    if (str::EqualsNoCase(AirlineName(contract), name)) return contract;
  return nullptr;
}

cAirlineContract* LiveAirline(const cEntity_ContractManager* contracts, const cContract* contract) {
  if (!contract) return nullptr;
  for (cAirlineContract* live : DedicableAirlines(contracts))
    if (static_cast<const cContract*>(live) == contract) return live;
  return nullptr;
}

const std::string& AirlineName(const cAirlineContract* contract) {
  static const std::string kNone;
  // The static empty string keeps the returned reference valid when the contract or its data is
  // missing.
  return contract && contract->data ? contract->data->name : kNone;
}

bool AirlineIsCargo(const cAirlineContract* contract) { return contract && contract->data && contract->data->cargo; }

}  // namespace screens
