/*
 * Backs the options page and its autopause page. LoadSettings fills the check boxes and sliders
 * from the configuration and pushes the stored values into the live managers; ApplySettings reads
 * the page back, writes the "App" and "Graphics" settings, applies them and saves configFile;
 * SetDefaultOptions only sets widgets. LoadTextureRows spawns the texture rows from the renderer's
 * capability the first time and only re-checks them on later loads, and ApplyTextureSize finds the
 * checked row by its name. On the autopause page the master and event toggles change the event
 * manager's switches at once, ApplyAutopauseSettings writes only the configuration, and
 * CancelAutopauseSettings restores both the boxes and the switches from it.
 */
#include "screens/ActionOptionsMenu.h"

#include <algorithm>
#include <cstdio>

#include "base/StringUtil.h"
#include "engine/config/ConfigManager.h"
#include "engine/entity/EntityManager.h"
#include "engine/services/C3DBaseShader.h"
#include "engine/services/Core3D.h"
#include "engine/services/GlobalWrapper.h"
#include "engine/services/Panelis.h"
#include "game/Skyvane.h"
#include "game/world/KV9WeatherManager.h"
#include "game/world/TerrainManager.h"
#include "gui/core/GUICheckBox.h"
#include "gui/core/GUIScrollBar.h"
#include "gui/core/GUIStaticText.h"
#include "gui/core/GUIWorld.h"
#include "platform/DebugOutput.h"
#include "platform/MessageBox.h"
#include "platform/window/Window.h"
#include "scene/AudioManager.h"
#include "scene/ParticleFactoryManager.h"
#include "screens/CommandTable.h"
#include "screens/ScreenCommand.h"
#include "screens/ScreenWidgets.h"
#include "simulation/AmbientManager.h"
#include "simulation/EventManager.h"

namespace {

constexpr const char* kScreen = "ActionOptionsMenu";
constexpr uint32_t kShaderFlags = 8;
// Start value of the music and sound sliders; VolumeOf turns it into 190/255, about 0.745.
constexpr int32_t kDefaultVolume = 190;
constexpr int32_t kDefaultAmbientLimit = 15;
// Smallest texture row offered; a device below it gets no rows, and this row is the fallback when
// no row matches the stored size.
constexpr int32_t kSmallestTexture = 256;
// Vertical step between texture rows; row i sits i steps below the first.
constexpr float kRowPitch = 0.44921875f;
// The first start's window width and texture size where no application tells
// them (a screen tested without one).
constexpr int32_t kFirstStartWidth = 800;
constexpr int32_t kFirstStartTexture = 512;

// The world-detail boxes of section "App", with the configuration names.
struct DetailBox {
  const char* box;
  const char* setting;
};
constexpr DetailBox kDetailBoxes[] = {
    {"chkOMHelper", "HelperCharacter"}, {"chkOMDayNight", "Day\\NightCycle"}, {"chkOMParticles", "Particles"},
    {"chkOMSnow", "SnowAccumulation"},  {"chkOMAutosave", "Autosave"},
};

// The autopause rows: the two masters first, then the eleven event boxes
// in the order the event manager keeps its switches.
struct AutopauseRow {
  const char* box;
  const char* setting;
  const char* toggle;
  bool byDefault;
};
constexpr AutopauseRow kAlwaysSlow = {"chkAPAlwaysSlow", "AlwaysSlow", "ToggleAlwaysSlow", false};
constexpr AutopauseRow kNeverSlow = {"chkAPNeverSlow", "NeverSlow", "ToggleNeverSlow", false};
// The array size ties this table to the event manager's switch count: index i here is happening[i]
// there and the word of ToggleEventRowWord<i>.
constexpr AutopauseRow kEventRows[AutoslowFlags::kHappenings] = {
    {"chkAPPlaneLanding", "SlowOnPlaneLanding", "TogglePlaneLanding", true},
    {"chkAPPlaneTakeoff", "SlowOnPlaneTakeoff", "TogglePlaneTakeoff", false},
    {"chkAPVehicleArrive", "SlowOnVehicleArrive", "ToggleVehicleArrive", false},
    {"chkAPVehicleLeave", "SlowOnVehicleLeave", "ToggleVehicleLeave", false},
    {"chkAPEmergency", "SlowOnEmergency", "ToggleEmergency", true},
    {"chkAPSecurity", "SlowOnSecurity", "ToggleSecurity", true},
    {"chkAPSafety", "SlowOnSafety", "ToggleSafety", true},
    {"chkAPFlightDelay", "SlowOnFlightDelay", "ToggleFlightDelay", false},
    {"chkAPFlightCancel", "SlowOnFlightCancel", "ToggleFlightCancel", false},
    {"chkAPContractOffer", "SlowOnContractOffer", "ToggleContractOffer", true},
    {"chkAPContractRenew", "SlowOnContractRenew", "ToggleContractRenew", true},
};

const char* TrueFalse(bool on) { return on ? "true" : "false"; }

std::string Format(const char* format, int32_t a, int32_t b) {
  char text[64];
  // snprintf cuts output longer than 63 characters; the formats used here hold two integers.
  std::snprintf(text, sizeof(text), format, a, b);
  return text;
}

// "1024 768" -> "1024 x 768".
std::string WithTimes(const std::string& value) {
  std::string out;
  for (char c : value) {
    if (c == ' ') out += " x ";
    else out += c;
  }
  return out;
}

// The largest n with 2^n <= max (0 for max 0).
int32_t LargestExponent(uint32_t max) {
  int32_t n = 0;
  while (n < 31 && (uint32_t{1} << (n + 1)) <= max) ++n;
  return n;
}

// E.g. 255 gives 1.0 and 190 about 0.745; zero and negative values give 0.
float VolumeOf(int32_t value) { return value > 0 ? static_cast<float>(value) / 255.0f : 0.0f; }

}  // namespace

