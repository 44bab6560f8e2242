// The contract manager's three data tables: the airlines (a token stream),
// the airplane models and the businesses (sectioned data tables).
#include <cctype>
#include <cstdlib>
#include <limits>

#include "engine/files/DataFile.h"
#include "engine/files/TokenReader.h"
#include "engine/services/GlobalWrapper.h"
#include "platform/DebugOutput.h"
#include "simulation/AirportBuildings.h"
#include "simulation/ContractManager.h"
#include "simulation/TerminalItem.h"

namespace {

// A decimal number from the token's start (optional sign, digits); 0 when it
// does not begin with one. Wide, so a range check sees the real value.
int64_t LeadingInteger(const std::string& token) {
  size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  int64_t value = 0;
  for (; i < token.size() && std::isdigit(static_cast<unsigned char>(token[i])); ++i) {
    // Once the value reaches 2^40, further digits are read but not added, so a very long digit run
    // cannot overflow yet still lands far outside any range checked here; "42" gives 42, "-3x"
    // gives -3, and "x3" or a lone "-" give 0.
    if (value < (int64_t{1} << 40)) value = value * 10 + (token[i] - '0');
  }
  return negative ? -value : value;
}

// Reports a rejected record on the debug output, naming its table and the record's name.
void Log(const char* table, const std::string& record, const char* why) {
  platform::DebugPrintf("[cEntity_ContractManager] %s: record \"%s\" skipped: %s\n", table, record.c_str(), why);
}

}  // namespace

void cEntity_ContractManager::ReadAirlineTable(std::string_view text) {
  // Every airline record is owned by these arrays, so the old ones are deleted before the new text
  // is read; an empty text therefore just empties the tables, which ClearTables relies on.
  for (auto& array : airlines) {
    for (AirlineData* record : array) delete record;
    array.clear();
  }
  std::vector<std::string> tokens;
  ReadTextTokens(text, &tokens);
  cKV9_GlobalWrapper* table = Table();
  AirportBuildings* buildings = table ? table->airportBuildings : nullptr;
  size_t at = 0;
  // A record is tried only while more than six tokens remain: name, logo, cargo flag,
  // international flag, continent and demand, then at least one more token.
  while (tokens.size() - at > 6) {
    auto record = std::make_unique<AirlineData>();
    record->name = tokens[at];
    record->logo = tokens[at + 1];
    // The flags are true for any nonzero leading number, so "1", "2" and "-1" all set them, while
    // a token with no leading number clears them.
    record->cargo = LeadingInteger(tokens[at + 2]) != 0;
    record->international = LeadingInteger(tokens[at + 3]) != 0;
    const int64_t continent = LeadingInteger(tokens[at + 4]);
    const int64_t demand = LeadingInteger(tokens[at + 5]);
    at += 6;
    // Item names run to the ";" closing the record, or to the end of the
    // file for a last record without one.
    for (; at < tokens.size() && tokens[at] != ";"; ++at) {
      // Item names the building manager does not know, or any names when there is no building
      // manager, are dropped without a message.
      TerminalItem* item = buildings ? buildings->FindTerminalObject(tokens[at]) : nullptr;
      if (item) record->terminalItems.push_back({item->type, item->level});
    }
    // Steps over the ";" itself so that the next record starts on its name.
    if (at < tokens.size()) ++at;
    // The range checks come only after the record's item tokens are consumed, so a rejected record
    // still leaves the reader at the start of the next one; on continue the unique_ptr frees it.
    if (continent < 0 || continent > static_cast<int64_t>(kInternationalArray)) {
      Log(kAirlineTable, record->name, "continent outside 0-6");
      continue;
    }
    if (demand < 0 || demand > 3) {
      Log(kAirlineTable, record->name, "demand level outside 0-3");
      continue;
    }
    record->continent = static_cast<uint32_t>(continent);
    record->demand = static_cast<uint8_t>(demand);
    // An international airline goes to the slot at index kInternationalArray whatever its
    // continent; any other airline goes to the slot numbered by its continent.
    const uint32_t array = record->international ? kInternationalArray : record->continent;
    airlines[array].push_back(record.release());
  }
}

