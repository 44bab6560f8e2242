/*
 * Runs the application around the game manager. The constructor picks a default window size and
 * hooks the end of loading to the splash. Init creates the window, reads the start-up script and
 * the player's settings, starts the plug-ins and the game manager, and routes input to the GUI and
 * the game; Shutdown undoes this. Failures keep their reason in failure_, and ShowFailure shows at
 * most one box per run.
 */
#include "game/Skyvane.h"

#include "engine/config/CommandRegistry.h"
#include "engine/config/LanguageManager.h"
#include "engine/entity/EntityManager.h"
#include "engine/services/Core3D.h"
#include "engine/services/CoreBaseDescriptor.h"
#include "engine/services/CoreInput.h"
#include "engine/services/GlobalWrapper.h"
#include "engine/services/Panelis.h"
#include "game/GameCamera.h"
#include "gui/plugin/GUIInputSocket.h"
#include "platform/DebugOutput.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/audio/AudioOutput.h"
#include "platform/window/Window.h"
#include "scene/KV9InputManager.h"
#include "simulation/GameScreens.h"

namespace {

// The player's settings, beside the resource folder's scripts.
constexpr const char* kSettingsFile = "KV9.cfg";

// A dialog or a screen over the world (the game menu, a message): clicks
// and the wheel are its own then, never the world's.
bool WorldCoveredByAScreen(void*) {
  // Used as the input manager's covered test; its context pointer is ignored.
  GameScreens* screens = GetGameScreens();
  return screens && screens->WorldCovered();
}

}  // namespace

// Only the table's entity manager is used. A global wrapper of another type makes table_ null, and
// Init then fails with no service table.
cSkyvane::cSkyvane(cKV9_GlobalWrapper* table)
    : gameManager_(table ? table->entityManager : nullptr) {
  splash_ = 1;
  rating_ = 0;
  if (table && table->entityManager) {
    entityManagerContext_ = table->entityManager->GetUserPointer();
    table_ = dynamic_cast<cKV9_GlobalWrapper*>(table->entityManager->GetGlobalWrapper());
  }
  cKV9_ConfigManager::SetBindingTable(table_);
  gameManager_.SetLoadingFinished(&OnLoadingFinished, this);

  // The default size follows the desktop's work area.
  platform::RECT area;
  platform::SystemParametersInfo(platform::SPI_GETWORKAREA, 0, &area, 0);
  // Picks the largest of 640x480, 800x600 and 1024x768 that fits. A 1280-wide work area gives
  // 1024x768, and a 1024-wide one gives 800x600 because 1024x768 needs 1025 or more. A work area
  // 640 wide or narrower gives 640x480 full-screen, the only case that is not windowed.
  const int32_t width = area.right - area.left;
  int32_t w = 640, h = 480;
  if (width > 640) w = 640, h = 480;
  if (width > 800) w = 800, h = 600;
  if (width >= 1025) w = 1024, h = 768;
  configManager_.SetWindowSize(w, h);
  configManager_.SetWindowed(width > 640);
  settingsCheck_ = std::make_unique<SettingsCheck>(w, h);
}

// Hot keys are released before Shutdown while the window still exists. The shared binding table is
// reset only if it still points at this object's table.
cSkyvane::~cSkyvane() {
  if (window_) {
    platform::UnregisterHotKey(window_, kHotKeyAltTab);
    platform::UnregisterHotKey(window_, kHotKeyAltF4);
  }
  Shutdown();
  if (window_) {
    // The window must not reach this object through its user data again.
    platform::SetWindowLongPtr(window_, platform::GWLP_USERDATA, 0);
    platform::DestroyWindow(window_);
    window_ = nullptr;
  }
  if (cKV9_ConfigManager::GetBindingTable() == table_) cKV9_ConfigManager::SetBindingTable(nullptr);
}

// Static entry for the game manager's callback; its context is the cSkyvane registered in the
// constructor.
void cSkyvane::OnLoadingFinished(void* application) { static_cast<cSkyvane*>(application)->EndSplash(); }

CoreStatus cSkyvane::FailInit(const std::string& why) {
  failure_ = why;
  platform::OutputDebugString("[cSkyvane::Init] " + why + "\n");
  return status::Fail;
}

void cSkyvane::StopWithFailure(const std::string& why) {
  failure_ = why;
  ShowFailure(why);
  platform::PostQuitMessage(1);
}