ActionOptionsMenu::ActionOptionsMenu(cCore_GlobalWrapper* table)
    : cAction_Base("OptionsMenu"), base_(table), table_(dynamic_cast<cKV9_GlobalWrapper*>(table)) {}

CoreStatus ActionOptionsMenu::Execute(cEntity_Base*, uintptr_t, const std::string& params) {
  // Every handler dereferences table_, so without the game's table every word is refused.
  if (!table_ || params.empty()) return screens::kNotHandled;
  // Here only a blank ends the word.
  return screens::RunEventRow(Events(), *this, {screens::CutCommand(params, screens::kBlank)});
}

template <int Row>
CoreStatus ActionOptionsMenu::ToggleEventRowWord(ActionOptionsMenu& menu, const screens::ScreenEvent&) {
  // Each instance bakes one row index into a plain function, so the constant table can hold it as
  // a handler.
  menu.ToggleEventRow(Row);
  return status::Ok;
}

std::span<const ActionOptionsMenu::EventRow> ActionOptionsMenu::Events() {
  using Menu = ActionOptionsMenu;
  using Event = screens::ScreenEvent;
  // One toggle word per event box below.
  static_assert(AutoslowFlags::kHappenings == 11);
  // ApplyAutopauseSettings, SetDefaultEvents and SetDefaultOptions report kNotHandled after doing
  // their work; every other row reports Ok.
  static constexpr EventRow kRows[] = {
      {"ApplySettings",
       [](Menu& s, const Event&) {
         s.ApplySettings();
         return status::Ok;
       }},
      {"ApplyAutopauseSettings",
       [](Menu& s, const Event&) {
         s.ApplyAutopauseSettings();
         return screens::kNotHandled;
       }},
      {"SetDefaultEvents",
       [](Menu& s, const Event&) {
         s.SetDefaultEvents();
         return screens::kNotHandled;
       }},
      {"SetDefaultOptions",
       [](Menu& s, const Event&) {
         s.SetDefaultOptions();
         return screens::kNotHandled;
       }},
      {"LoadSettings",
       [](Menu& s, const Event&) {
         s.LoadSettings();
         return status::Ok;
       }},
      {"LoadAutopauseSettings",
       [](Menu& s, const Event&) {
         s.LoadAutopauseSettings();
         return status::Ok;
       }},
      {kAlwaysSlow.toggle,
       [](Menu& s, const Event&) {
         s.ToggleMaster(true);
         return status::Ok;
       }},
      {kNeverSlow.toggle,
       [](Menu& s, const Event&) {
         s.ToggleMaster(false);
         return status::Ok;
       }},
      {kEventRows[0].toggle, &ToggleEventRowWord<0>},
      {kEventRows[1].toggle, &ToggleEventRowWord<1>},
      {kEventRows[2].toggle, &ToggleEventRowWord<2>},
      {kEventRows[3].toggle, &ToggleEventRowWord<3>},
      {kEventRows[4].toggle, &ToggleEventRowWord<4>},
      {kEventRows[5].toggle, &ToggleEventRowWord<5>},
      {kEventRows[6].toggle, &ToggleEventRowWord<6>},
      {kEventRows[7].toggle, &ToggleEventRowWord<7>},
      {kEventRows[8].toggle, &ToggleEventRowWord<8>},
      {kEventRows[9].toggle, &ToggleEventRowWord<9>},
      {kEventRows[10].toggle, &ToggleEventRowWord<10>},
  };
  return kRows;
}