bool cEntity_ContractManager::ReadAirplaneTable(std::string_view text) {
  // Both plane tables are indexed by size class and own their records, which are deleted here
  // before the new text is parsed.
  for (auto* arrays : {passengerPlanes, cargoPlanes}) {
    for (uint32_t i = 0; i < kSizeClassCount; ++i) {
      for (AirplaneData* record : arrays[i]) delete record;
      arrays[i].clear();
    }
  }
  CDataFile file;
  // When the text does not load, false comes back with both plane tables already emptied.
  if (!file.LoadFromMemory(text)) return false;
  for (const auto& section : file.Sections()) {
    const std::string& s = section->name;
    // Each named section is one airplane; a section without a name is ignored.
    if (s.empty()) continue;
    auto record = std::make_unique<AirplaneData>();
    record->name = s;
    record->model = file.GetString("model_path", s);
    record->thumbnail = file.GetString("thumbnail_path", s);
    record->sound = file.GetString("sound_path", s);
    record->cargo = file.GetBool("cargo", s);
    record->name = file.GetString("name", s);
    const int size = file.GetInt("scale", s);
    record->sizeClass = static_cast<uint8_t>(size);
    record->maxPassengers = static_cast<uint16_t>(file.GetInt("max_passengers", s));
    record->requiredRunway = static_cast<uint16_t>(file.GetInt("required_runway", s));
    record->fuelCapacity = static_cast<uint16_t>(file.GetInt("fuel_capacity", s));
    record->vertDropMaxVel = file.GetFloat("vert_drop_max_vel", s);
    record->vertDropAccel = file.GetFloat("vert_drop_accel", s);
    record->vertRiseMaxVel = file.GetFloat("vert_rise_max_vel", s);
    record->vertRiseAccel = file.GetFloat("vert_rise_accel", s);
    record->horizMaxVel = file.GetFloat("horiz_max_vel", s);
    record->horizAccel = file.GetFloat("horiz_accel", s);
    record->taxiVel = file.GetFloat("taxi_cur_vel", s);
    // An absent key reads as the lowest integer, which is 0 in this width.
    const uint8_t sizeClass = size == CDataFile::kNoInt ? 0 : record->sizeClass;
    // A scale that is present but outside 0 to kSizeClassCount-1 drops the record, while an absent
    // one puts it in class 0.
    if (size != CDataFile::kNoInt && (size < 0 || size >= static_cast<int>(kSizeClassCount))) {
      Log(kAirplaneTable, s, "size class outside 0-3");
      continue;
    }
    record->sizeClass = sizeClass;
    // The year is read only for records that pass the size check.
    record->yearAvailable = static_cast<uint16_t>(file.GetInt("year_available", s));
    (record->cargo ? cargoPlanes : passengerPlanes)[sizeClass].push_back(record.release());
  }
  return true;
}

bool cEntity_ContractManager::ReadBusinessTable(std::string_view text) {
  // Business records get no range check: each value is truncated to its field's width, so a scale
  // of 300 stored as the uint8_t demand becomes 44.
  for (BusinessData* record : businesses) delete record;
  businesses.clear();
  CDataFile file;
  if (!file.LoadFromMemory(text)) return false;
  for (const auto& section : file.Sections()) {
    const std::string& s = section->name;
    if (s.empty()) continue;
    auto record = std::make_unique<BusinessData>();
    record->name = s;
    record->logo = file.GetString("logo", s);
    record->businessType = static_cast<uint8_t>(file.GetInt("business_type", s));
    record->demand = static_cast<uint8_t>(file.GetInt("scale", s));
    record->requiredTraffic = static_cast<uint16_t>(file.GetInt("required_traffic", s));
    businesses.push_back(record.release());
  }
  return true;
}

void cEntity_ContractManager::ClearTables() {
  // Each reader frees its records before it parses, so empty text leaves all three tables empty
  // whatever the parsers make of it; the airplane and business results are ignored.
  ReadAirlineTable({});
  ReadAirplaneTable({});
  ReadBusinessTable({});
}
