#pragma once
// Whether the service vehicles of a building in hand would get to the
// airplanes at the gates once it is built where its ghost stands. They
// drive out from the building's airside access (its apron side) over apron
// and taxiway, never the road; an airplane whose service no vehicle can
// reach waits and its flight is cancelled. The question is the one the
// ambient manager asks before it sends a vehicle, asked of the path graph
// as the building's placement will leave it: the pavement under its
// footprint cut away and its access tiles linked with the tiles around.
#include <cstdint>

class BOInstance;
class cKV9_GlobalWrapper;

enum class ApronReach : uint8_t {
  kNoService,      // the building sends no vehicles to airplanes
  kReachesGate,    // an airplane at a gate would get every service it gives
  kNoPavement,     // no apron or taxiway meets the apron side
  kNoGate,         // the airport has no gate for the airplanes it serves
  kNoGateReached,  // the pavement at the apron side leads to no gate's service cells
};

ApronReach JudgeApronReach(cKV9_GlobalWrapper* table, BOInstance* building);
// The status line's sentence; empty for kNoService.
const char* ApronReachText(ApronReach reach);