// Display and sound.

void ActionOptionsMenu::ApplySettings() {
  Panelis* gui = table_->gui;
  cCore_ConfigManager* config = table_->configManager;
  if (!config) return;
  // 640 x 480 is used when neither the high nor the medium box is checked.
  int32_t width = 640;
  int32_t height = 480;
  auto* resBoxes = screens::FindWidget<GUIEntity>(gui, "gOMResBoxes", kScreen);
  auto* hi = screens::FindChildWidget<GUICheckBox>(resBoxes, "chkOMHiRes", kScreen);
  auto* med = screens::FindChildWidget<GUICheckBox>(resBoxes, "chkOMMedRes", kScreen);
  if (hi && hi->IsChecked()) {
    width = 1024;
    height = 768;
  } else if (med && med->IsChecked()) {
    width = 800;
    height = 600;
  }
  // ApplyResolution runs only when both width and height differ from the remembered size, which
  // LoadSettings and the last successful ApplyResolution set.
  if (width != rememberedWidth && height != rememberedHeight) ApplyResolution(width, height);

  ApplyTextureSize();

  for (const DetailBox& detail : kDetailBoxes) {
    auto* box = screens::FindWidget<GUICheckBox>(gui, detail.box, kScreen);
    if (!box) continue;
    const bool on = box->IsChecked();
    config->SetValue("App", detail.setting, TrueFalse(on));
    // Two details also take effect at once, the day/night cycle on the weather manager and the
    // particle factories' switch; the other three are only stored.
    if (std::string(detail.box) == "chkOMDayNight") {
      if (auto* weather = dynamic_cast<cKV9_WeatherManager*>(table_->weatherManager)) weather->SetDayNightCycle(on);
    } else if (std::string(detail.box) == "chkOMParticles") {
      if (table_->particleFactoryManager) table_->particleFactoryManager->SetEnabled(on);
    }
  }

  auto* sliders = screens::FindWidget<GUIEntity>(gui, "grpOMSliders", kScreen);
  if (auto* music = screens::FindChildWidget<GUIScrollBar>(sliders, "sbOMMusicVolume", kScreen)) {
    config->SetValue("App", "MusicVolume", std::to_string(music->GetValue()));
    SetManagerVolume(true, music->GetValue());
  }
  if (auto* sound = screens::FindChildWidget<GUIScrollBar>(sliders, "sbOMSoundVolume", kScreen)) {
    config->SetValue("App", "SoundVolume", std::to_string(sound->GetValue()));
    SetManagerVolume(false, sound->GetValue());
  }
  // The ambient limit is taken from the ambient manager rather than from a widget.
  if (table_->ambientManager)
    config->SetValue("App", "AmbientLimit", std::to_string(table_->ambientManager->ambientLimit));
  // settingsSaved_ keeps the outcome; on failure the applied values stay in use and the player
  // gets a warning.
  settingsSaved_ = status::Succeeded(config->SaveToFile(configFile));
  if (!settingsSaved_) {
    platform::DebugPrintf("[%s] cannot write %s\n", kScreen, configFile.c_str());
    platform::MessageBox("Your settings could not be saved: \"" + configFile +
                             "\" cannot be written. They stay in use until the game ends.",
                         cSkyvane::kCaption, platform::MB_OK | platform::MB_ICONWARNING);
  }
}

