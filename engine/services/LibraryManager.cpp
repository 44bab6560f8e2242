/*
 * Loads the engine's plug-in shared libraries from the configured library directory, picks one
 * module class per service type, then creates the modules and wires them into the service table in
 * a fixed order. Init reads the paths and the version window. ScanDirectory and AddLibrary list
 * each descriptor whose truncated version lies in that window. ResolveConflicts keeps one class
 * per non-package service type and frees libraries left with no class, and CreateServices creates
 * the kept modules and starts each service set in the mask. A failed start unwinds through the
 * RollBack chain, in which each step ends by calling the step for the service started before it.
 * The configuration manager's restart hook runs Init again with graphics messages held, and
 * Shutdown destroys the modules before releasing the libraries that hold their code.
 */
#include "engine/services/LibraryManager.h"

#include <unistd.h>

#include <cmath>
#include <iterator>
#include <new>

#include "engine/entity/ActionBase.h"
#include "engine/entity/ActionFactory.h"
#include "engine/config/CommandRegistry.h"
#include "engine/config/ConfigManager.h"
#include "engine/services/Core3D.h"
#include "engine/services/CoreBase.h"
#include "engine/services/CoreBaseDescriptor.h"
#include "engine/services/CoreInput.h"
#include "engine/services/CoreInterface.h"
#include "engine/entity/EntityManager.h"
#include "engine/services/CorePack.h"
#include "engine/services/CorePhysics.h"
#include "engine/services/Core_OCPack.h"
#include "engine/services/GlobalWrapper.h"
#include "engine/services/Panelis.h"
#include "engine/services/SoundMgr.h"
#include "engine/entity/SpawnBase.h"
#include "base/StringUtil.h"
#include "platform/DebugOutput.h"
#include "platform/Directory.h"
#include "platform/Locale.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"

