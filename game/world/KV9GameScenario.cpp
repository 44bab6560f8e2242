/*
 * Holds the scenario entity: the installed locations and which one is current, the terrain
 * parameters and the height field built from them, the objective texts and the scenario record
 * saved with a game. Construction reads the location folder through the host. A location is then
 * chosen by name and continent, and its record feeds every location getter and the new-game
 * terrain block. BuildTerrainAndInterface loads the interface first; GenerateTerrain then fills
 * and flattens the height field and hands the plot's height to the host. Save and LoadFromBlob
 * move the parameters, view, location and texts through a ScenarioRecord, and ApplyRecord refuses
 * a record whose location is not installed.
 */
#include "game/world/KV9GameScenario.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/files/Serializer.h"
#include "game/world/SaveGameFile.h"
#include "game/world/ScenarioHost.h"
#include "platform/Clock.h"
#include "platform/DebugOutput.h"
#include "platform/FileRead.h"

// Wraps the object's Save and LoadFromBlob as the slot's two callbacks; a null object gives an
// empty slot. The lambdas hold the raw pointer, so the object must outlive the slot.
SaveRecordSlot SaveRecordSlotOf(cSerialized_Object* object) {
  if (!object) return {};
  return {[object](SerialBlock* bytes, uint32_t* n) { return object->Save(bytes, n); },
          [object](const uint8_t* bytes, uint32_t n) { return object->LoadFromBlob(bytes, n); },
          {}};
}

// Every new-game block is kTerrainSize square with heights 0 to 1 and roughness 0.6; only the seed
// and the four corner values come from the location.
TerrainParams NewGameTerrainParams(const _LocationRecord& location) {
  TerrainParams p;
  p.width = cKV9_GameScenario::kTerrainSize;
  p.height = cKV9_GameScenario::kTerrainSize;
  p.seed = location.seed;
  for (int i = 0; i < 4; ++i) p.corners[i] = location.cornerSeeds[i];
  p.minimum = 0.0f;
  p.maximum = 1.0f;
  p.roughness = 0.6f;
  return p;
}

cKV9_GameScenario::cKV9_GameScenario(cEntity_Manager* manager, ScenarioHost* host)
    : cEntity_GameScenario(manager, kEntityType_Base), host_(host) {
  // Seeds from the wall clock in seconds; a location's block or a loaded record replaces these
  // parameters later.
  params_.seed = static_cast<int32_t>(platform::WallClockSeconds());
  // A continent's index is its position here, 0 for North America to 5 for Australia/Oceania;
  // SelectLocation and GetLocationsOfContinent turn names into these indexes.
  continents_ = {"North America", "South America", "Africa", "Asia", "Europe", "Australia/Oceania"};
  // Needs host_: with none the location list stays empty and no location can be selected.
  LoadLocations();
  // -1 means no location is current, so every location getter returns its empty value.
  current_ = -1;
  loading = false;
}

cKV9_GameScenario::~cKV9_GameScenario() = default;

CoreStatus cKV9_GameScenario::Exit() {
  Stop();
  return status::Ok;
}

CoreStatus cKV9_GameScenario::Start() {
  if (host_) host_->EnterScenarioView(host_->IsCameraFixedView());
  return status::Ok;
}

CoreStatus cKV9_GameScenario::Stop() {
  // Afterwards GetHeights returns null until GenerateTerrain runs again.
  heights_.reset();
  scenarioBlob_.reset();
  scenarioBlobSize_ = 0;
  return status::Ok;
}

// With a name, the terrain block already held is kept and only the map name changes.
void cKV9_GameScenario::PrepareNewGameTerrain(const std::string& mapName) {
  if (!mapName.empty()) {
    SetMapName(mapName);
    return;
  }
  // With the name cleared, GenerateTerrain does not resize the block, so the location's block must
  // match the size it is asked to build.
  ClearMapName();
  const _LocationRecord* location = GetCurrentLocation();
  if (!location) {
    platform::DebugPrintf("[cEntity_GameScenario::PrepareNewGameTerrain] no location is selected\n");
    return;
  }
  SetTerrainParams(NewGameTerrainParams(*location));
}

// Locations

void cKV9_GameScenario::LoadLocations() {
  if (!host_) return;
  LoadLocationFolder(host_->LocationsDirectory(), &locations_);
}