void ActionOptionsMenu::ApplyResolution(int32_t width, int32_t height) {
  cCore_ConfigManager* config = table_->configManager;
  // The old size is kept so that a device that cannot reset leaves the configured size as it was;
  // the window, camera and remembered size are then not touched.
  const int32_t keptWidth = config->GetWidth();
  const int32_t keptHeight = config->GetHeight();
  config->SetWindowSize(width, height);
  Core3D* renderer = table_->graphics;
  if (!renderer || !renderer->ResetDevice(config->GetDisplaySettings())) {
    config->SetWindowSize(keptWidth, keptHeight);
    return;
  }
  if (table_->application) {
    // The application also pins its window to the new size.
    table_->application->PlaceMainWindow();
  } else {
    platform::RECT work{};
    platform::SystemParametersInfo(platform::SPI_GETWORKAREA, 0, &work, 0);
    const int32_t frameX = platform::GetSystemMetrics(platform::SM_CXFRAME);
    const int32_t frameY = platform::GetSystemMetrics(platform::SM_CYFRAME);
    const int32_t caption = platform::GetSystemMetrics(platform::SM_CYCAPTION);
    // Without an application the window is centred in the work area, frame and caption included;
    // e.g. a 1920-wide work area, 4-pixel frames and width 1024 give x = (1920 - 8 - 1024) / 2 =
    // 444.
    const int32_t x = static_cast<int32_t>((work.right - work.left - 2 * frameX - width) * 0.5);
    const int32_t y = static_cast<int32_t>((work.bottom - work.top - 2 * frameY - height - caption) * 0.5);
    if (table_->window)
      platform::SetWindowPos(table_->window, platform::HWND_NOTOPMOST, x, y, width + 2 * frameX,
                             height + caption + 2 * frameY, platform::SWP_SHOWWINDOW);
  }
  // Client rectangle and GUI camera follow the new size before it is stored as, e.g., "1024 768".
  table_->UpdateClientRect();
  if (table_->gui) table_->gui->UpdateCamera();
  config->SetValue("Graphics", "Resolution", Format("%d %d", width, height));
  rememberedWidth = width;
  rememberedHeight = height;
}

void ActionOptionsMenu::ApplyTextureSize() {
  auto* group = screens::FindWidget<GUIEntity>(table_->gui, "grpOMTexture", kScreen);
  if (!group) return;
  GUICheckBox* checked = nullptr;
  // The first checked box among the group's children wins; labels and other widgets fail the cast
  // or the kind check.
  for (int32_t i = 0; i < group->GetChildCount() && !checked; ++i) {
    auto* box = dynamic_cast<GUICheckBox*>(group->GetChild(i));
    if (box && box->GetKind() == GUIKIND_CHECKBOX && box->IsChecked()) checked = box;
  }
  if (!checked) return;
  std::string labelName = checked->GetName();
  // The label's name is the box's with "chk" replaced by "stt", e.g. chkOMTexture9 becomes
  // sttOMTexture9, the pair that LoadTextureRows creates.
  if (str::StartsWithNoCase(labelName, "chk")) labelName.replace(0, 3, "stt");
  // A row whose label could not be made has no size to apply.
  auto* label = screens::FindChildWidget<GUIStaticText>(group, labelName, kScreen);
  if (!label) return;
  // DecimalInt turns the label's text into the size, which is stored twice with "%d %d" and
  // applied to the terrain.
  const int32_t size = screens::DecimalInt(label->GetText());
  table_->configManager->SetValue("Graphics", "TextureSize", Format("%d %d", size, size));
  if (table_->terrainManager) table_->terrainManager->SetTextureSize(size);
}

