/*
 * Keeps the airport's money and ratings in one statistics block. Money arrives two ways: build,
 * land, flight, contract and parking calls book it as it happens, and the game clock's events
 * drive the rest. Each tick refreshes the budget text. Each day drifts the rating bases toward
 * their targets and recomputes safety, security, aesthetic and satisfaction. Each month books
 * amenity and shop income and then upkeep, and each year moves this year's totals into the earlier
 * ones. Cash changes are matched in income or expenses, so the ledger check holds.
 */
#include "simulation/StatManager.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/config/ConfigManager.h"
#include "engine/files/StringHolder.h"
#include "engine/services/GlobalWrapper.h"
#include "platform/DebugOutput.h"
#include "simulation/AirlineContract.h"
#include "simulation/AirportBuildings.h"
#include "simulation/AirportManager.h"
#include "simulation/BusinessContract.h"
#include "simulation/ContractManager.h"
#include "simulation/DecimalValue.h"
#include "simulation/GameScenario.h"
#include "simulation/GameScreens.h"
#include "simulation/MoneyText.h"
#include "simulation/RoadNetwork.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationServices.h"
#include "simulation/TerminalItem.h"

namespace {

using TypeVisitor = std::function<void(cBuildableObject*)>;

// Walks every class code, type id and level. Combinations with no building type are skipped, and a
// null buildings list visits nothing.
void ForEachType(AirportBuildings* buildings, const TypeVisitor& visit) {
  if (!buildings) return;
  for (uint8_t classCode = 0; classCode < kBuildingClassCount; ++classCode) {
    const uint16_t ids = buildings->GetTypeIdCount(classCode);
    for (uint16_t id = 0; id < ids; ++id) {
      for (uint8_t level = 0; level < kBuildingLevelCount; ++level) {
        if (cBuildableObject* type = buildings->GetBuildingType(classCode, id, level)) visit(type);
      }
    }
  }
}

// Sum over every operating instance of rating x second factor x health.
float BuildingsComponent(AirportBuildings* buildings, BuildingRating rating) {
  float sum = 0.0f;
  // Instances that are not operating add nothing. The sum is not averaged, so each extra operating
  // building raises the component: two at rating 5, factor 1 and health 0.5 give 5.
  ForEachType(buildings, [&](cBuildableObject* type) {
    const float value = buildings->TypeRating(type, rating);
    for (uint32_t i = 0; i < buildings->TypeOperatingCount(type); ++i) {
      if (BOInstance* instance = buildings->TypeOperatingInstance(type, i))
        sum += value * buildings->InstanceSecondFactor(instance) * buildings->InstanceHealth(instance);
    }
  });
  return sum;
}

// Sum over the terminals' interior objects of one value, per terminal.
float InteriorComponent(AirportBuildings* buildings, float TerminalItem::*value) {
  // No buildings or no terminals gives 0, which also keeps the division below from dividing by
  // zero.
  if (!buildings) return 0.0f;
  const std::vector<BOInstance*>& terminals = buildings->GetTerminals();
  if (terminals.empty()) return 0.0f;
  float sum = 0.0f;
  for (BOInstance* terminal : terminals) {
    for (uint32_t i = 0; i < buildings->InteriorObjectCount(terminal); ++i) {
      if (TerminalItem* object = buildings->InteriorObject(terminal, i)) sum += object->*value;
    }
  }
  // Dividing by the terminal count makes this a per-terminal value: two terminals whose objects
  // total 30 give 15, however the objects are spread between them.
  return sum / static_cast<float>(terminals.size());
}

float ReadSetting(cCore_ConfigManager* config, const char* key, float fallback) {
  // The value starts as the fallback, so without a config manager the default is returned.
  float value = fallback;
  if (config) config->GetFloat("App", key, value);
  return value;
}

}  // namespace

