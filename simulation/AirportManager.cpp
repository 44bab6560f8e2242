/*
 * Runs the airport manager entity's life and its saved state. Construction and Start load the fee
 * price table; Init reads the award and event tables from the manager's resource path, and Start
 * registers with the game clock, clears traffic, restores any save blob and then relinks dropoff
 * storages to every runway. OnTime drives the daily traffic update and the hourly scheduling of
 * passenger and cargo banks, while Stop unregisters and empties the banks, links and storage
 * lists. Save and ApplyBlob carry PDA messages, won awards, triggered events and traffic history
 * through an AirportBlob.
 */
#include "simulation/AirportManager.h"

#include <algorithm>

#include "base/StringUtil.h"
#include "engine/entity/ActionBase.h"
#include "engine/entity/ActionFactory.h"
#include "engine/entity/EntityManager.h"
#include "engine/services/Core3D.h"
#include "engine/services/GlobalWrapper.h"
#include "platform/DebugOutput.h"
#include "platform/FileRead.h"
#include "simulation/AirportBlob.h"
#include "simulation/AirportBuildings.h"
#include "simulation/AirportSite.h"
#include "simulation/Calendar.h"
#include "simulation/ContractManager.h"
#include "simulation/PdaArchive.h"
#include "simulation/SimulationClock.h"
#include "simulation/SimulationServices.h"
#include "simulation/StatManager.h"

namespace {

// Size limit passed to ReadFileText for each table file, 16 MiB.
constexpr uint64_t kMaxTableBytes = 16ull * 1024 * 1024;

// One price per fee item in feePrices order; SetFeePrices copies them, so each Start resets any
// changed prices.
constexpr float kFeePrices[cEntity_AirportManager::kFeeItemCount] = {50,  100, 150, 200, 250, 50, 100, 150, 200,
                                                                     250, 300, 3,   2,   250, 50, 2,  100, 100};

// Null when there is no table or action factory, or when the "PDA" action is not a PdaArchive;
// callers then skip the messages.
PdaArchive* ArchiveOf(cKV9_GlobalWrapper* table) {
  if (!table || !table->actionFactory) return nullptr;
  return dynamic_cast<PdaArchive*>(table->actionFactory->GetAction("PDA"));
}

}  // namespace

// The time object asks for minute, hour and day events, though OnTime acts only on hour and day.
cEntity_AirportManager::cEntity_AirportManager(cEntity_Manager* manager, uint32_t type)
    : cEntity_Base(manager, type), cSimulation_TimeObject(kTimeEvent_Minute | kTimeEvent_Hour | kTimeEvent_Day) {
  SetFeePrices();
}

cEntity_AirportManager::~cEntity_AirportManager() = default;

cKV9_GlobalWrapper* cEntity_AirportManager::Table() { return GameTableOf(this); }

std::string cEntity_AirportManager::ResourcePath() {
  cEntity_Manager* manager = GetManager();
  return manager ? manager->GetResourcePath() : std::string();
}

void cEntity_AirportManager::SetFeePrices() { std::copy(std::begin(kFeePrices), std::end(kFeePrices), feePrices); }

// Resets closure, the current traffic count and the whole history, leaving the banks untouched.
void cEntity_AirportManager::ClearTraffic() {
  closure = 0;
  traffic = 0;
  std::fill(std::begin(history), std::end(history), 0u);
}

CoreStatus cEntity_AirportManager::Init() {
  const std::string base = ResourcePath();
  auto read = [&](const char* name) {
    std::string text;
    platform::FileReadError why;
    // A file that cannot be read is logged and treated as empty, so its table stays empty and Init
    // still reports success.
    if (!platform::ReadFileText(name, kMaxTableBytes, &text, &why, base)) {
      platform::DebugPrintf("[cEntity_AirportManager::Init] %s: %s\n", name, why.text.c_str());
      text.clear();
    }
    return text;
  };
  ReadAwardTable(read(kAwardTable));
  ReadEventTable(read(kEventTable));
  return status::Ok;
}

void cEntity_AirportManager::ReadAwardTable(std::string_view text) {
  ::ReadAwardTable(text, &awards);
  // Images are loaded right after parsing, so each award read from the table gets its image when a
  // renderer exists.
  LoadAwardImages();
}

void cEntity_AirportManager::ReadEventTable(std::string_view text) { ::ReadEventTable(text, &events); }

void cEntity_AirportManager::LoadAwardImages() {
  cKV9_GlobalWrapper* table = Table();
  Core3D* renderer = table ? table->graphics : nullptr;
  if (!renderer) return;
  const std::string base = ResourcePath();
  for (auto& award : awards) award->image.Set(renderer, renderer->CreateShader(8, base + award->imagePath));
}

