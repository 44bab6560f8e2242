/*
 * Runs the scenario's timed side: a multimap of dated events ordered by EventTimeKey, the win and
 * lose conditions, and the help character's messages read from help.dat. Start registers the
 * object with the game clock, which the constructor set up for tick and week calls; Stop
 * unregisters it and empties the queue and the conditions. In between, OnTime counts down the help
 * note and its sound on each tick and, only while the clock runs, checks the end-game conditions
 * and pops and dispatches every event now due. Save writes the queue and both condition lists as
 * fixed-size records, and LoadFromBlob checks such a blob in full through ParseEventRecord before
 * adding anything through ScheduleEvent and AddEndGame.
 */
#include "simulation/EventManager.h"

#include <cmath>
#include <cstdio>

#include "base/ByteReader.h"
#include "base/StringUtil.h"
#include "engine/config/ConfigManager.h"
#include "engine/entity/EntityManager.h"
#include "engine/files/SerializeRecord.h"
#include "engine/frame/BaseCamera.h"
#include "engine/frame/GameManager.h"
#include "engine/math/Noise.h"
#include "engine/services/GlobalWrapper.h"
#include "platform/DebugOutput.h"
#include "platform/Random.h"
#include "scene/AudioManager.h"
#include "scene/ParticleFactoryManager.h"
#include "scene/SceneCamera.h"
#include "simulation/AirportBuildings.h"
#include "simulation/AirportManager.h"
#include "simulation/BuildingRecords.h"
#include "simulation/Calendar.h"
#include "simulation/DecimalValue.h"
#include "simulation/GameScenario.h"
#include "simulation/GameScreens.h"
#include "simulation/LandPlot.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationServices.h"
#include "simulation/StatManager.h"
#include "simulation/WeatherManager.h"

namespace {

// Bytes per saved event: kind, second, minute, hour, a pad byte, day of year, year and payload.
constexpr uint32_t kEventBytes = 16;
// Bytes per saved condition: threshold, criterion, class code, a pad byte, building id, kept, lose
// flag and three pad bytes.
constexpr uint32_t kConditionBytes = 20;
// Help-timer step taken on each tick while the clock is paused, so notes still move on.
constexpr float kPausedStep = 0.02f;

// Formats one number into a name, e.g. ("text%i", 3) gives "text3"; longer output is cut at 63
// characters.
std::string Numbered(const char* format, uint32_t n) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, n);
  return buffer;
}

}  // namespace

cEntity_EventManager::cEntity_EventManager(cEntity_Manager* manager)
    : cEntity_Base(manager, kEntityType_Base), cSimulation_TimeObject(kTimeEvent_Tick | kTimeEvent_Week) {}

cEntity_EventManager::~cEntity_EventManager() { Clear(); }

cKV9_GlobalWrapper* cEntity_EventManager::Table() { return GameTableOf(this); }

CoreStatus cEntity_EventManager::Init() {
  cEntity_Manager* manager = GetManager();
  // Without a manager the file is looked for under an empty path; the load's result is not
  // checked, and Init returns Ok regardless.
  helpFile_.Load(kHelpFile, manager ? manager->GetResourcePath() : std::string());
  return status::Ok;
}

CoreStatus cEntity_EventManager::Start() {
  cKV9_GlobalWrapper* table = Table();
  if (cSimulation_Clock* clock = GameClockOf(table)) clock->RegisterTimeObject(this);
  autoslow.Read(table ? table->configManager : nullptr);
  // Help restarts inactive, though its topic, index and timers keep their values.
  helpActive = 0;
  return status::Ok;
}

CoreStatus cEntity_EventManager::Stop() {
  if (cSimulation_Clock* clock = GameClockOf(Table())) clock->UnregisterTimeObject(this);
  // Clear leaves the help state and any playing help sound as they are.
  Clear();
  return status::Ok;
}

void cEntity_EventManager::Clear() {
  win_.clear();
  lose_.clear();
  queue_.clear();
}