void cSkyvane::ShowFailure(const std::string& text) {
  // At most once per run: later failures still set failure_ but show nothing.
  if (failureShown_) return;
  failureShown_ = true;
  // A box on a display; standard error has it too (without a display the
  // box itself goes there).
  if (platform::MessageBoxesShown()) platform::OutputDebugString(std::string("[MessageBox] ") + kCaption + ": " + text + "\n");
  platform::MessageBox(text, kCaption, platform::MB_OK | platform::MB_ICONERROR);
}

void cSkyvane::ShowStartFailure() {
  if (platform::MessageBoxesShown()) ShowFailure("The game could not start: " + failure_ + ".");
}

// Tells a sound plug-in that loaded but found no device, reported with the output's own failure
// text when there is one, apart from no sound plug-in at all; each case has its own notice.
void cSkyvane::ReportNoSound() {
  bool plugIn = false;
  for (const cCore_LibraryManager::ClassData& entry : libraryManager_.GetClasses())
    if (entry.descriptor && entry.descriptor->GetServiceType() == eService_Sound) plugIn = true;
  std::string why = "no sound plug-in";
  if (plugIn) {
    const std::string output = platform::AudioOutputFailure();
    why = "no sound device (" + (output.empty() ? std::string("the sound output did not start") : output) + ")";
  }
  platform::OutputDebugString("[cSkyvane] " + why + ": the game runs without sound\n");
  // Headless, the log line is all: a box there would go to the log again.
  if (platform::MessageBoxesShown())
    platform::MessageBox(plugIn ? kNoSoundDeviceNotice : kNoSoundPlugInNotice, kCaption,
                         platform::MB_OK | platform::MB_ICONWARNING);
}

// Names each of the renderer, input and GUI service types that no loaded class provides. With only
// the renderer found, the reason reads "missing plug-in: input, GUI"; with all three found, it
// becomes "the plug-ins did not start".
void cSkyvane::NameMissingPlugins() {
  struct Need {
    int32_t type;
    const char* name;
  };
  static constexpr Need kNeeds[] = {{eService_Graphics, "renderer"}, {eService_Input, "input"}, {eService_GUI, "GUI"}};
  std::string missing;
  for (const Need& need : kNeeds) {
    bool found = false;
    for (const cCore_LibraryManager::ClassData& entry : libraryManager_.GetClasses()) {
      if (entry.descriptor && entry.descriptor->GetServiceType() == need.type) found = true;
    }
    if (!found) missing += missing.empty() ? need.name : std::string(", ") + need.name;
  }
  FailInit(missing.empty() ? "the plug-ins did not start" : "missing plug-in: " + missing);
}