const _LocationRecord* cKV9_GameScenario::GetCurrentLocation() const {
  // Any index outside the list, including -1, counts as no location.
  if (current_ < 0 || static_cast<size_t>(current_) >= locations_.size()) return nullptr;
  return locations_[static_cast<size_t>(current_)].get();
}

// Both the continent and the name must match; the first match becomes current and hands its
// climate and hazards to the host. No match leaves the current location unchanged.
bool cKV9_GameScenario::SelectLocationByName(const std::string& name, uint8_t continent) {
  for (size_t i = 0; i < locations_.size(); ++i) {
    const _LocationRecord& record = *locations_[i];
    if (record.continent != continent || record.name != name) continue;
    current_ = static_cast<int32_t>(i);
    if (host_) host_->SetClimate(record.climate.get(), record.hazards);
    return true;
  }
  return false;
}

bool cKV9_GameScenario::SelectLocation(const std::string& name, const std::string& continentName) {
  // 0xFF stays when the name is not in continents_, and the search then looks for that index; with
  // a repeated name the last position wins.
  uint8_t index = 0xFF;
  for (size_t i = 0; i < continents_.size(); ++i)
    if (continents_[i] == continentName) index = static_cast<uint8_t>(i);
  return SelectLocationByName(name, index);
}

void cKV9_GameScenario::GetLocationsOfContinent(const std::string& continentName,
                                                std::vector<_LocationRecord*>* out) const {
  if (!out) return;
  uint8_t index = 0xFF;
  for (size_t i = 0; i < continents_.size(); ++i)
    if (continents_[i] == continentName) index = static_cast<uint8_t>(i);
  // Appends without clearing `out`; the pointers stay owned by locations_.
  for (const auto& record : locations_)
    if (record->continent == index) out->push_back(record.get());
}

bool cKV9_GameScenario::HasLocation(uint8_t continent, const std::string& name) const {
  for (const auto& record : locations_)
    if (record->continent == continent && record->name == name) return true;
  return false;
}

// Only b comes from the table, while a and c are always zero. An index of 6 or more, or any null
// output, leaves all three untouched.
void cKV9_GameScenario::GetContinentAngles(uint8_t continent, float* a, float* b, float* c) const {
  static constexpr float kAngles[6] = {5.7595868f, 5.2359877f, 3.6651917f, 2.6179938f, 3.4033920f, 1.5707964f};
  if (continent >= 6 || !a || !b || !c) return;
  *a = 0.0f;
  *b = kAngles[continent];
  *c = 0.0f;
}

uint8_t cKV9_GameScenario::GetContinent() {
  const _LocationRecord* record = GetCurrentLocation();
  // 0xFF when no location is current.
  return record ? record->continent : 0xFF;
}

std::string cKV9_GameScenario::GetLocationDescription() const {
  const _LocationRecord* r = GetCurrentLocation();
  return r ? r->description : std::string();
}
std::string cKV9_GameScenario::GetLocationName() const {
  const _LocationRecord* r = GetCurrentLocation();
  return r ? r->name : std::string();
}
std::string cKV9_GameScenario::GetMusic() const {
  const _LocationRecord* r = GetCurrentLocation();
  return r ? r->music : std::string();
}
std::string cKV9_GameScenario::GetSoundLoop() const {
  const _LocationRecord* r = GetCurrentLocation();
  return r ? r->soundLoop : std::string();
}
int32_t cKV9_GameScenario::GetPopulationOfLocation() const {
  const _LocationRecord* r = GetCurrentLocation();
  return r ? r->population : 0;
}
uint32_t cKV9_GameScenario::GetPopulation() { return static_cast<uint32_t>(GetPopulationOfLocation()); }
uint32_t cKV9_GameScenario::GetHazards() const {
  const _LocationRecord* r = GetCurrentLocation();
  return r ? r->hazards : 0;
}
uint8_t cKV9_GameScenario::GetDomesticFlights() const {
  const _LocationRecord* r = GetCurrentLocation();
  return r ? r->domesticFlights : 0;
}
uint8_t cKV9_GameScenario::GetInternationalFlights() const {
  const _LocationRecord* r = GetCurrentLocation();
  return r ? r->internationalFlights : 0;
}
float cKV9_GameScenario::GetLandPrice() {
  const _LocationRecord* r = GetCurrentLocation();
  return r ? r->landPrice : 0.0f;
}
std::string cKV9_GameScenario::GetPlotTexture() {
  const _LocationRecord* r = GetCurrentLocation();
  return r ? r->plotTexture : std::string();
}
const std::vector<std::string>* cKV9_GameScenario::GetTerrainTextures() const {
  const _LocationRecord* r = GetCurrentLocation();
  // Points into the current record, so it stays valid only while locations_ keeps that record.
  return r ? &r->terrainTextures : nullptr;
}