void ActionOptionsMenu::SetManagerVolume(bool music, int32_t value) {
  cEntity_AudioManager* audio = table_->audioManager;
  if (!audio) return;
  if (music) audio->SetMusicVolume(VolumeOf(value));
  else audio->SetSoundVolume(VolumeOf(value));
}

void ActionOptionsMenu::LoadSettings() {
  Panelis* gui = table_->gui;
  cCore_ConfigManager* config = table_->configManager;
  if (!config) return;
  std::string resolution;
  // A stored "width height" is rewritten as "width x height" to match the comparisons below;
  // without a stored value the configuration's current window size is used.
  if (config->GetString("Graphics", "Resolution", resolution)) resolution = WithTimes(resolution);
  else resolution = Format("%d x %d", config->GetWidth(), config->GetHeight());
  // Any other resolution falls back to the low box and 640 x 480, and the remembered size follows
  // the chosen box. Only the chosen box is checked here, and the others keep their state.
  const char* boxName = "chkOMLoRes";
  if (str::EqualsNoCase(resolution, "800 x 600")) {
    boxName = "chkOMMedRes";
    rememberedWidth = 800;
    rememberedHeight = 600;
  } else if (str::EqualsNoCase(resolution, "1024 x 768")) {
    boxName = "chkOMHiRes";
    rememberedWidth = 1024;
    rememberedHeight = 768;
  } else {
    rememberedWidth = 640;
    rememberedHeight = 480;
  }
  auto* resBoxes = screens::FindWidget<GUIEntity>(gui, "gOMResBoxes", kScreen);
  if (auto* box = screens::FindChildWidget<GUICheckBox>(resBoxes, boxName, kScreen)) box->SetChecked(true);

  LoadTextureRows();

  for (const DetailBox& detail : kDetailBoxes) {
    // A detail starts as on before the lookup, and day/night and particles are pushed to their
    // managers as in ApplySettings.
    bool on = true;
    config->GetBool("App", detail.setting, on);
    if (auto* box = screens::FindWidget<GUICheckBox>(gui, detail.box, kScreen)) box->SetChecked(on);
    if (std::string(detail.box) == "chkOMDayNight") {
      if (auto* weather = dynamic_cast<cKV9_WeatherManager*>(table_->weatherManager)) weather->SetDayNightCycle(on);
    } else if (std::string(detail.box) == "chkOMParticles") {
      if (table_->particleFactoryManager) table_->particleFactoryManager->SetEnabled(on);
    }
  }

  auto* sliders = screens::FindWidget<GUIEntity>(gui, "grpOMSliders", kScreen);
  const struct {
    const char* bar;
    const char* setting;
    bool music;
  } volumes[] = {{"sbOMMusicVolume", "MusicVolume", true}, {"sbOMSoundVolume", "SoundVolume", false}};
  for (const auto& volume : volumes) {
    auto* bar = screens::FindChildWidget<GUIScrollBar>(sliders, volume.bar, kScreen);
    // The managers get the volume even when the slider is missing; 190 is the value before the
    // lookup.
    int32_t value = kDefaultVolume;
    config->GetInt("App", volume.setting, value);
    if (bar) {
      // Snapping is on only while the stored value is set, then off again.
      bar->SetSnapThumb(1);
      bar->SetValue(value);
    }
    SetManagerVolume(volume.music, value);
    if (bar) bar->SetSnapThumb(0);
  }

  // 15 is the limit before the lookup, and the result goes straight to the ambient manager.
  int32_t limit = kDefaultAmbientLimit;
  config->GetInt("App", "AmbientLimit", limit);
  if (table_->ambientManager) table_->ambientManager->ambientLimit = limit;

  // The autopause boxes load with the rest, so one load covers both pages.
  LoadAutopauseSettings();
}