int32_t cEntity_EventManager::OnTime(uint32_t, uint32_t, uint32_t eventFlag, float gameDelta) {
  cKV9_GlobalWrapper* table = Table();
  cSimulation_Clock* clock = GameClockOf(table);
  const float s = clock ? clock->GetSpeed() : 0.0f;
  if (eventFlag == kTimeEvent_Tick) {
    // Dividing gameDelta by the speed means that at speed 4 a gameDelta of 0.4 takes 0.1 off the
    // timers; while paused, each tick takes kPausedStep.
    const float step = s > 0.0f ? gameDelta / s : kPausedStep;
    helpTimer -= step;
    // A note under the pointer stays as it is: the player is reading it or
    // about to click its MORE or CLOSE, and a click aimed at a note that
    // just went would land on the world behind it.
    GameScreens* screens = GetGameScreens();
    const bool held = screens && screens->PointerOn(GameScreen::Help);
    // The next message comes only when the timer has run out, help is running, the message is not
    // waiting on the player, the pointer is off the note and the helper is on; running past the
    // topic's last message hides the note and ends help.
    if (helpTimer <= 0.0f && helpActive && !helpWaiting && !held && HelperCharacterOn()) {
      ++helpIndex;
      if (!ShowHelpMessage()) {
        if (screens) screens->ShowScreen(GameScreen::Help, false);
        helpActive = 0;
      }
    }
    // soundTimer is set by StartEarthquake; when it runs out, the sound in the helpSound slot is
    // stopped and the slot emptied, which lets a later quake play its sound again.
    if (soundTimer > 0.0f) {
      soundTimer -= step;
      if (soundTimer < 0.0f) {
        soundTimer = 0.0f;
        if (table && table->audioManager && helpSound) table->audioManager->StopSound(helpSound);
        helpSound = nullptr;
      }
    }
  }
  // Nothing below runs while paused, so conditions and due events are not looked at then.
  if (s > 0.0f) {
    const EndGameResult result = CheckEndGame();
    if (result != EndGameResult::None) {
      if (table && table->scenario) {
        if (result == EndGameResult::Win) {
          table->scenario->ShowWinScreen();
        } else {
          table->scenario->ShowLoseScreen();
        }
      }
      if (clock) clock->HoldPause(PauseReason::GameOver);
    }
    // The date fields agree with each other only at the tick: during the
    // year change's week event the year is already new while the day of
    // year is still the old one, which would make a whole year's events due.
    if (eventFlag == kTimeEvent_Tick) ProcessDueEvents();
  }
  return 0;
}

void cEntity_EventManager::ScheduleEvent(const EventRecord& event) {
  EventRecord record = event;
  record.hour = calendar::HourOfDay(record.hour);
  const uint64_t key = EventTimeKey(record);
  // Before the first queued event at or after its time.
  queue_.emplace_hint(queue_.lower_bound(key), key, record);
}

std::vector<EventRecord> cEntity_EventManager::GetQueue() const {
  std::vector<EventRecord> events;
  events.reserve(queue_.size());
  for (const auto& entry : queue_) events.push_back(entry.second);
  return events;
}

void cEntity_EventManager::RemoveFlightEvents(uint32_t flightId, bool cargo) {
  const uint32_t kind = cargo ? kEvent_CargoFlight : kEvent_PassengerFlight;
  // Matches on kind and payload only, so every queued arrival of that flight goes, whatever its
  // time.
  std::erase_if(queue_, [&](const auto& entry) { return entry.second.kind == kind && entry.second.payload == flightId; });
}

void cEntity_EventManager::AddEndGame(const EndGame& record) {
  EndGame added = record;
  // Only building conditions need their types looked up by name.
  if (added.criterion == kCriterion_Building) FillBuildingTypes(&added);
  (added.lose ? lose_ : win_).push_back(added);
}