// The targets are worked out from the weights as written, in double
// precision: the defaults give exactly 40, 30 and 10, which a rating must be
// able to reach against a threshold of that value.
float StatTuning::SafetyTarget() const {
  // Weights of 0.25, 0.25 and 0.25 give a target of 25. A weight sum above 1 gives a negative
  // target.
  const double weights =
      DecimalValue(safetyInteriorApply) + DecimalValue(safetyBuildingsApply) + DecimalValue(safetyMaintenanceApply);
  return static_cast<float>((1.0 - weights) * 100.0);
}
float StatTuning::SecurityTarget() const {
  const double weights = DecimalValue(securityInteriorApply) + DecimalValue(securityBuildingsApply);
  return static_cast<float>((1.0 - weights) * 100.0);
}
float StatTuning::SatisfactionTarget() const {
  const double weights = DecimalValue(csInteriorApply) + DecimalValue(csBuildingsApply) +
                         DecimalValue(csAestheticApply) + DecimalValue(csSecurityApply) + DecimalValue(csSafetyApply);
  return static_cast<float>((1.0 - weights) * 100.0);
}

// Below the required traffic, satisfaction falls with the square of the ratio. At or above it,
// satisfaction rises linearly to 100 at twice the traffic. With default 50, ratio 0.5 gives 12.5,
// ratio 1.5 gives 75, and ratio 3 is capped at 100. A requirement of 0 or less is always fully
// satisfied.
float BusinessSatisfactionFor(float traffic, float requiredTraffic, float defaultSatisfaction) {
  if (requiredTraffic <= 0.0f) return 100.0f;
  const float r = traffic / requiredTraffic;
  if (r < 1.0f) return std::max(0.0f, r * r * defaultSatisfaction);
  return std::min(100.0f, defaultSatisfaction + (r - 1.0f) * (100.0f - defaultSatisfaction));
}

float MoveToward(float value, float target, float delta) {
  if (value > target) return value - std::min(value - target, delta);
  if (value < target) return value + std::min(target - value, delta);
  return value;
}

cEntity_StatManager::cEntity_StatManager(cEntity_Manager* manager)
    : cEntity_Base(manager, kEntityType_Base), cSimulation_TimeObject(kEventMask) {
  // Tuning is read before the block is reset, because the new block's rating bases come from the
  // tuning's targets.
  ReadTuning();
  NewGameBlock();
}

cEntity_StatManager::~cEntity_StatManager() {
  // Releases the three texts that Start obtained through StringHolder::Get.
  StringHolder::Release(budgetText_);
  StringHolder::Release(landCostText_);
  StringHolder::Release(landValueText_);
}

cKV9_GlobalWrapper* cEntity_StatManager::Table() { return GameTableOf(this); }

AirportBuildings* cEntity_StatManager::Buildings() {
  cKV9_GlobalWrapper* table = Table();
  return table ? table->airportBuildings : nullptr;
}

void cEntity_StatManager::ReadTuning() {
  cKV9_GlobalWrapper* table = Table();
  // Each setting is read from the App section and otherwise keeps the StatTuning default. The
  // whole set is assigned only at the end, so tuning never holds a half-read mix.
  cCore_ConfigManager* config = table ? table->configManager : nullptr;
  StatTuning t;
  t.safetyDelta = ReadSetting(config, "SafetyRatingDelta", t.safetyDelta);
  t.securityDelta = ReadSetting(config, "SecurityRatingDelta", t.securityDelta);
  t.satisfactionDelta = ReadSetting(config, "CustomerSatisfactionDelta", t.satisfactionDelta);
  t.safetyMaintenanceApply = ReadSetting(config, "SafetyMaintenanceApply", t.safetyMaintenanceApply);
  t.safetyBuildingsApply = ReadSetting(config, "SafetyBuildingsApply", t.safetyBuildingsApply);
  t.safetyInteriorApply = ReadSetting(config, "SafetyInteriorApply", t.safetyInteriorApply);
  t.securityBuildingsApply = ReadSetting(config, "SecurityBuildingsApply", t.securityBuildingsApply);
  t.securityInteriorApply = ReadSetting(config, "SecurityInteriorApply", t.securityInteriorApply);
  t.csSafetyApply = ReadSetting(config, "CSSafetyRatingApply", t.csSafetyApply);
  t.csSecurityApply = ReadSetting(config, "CSSecurityRatingApply", t.csSecurityApply);
  t.csAestheticApply = ReadSetting(config, "CSAestheticRatingApply", t.csAestheticApply);
  t.csBuildingsApply = ReadSetting(config, "CSBuildingsApply", t.csBuildingsApply);
  t.csInteriorApply = ReadSetting(config, "CSInteriorApply", t.csInteriorApply);
  t.defaultAirlineSatisfaction = ReadSetting(config, "DefaultAirlineSatisfaction", t.defaultAirlineSatisfaction);
  t.defaultBusinessSatisfaction = ReadSetting(config, "DefaultBusinessSatisfaction", t.defaultBusinessSatisfaction);
  tuning = t;
}

