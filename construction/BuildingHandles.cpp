// The building manager's answers to the simulation's questions about one
// building type or one placed building (simulation/AirportBuildings.h).
#include "construction/BOInstance.h"
#include "construction/BuildableObject.h"
#include "construction/BuildingManager.h"
#include "construction/TerminalInstance.h"
#include "simulation/TaxiwayAccessNodes.h"

// Each Type accessor forwards to the building type and answers 0, an empty string or null when the
// type is null, so callers need no null check of their own.
uint32_t cEntity_BuildingManager::TypeWord(cBuildableObject* type) { return type ? type->GetTypeWord() : 0; }
uint8_t cEntity_BuildingManager::TypeClass(cBuildableObject* type) { return type ? type->GetClass() : 0; }
uint16_t cEntity_BuildingManager::TypeId(cBuildableObject* type) { return type ? type->GetId() : 0; }
uint8_t cEntity_BuildingManager::TypeLevel(cBuildableObject* type) { return type ? type->GetLevel() : 0; }
std::string cEntity_BuildingManager::TypeName(cBuildableObject* type) { return type ? type->GetName() : std::string(); }
uint32_t cEntity_BuildingManager::TypeTechLevel(cBuildableObject* type) { return type ? type->GetTechLevel() : 0; }
float cEntity_BuildingManager::TypeBuildCost(cBuildableObject* type) { return type ? type->GetBuildCost() : 0.0f; }
uint32_t cEntity_BuildingManager::TypeBuildTime(cBuildableObject* type) { return type ? type->GetBuildTime() : 0; }

float cEntity_BuildingManager::TypeMonthlyExpense(cBuildableObject* type) {
  return type ? type->GetMonthlyExpense() : 0.0f;
}

float cEntity_BuildingManager::TypeMonthlyIncome(cBuildableObject* type) {
  return type ? type->GetMonthlyIncome() : 0.0f;
}

// A rating value outside the four handled cases falls through and reads as 0.
float cEntity_BuildingManager::TypeRating(cBuildableObject* type, BuildingRating rating) {
  if (!type) return 0.0f;
  switch (rating) {
    case BuildingRating::Safety: return type->GetSafetyRating();
    case BuildingRating::Security: return type->GetSecurityRating();
    case BuildingRating::Aesthetic: return type->GetAestheticRating();
    case BuildingRating::Satisfaction: return type->GetSatisfactionRating();
  }
  return 0.0f;
}

const AmbientTrafficData* cEntity_BuildingManager::TypeAmbientTraffic(cBuildableObject* type) {
  return type ? type->GetAmbientTraffic() : nullptr;
}

// Together with TypeInstance, lets a caller walk every placed building of a type by index. A null
// type gives a count of 0, so the walk never starts.
uint32_t cEntity_BuildingManager::TypeInstanceCount(cBuildableObject* type) {
  return type ? type->GetInstanceCount() : 0;
}

BOInstance* cEntity_BuildingManager::TypeInstance(cBuildableObject* type, uint32_t index) {
  return type ? type->GetInstance(index) : nullptr;
}

// The operating counterpart of TypeInstanceCount and TypeInstance, answering 0 or null for a null
// type in the same way.
uint32_t cEntity_BuildingManager::TypeOperatingCount(cBuildableObject* type) {
  return type ? type->GetOperatingInstanceCount() : 0;
}

BOInstance* cEntity_BuildingManager::TypeOperatingInstance(cBuildableObject* type, uint32_t index) {
  return type ? type->GetOperatingInstance(index) : nullptr;
}

// A null type is ignored, and the contract is handed to the type as given.
void cEntity_BuildingManager::SetTypeBusiness(cBuildableObject* type, cBusinessContract* contract) {
  if (type) type->SetBusinessContract(contract);
}

BOInstance* cEntity_BuildingManager::FindTerminalOfType(uint32_t word) { return FindTerminalInstanceOfType(word); }

cBuildableObject* cEntity_BuildingManager::InstanceType(BOInstance* instance) {
  return instance ? instance->GetType() : nullptr;
}

// Both out pointers must be valid because they are always written. A null instance yields cell (0,
// 0).
void cEntity_BuildingManager::InstanceCell(BOInstance* instance, uint16_t* x, uint16_t* y) {
  *x = instance ? instance->x : 0;
  *y = instance ? instance->y : 0;
}

float cEntity_BuildingManager::InstanceHealth(BOInstance* instance) { return instance ? instance->GetHealth() : 0.0f; }

float cEntity_BuildingManager::InstanceSecondFactor(BOInstance* instance) {
  return instance ? instance->GetSecondFactor() : 0.0f;
}

float cEntity_BuildingManager::InstanceCondition(BOInstance* instance) {
  return instance ? instance->GetCondition() : 0.0f;
}

uint32_t cEntity_BuildingManager::InstanceConstructionTimeLeft(BOInstance* instance) {
  return instance ? instance->GetConstructionTimeLeft() : 0;
}

void cEntity_BuildingManager::InstanceTaxiwayAccessCells(BOInstance* instance, std::vector<TaxiwayAccessCell>& out) {
  if (instance) instance->GetTaxiwayAccessCells(out);
}

// The counter is unsigned 32-bit, so adding past its maximum wraps around to small values.
void cEntity_BuildingManager::AddPassingTraffic(BOInstance* instance, uint32_t count) {
  if (instance) instance->trafficCounter += count;
}

// Together with InteriorObject and InteriorObjectContract, lets a caller walk a building's
// interior objects by index, with 0 or null for a null building.
uint32_t cEntity_BuildingManager::InteriorObjectCount(BOInstance* building) {
  return building ? building->GetInteriorObjectCount() : 0;
}

TerminalItem* cEntity_BuildingManager::InteriorObject(BOInstance* building, uint32_t index) {
  return building ? building->GetInteriorObject(index) : nullptr;
}

cContract* cEntity_BuildingManager::InteriorObjectContract(BOInstance* building, uint32_t index) {
  return building ? building->GetInteriorObjectContract(index) : nullptr;
}

// The terminal calls use dynamic_cast, so a null building or one that is not a TerminalInstance is
// ignored without error.
void cEntity_BuildingManager::RemoveTerminalFlight(BOInstance* terminal, cFlightContract* flight) {
  if (auto* t = dynamic_cast<TerminalInstance*>(terminal)) t->RemoveFlight(flight);
}

void cEntity_BuildingManager::AssignTerminalGate(BOInstance* terminal, cFlightContract* flight, uint8_t gate,
                                                 uint8_t slot) {
  if (auto* t = dynamic_cast<TerminalInstance*>(terminal)) t->AssignFlightToGate(flight, gate, slot);
}

// x and y are interior cells of the terminal and take only 0..255 as uint8_t.
void cEntity_BuildingManager::RemoveTerminalObject(BOInstance* terminal, uint8_t x, uint8_t y) {
  if (auto* t = dynamic_cast<TerminalInstance*>(terminal)) t->RemoveTerminalItem(x, y);
}