void cEntity_EventManager::FillBuildingTypes(EndGame* condition) {
  // There is nothing to look up without a name, and types already set are kept.
  if (condition->text.empty()) return;
  for (cBuildableObject* type : condition->types)
    if (type) return;
  cKV9_GlobalWrapper* table = Table();
  AirportBuildings* buildings = table ? table->airportBuildings : nullptr;
  if (!buildings) return;
  // Searches every class, id and level for the first type whose name matches, ignoring case, then
  // takes that class and id's type at every level, so a condition naming a level-2 type still
  // counts the building at all levels; levels with no type stay null.
  for (uint8_t classCode = 0; classCode < kBuildingClassCount; ++classCode) {
    const uint16_t ids = buildings->GetTypeIdCount(classCode);
    for (uint16_t id = 0; id < ids; ++id) {
      for (uint8_t level = 0; level < kBuildingLevelCount; ++level) {
        cBuildableObject* type = buildings->GetBuildingType(classCode, id, level);
        if (!type || !str::EqualsNoCase(buildings->TypeName(type), condition->text)) continue;
        for (uint8_t each = 0; each < kBuildingLevelCount; ++each)
          condition->types[each] = buildings->GetBuildingType(classCode, id, each);
        return;
      }
    }
  }
  // With no match the condition keeps no types, and ConditionHolds then counts zero buildings.
  platform::DebugPrintf("[cEntity_EventManager::AddEndGame] no building type is named \"%s\"\n",
                        condition->text.c_str());
}

bool cEntity_EventManager::ConditionHolds(const EndGame& condition) {
  cKV9_GlobalWrapper* table = Table();
  cEntity_StatManager* stats = table ? table->statManager : nullptr;
  const float threshold = condition.value;
  // The rating, count and money checks are false without a stat manager.
  auto statFloat = [&](float StatBlock::*field) { return stats && stats->block.*field >= threshold; };
  // Money is kept in double precision: it meets the threshold as written
  // ("1234.56"), not the float nearest it, which lies above 1234.56.
  auto statDouble = [&](double value) { return value >= DecimalValue(threshold); };
  auto statCount = [&](uint32_t StatBlock::*field) {
    return stats && static_cast<double>(stats->block.*field) >= static_cast<double>(threshold);
  };
  switch (condition.criterion) {
    case kCriterion_Safety:
      return statFloat(&StatBlock::safetyRating);
    case kCriterion_Security:
      return statFloat(&StatBlock::securityRating);
    case kCriterion_Satisfaction:
      return statFloat(&StatBlock::satisfactionRating);
    case kCriterion_Building: {
      int64_t count = 0;
      AirportBuildings* buildings = table ? table->airportBuildings : nullptr;
      for (cBuildableObject* type : condition.types) {
        if (type && buildings) count += buildings->TypeOperatingCount(type);
      }
      // The threshold is truncated, so 2.5 is met by 2 operating buildings, and a condition with
      // no types counts 0 and holds only for a threshold below 1.
      return count >= static_cast<int64_t>(threshold);
    }
    case kCriterion_Contracts:
      return statCount(&StatBlock::contractsSigned);
    case kCriterion_Passengers:
      return statCount(&StatBlock::passengers);
    case kCriterion_Planes:
      return statCount(&StatBlock::flights);
    case kCriterion_Budget:
      return stats && statDouble(stats->block.cash);
    case kCriterion_TicketSales:
      return stats && statDouble(stats->block.ticketSales);
    case kCriterion_Rent:
      return stats && statDouble(stats->block.amenityIncome);
    case kCriterion_Earnings:
      // Earnings are income less expenses, which can be negative.
      return stats && statDouble(stats->block.income - stats->block.expenses);
    case kCriterion_TechLevel: {
      // Only the building manager's 16 flags exist; another threshold never holds.
      if (!(threshold >= 0.0f && threshold < static_cast<float>(kTechnologyFlagCount))) return false;
      AirportBuildings* buildings = table ? table->airportBuildings : nullptr;
      // The threshold names the flag, truncated: 3.7 asks for flag 3.
      return buildings && buildings->GetTechFlag(static_cast<uint32_t>(threshold));
    }
    default:
      // An unknown criterion holds, so it neither blocks a win nor causes a loss.
      return true;
  }
}

