#pragma once
// The parse-only check of every manager record of a save (records 4 to 15):
// each reads its record as the manager's own reader would and changes
// nothing, so a save with any damaged record is refused before the running
// game is cleared for the load.
#include <array>

#include "game/world/ScenarioHost.h"

class cEntity_BuildingManager;

// Sets the check of each slot. The building records are held to the plot of
// `buildings` when given, else to the largest plot.
void SetSaveRecordChecks(std::array<SaveRecordSlot, kSaveManagerRecords>* slots,
                         const cEntity_BuildingManager* buildings);