void cEntity_StatManager::NewGameBlock() {
  // After the block is reset to its defaults, each rating base is set to its target, so the daily
  // drift starts with nothing to close.
  block = StatBlock{};
  block.safetyBase = tuning.SafetyTarget();
  block.securityBase = tuning.SecurityTarget();
  block.satisfactionBase = tuning.SatisfactionTarget();
}

void cEntity_StatManager::NewGameRatings() {
  const StatTuning& t = tuning;
  // Components and the safety and security ratings come first, because the satisfaction rating
  // below weights the aesthetic, security and safety values.
  ComputeSafety();
  ComputeSecurity();
  ComputeAesthetic();
  ComputeSatisfaction();
  block.satisfactionRating = block.satisfactionBase + t.csInteriorApply * block.satisfactionInterior +
                             t.csBuildingsApply * block.satisfactionBuildings +
                             t.csAestheticApply * block.aesthetic + t.csSecurityApply * block.securityRating +
                             t.csSafetyApply * block.safetyRating;
}

CoreStatus cEntity_StatManager::Start() {
  ReadTuning();
  NewGameBlock();
  // Only a blob of exactly the block's size is parsed. Anything else, including no blob, starts a
  // new game's block.
  if (blob_ && blobSize_ == StatBlock::kSize) {
    StatBlock::Parse(blob_.get(), blobSize_, &block, nullptr);
  } else {
    // A new game's ratings are its empty airport's from the first moment,
    // not 0 until the first day ends: a scenario's lose conditions read
    // them on the first tick.
    NewGameRatings();
  }
  // The blob is freed in either case.
  FreeBlob();
  if (cSimulation_Clock* clock = GameClockOf(Table())) clock->RegisterTimeObject(this);
  StringHolder::Get(budgetText_);
  // NaN never compares equal, so the first tick always writes the budget text.
  budgetShown_ = std::numeric_limits<double>::quiet_NaN();
  StringHolder::Get(landCostText_) = "$0.00";
  StringHolder::Get(landValueText_) = "$0.00";
  if (GameScreens* screens = GetGameScreens()) {
    // The land screen and the bar share one budget holder, so one write updates both labels.
    screens->BindLabel(GameLabel::LandBudget, budgetText_);
    screens->BindLabel(GameLabel::Budget, budgetText_);
    screens->BindLabel(GameLabel::LandCost, landCostText_);
    screens->BindLabel(GameLabel::LandValue, landValueText_);
  }
  return status::Ok;
}

bool cEntity_StatManager::LoadFromBlob(const uint8_t* bytes, uint32_t size) {
  // An empty blob is accepted as nothing to load.
  if (size == 0) return true;
  StatBlock parsed;
  const char* why = "";
  // This parse only checks the bytes into a scratch block. The base class keeps the bytes, and
  // Start parses them into the real block.
  if (!StatBlock::Parse(bytes, size, &parsed, &why)) {
    platform::OutputDebugString(std::string("[cEntity_StatManager::LoadFromBlob] statistics refused: ") + why + "\n");
    return false;
  }
  return cSerialized_Object::LoadFromBlob(bytes, size);
}