EndGameResult cEntity_EventManager::CheckEndGame() {
  if (win_.empty() && lose_.empty()) return EndGameResult::None;
  // Lose conditions must keep holding: the first that fails loses the game, and because this runs
  // before the win list, failing one while meeting every win condition is still a loss.
  for (const EndGame& condition : lose_) {
    if (!ConditionHolds(condition)) return EndGameResult::Lose;
  }
  // Lose conditions that all hold are no victory by themselves.
  if (win_.empty()) return EndGameResult::None;
  for (const EndGame& condition : win_) {
    // Every win condition must hold at the same check.
    if (!ConditionHolds(condition)) return EndGameResult::None;
  }
  return EndGameResult::Win;
}

void cEntity_EventManager::ProcessDueEvents() {
  cSimulation_Clock* clock = GameClockOf(Table());
  if (!clock) return;
  const uint64_t now = EventTimeKey(clock->year, clock->dayOfYear, clock->hour, clock->minute, clock->second);
  // Each pass looks at the front afresh, so an event that Dispatch schedules at or before now runs
  // in this same call.
  while (!queue_.empty() && queue_.begin()->first <= now) {
    // The record is copied and its node erased before dispatch, since Dispatch can add to the
    // queue and the record must outlive its node.
    const EventRecord event = queue_.begin()->second;
    queue_.erase(queue_.begin());
    Dispatch(event);
  }
}

void cEntity_EventManager::Dispatch(const EventRecord& event) {
  cKV9_GlobalWrapper* table = Table();
  cSimulation_Clock* clock = GameClockOf(table);
  // Weather and disaster events bring the clock back to speed 1 before they start.
  auto normalSpeed = [&] {
    if (clock) clock->SetSpeed(1);
  };
  switch (event.kind) {
    case kEvent_Blizzard:
      normalSpeed();
      if (table && table->weatherManager) table->weatherManager->StartBlizzard(0);
      break;
    // Hurricane and drought only reset the speed; nothing else starts for them here.
    case kEvent_Hurricane:
    case kEvent_Drought:
      normalSpeed();
      break;
    case kEvent_Tornado:
      normalSpeed();
      StartTornado();
      break;
    case kEvent_Sandstorm:
      normalSpeed();
      StartSandstorm();
      break;
    case kEvent_Earthquake:
      normalSpeed();
      StartEarthquake();
      break;
    case kEvent_EarthquakeDamage:
      // The payload carries the quake's magnitude, truncated, as StartEarthquake schedules it.
      if (table && table->airportBuildings)
        table->airportBuildings->ApplyEarthquakeDamage(static_cast<int32_t>(event.payload));
      break;
    case kEvent_EndGame:
      // A scheduled end of the game is always a loss.
      if (table && table->scenario) table->scenario->ShowLoseScreen();
      if (clock) clock->HoldPause(PauseReason::GameOver);
      break;
    case kEvent_PassengerFlight:
    case kEvent_CargoFlight:
      // Both flight kinds reach the same arrival call, with the flight id taken from the payload.
      if (table && table->airportManager) table->airportManager->FlightArrival(event.payload);
      break;
    default:
      // The companion kind and unknown kinds do nothing.
      break;
  }
}

void cEntity_EventManager::StartTornado() {
  cKV9_GlobalWrapper* table = Table();
  // The tornado starts at a random x and z at ground height, rising straight up.
  const float x = static_cast<float>(platform::Rand() % 256 - 128);
  const float y = table && table->landPlot ? table->landPlot->GetGroundHeight() : 0.0f;
  const float z = static_cast<float>(platform::Rand() % 256 - 128);
  if (table && table->particleFactoryManager)
    table->particleFactoryManager->StartEffect(kParticleEffect_Tornado, JVector(x, y, z), JVector(0.0f, 1.0f, 0.0f));
  PostNotice(table, "Tornado!", "A tornado has touched down!");
}