void ActionOptionsMenu::LoadTextureRows() {
  Panelis* gui = table_->gui;
  Core3D* renderer = table_->graphics;
  auto* group = screens::FindWidget<GUIEntity>(gui, "grpOMTexture", kScreen);
  if (!gui || !renderer || !group) return;
  // E.g. a capability of 2048 gives top 11 and rows 2048, 1024, 512 and 256, named chkOMTexture11
  // down to chkOMTexture8.
  const uint32_t max = renderer->ComputeCapability(0);
  const int32_t top = LargestExponent(max);
  std::string setting;
  if (table_->configManager->GetString("Graphics", "TextureSize", setting)) {
    setting = WithTimes(setting);
  } else {
    // A missing texture size is stored as "256 256" before any row exists, even when the device
    // then proves too small.
    table_->configManager->SetValue("Graphics", "TextureSize", "256 256");
    setting = "256 x 256";
  }
  if (max < static_cast<uint32_t>(kSmallestTexture)) return;
  const std::string resources = table_->entityManager ? table_->entityManager->GetResourcePath() : std::string();
  GUIWorld* world = gui->GetWorld();
  bool found = false;
  for (int32_t i = 0, n = top;; ++i, --n) {
    // The first row uses the capability itself, which need not be a power of two, under the name
    // of top; later rows halve.
    const int32_t size = i == 0 ? static_cast<int32_t>(max) : (1 << n);
    if (size < kSmallestTexture) break;
    const std::string boxName = "chkOMTexture" + std::to_string(n);
    const std::string labelName = "sttOMTexture" + std::to_string(n);
    const std::string labelText = Format("%d x %d", size, size);
    // Rows made by an earlier load are only re-checked against the stored size; a row whose label
    // is gone stops the walk.
    if (auto* existing = dynamic_cast<GUICheckBox*>(group->FindChild(boxName))) {
      auto* label = screens::FindChildWidget<GUIStaticText>(group, labelName, kScreen);
      if (!label) break;
      existing->SetChecked(str::EqualsNoCase(label->GetText(), setting));
      continue;
    }
    GUIEntity* made = nullptr;
    // A widget that cannot be spawned ends the walk and keeps the rows made so far.
    if (status::Failed(gui->SpawnWidget(GUIKIND_CHECKBOX, &made)) || !dynamic_cast<GUICheckBox*>(made)) break;
    auto* box = static_cast<GUICheckBox*>(made);
    box->ScaleBy(0.3125f, 0.3125f, 1.0f, true);
    box->SetName(boxName);
    for (int state = 0; state < 2; ++state) {
      const char* file = state == 0 ? "Interface\\Common\\x_button_uns.jsm" : "Interface\\Common\\x_button_sel.jsm";
      C3DBaseShader* shader = renderer->CreateShader(kShaderFlags, resources + file);
      box->SetStateShader(state, shader);
      if (shader) shader->Release();  // the box holds its own reference
    }
    // Each row moves one step lower; its label below sits 0.05859375 higher than the box and 0.125
    // to the left.
    box->MoveBy(0.0f, 0.0390625f - kRowPitch * static_cast<float>(i), 0.0f, true);
    box->SetChecked(false);
    box->UpdateBounds();
    box->Initialize();
    group->AddChild(box, true);
    box->SetParent(group);

    made = nullptr;
    auto* label = status::Succeeded(gui->SpawnWidget(GUIKIND_STATICTEXT, &made))
                      ? dynamic_cast<GUIStaticText*>(made) : nullptr;
    if (label) {
      label->SetName(labelName);
      label->SetFont(world ? world->GetDefaultFont() : nullptr);
      label->MoveBy(-0.125f, 0.09765625f - kRowPitch * static_cast<float>(i), 0.0f, true);
      label->SetTextScale(0.375f, 0.4f, 1.0f, true);
      label->SetText(labelText, true);
      label->SetSolid(0);
      label->UpdateBounds();
      label->SetTextAlign(1, true);
      group->AddChild(label, true);
      label->SetParent(group);
    }
    // A fresh box is unchecked, so Toggle checks the row whose text equals the stored size and
    // applies that size to the terrain. When no row has matched by the last row, 256, that row is
    // taken instead.
    if (str::EqualsNoCase(labelText, setting)) {
      box->Toggle();
      found = true;
      if (table_->terrainManager) table_->terrainManager->SetTextureSize(size);
    } else if (size == kSmallestTexture && !found) {
      box->Toggle();
      if (table_->terrainManager) table_->terrainManager->SetTextureSize(kSmallestTexture);
    }
  }
}