bool cEntity_StatManager::Save(SerialBlock* bytes, uint32_t* size) {
  // The block is serialized into a new buffer whose ownership passes to the caller through bytes,
  // and size receives its length.
  const std::vector<uint8_t> data = block.Serialize();
  *bytes = SerialBlock(new uint8_t[data.size()]);
  std::copy(data.begin(), data.end(), bytes->get());
  *size = static_cast<uint32_t>(data.size());
  return true;
}

int32_t cEntity_StatManager::OnTime(uint32_t, uint32_t, uint32_t eventFlag, float) {
  switch (eventFlag) {
    case kTimeEvent_Tick:
      // The text is rebuilt only when cash changed since it was last shown, so unchanged frames
      // skip formatting.
      if (!(block.cash == budgetShown_)) {
        StringHolder::Get(budgetText_) = FormatBudget(block.cash);
        budgetShown_ = block.cash;
      }
      break;
    case kTimeEvent_Day:
      DailyUpdate();
      break;
    case kTimeEvent_Month:
      // Within the month event, income is booked before upkeep.
      MonthlyAmenityIncome();
      MonthlyUpkeep();
      break;
    case kTimeEvent_Year:
      YearlyRollOver();
      break;
    default:
      break;
  }
  return 0;
}

// Positive amounts count as income and the rest as expenses by magnitude, so cash stays equal to
// starting cash plus income less expenses, which is the rule CheckStatLedger tests. An amount of 0
// changes nothing.
void cEntity_StatManager::Book(double amount) {
  block.cash += amount;
  if (amount > 0.0) {
    block.income += amount;
  } else {
    block.expenses -= amount;
  }
}

// A negative amount is booked as an expense. The return value is cash after booking.
double cEntity_StatManager::AddFunds(double amount) {
  Book(amount);
  return block.cash;
}

void cEntity_StatManager::ChargeCost(float cost, float monthlyExpense) {
  // The build cost counts as an expense and as construction, and the type's monthly expense joins
  // the running upkeep until MonthlyUpkeep recomputes it.
  Book(-static_cast<double>(cost));
  block.construction += cost;
  block.monthlyUpkeep += monthlyExpense;
}

void cEntity_StatManager::ChargeBuildingCost(BOInstance* building) {
  AirportBuildings* buildings = Buildings();
  cBuildableObject* type = building && buildings ? buildings->InstanceType(building) : nullptr;
  if (type) ChargeCost(buildings->TypeBuildCost(type), buildings->TypeMonthlyExpense(type));
}

void cEntity_StatManager::OnBuildingsChanged(BOInstance* building) {
  AirportBuildings* buildings = Buildings();
  cBuildableObject* type = building && buildings ? buildings->InstanceType(building) : nullptr;
  if (type) {
    // Takes the type's expense off the running upkeep. For a building still under construction, it
    // also refunds the unbuilt share of its cost: a build time of 2 days is 48 hours, so 12 hours
    // left on a cost of 1000 refunds 250.
    block.monthlyUpkeep -= buildings->TypeMonthlyExpense(type);
    const uint32_t left = buildings->InstanceConstructionTimeLeft(building);
    const uint32_t hours = buildings->TypeBuildTime(type) * 24;
    if (left != 0 && hours != 0) {
      AddFunds(static_cast<double>(buildings->TypeBuildCost(type)) * left / hours);
    }
  }
  // The ratings are recombined from the stored components. Only the aesthetic is summed again; the
  // other components keep their last computed values.
  const StatTuning& t = tuning;
  block.satisfactionRating = block.satisfactionBase + t.csInteriorApply * block.satisfactionInterior +
                             t.csBuildingsApply * block.satisfactionBuildings +
                             t.csAestheticApply * block.aesthetic + t.csSecurityApply * block.securityRating +
                             t.csSafetyApply * block.safetyRating;
  block.safetyRating = block.safetyBase + t.safetyMaintenanceApply * block.safetyMaintenance +
                       t.safetyBuildingsApply * block.safetyBuildings + t.safetyInteriorApply * block.safetyInterior;
  block.securityRating = block.securityBase + t.securityBuildingsApply * block.securityBuildings +
                         t.securityInteriorApply * block.securityInterior;
  ComputeAesthetic();
}