void cEntity_EventManager::StartEarthquake() {
  cKV9_GlobalWrapper* table = Table();
  cSimulation_Clock* clock = GameClockOf(table);
  // There is no quake while the clock is paused or missing, so no damage events are scheduled
  // then.
  if (!clock || clock->GetSpeed() <= 0.0f) return;
  // m is the magnitude, between 0 and 10, and k, between 0 and m, sets how many damage events
  // follow.
  const float m = Noise_RandomFloatInRange(0.0f, 10.0f);
  const float k = Noise_RandomFloatInRange(0.0f, m);
  if (cGameManager* gameManager = GameManagerOf(table)) {
    // The shake strength is the truncated magnitude and its length is 2m: 6.8 gives strength 6 for
    // 13.6.
    if (auto* camera = dynamic_cast<SceneCamera*>(gameManager->GetCamera()))
      camera->StartShake(static_cast<int32_t>(m), 2.0f * m);
  }
  // The rumble plays only when the help sound slot is empty; soundTimer lets OnTime stop it after
  // the same 2m as the shake.
  if (!helpSound && table && table->audioManager) {
    helpSound = table->audioManager->PlaySound("Sounds\\DIS_equake.wav", true, 1);
    soundTimer = 2.0f * m;
  }
  EventRecord damage;
  damage.kind = kEvent_EarthquakeDamage;
  damage.minute = clock->minute;
  damage.hour = clock->hour;
  damage.dayOfYear = clock->dayOfYear;
  damage.year = clock->year;
  // The payload is m truncated, so 6.8 gives 6.
  damage.payload = static_cast<uint32_t>(m);
  // One damage event is scheduled per whole second below k, from the current second on: a k of 2.3
  // gives events at seconds +0, +1 and +2, and a k of 0 gives none.
  for (uint32_t i = 0; static_cast<float>(i) < k; ++i) {
    damage.second = static_cast<uint8_t>(clock->second + i);
    ScheduleEvent(damage);
  }
  char body[64];
  std::snprintf(body, sizeof body, "A %.1f earthquake has struck!", m);
  PostNotice(table, "Earthquake!", body);
}

void cEntity_EventManager::StartSandstorm() {
  cKV9_GlobalWrapper* table = Table();
  if (table && table->particleFactoryManager) table->particleFactoryManager->StartSandstorm();
}

bool cEntity_EventManager::HelperCharacterOn() {
  cKV9_GlobalWrapper* table = Table();
  bool on = true;
  // Help is on unless the config turns it off; with no config manager it stays on.
  if (table && table->configManager) table->configManager->GetBool("App", "HelperCharacter", on);
  return on;
}

bool cEntity_EventManager::ShowHelpMessage() {
  std::string text;
  // The message is looked up as DefinedHelpMessages, then HelpMess<topic>, then text<index>: topic
  // 2, message 3 reads text3 under HelpMess2.
  if (cObjectDef* all = helpFile_.FindObject("DefinedHelpMessages")) {
    if (cObjectDef* topic = all->FindChild(Numbered("HelpMess%i", helpTopic))) {
      if (const char* value = topic->GetString(Numbered("text%i", helpIndex))) {
        text = value;
        // Every message of a topic stays up for the topic's one time value; a positive wait<index>
        // holds the message until ClearHelpWait releases it.
        helpTimer = topic->GetFloat("time");
        helpWaiting = topic->GetInt(Numbered("wait%i", helpIndex)) > 0 ? 1 : 0;
      }
    }
  }
  // A missing or empty message leaves the note, the timer and the wait flag as they were.
  if (text.empty()) return false;
  if (GameScreens* screens = GetGameScreens()) {
    screens->ShowScreen(GameScreen::Help, true);
    screens->SetScreenText(GameScreen::Help, text);
  }
  return true;
}