// Shifts the plot so its centre sits at the origin, then divides by the cell size. With a 256-unit
// plot and 2-unit cells, x = -128 gives u = 0 and cell 0, and x = 127.9 gives u = 255.9 and cell
// 127. A point outside the plot, a non-positive cell size or a missing host returns false and
// leaves the outputs untouched.
bool cKV9_GameScenario::WorldToCell(float x, float z, uint16_t* cellX, uint16_t* cellZ) {
  if (!host_ || !cellX || !cellZ) return false;
  const float width = host_->PlotWorldWidth();
  const float cell = host_->PlotCellSize();
  const float u = x + width / 2.0f;
  const float v = z + width / 2.0f;
  if (!(u >= 0.0f && u < width && v >= 0.0f && v < width) || !(cell > 0.0f)) return false;
  const float cx = u / cell;
  const float cz = v / cell;
  // Guards the uint16_t casts: a cell index of 65536 or more cannot be stored.
  if (cx >= 65536.0f || cz >= 65536.0f) return false;
  *cellX = static_cast<uint16_t>(cx);
  *cellZ = static_cast<uint16_t>(cz);
  return true;
}

// Blob and texts

void cKV9_GameScenario::SetScenarioBlob(const uint8_t* bytes, uint32_t size) {
  // Copies the bytes. Null input, zero size or a failed allocation leave an empty blob of size 0
  // instead of failing.
  SerialBlock copy;
  if (bytes && size) {
    copy.reset(new (std::nothrow) uint8_t[size]);
    if (!copy) size = 0;
    else std::memcpy(copy.get(), bytes, size);
  } else {
    size = 0;
  }
  TakeScenarioBlob(std::move(copy), size);
}

void cKV9_GameScenario::TakeScenarioBlob(SerialBlock bytes, uint32_t size) {
  scenarioBlob_ = std::move(bytes);
  // The size is forced to 0 when there is no buffer, so the size getter never reports bytes that
  // are not there.
  scenarioBlobSize_ = scenarioBlob_ ? size : 0;
}

// World building

CoreStatus cKV9_GameScenario::BuildTerrainAndInterface(bool inGame) {
  // Order matters: the interface loads first and its failure is returned as is; a terrain failure
  // is reported as a plain Fail and skips the rest.
  if (!host_) return status::Fail;
  const CoreStatus gui = host_->LoadInGameInterface(inGame);
  if (status::Failed(gui)) return gui;
  if (status::Failed(GenerateTerrain(kTerrainSize))) return status::Fail;
  readout1_ = "$0.00";
  readout2_ = "$0.00";
  const std::vector<std::string>* textures = GetTerrainTextures();
  // With no current location the world is prepared with an empty texture list.
  host_->PrepareWorldBuild(textures ? *textures : std::vector<std::string>{}, loading);
  host_->AdvanceProgress(20);
  return status::Ok;
}

CoreStatus cKV9_GameScenario::GenerateTerrain(int32_t size) {
  // Sizes below 1 or above the generator's maximum are refused before any buffer is allocated.
  if (size < 1 || size > HeightFieldGenerator::kMaxSize) return status::Fail;
  const float extent = host_ ? host_->PlotExtent() : 0.8f;
  // Half-width of the flattened square in unit coordinates. With the default extent 0.8, k = 0.8 *
  // 32 / 256 + 0.02 = 0.12, so the square runs from 0.38 to 0.62 on both axes.
  const float k = extent * 32.0f / 256.0f + 0.02f;
  const float lo[2] = {0.5f - k, 0.5f - k};
  const float hi[2] = {0.5f + k, 0.5f + k};
  // A named map takes whatever size is asked for; a location's block must already match it.
  if (!mapName_.empty()) {
    params_.width = size;
    params_.height = size;
  }
  // The buffer holds size x size cells: a block that asks for more rows or
  // columns than that has no room in it.
  if (params_.width != size || params_.height != size) {
    platform::DebugPrintf("[cEntity_GameScenario::GenerateTerrain] the terrain block asks for %d x %d cells, not %d\n",
                          params_.width, params_.height, size);
    return status::Fail;
  }
  // Zero-filled, size x size floats. The old field is freed here, so heights_ holds this buffer
  // even if a later step fails.
  heights_.reset(new (std::nothrow) float[static_cast<size_t>(size) * static_cast<size_t>(size)]());
  if (!heights_) return status::Fail;
  float* buffer = heights_.get();
  CoreStatus result = generator_.Generate(&params_, &buffer);
  if (status::Failed(result)) return result;
  const float h = generator_.AverageHeight(&params_, &buffer, lo, hi);
  // FLT_MAX from the average means no height was taken, and the build fails before flattening.
  if (h == FLT_MAX) return status::Fail;
  // Levels the square to its average height, passing 20 and kAllSides. The plot's world origin is
  // then that height times kHeightScale: an average of 0.5 gives 160.
  result = generator_.FlattenRect(&params_, &buffer, lo, hi, h, 20, cKV9HFGen::kAllSides);
  if (status::Failed(result)) return result;
  if (host_) host_->SetPlotOriginY(h * kHeightScale);
  return status::Ok;
}