CoreStatus cEntity_AirportManager::Start() {
  SetFeePrices();
  cKV9_GlobalWrapper* table = Table();
  // registered_ keeps a second Start from registering twice; without a clock Start goes on
  // unregistered and tries again on the next Start.
  if (!registered_) {
    if (cSimulation_Clock* clock = GameClockOf(table)) {
      clock->RegisterTimeObject(this);
      registered_ = true;
    }
  }
  // Traffic is cleared before restoring, so a blob's numbers replace it and a game without a blob
  // starts from zero.
  ClearTraffic();
  if (GetBlobSize() == 0) return status::Ok;
  if (!ApplyBlob(GetBlob(), GetBlobSize()))
    platform::DebugPrintf("[cEntity_AirportManager::Start] save blob refused; nothing restored\n");
  // The blob is freed whether or not it was applied.
  FreeBlob();
  if (table && table->airportBuildings && site_) {
    // Routes are then requested on each runway for every dropoff storage that has no request for
    // it yet.
    for (BOInstance* runway : site_->Runways()) LinkStoragesToRunway(runway);
  }
  return status::Ok;
}

CoreStatus cEntity_AirportManager::Stop() {
  if (registered_) {
    if (cSimulation_Clock* clock = GameClockOf(Table())) clock->UnregisterTimeObject(this);
    registered_ = false;
  }
  for (auto& bank : passengerBanks) bank.clear();
  for (auto& bank : cargoBanks) bank.clear();
  // Drops the links of every dropoff storage and cancels their pending path requests before the
  // lists are emptied.
  for (BOInstance* storage : dropoffStorages) CancelStorageLinks(storage);
  dropoffStorages.clear();
  storages.clear();
  coldStorages.clear();
  return status::Ok;
}

CoreStatus cEntity_AirportManager::Exit() {
  awards.clear();
  events.clear();
  return cEntity_Base::Exit();
}

int32_t cEntity_AirportManager::OnTime(uint32_t, uint32_t, uint32_t eventFlag, float) {
  cKV9_GlobalWrapper* table = Table();
  if (eventFlag == kTimeEvent_Day) {
    UpdateTraffic();
  } else if (eventFlag == kTimeEvent_Hour) {
    cEntity_ContractManager* contracts = table ? table->contractManager : nullptr;
    // While contracts run on an airport that is not functional, the hour only raises a notice and
    // no bank is scheduled.
    if (contracts && contracts->running && !contracts->IsAirportFunctional()) {
      contracts->NotifyNotFunctional();
      return 0;
    }
    cSimulation_Clock* clock = GameClockOf(table);
    const uint8_t hour = clock ? calendar::HourOfDay(clock->hour) : 0;
    // Odd hours 5 to 19 map to banks 0 to 7: hour 5 schedules bank 0, whose flights fly at 6, and
    // hour 19 bank 7 for hour 20.
    if (hour >= 5 && hour <= 19 && hour % 2 == 1) {
      SchedulePassengerBank((hour - 5) / 2);
      ScheduleCargoBank((hour - 5) / 2);
    }
  }
  return 0;
}

// Save and load.

bool cEntity_AirportManager::Save(SerialBlock* bytes, uint32_t* size) {
  AirportBlob blob;
  if (PdaArchive* pda = ArchiveOf(Table())) {
    for (const PdaArchive::Entry& entry : pda->PostedEntries()) {
      AirportBlob::Entry saved{entry.id, entry.read};
      // Entries at or above kFirstSavedId carry their subject and body into the blob and are
      // renumbered by position: kFirstSavedId+40 then kFirstSavedId+9 become kFirstSavedId and
      // kFirstSavedId+1. Lower ids are saved unchanged.
      if (entry.id >= AirportBlob::kFirstSavedId) {
        AirportBlob::Message message;
        pda->GetMessage(entry.id, &message.subject, &message.body);
        saved.id = AirportBlob::kFirstSavedId + static_cast<uint32_t>(blob.messages.size());
        blob.messages.push_back(std::move(message));
      }
      blob.entries.push_back(saved);
    }
  }
  for (const auto& award : awards) {
    if (award->won) blob.wonAwards.push_back(award->name);
  }
  for (const auto& event : events) {
    if (event->triggered) blob.events.push_back({event->name, event->lastTriggerValue});
  }
  blob.closure = closure;
  blob.traffic = traffic;
  std::copy(std::begin(history), std::end(history), blob.history);
  const std::vector<uint8_t> out = blob.Serialize();
  *size = static_cast<uint32_t>(out.size());
  // The buffer is sized from the serialized bytes and handed to the caller's block, with the byte
  // count in size.
  bytes->reset(new uint8_t[out.size()]);
  std::copy(out.begin(), out.end(), bytes->get());
  return true;
}

bool cEntity_AirportManager::ApplyBlob(const uint8_t* bytes, uint32_t size) {
  AirportBlob blob;
  const char* why = "";
  // A blob that fails to parse changes nothing; why gives the reason for the log.
  if (!AirportBlob::Parse(bytes, size, &blob, &why)) {
    platform::DebugPrintf("[cEntity_AirportManager] save blob of %u bytes is %s; refused\n", size, why);
    return false;
  }
  ApplyLoaded(blob);
  return true;
}