void cEntity_StatManager::OnInteriorChanged(TerminalItem* object) {
  // A null object still re-sums all interior components.
  if (object) block.monthlyUpkeep -= object->monthlyExpense;
  cKV9_GlobalWrapper* table = Table();
  AirportBuildings* buildings = table ? table->airportBuildings : nullptr;
  const StatTuning& t = tuning;
  block.securityInterior = InteriorComponent(buildings, &TerminalItem::security);
  block.securityRating = block.securityBase + t.securityBuildingsApply * block.securityBuildings +
                         t.securityInteriorApply * block.securityInterior;
  block.safetyInterior = InteriorComponent(buildings, &TerminalItem::safety);
  block.safetyRating = block.safetyBase + t.safetyMaintenanceApply * block.safetyMaintenance +
                       t.safetyBuildingsApply * block.safetyBuildings + t.safetyInteriorApply * block.safetyInterior;
  // Satisfaction comes last so it combines the security and safety ratings just recomputed.
  block.satisfactionInterior = InteriorComponent(buildings, &TerminalItem::satisfaction);
  block.satisfactionRating = block.satisfactionBase + t.csInteriorApply * block.satisfactionInterior +
                             t.csBuildingsApply * block.satisfactionBuildings +
                             t.csAestheticApply * block.aesthetic + t.csSecurityApply * block.securityRating +
                             t.csSafetyApply * block.safetyRating;
}

void cEntity_StatManager::AddFlightIncome(float amount, uint32_t passengers) {
  Book(amount);
  block.passengers += passengers;
  block.ticketSales += amount;
  block.flights += 1;
  // The award sees every passenger carried, this year's plus the rolled-over earlier years.
  ReportAward(kAward_TotalPassengers, static_cast<float>(block.passengers + block.passengersEarlier));
}

void cEntity_StatManager::AddContractIncome(float amount) {
  Book(amount);
  block.contractIncome += amount;
}

void cEntity_StatManager::AddParkingIncome(float amount) {
  block.parkingIncome += amount;
  Book(amount);
}

float cEntity_StatManager::LandPrice() {
  cKV9_GlobalWrapper* table = Table();
  return table && table->scenario ? table->scenario->GetLandPrice() : 0.0f;
}

bool cEntity_StatManager::CanAffordLand(uint32_t plots) {
  // Price times plots is multiplied in double, and an amount exactly equal to cash counts as
  // affordable.
  return static_cast<double>(LandPrice()) * plots <= block.cash;
}

void cEntity_StatManager::ChargeLandPurchase(uint32_t plots) {
  // The whole purchase is one expense and counts toward construction.
  const double amount = static_cast<double>(LandPrice()) * plots;
  Book(-amount);
  block.construction += amount;
}

void cEntity_StatManager::ChargeLandPerPlot(uint32_t plots) {
  const double price = LandPrice();
  // Each plot is booked as its own expense and construction is left alone, unlike
  // ChargeLandPurchase.
  for (uint32_t i = 0; i < plots; ++i) Book(-price);
}

void cEntity_StatManager::CreditLandSale(uint32_t plots) {
  const double price = LandPrice();
  // Each plot is booked as income at the current land price.
  for (uint32_t i = 0; i < plots; ++i) Book(price);
}

void cEntity_StatManager::ShowLandCost(uint32_t plots) {
  // The shown cost is the same price times plots that ChargeLandPurchase books.
  StringHolder::Get(landCostText_) = FormatDollars(static_cast<double>(LandPrice()) * plots);
}

