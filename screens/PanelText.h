#pragma once
// What the in-game property panels share: their money format, the days a
// building still needs, texts written into named widgets, and the airline
// contracts a panel may dedicate a building or a desk to.
#include <cstdint>
#include <string>
#include <vector>

class cAirlineContract;
class cContract;
class BOInstance;
class cEntity_BuildingManager;
class cEntity_ContractManager;
class GUIEntity;

namespace screens {

// "$%.02f"; when that runs past 11 characters, FormatMillions of the
// amount's whole cents (simulation/MoneyText.h): the same text the
// information sheet writes for it, true for 2^31 and more.
std::string PanelMoney(double amount);
// Hours of construction left as whole days, a started day counting whole.
uint32_t DaysLeft(uint32_t hours);

// Sets the text of a static text or a text box below `parent` (the update
// flag set); a missing or wrong-kind widget is reported and skipped.
void SetPanelText(GUIEntity* parent, const std::string& widget, const std::string& text, const char* screen);

// True while the building stands on the map, finished or under
// construction; a pointer kept across its demolition is only compared.
bool IsPlacedBuilding(const cEntity_BuildingManager* buildings, const BOInstance* building);

// Active airline contracts in list order, then offered ones.
std::vector<cAirlineContract*> DedicableAirlines(const cEntity_ContractManager* contracts);
// The first of those whose airline's name equals `name` in any case; null
// when none.
cAirlineContract* FindDedicableAirline(const cEntity_ContractManager* contracts, const std::string& name);
// The contract when it is still in the active or offered list; null when it
// ended (a reference kept across that is not read).
cAirlineContract* LiveAirline(const cEntity_ContractManager* contracts, const cContract* contract);
const std::string& AirlineName(const cAirlineContract* contract);
bool AirlineIsCargo(const cAirlineContract* contract);

}  // namespace screens