namespace {

// Library indices are kept in a byte.
constexpr size_t kMaxLibraries = 256;
// A library listing more descriptors than this is taken to be broken.
constexpr int32_t kMaxDescriptorsPerLibrary = 256;
// Highest service type ResolveConflicts tracks: types 0 to this value each get one slot in its
// winner table, and other types are left as they are.
constexpr int32_t kLastServiceType = 12;

// Depth, stencil and padding bit counts of one depth-buffer format to offer the renderer.
struct DepthFormat {
  int32_t depth, stencil, padding;
};
// Tried in this order by FindDepthFormat and by device creation, and the first one the renderer
// accepts is used. For example, if 24/8/0 is refused and 24/4/4 accepted, the device gets 4
// stencil bits.
constexpr DepthFormat kDepthFormats[] = {{24, 8, 0}, {24, 4, 4}, {32, 0, 0}, {24, 0, 8}, {15, 1, 0}, {16, 0, 0}};

struct ScreenSize {
  int32_t width, height;
};
// Fullscreen sizes from largest to smallest. A configured size found here is tried first, followed
// by each smaller one.
constexpr ScreenSize kStandardSizes[] = {{1024, 768}, {800, 600}, {640, 480}};

// Pack services may have many classes at once, so ResolveConflicts never makes them compete.
bool IsPackageType(int32_t type) {
  return type == eService_ActionPack || type == eService_SpawnPack || type == eService_OCPack;
}

// The restart's answer when the old display mode runs on.
constexpr CoreStatus kPreviousModeKept = 1;

// Accepts "true" in any case, or exactly "1". Anything else, including "yes", reads as false.
bool ReadsTrue(const std::string& value) { return str::EqualsNoCase(value, "true") || value == "1"; }

// Path of the running executable, or empty when it cannot be read. With an empty path, DirectoryOf
// gives an empty program directory and relative configured directories stay relative.
std::string RunningProgramPath() {
  char buffer[4096];
  // readlink does not add a terminator, so the returned length bounds the string. One byte of the
  // buffer is kept spare.
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if (n <= 0) return std::string();
  return std::string(buffer, static_cast<size_t>(n));
}

// The directory part of a path, up to and including its last separator.
std::string DirectoryOf(const std::string& path) {
  // Either separator counts, so "/usr/bin/game" gives "/usr/bin/". A path with no separator gives
  // an empty string.
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A configured directory: a separator is appended when missing; "path=" (any
// case) gives the rest of the value as it is, anything else is taken relative
// to the program's directory.
std::string MakeDirectory(std::string value, const std::string& programDirectory) {
  // The separator is added before the prefix test, so "path=/opt/libs" becomes "/opt/libs\".
  // "plugins" becomes the program directory followed by "plugins\", and an empty value becomes the
  // program directory followed by "\".
  if (value.empty() || (value.back() != '\\' && value.back() != '/')) value += '\\';
  // Five is the length of "path=".
  if (str::StartsWithNoCase(value, "path=")) return value.substr(5);
  return programDirectory + value;
}

// Files an option record in the module's option map, replacing one of the
// same name, and has the module apply its options.
void PutOption(CoreBase* module, const CoreBaseConfig& option) {
  // The module hands out a pointer to its own map. The map owns the records filed in it, and
  // SoundMgr's destructor deletes the records left in its own map.
  CoreBaseConfigMap* options = nullptr;
  module->GetConfig(&options);
  if (!options) return;
  // When allocation fails, the option is silently skipped and ApplyConfig is not called.
  CoreBaseConfig* record = new (std::nothrow) CoreBaseConfig(option);
  if (!record) return;
  auto it = options->find(option.name);
  if (it != options->end()) {
    delete it->second;
    it->second = record;
  } else {
    options->emplace(option.name, record);
  }
  module->ApplyConfig();
}

}  // namespace

// Each of the capability indices 1 and 2 must be readable and at least kMinimumGraphicsCapability.
// A null renderer or any failed query gives false.
bool MeetsMinimumGraphicsCapabilities(Core3D* graphics) {
  if (!graphics) return false;
  // Checks stop at the first index that fails.
  for (int32_t index : {1, 2}) {
    uint32_t value = 0;
    if (status::Failed(graphics->GetCapability(index, &value)) || value < kMinimumGraphicsCapability) return false;
  }
  return true;
}

// The program path is read once, at construction, and Init derives the library and resource
// directories from it.
cCore_LibraryManager::cCore_LibraryManager() : programPath_(RunningProgramPath()) {}

cCore_LibraryManager::~cCore_LibraryManager() = default;

// Runs at first start and again on each restart, and rescans the library directory each time. All
// four App keys are required, and a missing one fails before any library is touched.
CoreStatus cCore_LibraryManager::Init(uint32_t mask, cCore_ConfigManager* config, cCore_GlobalWrapper* table) {
  if (!config || !table) return status::Fail;
  // Stored for CreateServices, which reads it rather than the argument.
  serviceMask_ = mask;
  const std::string programDirectory = DirectoryOf(programPath_);

  std::string value;
  if (!config->GetString("App", "library_path", value)) {
    platform::OutputDebugString("[cCore_LibraryManager::Init] no App library_path\n");
    return status::Fail;
  }
  // The directory is set before scanning because ScanDirectory builds each library path from it.
  libraryPath_ = MakeDirectory(value, programDirectory);
  value.clear();
  if (!config->GetString("App", "resource_path", value)) {
    platform::OutputDebugString("[cCore_LibraryManager::Init] no App resource_path\n");
    return status::Fail;
  }
  resourcePath_ = MakeDirectory(value, programDirectory);
  // The entity manager is optional here, but when present it gets the resource directory before
  // any module starts.
  if (table->entityManager) table->entityManager->SetResourcePath(resourcePath_);
  if (!config->GetInt("App", "MaxVersion", maxVersion_) || !config->GetInt("App", "MinVersion", minVersion_)) {
    platform::OutputDebugString("[cCore_LibraryManager::Init] no App MaxVersion or MinVersion\n");
    return status::Fail;
  }

  // A scan that finds no library is not fatal by itself: CreateServices then fails only if a
  // service in the mask cannot find its module.
  ScanDirectory();
  ResolveConflicts();
  // A creation failure has already unwound the started services through the RollBack chain, so
  // nothing more is undone here.
  if (status::Failed(CreateServices(table, config))) return status::Fail;
  // Registered only after every service in the mask has started.
  table->SetLibraryManager(this);
  if (config != restartConfig_) {
    // Installed once per configuration manager: the restart runs this very
    // Init, which must not replace the function it is running from.
    restartConfig_ = config;
    config->SetServiceRestart([this](uint32_t restartMask, cCore_ConfigManager* restartConfig,
                                     cCore_GlobalWrapper* restartTable) {
      return RestartServices(restartMask, restartConfig, restartTable);
    });
  }
  return status::Ok;
}

// Adds each file in the library directory whose name matches "*.so", skipping subdirectories.
// Fails when the directory cannot be resolved or listed, or when no file matches.
CoreStatus cCore_LibraryManager::ScanDirectory() {
  std::string directory;
  if (!platform::ResolvePath(libraryPath_, &directory)) {
    platform::DebugPrintf("[cCore_LibraryManager::ScanDirectory] no directory %s\n", libraryPath_.c_str());
    return status::Fail;
  }
  std::vector<platform::DirEntry> entries;
  if (!platform::ListDirectory(directory, &entries)) return status::Fail;
  bool found = false;
  for (const platform::DirEntry& entry : entries) {
    // Only the file name is tested, so "game.so.1" does not match.
    if (entry.isDirectory || !platform::WildcardMatch("*.so", entry.name)) continue;
    found = true;
    AddLibrary(libraryPath_ + entry.name);
  }
  // Success means a file matched, not that any library was kept.
  return found ? status::Ok : status::Fail;
}

// A library is kept only if it exports the descriptor function and has at least one descriptor in
// the version window. In every other case its handle is freed again.
void cCore_LibraryManager::AddLibrary(const std::string& path) {
  std::string file;
  // When the path cannot be resolved, the loader gets the path as written.
  if (!platform::ResolvePath(path, &file)) file = path;
  platform::LibraryHandle handle = platform::LoadLibrary(file);
  if (!handle) {
    platform::DebugPrintf("[cCore_LibraryManager::AddLibrary] %s: %s\n", file.c_str(), platform::LibraryError().c_str());
    return;
  }
  // On a rescan, loading an already-listed library returns the same handle. The extra load is
  // released so that the library's count of loads stays at one per listing.
  for (const DLLData& library : libraries_) {
    if (library.handle == handle) {
      platform::FreeLibrary(handle);  // already listed: drop the extra load
      return;
    }
  }
  auto getCoreDesc = reinterpret_cast<GetCoreDescFunc>(platform::GetProcAddress(handle, kGetCoreDescExport));
  // The cap keeps each library index within the uint8_t stored in ClassData.
  if (!getCoreDesc || libraries_.size() >= kMaxLibraries) {
    platform::FreeLibrary(handle);
    return;
  }
  // Pushed before the descriptors are read so that libraryIndex is this entry's slot. The class
  // count is filled in after the loop.
  libraries_.push_back(DLLData{handle, 0});
  const size_t libraryIndex = libraries_.size() - 1;

  uint32_t listed = 0;
  for (int32_t index = 0; index < kMaxDescriptorsPerLibrary; ++index) {
    CoreBaseDescriptor* descriptor = getCoreDesc(index);
    if (!descriptor) break;
    // Truncation toward zero means a version of 2.9 is compared as 2. A window of 2 to 3 therefore
    // accepts 2.9 and 3.5 but not 1.9.
    const double version = std::trunc(static_cast<double>(descriptor->GetVersion()));
    // A version that is no number, or out of any window, is never listed.
    if (!(version >= minVersion_ && version <= maxVersion_)) continue;
    // Every new class starts active and without an instance. CreateServices creates the instance
    // later, and only if the class survives ResolveConflicts.
    classes_.push_back(ClassData{descriptor, static_cast<uint8_t>(libraryIndex), nullptr, true});
    ++listed;
  }
  // ResolveConflicts counts this down as classes are dropped, and the library is released when it
  // reaches zero.
  libraries_[libraryIndex].classCount = listed;
  // Valid only because this entry is the last one pushed and no class points at it.
  if (listed == 0) {
    platform::FreeLibrary(handle);
    libraries_.pop_back();
  }
}

// Keeps one active class per service type in range, leaving pack types and out-of-range types
// untouched. It then deletes the losers' instances and releases libraries that have no class left.
void cCore_LibraryManager::ResolveConflicts() {
  // Index into classes_ of each type's current winner, or -1 before the first class of that type
  // is seen.
  int32_t winner[kLastServiceType + 1];
  for (int32_t& w : winner) w = -1;

  for (size_t i = 0; i < classes_.size(); ++i) {
    ClassData& candidate = classes_[i];
    const int32_t type = candidate.descriptor->GetServiceType();
    // These classes stay active and are kept below.
    if (type < 0 || type > kLastServiceType || IsPackageType(type)) continue;
    // The first class of a type wins until a later one beats it.
    if (winner[type] < 0) {
      winner[type] = static_cast<int32_t>(i);
      continue;
    }
    ClassData& current = classes_[static_cast<size_t>(winner[type])];
    bool candidateWins;
    if (current.instance != nullptr || candidate.instance != nullptr) {
      // A module that is already running keeps its service: a rescan after
      // a display-mode change must not replace it by an equal class.
      candidateWins = candidate.instance != nullptr && current.instance == nullptr;
    } else {
      // A tie goes to the later class. For example, with versions 2 and 2 the second one scanned
      // wins, and with versions 3 and 2 the first one keeps the type.
      candidateWins = current.descriptor->GetVersion() <= candidate.descriptor->GetVersion();
    }
    if (candidateWins) {
      current.active = false;
      winner[type] = static_cast<int32_t>(i);
    } else {
      candidate.active = false;
    }
  }

  // Built as a new vector so that dropped entries release their libraries while libraries_ indices
  // stay stable. Released libraries keep their slot with a null handle.
  std::vector<ClassData> kept;
  kept.reserve(classes_.size());
  for (ClassData& entry : classes_) {
    if (entry.active) {
      kept.push_back(entry);
      continue;
    }
    if (entry.instance) {  // never the case for a loser chosen above
      entry.instance->Shutdown();
      delete entry.instance;
      entry.instance = nullptr;
    }
    // libraryIndex refers to libraries_ slots, which are never removed after AddLibrary returns.
    DLLData& library = libraries_[entry.libraryIndex];
    // The zero test stops a count that is already zero from wrapping around and releasing the
    // library a second time.
    if (library.classCount > 0 && --library.classCount == 0) ReleaseLibrary(library);
  }
  classes_.swap(kept);
}

// Leaves the slot in libraries_ so that the class indices into it stay valid.
void cCore_LibraryManager::ReleaseLibrary(DLLData& library) {
  if (library.handle) platform::FreeLibrary(library.handle);
  // Cleared so that neither Shutdown nor a rescan can release it again.
  library.handle = nullptr;
}

// Creates an instance for each active class that lacks one, pack classes included, then starts the
// masked services in a fixed order: packs, sound, input, graphics, physics, interface and GUI.
// Later services read the table slots filled by earlier ones. Each failure calls the RollBack
// function for that service, which then walks back through the services started before it.
CoreStatus cCore_LibraryManager::CreateServices(cCore_GlobalWrapper* table, cCore_ConfigManager* config) {
  for (ClassData& entry : classes_) {
    // Classes that already have an instance from an earlier Init keep it, so a restart reuses
    // running modules.
    if (entry.active && !entry.instance) entry.instance = entry.descriptor->CreateCoreClass();
  }
  const uint32_t mask = serviceMask_;
  // The results of the binding calls are not checked, and a missing pack service is simply
  // skipped.
  if (mask & kActionPacks) BindActionPacks(table);
  if (mask & kSpawnPacks) BindSpawnPacks(table);
  if (mask & kOCPacks) BindOCPacks(table);
  if ((mask & kReservedA) && !StartReservedA(table)) return status::Fail;
  if (mask & kSound) LoadSound(table, config);  // the game runs without sound
  // RollBackInput clears the sound module's configuration.
  if ((mask & kInput) && !LoadInput(table)) {
    RollBackInput(table);
    return status::Fail;
  }
  if ((mask & kGraphics) && !LoadGraphics(table, config)) {
    RollBackGraphics(table);
    return status::Fail;
  }
  if ((mask & kPhysics) && !LoadPhysics(table)) {
    RollBackPhysics(table);
    return status::Fail;
  }
  if ((mask & kInterface) && !LoadInterface(table)) {
    RollBackInterface(table);
    return status::Fail;
  }
  if ((mask & kGUI) && !LoadGUI(table)) {
    RollBackGUI(table);
    return status::Fail;
  }
  if ((mask & kReservedB) && !StartReservedB(table)) {
    RollBackReserved(table);
    return status::Fail;
  }
  return status::Ok;
}

// Returns the first entry of the type in scan order. After ResolveConflicts this is the only
// active class for any non-package type in range.
cCore_LibraryManager::ClassData* cCore_LibraryManager::FindClass(int32_t serviceType) {
  for (ClassData& entry : classes_) {
    if (entry.descriptor->GetServiceType() == serviceType) return &entry;
  }
  return nullptr;
}

// Each module fetched this way is given the current library and resource directories before the
// caller starts it.
CoreBase* cCore_LibraryManager::FindInstance(int32_t serviceType) {
  ClassData* entry = FindClass(serviceType);
  CoreBase* module = entry ? entry->instance : nullptr;
  if (module) {
    module->SetLibraryPath(libraryPath_);
    module->SetResourcePath(resourcePath_);
  }
  return module;
}

// Asks each action pack for items from index 0 upward until it returns null. Accepted actions
// belong to the action factory.
bool cCore_LibraryManager::BindActionPacks(cCore_GlobalWrapper* table) {
  for (ClassData& entry : classes_) {
    if (entry.descriptor->GetServiceType() != eService_ActionPack) continue;
    auto* pack = dynamic_cast<CorePack<cAction_Base>*>(entry.instance);
    if (!pack || !table->actionFactory) continue;
    // The loop has no upper bound: it ends only when the pack returns a null item.
    for (uint32_t index = 0;; ++index) {
      cAction_Base* action = pack->CreateItem(index);
      if (!action) break;
      // A refused action (its name is taken) is nobody's: drop it.
      if (!table->actionFactory->RegisterAction(action, action->IsActive())) delete action;
    }
  }
  return true;
}

bool cCore_LibraryManager::BindSpawnPacks(cCore_GlobalWrapper* table) {
  for (ClassData& entry : classes_) {
    if (entry.descriptor->GetServiceType() != eService_SpawnPack) continue;
    auto* pack = dynamic_cast<CorePack<cSpawn_Base>*>(entry.instance);
    // Spawns are handed to the factory without checking the result of registration.
    if (!pack || !table->actionFactory) continue;
    for (uint32_t index = 0;; ++index) {
      cSpawn_Base* spawn = pack->CreateItem(index);
      if (!spawn) break;
      table->actionFactory->RegisterSpawn(spawn);
    }
  }
  return true;
}

// Registers the whole command map of each OC pack. A pack that returns no map adds nothing.
bool cCore_LibraryManager::BindOCPacks(cCore_GlobalWrapper* table) {
  for (ClassData& entry : classes_) {
    if (entry.descriptor->GetServiceType() != eService_OCPack) continue;
    auto* pack = dynamic_cast<Core_OCPack*>(entry.instance);
    if (!pack || !table->commandRegistry) continue;
    if (CommandMap* commands = pack->GetCommandMap()) table->commandRegistry->RegisterAll(*commands);
  }
  return true;
}

bool cCore_LibraryManager::StartReservedA(cCore_GlobalWrapper*) { return false; }
bool cCore_LibraryManager::StartReservedB(cCore_GlobalWrapper*) { return false; }

// Starts the sound module in three steps. The argument-free Init comes first, then the module's
// own settings are loaded, then the configured switches are applied, and finally Init with the
// window opens the output. The table's sound slot is filled before the output opens, so a failure
// clears it again.
bool cCore_LibraryManager::LoadSound(cCore_GlobalWrapper* table, cCore_ConfigManager* config) {
  auto* sound = dynamic_cast<SoundMgr*>(FindInstance(eService_Sound));
  if (!sound) return false;
  // CreateServices ignores the result, so a missing or failing sound module leaves the table's
  // sound slot empty without failing the start.
  if (!sound->Init()) return false;  // the module's own start: the default output device
  table->SetSound(sound);
  sound->LoadConfig();

  struct SoundSwitch {
    const char* name;
    const char* description;
  };
  static constexpr SoundSwitch kSwitches[] = {{"snd_dx8_disable_music", "Disable Music"},
                                              {"snd_dx8_disable_sound", "Disable Sound"}};
  for (const SoundSwitch& setting : kSwitches) {
    std::string value;
    // Only switches that are set and read as true are filed. Absent or false switches leave the
    // module's own setting as it is.
    if (!config->GetString("Sound", setting.name, value) || !ReadsTrue(value)) continue;
    // Filed after LoadConfig so that these values replace any loaded record of the same name.
    PutOption(sound, CoreBaseConfig{setting.name, "true", "true", "bool", setting.description, "0", "1"});
  }

  // Without an output the game runs silent; the program says so once, with
  // the reason the output layer kept.
  if (!sound->Init(table->window)) {
    table->SetSound(nullptr);
    return false;
  }
  return true;
}

// Fills the table's input slot only after the module's Init succeeds, so on failure the slot keeps
// its earlier value.
bool cCore_LibraryManager::LoadInput(cCore_GlobalWrapper* table) {
  auto* input = dynamic_cast<CoreInput*>(FindInstance(eService_Input));
  if (!input) return false;
  // Zeroed before the call, and its value is passed to Init as a pointer-sized argument.
  table->furtherWord = 0;
  const CoreStatus started =
      input->Init(table->window, table->instance, reinterpret_cast<void*>(table->furtherWord));
  if (status::Failed(started)) return false;
  table->SetInput(input);
  return true;
}

// Returns the mode list to the renderer and forgets the cached pointer, so the next EnsureAdapters
// enumerates again.
void cCore_LibraryManager::FreeAdapters(Core3D* graphics) {
  if (graphics) graphics->FreeModeList();
  adapters_ = nullptr;
  adapterCount_ = 0;
}

// Reuses the cached adapter list if there is one, and otherwise enumerates and fetches it from the
// renderer. A list that is null or has a count of zero or less is not kept.
bool cCore_LibraryManager::EnsureAdapters(Core3D* graphics) {
  // A cached list from an earlier call with the same renderer spares a second enumeration.
  if (adapters_ && adapterCount_ > 0) return true;
  graphics->EnumerateAdapters();
  adapters_ = nullptr;
  adapterCount_ = graphics->GetModeList(&adapters_);
  if (adapterCount_ > 0 && adapters_) return true;
  adapters_ = nullptr;
  adapterCount_ = 0;
  return false;
}

// Always writes the message to the debug output, adding a newline when missing. During a restart
// it stores the message instead of showing it, so a later failure replaces an earlier one.
void cCore_LibraryManager::ReportGraphicsFailure(const char* message) {
  const std::string line(message);
  platform::OutputDebugString(!line.empty() && line.back() == '\n' ? line : line + "\n");
  // RestartServices sets this flag and later shows the stored message itself only if the renderer
  // cannot be started again.
  if (holdGraphicsMessages_) {
    heldGraphicsMessage_ = message;
    return;
  }
  platform::MessageBox(message, "Error", platform::MB_OK);
}

// On a restart with the renderer still in the table, only the device is rebuilt from the current
// settings. Otherwise the renderer is started, the settings are defaulted from adapter 0 and the
// Graphics keys, and then the device is built.
bool cCore_LibraryManager::LoadGraphics(cCore_GlobalWrapper* table, cCore_ConfigManager* config) {
  if (table->graphics) return status::Succeeded(ServiceInitGraphics(table, config));

  auto* graphics = dynamic_cast<Core3D*>(FindInstance(eService_Graphics));
  if (!graphics) return false;
  if (!graphics->Init()) return false;
  table->SetGraphics(graphics);
  // A cached list could belong to a renderer that has since shut down.
  adapters_ = nullptr;  // a new start lists the adapters afresh
  adapterCount_ = 0;
  if (!EnsureAdapters(graphics)) {
    ReportGraphicsFailure(kNoAdapterMessage);
    FreeAdapters(graphics);
    RollBackPhysics(table);
    return false;
  }

  // The defaults always use adapter 0, one back buffer and no multisampling. The Graphics keys
  // read below may change the window and size settings.
  config->SetDesktopModeIndex(adapters_[0].desktopMode);
  config->SetAdapter(0);
  config->SetBackBufferCount(1);
  config->SetMultiSampleType(0);

  std::string value;
  // "fullscreen" set to true means not windowed. When the key is absent, the windowed setting
  // stays as it was.
  if (config->GetString("Graphics", "fullscreen", value)) config->SetWindowed(!ReadsTrue(value));
  value.clear();
  if (config->GetString("Graphics", "resolution", value)) {
    // The first blank-separated number is the width, the rest the height.
    const std::string trimmed = str::Trim(value);
    // "1024 768" gives 1024 by 768. "1024x768", a single number, or a value that is zero or
    // negative is ignored, and the size stays as it was.
    const size_t blank = trimmed.find_first_of(" \t");
    if (blank != std::string::npos) {
      int32_t width = 0;
      int32_t height = 0;
      if (platform::TryParseInt(trimmed.substr(0, blank), &width) &&
          platform::TryParseInt(str::Trim(trimmed.substr(blank + 1)), &height) && width > 0 && height > 0) {
        config->SetWindowSize(width, height);
      }
    }
  }
  value.clear();
  // Unlike ReadsTrue, this test is case-sensitive, so "TRUE" leaves metrics off.
  if (config->GetString("Graphics", "metrics", value) && (value == "true" || value == "1")) {
    PutOption(graphics, CoreBaseConfig{"gfx_metrics", "true", "true", "bool", "Metrics", "0", "1"});
  }
  value.clear();
  if (config->GetString("Graphics", "metric_placement", value)) {
    PutOption(graphics,
              CoreBaseConfig{"gfx_metric_placement", value, "0", "int", "Metric Placement", "0", "7"});
  }

  return status::Succeeded(ServiceInitGraphics(table, config));
}

// Index into adapter 0's mode list of a mode matching the size and bits per pixel exactly, or -1
// when none matches or no list is cached.
int32_t cCore_LibraryManager::FindMode(int32_t width, int32_t height, uint32_t bits) const {
  if (!adapters_ || adapterCount_ <= 0) return -1;
  const std::vector<C3DModeEntry>& modes = adapters_[0].modes;
  int32_t chosen = -1;
  for (size_t i = 0; i < modes.size(); ++i) {
    const C3DModeEntry& mode = modes[i];
    if (static_cast<int64_t>(mode.width) != width || static_cast<int64_t>(mode.height) != height ||
        mode.BitsPerPixel() != bits) {
      continue;
    }
    // The first match becomes the starting best.
    if (chosen < 0) {
      chosen = static_cast<int32_t>(i);
      continue;
    }
    const C3DModeEntry& best = modes[static_cast<size_t>(chosen)];
    // A later match replaces the best when any one channel is wider. For example, 8/8/8 replaces
    // 5/6/5, and 5/6/5 after 8/8/8 does not replace it.
    if (mode.redBits > best.redBits || mode.greenBits > best.greenBits || mode.blueBits > best.blueBits) {
      chosen = static_cast<int32_t>(i);
    }
  }
  return chosen;
}

// Writes each depth format into the given block in turn, leaving the accepted one there. When none
// is accepted, the block keeps the last format in the table.
bool cCore_LibraryManager::FindDepthFormat(Core3D* graphics, DisplaySettings* block) const {
  for (const DepthFormat& format : kDepthFormats) {
    block->depthBits = format.depth;
    block->stencilBits = format.stencil;
    block->paddingBits = format.padding;
    if (graphics->CheckMode(block)) return true;
  }
  return false;
}

// Builds the renderer's device for the configured settings. It uses a window on the desktop mode
// when possible, otherwise the first available standard fullscreen size at or below the configured
// one. Each failure reports a message, frees the adapter list and unwinds graphics and input
// through RollBackPhysics.
CoreStatus cCore_LibraryManager::ServiceInitGraphics(cCore_GlobalWrapper* table, cCore_ConfigManager* config) {
  if (!table || !config || !table->graphics) return status::Fail;
  Core3D* graphics = table->graphics;
  // The old device goes first, so a restart always creates a new one.
  graphics->ReleaseDevice();
  int32_t modeIndex = -1;
  if (!EnsureAdapters(graphics)) {
    ReportGraphicsFailure(kNoModeMessage);
    FreeAdapters(graphics);
    RollBackPhysics(table);
    return status::Fail;
  }
  const std::vector<C3DModeEntry>& modes = adapters_[0].modes;
  const auto validMode = [&](int32_t index) { return index >= 0 && static_cast<size_t>(index) < modes.size(); };

  // A window must use the desktop's own mode. When no depth format works with that mode in the
  // configuration's own settings, windowing is switched off and disallowed, and the fullscreen
  // path below runs instead.
  if (config->IsWindowed()) {
    modeIndex = config->GetDesktopModeIndex();
    if (!validMode(modeIndex)) {
      // No desktop mode to share: a window is impossible on this adapter.
      modeIndex = -1;
      config->SetWindowed(false);
      config->SetWindowedAllowed(false);
    } else {
      const C3DModeEntry& desktop = modes[static_cast<size_t>(modeIndex)];
      // A copy, so that failed trials leave the configuration's settings unchanged.
      DisplaySettings trial = *config->GetDisplaySettings();
      trial.adapter = 0;
      trial.windowed = 1;
      trial.channelBits[0] = static_cast<int32_t>(desktop.redBits);
      trial.channelBits[1] = static_cast<int32_t>(desktop.greenBits);
      trial.channelBits[2] = static_cast<int32_t>(desktop.blueBits);
      trial.channelBits[3] = static_cast<int32_t>(desktop.alphaBits);
      trial.channelBits[4] = static_cast<int32_t>(desktop.xBits);
      trial.multiSampleType = 0;
      trial.backBufferCount = 1;
      // When no depth format suits the desktop channels, the window stays allowed and the desktop
      // mode index is used as it is.
      if (FindDepthFormat(graphics, &trial)) {
        config->SetModeFormat(trial.channelBits[0], trial.channelBits[1], trial.channelBits[2],
                              trial.channelBits[3], trial.channelBits[4]);
        // This call writes the accepted depth format into the configuration's own settings.
        if (!FindDepthFormat(graphics, config->GetDisplaySettings())) {
          config->SetWindowed(false);
          config->SetWindowedAllowed(false);
        }
      }
    }
  }

  // Example: a configured size of 800 by 600 starts at entry 1 and tries 800 by 600 at 32 and then
  // 16 bits, then 640 by 480. A size not in the table leaves modeIndex at -1, which fails below.
  if (!config->IsWindowed()) {
    const int32_t width = config->GetWidth();
    const int32_t height = config->GetHeight();
    // Starts one past the end, meaning the configured size is not a standard one.
    size_t start = std::size(kStandardSizes);
    for (size_t k = 0; k < std::size(kStandardSizes); ++k) {
      if (kStandardSizes[k].width == width && kStandardSizes[k].height == height) start = k;
    }
    if (start < std::size(kStandardSizes)) {
      modeIndex = -1;
      // Stops at the first size that has either bit depth.
      for (size_t k = start; k < std::size(kStandardSizes) && modeIndex < 0; ++k) {
        modeIndex = FindMode(kStandardSizes[k].width, kStandardSizes[k].height, 32);
        if (modeIndex < 0) modeIndex = FindMode(kStandardSizes[k].width, kStandardSizes[k].height, 16);
      }
    }
  }

  // Reached with -1 when no mode was found, or with a desktop index outside the list.
  if (!validMode(modeIndex)) {
    ReportGraphicsFailure(kNoModeMessage);
    FreeAdapters(graphics);
    RollBackPhysics(table);
    return status::Fail;
  }

  // The chosen mode's channel layout replaces any format set above, including the trial's.
  const C3DModeEntry& mode = modes[static_cast<size_t>(modeIndex)];
  config->SetModeFormat(static_cast<int32_t>(mode.redBits), static_cast<int32_t>(mode.greenBits),
                        static_cast<int32_t>(mode.blueBits), static_cast<int32_t>(mode.alphaBits),
                        static_cast<int32_t>(mode.xBits));
  graphics->SetWindow(table->window);

  bool created = false;
  // Unlike FindDepthFormat, a format counts only when the device is also created with it.
  for (const DepthFormat& format : kDepthFormats) {
    config->SetDepthFormat(format.depth, format.stencil, format.padding);
    const DisplaySettings* block = config->GetDisplaySettings();
    if (graphics->CheckMode(block) && status::Succeeded(graphics->CreateDevice(block))) {
      created = true;
      break;
    }
  }
  if (!created) {
    ReportGraphicsFailure(kNoPixelFormatMessage);
    FreeAdapters(graphics);
    RollBackPhysics(table);
    return status::Fail;
  }

  // Saved only after a device exists, so a later restart can go back to these settings.
  config->SaveDisplaySettings();
  graphics->RenderFrame();
  table->UpdateClientRect();
  return status::Ok;
}

// Called through the configuration manager's hook after a display-mode change. Returns Ok when
// Init succeeds, kPreviousModeKept when the old or restored mode is running, and Fail when no
// renderer can run.
CoreStatus cCore_LibraryManager::RestartServices(uint32_t mask, cCore_ConfigManager* config,
                                                 cCore_GlobalWrapper* table) {
  if (!config || !table) return status::Fail;
  // Failures during the new start are stored rather than shown, because the fallback below may
  // still succeed.
  holdGraphicsMessages_ = true;
  heldGraphicsMessage_.clear();
  // The same Init as at first start, with the rescan and any service creation it does.
  const CoreStatus started = Init(mask, config, table);
  holdGraphicsMessages_ = false;
  if (status::Succeeded(started)) return started;

  // Back to the mode that ran before.
  config->RestoreDisplaySettings();
  if (table->graphics) {
    // The device was never touched: the old mode still runs.
    platform::OutputDebugString("[cCore_LibraryManager::RestartServices] restart refused, old mode kept\n");
    return kPreviousModeKept;
  }
  // The renderer was shut down by the rollback. Its module instance is still listed, so it is
  // started again from scratch.
  auto* graphics = dynamic_cast<Core3D*>(FindInstance(eService_Graphics));
  if (graphics && graphics->Init()) {
    table->SetGraphics(graphics);
    adapters_ = nullptr;
    adapterCount_ = 0;
    if (status::Succeeded(ServiceInitGraphics(table, config))) {
      platform::OutputDebugString(
          "[cCore_LibraryManager::RestartServices] the new display mode failed; the previous mode was restored\n");
      return kPreviousModeKept;
    }
    // ServiceInitGraphics has shown its message and emptied the slot.
    return status::Fail;
  }
  // The renderer could not start again at all: say why the program stops.
  platform::MessageBox(heldGraphicsMessage_.empty() ? kNoModeMessage : heldGraphicsMessage_, "Error",
                       platform::MB_OK);
  return status::Fail;
}

// The table's physics slot is filled only after the module's Init succeeds.
bool cCore_LibraryManager::LoadPhysics(cCore_GlobalWrapper* table) {
  auto* physics = dynamic_cast<CorePhysics*>(FindInstance(eService_Physics));
  if (!physics || !physics->Init()) return false;
  table->SetPhysics(physics);
  return true;
}

// Gives the interface module the table's current values, so the services it uses must have started
// before it. A slot that is empty at this point reaches it as null.
bool cCore_LibraryManager::LoadInterface(cCore_GlobalWrapper* table) {
  auto* module = dynamic_cast<CoreInterface*>(FindInstance(eService_Interface));
  if (!module) return false;
  module->SetClientRect(table->clientRect);
  module->SetGraphics(table->graphics);
  module->SetPhysics(table->physics);
  module->SetInput(table->input);
  module->SetSound(table->sound);
  module->SetEntityManager(table->entityManager);
  module->SetActionFactory(table->actionFactory);
  if (!module->Init()) return false;
  table->SetInterface(module);
  return true;
}

// Unlike the interface module, the GUI gets the addresses of the table's slots, so later changes
// such as a renderer dropped on restart are seen through them.
bool cCore_LibraryManager::LoadGUI(cCore_GlobalWrapper* table) {
  auto* gui = dynamic_cast<Panelis*>(FindInstance(eService_GUI));
  if (!gui) return false;
  // Addresses of the table's slots, so the GUI always reads current values.
  gui->SetWrapperBlockRef(&table->clientRect);
  gui->SetRendererRef(&table->graphics);
  gui->SetPhysicsRef(&table->physics);
  gui->SetInputRef(&table->input);
  gui->SetSoundRef(&table->sound);
  gui->SetEntityManagerRef(&table->entityManager);
  gui->SetActionFactoryRef(&table->actionFactory);
  gui->SetLanguageManagerRef(&table->languageManager);
  if (!gui->Init()) return false;
  table->SetGUI(gui);
  return true;
}

// The first step of the rollback chain. It clears only the sound module's configuration and leaves
// the module in the table.
void cCore_LibraryManager::RollBackInput(cCore_GlobalWrapper* table) {
  if (table && table->sound) table->sound->ClearConfig();
}

void cCore_LibraryManager::RollBackGraphics(cCore_GlobalWrapper* table) { RollBackInput(table); }

// Shuts down the renderer and removes it from the table when there is one, then continues with the
// earlier steps. The graphics failure paths call this function directly.
void cCore_LibraryManager::RollBackPhysics(cCore_GlobalWrapper* table) {
  if (table && table->graphics) {
    Core3D* graphics = table->graphics;
    graphics->ClearConfig();
    graphics->ReleaseDevice();
    graphics->Shutdown();
    table->SetGraphics(nullptr);
    // The renderer's shutdown took its adapter list with it.
    adapters_ = nullptr;
    adapterCount_ = 0;
  }
  RollBackGraphics(table);
}

// The interface, GUI, reserved and full rollbacks add no work of their own and each ends in
// RollBackPhysics.
void cCore_LibraryManager::RollBackInterface(cCore_GlobalWrapper* table) { RollBackPhysics(table); }
void cCore_LibraryManager::RollBackGUI(cCore_GlobalWrapper* table) { RollBackInterface(table); }
void cCore_LibraryManager::RollBackReserved(cCore_GlobalWrapper* table) { RollBackGUI(table); }
void cCore_LibraryManager::RollBackAll(cCore_GlobalWrapper* table) { RollBackReserved(table); }

// Order matters: the rollback releases the renderer, then each module's table slot is cleared
// before the module is deleted, and the libraries go last because they hold the modules' code and
// descriptors.
void cCore_LibraryManager::Shutdown(cCore_GlobalWrapper* table) {
  RollBackAll(table);
  for (ClassData& entry : classes_) {
    CoreBase* module = entry.instance;
    if (!module) continue;
    if (table) {
      // No slot of the table may outlive its module.
      if (static_cast<CoreBase*>(table->sound) == module) table->SetSound(nullptr);
      if (static_cast<CoreBase*>(table->input) == module) table->SetInput(nullptr);
      if (static_cast<CoreBase*>(table->physics) == module) table->SetPhysics(nullptr);
      if (static_cast<CoreBase*>(table->interfaceModule) == module) table->SetInterface(nullptr);
      if (static_cast<CoreBase*>(table->gui) == module) table->SetGUI(nullptr);
    }
    module->Shutdown();
    delete module;
    entry.instance = nullptr;
  }
  // The descriptors live in the libraries about to go.
  classes_.clear();
  // Each slot's handle is nulled, so a second Shutdown, or a later scan, frees nothing twice.
  for (DLLData& library : libraries_) ReleaseLibrary(library);
}