// The window exists before any config is read, input is routed only after the game manager has
// started, and the status returned is the plug-ins' start result.
CoreStatus cSkyvane::Init(platform::HINSTANCE instance) {
  if (!entityManagerContext_ || !table_) return FailInit("no service table");
  table_->gameManager = &gameManager_;
  table_->SetInstance(instance);
  if (!CreateMainWindow()) return FailInit("cannot create the main window");
  platform::RegisterHotKey(window_, kHotKeyAltTab, platform::MOD_ALT, platform::VK_TAB);
  platform::RegisterHotKey(window_, kHotKeyAltF4, platform::MOD_ALT, platform::VK_F4);
  table_->SetWindowQueries(&platform::GetWindowRect, &platform::GetSystemMetrics);
  table_->UpdateClientRect();

  if (ConfigParser* parser = configManager_.GetParser()) parser->SetTarget(table_);
  table_->SetConfigManager(&configManager_);
  // Without the start-up script the start stops here; each file that is read is checked by
  // settingsCheck_ after loading.
  if (status::Failed(configManager_.LoadConfig(configScript_))) return FailInit("cannot read " + configScript_);
  settingsCheck_->Check(configManager_, configScript_);
  // The options screens write "KV9.cfg" at their first apply: until then
  // there is none, which is no fault and says nothing.
  std::string settingsFile;
  if (platform::ResolvePath(kSettingsFile, &settingsFile) &&
      status::Succeeded(configManager_.LoadConfig(kSettingsFile))) {
    settingsCheck_->Check(configManager_, kSettingsFile);
  }
  // The resolution last accepted on the options screen is the window this
  // start opens; the renderer's device is made for it next.
  std::string resolution;
  int32_t width = 0, height = 0;
  // Applied only when the saved text parses and differs from the current size, so an unchanged
  // size leaves the window where it is.
  if (configManager_.GetString("Graphics", "Resolution", resolution) &&
      SettingsCheck::ParseResolution(resolution, &width, &height) &&
      (width != configManager_.GetWidth() || height != configManager_.GetHeight())) {
    configManager_.SetWindowSize(width, height);
    PlaceMainWindow();
    table_->UpdateClientRect();
  }

  // The plug-ins that did load are released at once, by the whole shutdown:
  // the registries still hold the actions and spawns of their packages and
  // must go before the libraries' code is unloaded.
  const CoreStatus started = libraryManager_.Init(kServiceMask, &configManager_, table_);
  if (status::Failed(started)) {
    NameMissingPlugins();
    Shutdown();
    return status::Fail;
  }
  // The box is shown here, because FailInit only logs.
  if (!MeetsMinimumGraphicsCapabilities(table_->graphics)) {
    ShowFailure(kMinimumRequirementsMessage);
    Shutdown();
    return FailInit(kMinimumRequirementsMessage);
  }
  // Sound is not needed to play.
  if (!table_->sound) ReportNoSound();
  if (table_->input) table_->input->SetClientRectRef(&table_->clientRect);
  widgets_ = std::make_unique<GuiSimulationWidgets>(table_);
  // Set before the game manager starts, so it stays set if that start fails.
  initialised_ = 1;
  gameManager_.SetStartupScript(configScript_);
  if (status::Failed(gameManager_.Init(&configManager_))) return FailInit("the game manager did not start");
  if (table_->input) table_->input->SetReceiver(table_->inputManager);
  if (cKV9_InputManager* input = table_->inputManager) {
    // The GUI's socket goes to the front of both lists and becomes the screens socket, so widgets
    // see input before the game manager, which is added at the back.
    if (table_->gui && table_->gui->GetInputSocket()) {
      input->AddMouseSocketFront(table_->gui->GetInputSocket());
      input->AddKeySocketFront(table_->gui->GetInputSocket());
      input->SetScreensSocket(table_->gui->GetInputSocket());
      input->SetCoveredTest(&WorldCoveredByAScreen, nullptr);
    }
    input->AddMouseSocket(&gameManager_);
    input->AddKeySocket(&gameManager_);
  }
  if (cEntity_GameCamera* camera = gameManager_.GetGameCamera()) camera->RegisterKeyHandlers(&configManager_);
  RegisterCommandPackages();
  return started;
}

// Runs at most once per object: the command pack's map goes to the registry, and the keyword
// "imagelist" of the GUICommon language is mapped to ImageListCommand.
void cSkyvane::RegisterCommandPackages() {
  if (!table_ || packagesRegistered_) return;
  packagesRegistered_ = true;
  if (table_->commandRegistry) table_->commandRegistry->RegisterAll(*commandPack_.GetCommandMap());
  if (LanguageManager* languages = table_->languageManager) {
    std::string language = "GUICommon";
    languages->GetOrCreateLanguage(language);
    std::string keyword = "imagelist";
    std::string command = "ImageListCommand";
    languages->AddKeyword(language, keyword, command);
  }
}

// Input routes to the GUI and the game manager are removed before the game manager shuts down, and
// the widgets go before the plug-ins. The table's game manager is cleared only if it is still this
// one.
void cSkyvane::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  if (table_) {
    if (cKV9_InputManager* input = table_->inputManager) {
      input->SetScreensSocket(nullptr);
      input->SetCoveredTest(nullptr, nullptr);
      if (table_->gui && table_->gui->GetInputSocket()) {
        input->RemoveMouseSocket(table_->gui->GetInputSocket());
        input->RemoveKeySocket(table_->gui->GetInputSocket());
      }
      input->RemoveMouseSocket(&gameManager_);
      input->RemoveKeySocket(&gameManager_);
    }
  }
  gameManager_.Shutdown();
  widgets_.reset();
  if (table_) {
    table_->ClearConfigOptions();
    libraryManager_.Shutdown(table_);
    if (table_->gameManager == &gameManager_) table_->gameManager = nullptr;
  }
}