// The defaults are what the first start uses: the window the desktop gives
// and the texture size "base.cfg" sets (the largest row the device offers
// when it cannot take that one).
void ActionOptionsMenu::SetDefaultOptions() {
  Panelis* gui = table_->gui;
  int32_t width = kFirstStartWidth;
  int32_t texture = kFirstStartTexture;
  if (const cSkyvane* application = table_->application) {
    width = application->GetSettingsCheck().FirstStartWidth();
    texture = application->GetSettingsCheck().FirstStartTextureSize();
  }
  auto* resBoxes = screens::FindWidget<GUIEntity>(gui, "gOMResBoxes", kScreen);
  const struct {
    const char* box;
    int32_t width;
  } resolutions[] = {{"chkOMLoRes", 640}, {"chkOMMedRes", 800}, {"chkOMHiRes", 1024}};
  for (const auto& r : resolutions) {
    // Only the box whose width equals the first-start width is checked; any width other than 640,
    // 800 or 1024 leaves all three unchecked.
    if (auto* box = screens::FindChildWidget<GUICheckBox>(resBoxes, r.box, kScreen)) box->SetChecked(r.width == width);
  }
  auto* group = screens::FindWidget<GUIEntity>(gui, "grpOMTexture", kScreen);
  if (group && table_->graphics) {
    const int32_t top = LargestExponent(table_->graphics->ComputeCapability(0));
    // E.g. a texture of 512 gives exponent 9, and on a device whose top is 8 the wanted row drops
    // to 8; the rows run down to 8, the 256 row.
    const int32_t wanted = std::min(LargestExponent(static_cast<uint32_t>(texture)), top);
    for (int32_t n = top; n >= 8; --n) {
      auto* box = screens::FindChildWidget<GUICheckBox>(group, "chkOMTexture" + std::to_string(n), kScreen);
      if (box) box->SetChecked(n == wanted);
    }
  }
  for (const DetailBox& detail : kDetailBoxes) {
    if (auto* box = screens::FindWidget<GUICheckBox>(gui, detail.box, kScreen)) box->SetChecked(true);
  }
  auto* sliders = screens::FindWidget<GUIEntity>(gui, "grpOMSliders", kScreen);
  for (const char* name : {"sbOMMusicVolume", "sbOMSoundVolume"}) {
    if (auto* bar = screens::FindChildWidget<GUIScrollBar>(sliders, name, kScreen)) {
      bar->SetSnapThumb(1);
      bar->SetValue(kDefaultVolume);
      bar->SetSnapThumb(0);
    }
  }
}

// Autopause.

void ActionOptionsMenu::LoadAutopauseSettings() {
  Panelis* gui = table_->gui;
  cCore_ConfigManager* config = table_->configManager;
  if (!config) return;
  auto load = [&](const AutopauseRow& row) {
    bool on = false;
    config->GetBool("Autoslow", row.setting, on);
    if (auto* box = screens::FindWidget<GUICheckBox>(gui, row.box, kScreen)) box->SetChecked(on);
    return on;
  };
  // Event rows load first, then the two masters, whose values decide whether the event boxes are
  // usable; a missing setting reads as off.
  for (const AutopauseRow& row : kEventRows) load(row);
  const bool always = load(kAlwaysSlow);
  const bool never = load(kNeverSlow);
  // Per-event mode needs the event boxes usable again, also after a load
  // that follows a master mode.
  SetEventBoxesEnabled(!always && !never);
}

