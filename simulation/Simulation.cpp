/*
 * Manages the simulation entity's lifecycle around its clock. Init spawns the airline and event
 * managers and records them in the global table. Start registers a per-frame timeline with the
 * time service, so OnTimeEvent hands each frame's accumulated time to the clock. Stop removes that
 * timeline and moves the process-wide number on, so a later Start gets a new one. Save writes
 * eight clock words; Load checks them with the same parser CheckRecord uses, sets the date and
 * marks it kept for the next Start.
 */
#include "simulation/Simulation.h"

#include <cfloat>

#include "base/ByteReader.h"
#include "engine/files/SerializeRecord.h"
#include "engine/frame/GameManager.h"
#include "engine/services/GlobalWrapper.h"
#include "platform/DebugOutput.h"
#include "simulation/AirlineManager.h"
#include "simulation/Calendar.h"
#include "simulation/EventManager.h"
#include "simulation/SimulationServices.h"

namespace {

// Process-wide: a stopped simulation's timeline name is never reused.
int32_t g_timelineNumber = 0;

// Spawns by name and returns the entity as T. A failed spawn, a null result or an entity of
// another class gives null; in the last case the made entity is destroyed rather than left with
// the manager.
template <typename T>
T* SpawnChild(cGameManager* gameManager, const char* spawnName) {
  cEntity_Base* made = nullptr;
  if (!gameManager || status::Failed(gameManager->SpawnEntity(spawnName, &made)) || !made) return nullptr;
  T* child = dynamic_cast<T*>(made);
  if (!child) gameManager->DestroyEntity(made);
  return child;
}

}  // namespace

cEntity_Simulation::cEntity_Simulation(cEntity_Manager* manager) : cEntity_Base(manager, kEntityType_Base) {
  clock.SetTable(GameTableOf(this));
}

cEntity_Simulation::~cEntity_Simulation() = default;

cKV9_GlobalWrapper* cEntity_Simulation::Table() { return GameTableOf(this); }

CoreStatus cEntity_Simulation::Init() {
  cKV9_GlobalWrapper* table = Table();
  cGameManager* gameManager = GameManagerOf(table);
  clock.SetTable(table);
  // A child is spawned only while none is held, so a repeated Init reuses both; the table is then
  // pointed at whatever is held, possibly null.
  if (!airlineManager_)
    airlineManager_ = SpawnChild<cEntity_AirlineManager>(gameManager, cEntity_AirlineManager::kSpawnName);
  if (!eventManager_) eventManager_ = SpawnChild<cEntity_EventManager>(gameManager, cEntity_EventManager::kSpawnName);
  if (table) {
    table->airlineManager = airlineManager_;
    table->eventManager = eventManager_;
  }
  return airlineManager_ && eventManager_ ? status::Ok : status::Fail;
}

CoreStatus cEntity_Simulation::Start() {
  clock.SetTable(Table());
  // The timeline is keyed by the process-wide number current at this Start; Stop increments it, so
  // Stop then Start registers under a new number.
  timeline_ = g_timelineNumber;
  CoreStatus result = TimeService_AddItemTimeline(this, timeline_, TimeEvent::kByFrames, 1.0f, FLT_MAX, false);
  // Starts the clock at 0 seconds; unless a Load came first, Start sets the hour to 12. Clearing
  // the flag means only the first Start after a Load keeps the loaded time.
  clock.Start(0, loadedTime_);
  loadedTime_ = false;
  if (airlineManager_) result |= airlineManager_->Start(this, eventManager_);
  return result;
}

CoreStatus cEntity_Simulation::Stop() {
  CoreStatus result = TimeService_RemoveItemTimeline(this, timeline_, 0);
  ++g_timelineNumber;
  if (airlineManager_) result |= airlineManager_->Stop();
  clock.Reset();
  return result;
}