// Objective screens

void cKV9_GameScenario::ShowObjectiveScreen(const std::string& text, const std::string& title, bool quit,
                                            bool winLose) {
  if (host_) host_->ShowObjectiveScreen(text, title, quit, winLose);
}
// Objectives pass quit as true; the win and lose screens pass winLose instead.
void cKV9_GameScenario::ShowObjectives() { ShowObjectiveScreen(description_, "Objectives", true, false); }
void cKV9_GameScenario::ShowWinScreen() { ShowObjectiveScreen(winText_, "Win", false, true); }
void cKV9_GameScenario::ShowLoseScreen() { ShowObjectiveScreen(loseText_, "Lose", false, true); }

void cKV9_GameScenario::ShowMainMenu() {
  // Frees the terrain and the scenario blob before handing over to the menu.
  Stop();
  if (host_) host_->ShowMainMenu();
}

// The scenario record

bool cKV9_GameScenario::Save(SerialBlock* bytes, uint32_t* n) {
  ScenarioRecord record;
  record.params = params_;
  if (host_) {
    host_->StoreHomeView(record.homeView);
    record.fixedView = host_->IsCameraFixedView() ? 1 : 0;
  }
  const _LocationRecord* location = GetCurrentLocation();
  // Without a current location the record holds continent 0 and an empty name.
  record.continent = location ? location->continent : 0;
  record.locationName = location ? location->name : std::string();
  record.scenarioFile = isScenarioFile ? 1 : 0;
  record.description = description_;
  record.winText = winText_;
  record.loseText = loseText_;
  // The trailing bytes come from blob_ and blobSize_; nothing is added when either is empty.
  if (blob_ && blobSize_) record.trailing.assign(blob_.get(), blob_.get() + blobSize_);
  return record.Encode(bytes, n);
}

bool cKV9_GameScenario::LoadFromBlob(const uint8_t* bytes, uint32_t n) {
  ScenarioRecord record;
  std::string why;
  // A record that fails to decode is reported with its reason and changes nothing.
  if (!record.Decode(bytes, n, &why)) {
    platform::DebugPrintf("[cEntity_GameScenario::Load] %s\n", why.c_str());
    return false;
  }
  return ApplyRecord(record);
}

bool cKV9_GameScenario::ApplyRecord(const ScenarioRecord& record) {
  // Checked before anything is assigned, so a refused record leaves the scenario as it was.
  if (!HasLocation(record.continent, record.locationName)) return false;
  params_ = record.params;
  // The applied parameters keep no displacement pointer from the record.
  params_.displacement = nullptr;
  // Setting a map name makes GenerateTerrain force the loaded block to the size it builds.
  mapName_ = "Loaded map";
  if (host_) {
    host_->SetCameraFixedView(record.fixedView != 0);
    host_->SetHomeView(record.homeView);
  }
  SelectLocationByName(record.locationName, record.continent);
  // Once set, the scenario-file flag stays set across loads.
  isScenarioFile = isScenarioFile || record.scenarioFile != 0;
  SetDescription(record.description);
  SetWinText(record.winText);
  SetLoseText(record.loseText);
  // The old blob is freed even when the record has no trailing bytes, which then leaves no blob.
  FreeBlob();
  if (!record.trailing.empty()) {
    auto copy = std::make_unique<uint8_t[]>(record.trailing.size());
    std::memcpy(copy.get(), record.trailing.data(), record.trailing.size());
    SetBlob(std::move(copy), static_cast<uint32_t>(record.trailing.size()));
  }
  return true;
}
