/*
 * Checks and prices a business contract. The requirement is a traffic level copied from the
 * business data. It is met when the airport's whole-number average over its traffic history
 * reaches that level. Each negotiation step raises the asked value, and the step succeeds only
 * while that value stays within the stat manager's business satisfaction; a successful step also
 * sets the monthly payment.
 */
#include "simulation/BusinessContract.h"

#include "engine/math/Noise.h"
#include "engine/services/GlobalWrapper.h"
#include "simulation/AirportManager.h"
#include "simulation/ContractData.h"
#include "simulation/StatManager.h"

void cBusinessContract::UpdateRequirements(AirportBuildings*) {
  requiredTraffic = data ? data->requiredTraffic : 0;
}

bool cBusinessContract::CheckRequirements(cKV9_GlobalWrapper* services, BOInstance*) {
  // Both flags start set and are cleared together on failure, and messages stay empty either way.
  met = possible = 1;
  messages.clear();
  // Summed wide: ten 32-bit values can exceed 32 bits.
  uint64_t sum = 0;
  cEntity_AirportManager* airport = services ? services->airportManager : nullptr;
  if (airport) {
    for (uint32_t i = 0; i < cEntity_AirportManager::kTrafficHistoryLength; ++i) sum += airport->GetTrafficHistory(i);
  }
  // Integer average: for example, a history summing to 95 over ten days averages 9, which fails a
  // requirement of 10. Without an airport manager the sum is 0, so only a requirement of 0 is met.
  if (sum / cEntity_AirportManager::kTrafficHistoryLength < requiredTraffic) {
    met = possible = 0;
    return false;
  }
  return true;
}

bool cBusinessContract::NegotiateTerms(cKV9_GlobalWrapper* services) {
  // The value accumulates across calls, by 3 to 8 per attempt, so later steps start from where
  // earlier ones ended.
  for (uint32_t i = 0; i < attempts; ++i) negotiatedValue += Noise_RandomFloatInRange(3.0f, 8.0f);
  cEntity_StatManager* stats = services ? services->statManager : nullptr;
  const float limit = stats ? stats->block.businessSatisfaction : 0.0f;
  // A missing stat manager gives a limit of 0, which rejects any positive value.
  if (negotiatedValue > limit) return false;
  const bool terminalObject = data && data->businessType > 3;
  const float demand = data ? static_cast<float>(data->demand) : 0.0f;
  // For example, demand 2 and value 6 at a non-terminal business give 3 × 6 × 10 = 180; a business
  // type above 3 uses 5 instead, giving 90.
  monthlyPayment = (demand + 1.0f) * negotiatedValue * (terminalObject ? 5.0f : 10.0f);
  return true;
}
