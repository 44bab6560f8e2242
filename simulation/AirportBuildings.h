#pragma once
// What the simulation asks of the airport's buildings: the building types by
// class, id and level, the placed buildings, the terminals with their
// interior objects and flight slots, and the counts the contracts require.
// Types and placed buildings are handles the simulation never looks into:
// every question about one goes through this interface. The building
// manager implements it; the world's service table holds it.
#include <cstdint>
#include <string>
#include <vector>

#include "simulation/BuildingRecords.h"

class BOInstance;
class cBuildableObject;
class cBusinessContract;
class cContract;
class cFlightContract;
struct TaxiwayAccessCell;
struct TerminalItem;

// The ratings a building type contributes to the airport's.
enum class BuildingRating : uint8_t { Safety, Security, Aesthetic, Satisfaction };

class AirportBuildings {
 public:
  virtual ~AirportBuildings() = default;

  // --- Types --------------------------------------------------------------
  // Ids defined for the class; the type of one id at one level (null where
  // undefined); the id of a type name in the class.
  virtual uint16_t GetTypeIdCount(uint8_t classCode) = 0;
  virtual cBuildableObject* GetBuildingType(uint8_t classCode, uint16_t id, uint8_t level) = 0;
  virtual uint16_t FindTypeIndexByName(uint8_t classCode, const std::string& name) = 0;
  // Whether the technology level is reached.
  virtual bool GetTechFlag(uint32_t index) = 0;

  virtual uint32_t TypeWord(cBuildableObject* type) = 0;
  virtual uint8_t TypeClass(cBuildableObject* type) = 0;
  virtual uint16_t TypeId(cBuildableObject* type) = 0;
  virtual uint8_t TypeLevel(cBuildableObject* type) = 0;
  virtual std::string TypeName(cBuildableObject* type) = 0;
  virtual uint32_t TypeTechLevel(cBuildableObject* type) = 0;
  virtual float TypeBuildCost(cBuildableObject* type) = 0;
  // Construction time in days.
  virtual uint32_t TypeBuildTime(cBuildableObject* type) = 0;
  virtual float TypeMonthlyExpense(cBuildableObject* type) = 0;
  virtual float TypeMonthlyIncome(cBuildableObject* type) = 0;
  virtual float TypeRating(cBuildableObject* type, BuildingRating rating) = 0;
  // Null for types without ambient traffic.
  virtual const AmbientTrafficData* TypeAmbientTraffic(cBuildableObject* type) = 0;
  // The type's placed buildings, and those of them that operate.
  virtual uint32_t TypeInstanceCount(cBuildableObject* type) = 0;
  virtual BOInstance* TypeInstance(cBuildableObject* type, uint32_t index) = 0;
  virtual uint32_t TypeOperatingCount(cBuildableObject* type) = 0;
  virtual BOInstance* TypeOperatingInstance(cBuildableObject* type, uint32_t index) = 0;
  // The business a shop type belongs to.
  virtual void SetTypeBusiness(cBuildableObject* type, cBusinessContract* contract) = 0;

  // --- Placed buildings ---------------------------------------------------
  virtual const std::vector<BOInstance*>& GetTerminals() = 0;
  // The building on the cell, or null.
  virtual BOInstance* GetInstanceAt(int32_t x, int32_t y) = 0;
  // The terminal whose type has the word, or null.
  virtual BOInstance* FindTerminalOfType(uint32_t word) = 0;
  virtual void GetRoadAccessCells(BOInstance* instance, std::vector<RoadAccessCell>& out) = 0;
  virtual uint32_t GetInstanceCountOfType(uint32_t word) = 0;
  virtual void RemoveInstance(BOInstance* instance) = 0;
  virtual void ApplyEarthquakeDamage(int32_t magnitude) = 0;

  virtual cBuildableObject* InstanceType(BOInstance* instance) = 0;
  virtual void InstanceCell(BOInstance* instance, uint16_t* x, uint16_t* y) = 0;
  virtual float InstanceHealth(BOInstance* instance) = 0;
  virtual float InstanceSecondFactor(BOInstance* instance) = 0;
  virtual float InstanceCondition(BOInstance* instance) = 0;
  virtual uint32_t InstanceConstructionTimeLeft(BOInstance* instance) = 0;
  // The building's airside access rectangles, turned and moved to its place.
  virtual void InstanceTaxiwayAccessCells(BOInstance* instance, std::vector<TaxiwayAccessCell>& out) = 0;
  // Road vehicles (and their passengers) whose route crossed the building.
  virtual void AddPassingTraffic(BOInstance* instance, uint32_t count) = 0;

  // --- Terminals ------------------------------------------------------------
  // Interior objects (none for other buildings) and the contract each is
  // dedicated to (or null).
  virtual uint32_t InteriorObjectCount(BOInstance* building) = 0;
  virtual TerminalItem* InteriorObject(BOInstance* building, uint32_t index) = 0;
  virtual cContract* InteriorObjectContract(BOInstance* building, uint32_t index) = 0;
  // The terminal-object record of that name, or null.
  virtual TerminalItem* FindTerminalObject(const std::string& name) = 0;
  // A flight's gate slot in a terminal: freed, or taken at gate and slot.
  // Other buildings are left alone.
  virtual void RemoveTerminalFlight(BOInstance* terminal, cFlightContract* flight) = 0;
  virtual void AssignTerminalGate(BOInstance* terminal, cFlightContract* flight, uint8_t gate, uint8_t slot) = 0;
  // Takes away the interior object placed at (x, y) of a terminal; a
  // business placed there goes back to its pool.
  virtual void RemoveTerminalObject(BOInstance* terminal, uint8_t x, uint8_t y) = 0;

  // --- Contracts' requirements ---------------------------------------------
  // Functional buildings whose owning contract is `contract` (null:
  // dedicated to none): of the word's type from its level up, of its type
  // from level 1 up (the B form is the one the dedicate tests ask), of every
  // type of its class.
  virtual uint32_t CountInstancesOfType(uint32_t word, cContract* contract) = 0;
  virtual uint32_t CountInstancesFromLevel1(uint32_t word, cContract* contract) = 0;
  virtual uint32_t CountInstancesFromLevel1B(uint32_t word, cContract* contract) = 0;
  virtual uint32_t CountClassInstances(uint32_t word, cContract* contract) = 0;
  virtual uint32_t CountClassInstancesB(uint32_t word, cContract* contract) = 0;
  // Every building dedicated to the contract loses its owner.
  virtual void ReleaseContractBuildings(cContract* contract) = 0;
};