CoreStatus cEntity_Simulation::Exit() {
  cKV9_GlobalWrapper* table = Table();
  if (cGameManager* gameManager = GameManagerOf(table)) {
    if (airlineManager_) gameManager->DestroyEntity(airlineManager_);
    if (eventManager_) gameManager->DestroyEntity(eventManager_);
  }
  if (table) {
    // Each entry is cleared only while it still names this entity's child, so a table entry filed
    // by someone else stays.
    if (table->airlineManager == airlineManager_) table->airlineManager = nullptr;
    if (table->eventManager == eventManager_) table->eventManager = nullptr;
  }
  airlineManager_ = nullptr;
  eventManager_ = nullptr;
  cEntity_Base::Exit();
  return status::Fail;
}

void cEntity_Simulation::OnTimeEvent(TimeEvent* event) {
  if (event) clock.Tick(event->accumulated);
}

bool cEntity_Simulation::Save(SerialBlock* bytes, uint32_t* size) {
  SaveRecordWriter writer;
  // Record order is day, hour, dayOfYear, minute, month, second, week, year, each widened to u32:
  // 8 × 4 = 32 bytes, which is kBlobSize.
  for (uint32_t v : {uint32_t{clock.day}, uint32_t{clock.hour}, uint32_t{clock.dayOfYear}, uint32_t{clock.minute},
                     uint32_t{clock.month}, uint32_t{clock.second}, uint32_t{clock.week}, uint32_t{clock.year}}) {
    writer.PutU32(v);
  }
  return writer.Release(bytes, size);
}

namespace {

// The eight words of the clock record, range-checked.
struct ClockRecord {
  uint32_t day = 0, hour = 0, minute = 0, month = 0, second = 0, week = 0, year = 0;
};

// Reads the eight words in save order and range-checks them; on failure only *why is written and
// *out keeps its value, so why must be non-null.
bool ParseClockRecord(const uint8_t* bytes, uint32_t size, ClockRecord* out, const char** why) {
  auto fail = [why](const char* reason) {
    *why = reason;
    return false;
  };
  if (!bytes) return fail("no bytes");
  if (size != cEntity_Simulation::kBlobSize) return fail("size is not 32 bytes");
  ByteReader in(bytes, size);
  ClockRecord r;
  r.day = in.U32();
  r.hour = in.U32();
  in.U32();  // the day of year follows from the date
  r.minute = in.U32();
  r.month = in.U32();
  r.second = in.U32();
  r.week = in.U32();
  r.year = in.U32();
  // The upper bound matches Load's narrowing of the year to uint16_t.
  if (r.year < calendar::kEpochYear || r.year > 0xFFFF) return fail("year out of range");
  if (r.month < 1 || r.month > 12) return fail("month out of range");
  if (r.day < 1 || r.day > calendar::DaysInMonth(r.month, r.year) || calendar::IsSkippedDay(r.year, r.month, r.day))
    return fail("day out of range");
  // Hours run 1 to 24, the range the clock's hour step keeps, so 0 is refused.
  if (r.hour < 1 || r.hour > 24) return fail("hour out of range");
  if (r.minute > 59 || r.second > 59) return fail("minute or second out of range");
  if (r.week > 53) return fail("week out of range");
  *out = r;
  return true;
}

}  // namespace

// Runs the same parse as Load, discards the result and writes the reason only when a string is
// given.
bool cEntity_Simulation::CheckRecord(const uint8_t* bytes, uint32_t size, std::string* why) {
  ClockRecord record;
  const char* reason = "";
  const bool ok = ParseClockRecord(bytes, size, &record, &reason);
  if (!ok && why) *why = reason;
  return ok;
}

bool cEntity_Simulation::Load(const uint8_t* bytes, uint32_t size) {
  if (!bytes) return false;
  ClockRecord r;
  const char* why = "";
  if (!ParseClockRecord(bytes, size, &r, &why)) {
    platform::OutputDebugString(std::string("[cEntity_Simulation::Load] clock blob refused: ") + why + "\n");
    return false;
  }
  // SetDate sets neither week nor weekday, so week is set here; SetDate recomputes the day of year
  // and totalSeconds from the date.
  clock.week = static_cast<uint8_t>(r.week);
  clock.SetDate(static_cast<uint16_t>(r.year), static_cast<uint8_t>(r.month), static_cast<uint8_t>(r.day),
                static_cast<uint8_t>(r.hour), static_cast<uint8_t>(r.minute), static_cast<uint8_t>(r.second));
  loadedTime_ = true;
  return true;
}