void cEntity_EventManager::StartHelpTopic(uint32_t topic) {
  // Help ends first, so switching the helper off stops any running topic.
  helpActive = 0;
  if (!HelperCharacterOn()) return;
  helpActive = 1;
  // Messages are numbered from 1.
  helpIndex = 1;
  helpTopic = topic;
  ShowHelpMessage();
}

bool cEntity_EventManager::ShowNextHelpMessage() {
  if (!HelperCharacterOn() || !helpActive) return false;
  // The index moves on even when there is no next message, and the note is not hidden here.
  ++helpIndex;
  return ShowHelpMessage();
}

void cEntity_EventManager::ClearHelpWait(uint32_t set, uint32_t topic, uint32_t message) {
  // Only the message now shown can be released; its timer goes to 0 so the next tick moves on,
  // unless the pointer is holding the note.
  if (set != helpSet || topic != helpTopic || message != helpIndex) return;
  helpWaiting = 0;
  helpTimer = 0.0f;
}

bool cEntity_EventManager::Save(SerialBlock* bytes, uint32_t* size) {
  *size = 0;
  bytes->reset();
  // Conditions are saved with or without queued events, so a loaded game
  // keeps its scenario's goals.
  if (queue_.empty() && win_.empty() && lose_.empty()) return false;
  cKV9_GlobalWrapper* table = Table();
  AirportBuildings* buildings = table ? table->airportBuildings : nullptr;
  SaveRecordWriter out;
  // Layout: the event count and then 16-byte events, then for the win list and after it the lose
  // list a count and 20-byte conditions; ParseEventRecord reads the same order.
  out.PutU32(static_cast<uint32_t>(queue_.size()));
  for (const auto& [key, e] : queue_) {
    out.PutU32(e.kind);
    out.PutU8(e.second);
    out.PutU8(e.minute);
    out.PutU8(e.hour);
    out.PutU8(0);
    out.PutU16(e.dayOfYear);
    out.PutU16(e.year);
    out.PutU32(e.payload);
  }
  for (const std::vector<EndGame>* list : {&win_, &lose_}) {
    out.PutU32(static_cast<uint32_t>(list->size()));
    for (const EndGame& c : *list) {
      cBuildableObject* first = nullptr;
      // A building condition is saved as the class code and id of its first non-null type; its
      // name text is not saved, so loading rebuilds the types from these two numbers.
      if (c.criterion == kCriterion_Building) {
        for (cBuildableObject* type : c.types) {
          if (type) {
            first = type;
            break;
          }
        }
      }
      out.PutF32(c.value);
      out.PutI32(c.criterion);
      out.PutU8(first && buildings ? buildings->TypeClass(first) : 0);
      out.PutU8(0);
      out.PutU16(first && buildings ? buildings->TypeId(first) : 0);
      out.PutU32(c.kept);
      out.PutU8(c.lose);
      out.PutU8(0);
      out.PutU16(0);
    }
  }
  return out.Release(bytes, size);
}