void cEntity_StatManager::ShowLandValue(uint32_t plots) {
  StringHolder::Get(landValueText_) = FormatDollars(static_cast<double>(LandPrice()) * plots);
}

void cEntity_StatManager::ComputeSafety() {
  cKV9_GlobalWrapper* table = Table();
  AirportBuildings* buildings = table ? table->airportBuildings : nullptr;
  // Maintenance is the average health over every instance, operating or not. With no buildings the
  // count is taken as 1, giving 0; healths of 1, 0.5 and 0 give 0.5.
  float health = 0.0f;
  uint32_t count = 0;
  ForEachType(buildings, [&](cBuildableObject* type) {
    for (uint32_t i = 0; i < buildings->TypeInstanceCount(type); ++i) {
      if (BOInstance* instance = buildings->TypeInstance(type, i)) {
        health += buildings->InstanceHealth(instance);
        ++count;
      }
    }
  });
  block.safetyMaintenance = health / static_cast<float>(count ? count : 1);
  block.safetyBuildings = BuildingsComponent(buildings, BuildingRating::Safety);
  block.safetyInterior = InteriorComponent(buildings, &TerminalItem::safety);
  const StatTuning& t = tuning;
  block.safetyRating = block.safetyBase + t.safetyMaintenanceApply * block.safetyMaintenance +
                       t.safetyBuildingsApply * block.safetyBuildings + t.safetyInteriorApply * block.safetyInterior;
}

void cEntity_StatManager::ComputeSecurity() {
  cKV9_GlobalWrapper* table = Table();
  AirportBuildings* buildings = table ? table->airportBuildings : nullptr;
  block.securityBuildings = BuildingsComponent(buildings, BuildingRating::Security);
  block.securityInterior = InteriorComponent(buildings, &TerminalItem::security);
  block.securityRating = block.securityBase + tuning.securityBuildingsApply * block.securityBuildings +
                         tuning.securityInteriorApply * block.securityInterior;
}

void cEntity_StatManager::ComputeAesthetic() {
  cKV9_GlobalWrapper* table = Table();
  block.aesthetic =
      BuildingsComponent(table ? table->airportBuildings : nullptr, BuildingRating::Aesthetic);
}

// Only the components are updated here; callers combine them into the satisfaction rating.
void cEntity_StatManager::ComputeSatisfaction() {
  cKV9_GlobalWrapper* table = Table();
  AirportBuildings* buildings = table ? table->airportBuildings : nullptr;
  block.satisfactionBuildings = BuildingsComponent(buildings, BuildingRating::Satisfaction);
  block.satisfactionInterior = InteriorComponent(buildings, &TerminalItem::satisfaction);
}

// Refreshes the safety, security and satisfaction components. The aesthetic and the combined
// satisfaction rating keep their previous values.
void cEntity_StatManager::RecomputeRatings() {
  ComputeSafety();
  ComputeSecurity();
  ComputeSatisfaction();
}

void cEntity_StatManager::ReportAward(uint8_t conditionType, float value) {
  cKV9_GlobalWrapper* table = Table();
  if (table && table->airportManager) table->airportManager->CheckAward(conditionType, value);
}

void cEntity_StatManager::DailyUpdate() {
  const StatTuning& t = tuning;
  // Each base moves at most its daily delta toward its target, so a base that has left its target
  // returns over several days rather than at once.
  block.safetyBase = MoveToward(block.safetyBase, t.SafetyTarget(), t.safetyDelta);
  ComputeSafety();
  ReportAward(kAward_Safety, block.safetyRating);
  block.securityBase = MoveToward(block.securityBase, t.SecurityTarget(), t.securityDelta);
  ComputeSecurity();
  ReportAward(kAward_Security, block.securityRating);
  ComputeAesthetic();
  ReportAward(kAward_Aesthetic, block.aesthetic);
  // Satisfaction is done last because its rating weights the safety, security and aesthetic values
  // refreshed above.
  block.satisfactionBase = MoveToward(block.satisfactionBase, t.SatisfactionTarget(), t.satisfactionDelta);
  ComputeSatisfaction();
  block.satisfactionRating = block.satisfactionBase + t.csInteriorApply * block.satisfactionInterior +
                             t.csBuildingsApply * block.satisfactionBuildings +
                             t.csAestheticApply * block.aesthetic + t.csSecurityApply * block.securityRating +
                             t.csSafetyApply * block.safetyRating;
  ReportAward(kAward_CustomerSatisfaction, block.satisfactionRating);
  ContractSatisfaction();
}

