/*
 * Runs the in-game options dialog's two events. One reads the helper-character flag, the day/night
 * flag and the two volumes from the "App" section of the configuration into the dialog's widgets,
 * the weather and the audio. The other writes the widgets' state back to that section, applies it
 * to the running game and saves the file named by configFile. Both need the game's table and its
 * configuration manager, and a missing widget only skips its own setting. Music and sound share
 * one row table, so both directions treat the two volumes the same way.
 */
#include "screens/ActionIGOptionsMenu.h"

#include "engine/config/ConfigManager.h"
#include "engine/services/GlobalWrapper.h"
#include "engine/services/Panelis.h"
#include "game/world/KV9WeatherManager.h"
#include "gui/core/GUICheckBox.h"
#include "gui/core/GUIScrollBar.h"
#include "platform/DebugOutput.h"
#include "scene/AudioManager.h"
#include "screens/CommandTable.h"
#include "screens/ScreenCommand.h"
#include "screens/ScreenWidgets.h"

namespace {

constexpr const char* kScreen = "ActionIGOptionsMenu";

// One volume row: the scroll bar's name inside "grpOSliders", the configuration key, the value
// used before the configuration is read, and whether the row drives music or sound.
struct Volume {
  const char* bar;
  const char* setting;
  int32_t byDefault;
  bool music;
};
constexpr Volume kVolumes[] = {
    {"sbOMusicVolume", "MusicVolume", ActionIGOptionsMenu::kDefaultMusicVolume, true},
    {"sbOSoundVolume", "SoundVolume", ActionIGOptionsMenu::kDefaultSoundVolume, false},
};

// Maps a 0–255 slider value to the audio manager's 0–1 scale, e.g. 50 becomes about 0.196 and 255
// becomes 1.0; zero and negative values give 0.
float VolumeOf(int32_t value) { return value > 0 ? static_cast<float>(value) / 255.0f : 0.0f; }

void SetVolume(cKV9_GlobalWrapper* table, bool music, int32_t value) {
  // Without an audio manager the volume is only stored, never heard.
  if (!table->audioManager) return;
  if (music) table->audioManager->SetMusicVolume(VolumeOf(value));
  else table->audioManager->SetSoundVolume(VolumeOf(value));
}

}  // namespace

ActionIGOptionsMenu::ActionIGOptionsMenu(cCore_GlobalWrapper* table)
    : cAction_Base("IGOptionsMenu"), table_(dynamic_cast<cKV9_GlobalWrapper*>(table)) {}

CoreStatus ActionIGOptionsMenu::Execute(cEntity_Base*, uintptr_t sender, const std::string& params) {
  // Nothing runs without the game's table or with no event word. The sender is kept as the event
  // source so ApplySettings can pass it on to the help scene's hide message.
  if (!table_ || params.empty()) return screens::kNotHandled;
  return screens::RunEventRow(Events(), *this, {screens::CutCommand(params, screens::kBlank), nullptr, sender});
}

std::span<const ActionIGOptionsMenu::EventRow> ActionIGOptionsMenu::Events() {
  using Dialog = ActionIGOptionsMenu;
  using Event = screens::ScreenEvent;
  static constexpr EventRow kRows[] = {
      {"ApplySettings",
       [](Dialog& s, const Event& e) {
         s.ApplySettings(e.source);
         return status::Ok;
       }},
      {"LoadSettings",
       [](Dialog& s, const Event&) {
         s.LoadSettings();
         return status::Ok;
       }},
  };
  return kRows;
}

void ActionIGOptionsMenu::ApplySettings(uintptr_t sender) {
  Panelis* gui = table_->gui;
  cCore_ConfigManager* config = table_->configManager;
  // Without a configuration manager no setting is applied or saved, even when the widgets exist.
  if (!config) return;
  if (auto* help = screens::FindWidget<GUICheckBox>(gui, "chkOHelp", kScreen)) {
    config->SetValue("App", "HelperCharacter", help->IsChecked() ? "true" : "false");
    // Unchecking the helper also sends the help scene a hide message at once, from the dialog's
    // sender.
    if (!help->IsChecked()) {
      if (auto* scene = screens::FindWidget<GUIEntity>(gui, "scnHelp", kScreen))
        scene->OnMessage(sender, screens::kMsgHide, 0);
    }
  }
  if (auto* dayNight = screens::FindWidget<GUICheckBox>(gui, "chkODayNight", kScreen)) {
    const bool on = dayNight->IsChecked();
    config->SetValue("App", "Day\\NightCycle", on ? "true" : "false");
    if (auto* weather = dynamic_cast<cKV9_WeatherManager*>(table_->weatherManager)) {
      weather->SetDayNightCycle(on);
      // The lighting follows at once.
      const WeatherBlock& block = weather->Block();
      weather->SetLightLevel(block.lightLevel, 1);
      weather->SetAmbientColour(block.ambient[0], block.ambient[1], block.ambient[2], 1);
    }
  }
  auto* sliders = screens::FindWidget<GUIEntity>(gui, "grpOSliders", kScreen);
  for (const Volume& volume : kVolumes) {
    auto* bar = screens::FindChildWidget<GUIScrollBar>(sliders, volume.bar, kScreen);
    if (!bar) continue;
    // The bar's raw value is stored as decimal text and then applied through VolumeOf. A missing
    // bar leaves both its setting and the live volume untouched.
    config->SetValue("App", volume.setting, std::to_string(bar->GetValue()));
    SetVolume(table_, volume.music, bar->GetValue());
  }
  // A failed save is only logged; the settings already applied to the game stay in force.
  if (status::Failed(config->SaveToFile(configFile)))
    platform::DebugPrintf("[%s] cannot write %s\n", kScreen, configFile.c_str());
}

void ActionIGOptionsMenu::LoadSettings() {
  Panelis* gui = table_->gui;
  cCore_ConfigManager* config = table_->configManager;
  if (!config) return;
  // Both flags start at true and each volume at its row's default before the configuration is read
  // into them.
  bool help = true;
  config->GetBool("App", "HelperCharacter", help);
  if (auto* box = screens::FindWidget<GUICheckBox>(gui, "chkOHelp", kScreen)) box->SetChecked(help);
  bool dayNight = true;
  config->GetBool("App", "Day\\NightCycle", dayNight);
  if (auto* box = screens::FindWidget<GUICheckBox>(gui, "chkODayNight", kScreen)) box->SetChecked(dayNight);
  // The day/night flag reaches the weather even when its check box is missing. Unlike
  // ApplySettings, this path does not refresh the lighting.
  if (auto* weather = dynamic_cast<cKV9_WeatherManager*>(table_->weatherManager)) weather->SetDayNightCycle(dayNight);
  auto* sliders = screens::FindWidget<GUIEntity>(gui, "grpOSliders", kScreen);
  for (const Volume& volume : kVolumes) {
    int32_t value = volume.byDefault;
    config->GetInt("App", volume.setting, value);
    auto* bar = screens::FindChildWidget<GUIScrollBar>(sliders, volume.bar, kScreen);
    // Snapping is on only while the stored value is placed on the bar, and is switched off again
    // after the volume is applied.
    if (bar) {
      bar->SetSnapThumb(1);
      bar->SetValue(value);
    }
    // The volume comes from the configuration value, so it is applied even when the slider is
    // missing.
    SetVolume(table_, volume.music, value);
    if (bar) bar->SetSnapThumb(0);
  }
}
