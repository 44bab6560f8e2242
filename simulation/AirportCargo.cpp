// The airport manager's cargo exchange with an airplane at its gate.
#include "engine/services/GlobalWrapper.h"
#include "simulation/AirlineContract.h"
#include "simulation/Airplane.h"
#include "simulation/AirportBuildings.h"
#include "simulation/AirportManager.h"
#include "simulation/AirportSite.h"
#include "simulation/AmbientManager.h"
#include "simulation/ContractData.h"

namespace {

// Only buildings whose class code from TypeClassAndLevel equals this value count as cargo storages
// when unloading; loading does not check the class.
constexpr uint8_t kStorageClass = 7;

// The airline name of a storage's owner contract; empty when the storage is
// dedicated to none or to a contract without an airline record.
std::string OwnerAirline(AirportSite* site, BOInstance* storage) {
  // The dynamic_cast yields null when the storage has no owner contract or its owner is another
  // kind of contract, and both cases give an empty name.
  auto* owner = dynamic_cast<cAirlineContract*>(site->OwnerContract(storage));
  return owner && owner->data ? owner->data->name : std::string();
}

}  // namespace

// Storages are tried until one accepts the airplane's cargo, and the search stops there; if none
// accepts, the cargo stays aboard. Cold-storage airplanes search only coldStorages.
void cEntity_AirportManager::UnloadAirplaneCargo(cEntity_Airplane* airplane, uint16_t x, uint16_t y) {
  cKV9_GlobalWrapper* table = Table();
  cEntity_AmbientManager* ambient = table ? table->ambientManager : nullptr;
  if (!airplane || !site_ || !ambient) return;
  const std::string name = airplane->AirlineName();
  if (name.empty()) return;
  const std::vector<BOInstance*> list = airplane->coldStorage ? coldStorages : storages;
  auto usable = [&](BOInstance* storage) {
    uint8_t classCode = 0;
    uint8_t level = 0;
    if (!site_->TypeClassAndLevel(storage, &classCode, &level) || classCode != kStorageClass) return false;
    if (!(site_->ServiceKinds(storage) & cEntity_Airplane::kCargoKind)) return false;
    if (airplane->coldStorage && !site_->ProvidesColdStorage(storage)) return false;
    // A storage must match the class, offer the cargo service kind, give cold storage when the
    // airplane needs it and still have free space.
    return site_->StorageFreeSpace(storage) > 0;
  };
  // First the airline's own storages, then shared ones.
  for (BOInstance* storage : list) {
    if (!usable(storage) || OwnerAirline(site_, storage) != name) continue;
    if (!ambient->CanRouteFromTaxiwayAccess(storage, x, y)) continue;
    if (airplane->StoreCargoInStorage(storage)) return;
  }
  // The second pass takes unowned storages and the airline's own ones again, this time reached
  // through ConnectBuilding instead of the taxiway access check.
  for (BOInstance* storage : list) {
    if (!usable(storage)) continue;
    const std::string owner = OwnerAirline(site_, storage);
    if (!owner.empty() && owner != name) continue;
    if (!ambient->ConnectBuilding(storage, x, y)) continue;
    if (airplane->StoreCargoInStorage(storage)) return;
  }
}

// Loading has no ownership test: any storage holding cargo for this airline at the airplane's
// current time can supply it, and the first that connects and hands over cargo ends the search.
void cEntity_AirportManager::LoadAirplaneCargo(cEntity_Airplane* airplane, uint16_t x, uint16_t y) {
  cKV9_GlobalWrapper* table = Table();
  cEntity_AmbientManager* ambient = table ? table->ambientManager : nullptr;
  if (!airplane || !site_ || !ambient) return;
  const std::string name = airplane->AirlineName();
  if (name.empty()) return;
  const std::vector<BOInstance*> list = airplane->coldStorage ? coldStorages : storages;
  for (BOInstance* storage : list) {
    if (!storage || !(site_->ServiceKinds(storage) & cEntity_Airplane::kCargoKind)) continue;
    if (airplane->coldStorage && !site_->ProvidesColdStorage(storage)) continue;
    if (site_->StoredCargo(storage, airplane->now, name) == 0) continue;
    if (!ambient->ConnectBuilding(storage, x, y)) continue;
    if (airplane->TakeCargoFromStorage(storage)) return;
  }
}
