// Indexed reads of the contract manager's offered and active lists, the
// way every contract and information screen reaches a contract.
#include <vector>

#include "simulation/ContractManager.h"

namespace {

// Returns null for any index not below the list's size, so an empty list yields null for index 0.
template <typename T>
T* EntryAt(const std::vector<T*>& list, uint16_t index) {
  return index < list.size() ? list[index] : nullptr;
}

}  // namespace

cAirlineContract* cEntity_ContractManager::GetOfferedAirline(uint16_t index) const {
  return EntryAt(airlineLists[kList_Offered], index);
}

// Ignores the index and always returns null.
cFlightContract* cEntity_ContractManager::GetOfferedFlight(uint16_t) const { return nullptr; }

cBusinessContract* cEntity_ContractManager::GetOfferedBusiness(uint16_t index) const {
  // This offered list also holds terminal shops, which pool building files under the business
  // group.
  return EntryAt(businessLists[kGroup_Business][kList_Offered], index);
}

cBusinessContract* cEntity_ContractManager::GetOfferedHotel(uint16_t index) const {
  return EntryAt(businessLists[kGroup_Hotel][kList_Offered], index);
}

cBusinessContract* cEntity_ContractManager::GetOfferedGasStation(uint16_t index) const {
  return EntryAt(businessLists[kGroup_GasStation][kList_Offered], index);
}

cAirlineContract* cEntity_ContractManager::GetActiveAirline(uint16_t index) const {
  return EntryAt(airlineLists[kList_Active], index);
}

// Indexes the single list of signed flights across all airlines, not one airline's flights.
cFlightContract* cEntity_ContractManager::GetActiveFlight(uint16_t index) const { return EntryAt(allFlights, index); }

cBusinessContract* cEntity_ContractManager::GetActiveBusiness(uint16_t index) const {
  return EntryAt(businessLists[kGroup_Business][kList_Active], index);
}

cBusinessContract* cEntity_ContractManager::GetActiveHotel(uint16_t index) const {
  return EntryAt(businessLists[kGroup_Hotel][kList_Active], index);
}

cBusinessContract* cEntity_ContractManager::GetActiveGasStation(uint16_t index) const {
  return EntryAt(businessLists[kGroup_GasStation][kList_Active], index);
}
