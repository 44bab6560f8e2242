/*
 * Gives save record slots 0 to 11 each a reader that only parses the record bytes and says why
 * parsing failed, so a damaged record can be refused without touching the managers. Most slots
 * take a manager's static CheckRecord or CheckBlob; the statistics and airport records use the
 * ParsedWith reader.
 */
#include "game/SaveRecordChecks.h"

#include <string>

#include "construction/BuildingManager.h"
#include "construction/GamePlot.h"
#include "construction/RoadManager.h"
#include "construction/TaxiwayManager.h"
#include "game/world/WeatherBlock.h"
#include "simulation/AirportBlob.h"
#include "simulation/AmbientManager.h"
#include "simulation/ContractManager.h"
#include "simulation/EventManager.h"
#include "simulation/PathFinder.h"
#include "simulation/Simulation.h"
#include "simulation/StatBlock.h"

namespace {

// A reader that reports its reason as a C string.
template <typename Block>
bool ParsedWith(const uint8_t* bytes, uint32_t n, std::string* why) {
  // The parsed block is thrown away: only the verdict is kept, and on failure the reader's reason;
  // why is left untouched on success.
  Block block;
  const char* reason = "";
  const bool ok = Block::Parse(bytes, n, &block, &reason);
  if (!ok && why) *why = reason;
  return ok;
}

}  // namespace

void SetSaveRecordChecks(std::array<SaveRecordSlot, kSaveManagerRecords>* slots,
                         const cEntity_BuildingManager* buildings) {
  auto& s = *slots;
  s[0].check = ParsedWith<StatBlock>;
  s[1].check = cEntity_Simulation::CheckRecord;
  s[2].check = ParsedWith<AirportBlob>;
  s[3].check = cEntity_GamePlot::CheckRecord;
  s[4].check = cPathFinder::CheckRecord;
  s[5].check = cEntity_RoadManager::CheckRecord;
  if (buildings) {
    // The lambda holds the pointer, so the building manager must outlive the slots.
    s[6].check = [buildings](const uint8_t* bytes, uint32_t n, std::string* why) {
      return buildings->CheckBlob(bytes, n, why);
    };
  } else {
    s[6].check = [](const uint8_t* bytes, uint32_t n, std::string* why) {
      return cEntity_BuildingManager::CheckRecord(bytes, n, cEntity_BuildingManager::kLargestPlotSide,
                                                   cEntity_BuildingManager::kLargestPlotSide, why);
    };
  }
  s[7].check = cEntity_TaxiwayManager::CheckRecord;
  s[8].check = cEntity_ContractManager::CheckBlob;
  s[9].check = cEntity_AmbientManager::CheckRecord;
  // The weather decoder gives no reason of its own, so a fixed text is used.
  s[10].check = [](const uint8_t* bytes, uint32_t n, std::string* why) {
    WeatherBlock block;
    const bool ok = block.Decode(bytes, n);
    if (!ok && why) *why = "not 184 bytes of finite numbers";
    return ok;
  };
  s[11].check = cEntity_EventManager::CheckRecord;
}