void cEntity_StatManager::ContractSatisfaction() {
  const StatTuning& t = tuning;
  cKV9_GlobalWrapper* table = Table();
  cEntity_ContractManager* contracts = table ? table->contractManager : nullptr;
  // The defaults stand when there is no contract manager or no active contract of a kind.
  block.airlineSatisfaction = t.defaultAirlineSatisfaction;
  block.businessSatisfaction = t.defaultBusinessSatisfaction;
  if (!contracts) return;
  const auto& airlines = contracts->airlineLists[kList_Active];
  if (!airlines.empty()) {
    float sum = 0.0f;
    for (const cAirlineContract* c : airlines) sum += c->GetSatisfaction();
    block.airlineSatisfaction = sum / static_cast<float>(airlines.size());
  }
  ReportAward(kAward_AirlineSatisfaction, block.airlineSatisfaction);
  // Only running businesses have a partner to be satisfied; pooled and
  // offered ones are left alone.
  const float traffic = table->airportManager ? static_cast<float>(table->airportManager->GetTraffic()) : 0.0f;
  // The table is non-null here because contracts came from it.
  float sum = 0.0f;
  uint32_t count = 0;
  for (auto& group : contracts->businessLists) {
    for (cBusinessContract* c : group[kList_Active]) {
      // The average reads each active business's GetSatisfaction before that contract's
      // satisfaction is set from today's traffic.
      sum += c->GetSatisfaction();
      ++count;
      c->satisfaction =
          BusinessSatisfactionFor(traffic, static_cast<float>(c->requiredTraffic), t.defaultBusinessSatisfaction);
    }
  }
  if (count) block.businessSatisfaction = sum / static_cast<float>(count);
}

void cEntity_StatManager::MonthlyAmenityIncome() {
  cKV9_GlobalWrapper* table = Table();
  AirportBuildings* buildings = table ? table->airportBuildings : nullptr;
  RoadNetwork* roads = table ? table->roadNetwork : nullptr;
  double month = 0.0;
  // Amenity income needs both the buildings and the road network. Without either, only shop income
  // is booked.
  if (buildings && roads) {
    std::vector<RoadAccessCell> cells;
    const uint16_t ids = buildings->GetTypeIdCount(kBuildingClass_Amenity);
    for (uint16_t id = 0; id < ids; ++id) {
      for (uint8_t level = 0; level < kBuildingLevelCount; ++level) {
        cBuildableObject* type = buildings->GetBuildingType(kBuildingClass_Amenity, id, level);
        if (!type) continue;
        for (uint32_t i = 0; i < buildings->TypeInstanceCount(type); ++i) {
          BOInstance* instance = buildings->TypeInstance(type, i);
          if (!instance) continue;
          // The cells vector is reused across instances, so it is cleared before each fill.
          cells.clear();
          buildings->GetRoadAccessCells(instance, cells);
          for (const RoadAccessCell& cell : cells) {
            static constexpr int kStepX[4] = {0, 1, 0, -1};
            static constexpr int kStepY[4] = {-1, 0, 1, 0};
            // The direction is masked to 0-3 and picks the neighbouring cell: 0 is y-1, 1 is x+1,
            // 2 is y+1, 3 is x-1.
            const int d = cell.direction & 3;
            if (!roads->IsConnectedRoadCell(cell.x + kStepX[d], cell.y + kStepY[d])) continue;
            Book(buildings->TypeMonthlyIncome(type));
            month += buildings->TypeMonthlyIncome(type);
            // One connected access cell is enough, and the break keeps a building with several
            // from earning more than once a month.
            break;
          }
        }
      }
    }
  }
  block.amenityIncome += month;
  // Shops inside the terminals earn their monthly income in cash too.
  double shops = 0.0;
  if (buildings) {
    for (BOInstance* terminal : buildings->GetTerminals()) {
      for (uint32_t i = 0; i < buildings->InteriorObjectCount(terminal); ++i) {
        if (TerminalItem* object = buildings->InteriorObject(terminal, i)) shops += object->monthlyIncome;
      }
    }
  }
  // Shop income is booked once as a total, and a negative total is booked as an expense.
  if (shops != 0.0) Book(shops);
  block.amenityIncome += shops;
}