void ActionOptionsMenu::CancelAutopauseSettings() {
  // The boxes are reset first, then the event manager's switches, which the toggles changed live,
  // go back to the stored values.
  LoadAutopauseSettings();
  cCore_ConfigManager* config = table_->configManager;
  cEntity_EventManager* events = table_->eventManager;
  if (!config || !events) return;
  auto stored = [&](const AutopauseRow& row) {
    bool on = false;
    config->GetBool("Autoslow", row.setting, on);
    return static_cast<uint8_t>(on ? 1 : 0);
  };
  events->autoslow.alwaysSlow = stored(kAlwaysSlow);
  events->autoslow.neverSlow = stored(kNeverSlow);
  for (int row = 0; row < AutoslowFlags::kHappenings; ++row) events->autoslow.happening[row] = stored(kEventRows[row]);
}

void ActionOptionsMenu::ApplyAutopauseSettings() {
  Panelis* gui = table_->gui;
  cCore_ConfigManager* config = table_->configManager;
  if (!config) return;
  auto apply = [&](const AutopauseRow& row) {
    if (auto* box = screens::FindWidget<GUICheckBox>(gui, row.box, kScreen))
      config->SetValue("Autoslow", row.setting, TrueFalse(box->IsChecked()));
  };
  // Only the configuration is written and nothing is saved to file; the event manager is not
  // touched, since the toggle words set its switches as the boxes change.
  apply(kAlwaysSlow);
  apply(kNeverSlow);
  for (const AutopauseRow& row : kEventRows) apply(row);
}

void ActionOptionsMenu::SetDefaultEvents() {
  Panelis* gui = table_->gui;
  for (const AutopauseRow& row : kEventRows) {
    // Event boxes take their defaults and both masters go off, so the event boxes are enabled; the
    // event manager's switches stay as they are.
    if (auto* box = screens::FindWidget<GUICheckBox>(gui, row.box, kScreen)) box->SetChecked(row.byDefault);
  }
  for (const AutopauseRow* row : {&kAlwaysSlow, &kNeverSlow}) {
    if (auto* box = screens::FindWidget<GUICheckBox>(gui, row->box, kScreen)) box->SetChecked(false);
  }
  EnableEventBoxes();
}

void ActionOptionsMenu::ToggleMaster(bool always) {
  Panelis* gui = table_->gui;
  const AutopauseRow& self = always ? kAlwaysSlow : kNeverSlow;
  const AutopauseRow& other = always ? kNeverSlow : kAlwaysSlow;
  auto* box = screens::FindWidget<GUICheckBox>(gui, self.box, kScreen);
  if (!box) return;
  cEntity_EventManager* events = table_->eventManager;
  uint8_t* selfFlag = events ? (always ? &events->autoslow.alwaysSlow : &events->autoslow.neverSlow) : nullptr;
  uint8_t* otherFlag = events ? (always ? &events->autoslow.neverSlow : &events->autoslow.alwaysSlow) : nullptr;
  // The box already shows the click's result. Checking one master clears the other's box and
  // switch and locks the event boxes; unchecking it clears only its own switch and frees the
  // boxes.
  if (box->IsChecked()) {
    if (auto* otherBox = screens::FindWidget<GUICheckBox>(gui, other.box, kScreen)) otherBox->SetChecked(false);
    if (selfFlag) *selfFlag = 1;
    if (otherFlag) *otherFlag = 0;
    DisableEventBoxes();
  } else {
    if (selfFlag) *selfFlag = 0;
    EnableEventBoxes();
  }
}

void ActionOptionsMenu::ToggleEventRow(int row) {
  auto* box = screens::FindWidget<GUICheckBox>(table_->gui, kEventRows[row].box, kScreen);
  // The switch follows the box only when both the box and the event manager exist; row must be
  // below kHappenings, which the table's instances keep.
  if (box && table_->eventManager) table_->eventManager->autoslow.happening[row] = box->IsChecked() ? 1 : 0;
}

void ActionOptionsMenu::SetEventBoxesEnabled(bool on) {
  if (!table_) return;
  for (const AutopauseRow& row : kEventRows) {
    if (auto* box = screens::FindWidget<GUICheckBox>(table_->gui, row.box, kScreen)) box->SetEnabled(on ? 1 : 0);
  }
}