namespace {

// A condition as saved: the building's class code and id are turned into
// its types only when the record is taken.
struct SavedCondition {
  EndGame record;
  uint8_t classCode = 0;
  uint16_t id = 0;
};

bool ParseEventRecord(const uint8_t* bytes, uint32_t size, std::vector<EventRecord>* events,
                      std::vector<SavedCondition>* conditions, const char** why) {
  // Sets the reason and returns false; the outputs may then hold part of the record, which callers
  // drop.
  auto fail = [why](const char* reason) {
    *why = reason;
    return false;
  };
  if (!bytes) return fail("no bytes");
  ByteReader in(bytes, size);
  const uint32_t count = in.U32();
  // Counts are checked against the bytes left before anything is allocated: with 100 bytes left, a
  // count of 7 is refused, since 100 / 16 is 6.
  if (!in.Ok() || count > in.Remaining() / kEventBytes) return fail("event count exceeds the bytes left");
  events->assign(count, EventRecord{});
  for (EventRecord& e : *events) {
    e.kind = in.U32();
    e.second = in.U8();
    e.minute = in.U8();
    const uint8_t hour = in.U8();
    in.U8();
    e.dayOfYear = in.U16();
    e.year = in.U16();
    e.payload = in.U32();
    // Hour 24 is accepted and stored as 0; the second is not checked.
    if (hour > 24 || e.minute > 59) return fail("event time out of range");
    if (e.dayOfYear < 1 || e.dayOfYear > 366 || e.year < calendar::kEpochYear) return fail("event date out of range");
    e.hour = calendar::HourOfDay(hour);
  }
  conditions->clear();
  // List 0 is the win list and list 1 the lose list, in Save's order, which the lose-flag check
  // below enforces.
  for (int list = 0; list < 2; ++list) {
    const uint32_t n = in.U32();
    if (!in.Ok() || n > in.Remaining() / kConditionBytes) return fail("condition count exceeds the bytes left");
    for (uint32_t i = 0; i < n; ++i) {
      SavedCondition c;
      c.record.value = in.F32();
      c.record.criterion = in.I32();
      c.classCode = in.U8();
      in.U8();
      c.id = in.U16();
      c.record.kept = in.U32();
      c.record.lose = in.U8();
      in.Skip(3);
      if (!std::isfinite(c.record.value)) return fail("condition threshold is not a number");
      if (c.record.lose != list) return fail("condition lose flag does not match its list");
      if (c.classCode >= kBuildingClassCount) return fail("condition building class out of range");
      conditions->push_back(c);
    }
  }
  // A short read anywhere shows up here through the reader's state.
  if (!in.Ok()) return fail("truncated");
  // Trailing bytes also cause the record to be refused.
  if (in.Remaining() != 0) return fail("bytes left over after the lose conditions");
  return true;
}

}  // namespace

bool cEntity_EventManager::CheckRecord(const uint8_t* bytes, uint32_t size, std::string* why) {
  std::vector<EventRecord> events;
  std::vector<SavedCondition> conditions;
  // why is left untouched on success and may be null.
  const char* reason = "";
  const bool ok = ParseEventRecord(bytes, size, &events, &conditions, &reason);
  if (!ok && why) *why = reason;
  return ok;
}

bool cEntity_EventManager::LoadFromBlob(const uint8_t* bytes, uint32_t size) {
  // An empty record is what Save writes for a game with no queued event and
  // no condition: there is nothing to add.
  if (size == 0) return true;
  if (!bytes) return false;
  // Everything is parsed into locals first, so a refused blob changes nothing; events and
  // conditions are added to those already held, not put in their place.
  std::vector<EventRecord> loaded;
  std::vector<SavedCondition> conditions;
  const char* why = "";
  if (!ParseEventRecord(bytes, size, &loaded, &conditions, &why)) {
    platform::OutputDebugString(std::string("[cEntity_EventManager::Load] event blob refused: ") + why + "\n");
    return false;
  }

  // Scheduled last to first: among events of equal time the one scheduled
  // last runs first, so this keeps the saved order of ties.
  for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) ScheduleEvent(*it);
  cKV9_GlobalWrapper* table = Table();
  AirportBuildings* buildings = table ? table->airportBuildings : nullptr;
  for (SavedCondition& c : conditions) {
    // A building condition gets its types from the saved class code and id; its text is empty, so
    // AddEndGame's name lookup does nothing.
    if (c.record.criterion == kCriterion_Building && buildings) {
      for (uint8_t level = 0; level < kBuildingLevelCount; ++level)
        c.record.types[level] = buildings->GetBuildingType(c.classCode, c.id, level);
    }
    AddEndGame(c.record);
  }
  return true;
}