void cEntity_StatManager::MonthlyUpkeep() {
  cKV9_GlobalWrapper* table = Table();
  double upkeep = 0.0;
  AirportBuildings* buildings = table ? table->airportBuildings : nullptr;
  ForEachType(buildings, [&](cBuildableObject* type) {
    const double expense = buildings->TypeMonthlyExpense(type);
    // Full condition is the type's level times 10.
    const double full = buildings->TypeLevel(type) * 10.0;
    for (uint32_t i = 0; i < buildings->TypeOperatingCount(type); ++i) {
      BOInstance* instance = buildings->TypeOperatingInstance(type, i);
      if (!instance) continue;
      const double condition = buildings->InstanceCondition(instance);
      // A level-0 type has no condition scale: it always costs its full expense.
      if (full == 0.0 || condition == full) {
        upkeep += expense;
      } else {
        // Below full condition, 30% of the expense is fixed and 70% scales with condition: an
        // expense of 1000 at level 2 and condition 10 costs 300 + 350 = 650.
        upkeep += expense * 0.3 + expense * 0.7 * condition / full;
      }
    }
  });
  // The recomputed upkeep replaces the running total built up by ChargeCost and the removals.
  block.monthlyUpkeep = upkeep;
  const double payment = block.upkeepFactor * block.monthlyUpkeep;
  // Cash and expenses move by the same payment, so the ledger holds whatever the payment's sign.
  // The upkeep factor scales what is paid, not the stored upkeep.
  block.cash -= payment;
  block.expenses += payment;
  block.upkeepPaid += payment;
}

void cEntity_StatManager::YearlyRollOver() {
  // Adds each this-year total to its earlier total and then zeroes it.
  auto roll = [](auto& current, auto& earlier) {
    earlier += current;
    current = 0;
  };
  roll(block.ticketSales, block.ticketSalesEarlier);
  roll(block.parkingIncome, block.parkingIncomeEarlier);
  roll(block.amenityIncome, block.amenityIncomeEarlier);
  roll(block.contractIncome, block.contractIncomeEarlier);
  // Expenses are not rolled and stay an all-time total. Rolling income keeps income plus
  // incomeEarlier, the ledger's total income, unchanged.
  roll(block.income, block.incomeEarlier);
  roll(block.construction, block.constructionEarlier);
  roll(block.upkeepPaid, block.upkeepPaidEarlier);
  roll(block.passengers, block.passengersEarlier);
  roll(block.flights, block.flightsEarlier);
}

const std::string& cEntity_StatManager::GetBudgetText() const {
  // A missing holder or text yields a static empty string, so the returned reference stays valid.
  static const std::string empty;
  return budgetText_ && budgetText_->text ? *budgetText_->text : empty;
}
const std::string& cEntity_StatManager::GetLandCostText() const {
  static const std::string empty;
  return landCostText_ && landCostText_->text ? *landCostText_->text : empty;
}
const std::string& cEntity_StatManager::GetLandValueText() const {
  static const std::string empty;
  return landValueText_ && landValueText_->text ? *landValueText_->text : empty;
}