void cEntity_AirportManager::ApplyLoaded(const AirportBlob& blob) {
  if (PdaArchive* pda = ArchiveOf(Table())) {
    std::vector<uint32_t> ids;
    for (const AirportBlob::Message& m : blob.messages) ids.push_back(pda->StoreMessage(m.subject, m.body));
    std::vector<PdaArchive::Entry> posted;
    for (const AirportBlob::Entry& e : blob.entries) {
      // Saved ids index the messages in the order Save wrote them, each replaced by the id
      // StoreMessage gives on restore.
      const uint32_t id = e.id >= AirportBlob::kFirstSavedId ? ids[e.id - AirportBlob::kFirstSavedId] : e.id;
      posted.push_back({id, e.read});
    }
    pda->RestorePosted(posted);
  }
  // Names not in the tables are skipped.
  for (const std::string& name : blob.wonAwards) {
    if (cAward* award = FindAward(name)) award->won = 1;
  }
  for (const AirportBlob::TriggeredEvent& saved : blob.events) {
    for (auto& event : events) {
      // Event names match case-insensitively, and only the first matching event takes the saved
      // value.
      if (str::EqualsNoCase(event->name, saved.name)) {
        event->triggered = 1;
        event->lastTriggerValue = saved.lastTriggerValue;
        break;
      }
    }
  }
  closure = blob.closure;
  traffic = blob.traffic;
  std::copy(std::begin(blob.history), std::end(blob.history), history);
}

// Awards.

cAward* cEntity_AirportManager::FindAward(const std::string& name) {
  for (auto& award : awards) {
    // Names compare case-insensitively; the first match is returned.
    if (str::EqualsNoCase(award->name, name)) return award.get();
  }
  return nullptr;
}

void cEntity_AirportManager::ListWonAwards(std::vector<std::string>& names) {
  for (auto& award : awards) {
    if (award->won) names.push_back(award->name);
  }
}

void cEntity_AirportManager::CheckAward(uint8_t conditionType, float value) {
  cKV9_GlobalWrapper* table = Table();
  cSimulation_Clock* clock = GameClockOf(table);
  cEntity_StatManager* stats = table ? table->statManager : nullptr;
  if (!clock || !stats) return;
  // An award's level is compared with whole years since the start year: three years in, awards of
  // level 3 or less can be won.
  const int32_t years = static_cast<int32_t>(clock->year) - static_cast<int32_t>(clock->startYear);
  const float rating = stats->block.airlineSatisfaction;
  for (auto& award : awards) {
    if (award->won || award->conditionType != conditionType || award->level > years) continue;
    // Both the airline satisfaction rating and the passed value must reach the award's limits; one
    // call can win several awards and pay each prize.
    if (rating < award->requiredRating || value < award->threshold) continue;
    award->won = 1;
    PostNotice(table, "You've won an award!", FormatText("You have won the %s award!", award->name.c_str()));
    stats->AddFunds(award->prize);
  }
}

// Administration places.

bool cEntity_AirportManager::TypeLevel(BOInstance* building, uint8_t* level) {
  uint8_t classCode = 0;
  // The class code is read and dropped; a null building gives false.
  return building && site_->TypeClassAndLevel(building, &classCode, level);
}

bool cEntity_AirportManager::HasAdminCapacityFor(BOInstance* building) {
  uint8_t level = 0;
  if (!site_ || !TypeLevel(building, &level)) return false;
  for (BOInstance* admin : site_->AdminBuildings()) {
    uint8_t adminLevel = 0;
    // Any administration building with a free place and a level at least the building's will do.
    if (site_->FreeAdminPlaces(admin) > 0 && TypeLevel(admin, &adminLevel) && adminLevel >= level) return true;
  }
  return false;
}

bool cEntity_AirportManager::AssignToAdmin(BOInstance* building) {
  uint8_t level = 0;
  if (!site_ || !TypeLevel(building, &level)) return false;
  BOInstance* chosen = nullptr;
  uint8_t chosenLevel = 0;
  for (BOInstance* admin : site_->AdminBuildings()) {
    uint8_t adminLevel = 0;
    if (!TypeLevel(admin, &adminLevel) || site_->FreeAdminPlaces(admin) <= 0 || adminLevel < level) continue;
    // The lowest sufficient level is chosen, the first found on ties: for a level-2 building and
    // admins of levels 3, 2, 2, the first level-2 admin gets it.
    if (!chosen || adminLevel < chosenLevel) {
      chosen = admin;
      chosenLevel = adminLevel;
    }
  }
  if (!chosen) return false;
  // The building is recorded by its identity word.
  site_->AddAdministered(chosen, site_->IdentityWord(building));
  return true;
}

void cEntity_AirportManager::ReleaseFromAdmin(BOInstance* building) {
  if (!site_ || !building) return;
  const uint32_t word = site_->IdentityWord(building);
  for (BOInstance* admin : site_->AdminBuildings()) {
    // The search stops at the first administration building that takes the queued word.
    if (site_->TakeQueuedType(admin, word)) return;
  }
}
