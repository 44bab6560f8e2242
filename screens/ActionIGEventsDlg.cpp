/*
 * Runs the autopause settings dialog. Its check boxes switch slowing on or off for eleven kinds of
 * happening, plus two master switches, "always slow" and "never slow". "LoadSettings" sets every
 * box from the "Autoslow" section of the configuration, "ApplyAutopauseSettings" writes every box
 * back there as "true" or "false", and each toggle word copies its box into the event manager's
 * autoslow flags at once. The two masters exclude each other, and while either is checked the
 * eleven event boxes are greyed out.
 */
#include "screens/ActionIGEventsDlg.h"

#include <iterator>

#include "construction/BuildPlacement.h"
#include "construction/GamePlot.h"
#include "engine/config/ConfigManager.h"
#include "engine/services/GlobalWrapper.h"
#include "gui/core/GUICheckBox.h"
#include "screens/CommandTable.h"
#include "screens/ScreenCommand.h"
#include "screens/ScreenWidgets.h"
#include "simulation/EventManager.h"

namespace {

constexpr const char* kScreen = "ActionIGEventsDlg";
// The configuration section that every key below is read from and written to.
constexpr const char* kSection = "Autoslow";

// One switch: its check box, its configuration key, and the event word that toggles it.
struct Setting {
  const char* box;
  const char* key;
  const char* toggle;
};
constexpr Setting kAlwaysSlow = {"chkIGAPAlwaysSlow", "AlwaysSlow", "ToggleAlwaysSlow"};
constexpr Setting kNeverSlow = {"chkIGAPNeverSlow", "NeverSlow", "ToggleNeverSlow"};
// In the event manager's happening order.
constexpr Setting kEvents[AutoslowFlags::kHappenings] = {
    {"chkIGAPPlaneLanding", "SlowOnPlaneLanding", "TogglePlaneLanding"},
    {"chkIGAPPlaneTakeoff", "SlowOnPlaneTakeoff", "TogglePlaneTakeoff"},
    {"chkIGAPVehicleArrive", "SlowOnVehicleArrive", "ToggleVehicleArrive"},
    {"chkIGAPVehicleLeave", "SlowOnVehicleLeave", "ToggleVehicleLeave"},
    {"chkIGAPEmergency", "SlowOnEmergency", "ToggleEmergency"},
    {"chkIGAPSecurity", "SlowOnSecurity", "ToggleSecurity"},
    {"chkIGAPSafety", "SlowOnSafety", "ToggleSafety"},
    {"chkIGAPFlightDelay", "SlowOnFlightDelay", "ToggleFlightDelay"},
    {"chkIGAPFlightCancel", "SlowOnFlightCancel", "ToggleFlightCancel"},
    {"chkIGAPContractOffer", "SlowOnContractOffer", "ToggleContractOffer"},
    {"chkIGAPContractRenew", "SlowOnContractRenew", "ToggleContractRenew"},
};

GUICheckBox* Box(cKV9_GlobalWrapper* table, const char* name) {
  return screens::FindWidget<GUICheckBox>(table->gui, name, kScreen);
}

bool IsChecked(cKV9_GlobalWrapper* table, const char* name) {
  GUICheckBox* box = Box(table, name);
  return box && box->IsChecked();
}

// The stored switch; a key that is not stored reads as off.
bool Stored(cKV9_GlobalWrapper* table, const char* key) {
  bool on = false;
  // With no configuration manager, or a key that GetBool fails to read, the result is false
  // whatever on held.
  if (!table->configManager || !table->configManager->GetBool(kSection, key, on)) return false;
  return on;
}

}  // namespace

ActionIGEventsDlg::ActionIGEventsDlg(cCore_GlobalWrapper* table) : cAction_Base("IGEventsDlg"), table_(table) {}

CoreStatus ActionIGEventsDlg::Execute(cEntity_Base* target, uintptr_t source, const std::string& params) {
  if (!Table() || params.empty()) return screens::kNotHandled;
  return screens::RunEventRow(Events(), *this, {screens::CutCommand(params, screens::kBlank), target, source});
}

// Cast afresh on each call. It is null when the wrapper is not a KV9 one, which Execute refuses
// before any handler runs.
cKV9_GlobalWrapper* ActionIGEventsDlg::Table() const { return dynamic_cast<cKV9_GlobalWrapper*>(table_); }

template <int Row>
CoreStatus ActionIGEventsDlg::ToggleEventWord(ActionIGEventsDlg& dialog, const screens::ScreenEvent&) {
  cKV9_GlobalWrapper* table = dialog.Table();
  // Row is the happening index, so the box at kEvents[Row] drives happening[Row]. With no event
  // manager the toggle changes nothing but still reports 0.
  if (table->eventManager) table->eventManager->autoslow.happening[Row] = IsChecked(table, kEvents[Row].box) ? 1 : 0;
  return 0;
}

std::span<const ActionIGEventsDlg::EventRow> ActionIGEventsDlg::Events() {
  using Dialog = ActionIGEventsDlg;
  using Event = screens::ScreenEvent;
  // One toggle word per event box below.
  static_assert(AutoslowFlags::kHappenings == 11);
  static constexpr EventRow kRows[] = {
      {"ApplyAutopauseSettings",
       [](Dialog& s, const Event&) {
         s.Apply(s.Table());
         return screens::kNotHandled;
       }},
      {"LoadSettings",
       [](Dialog& s, const Event&) {
         s.Load(s.Table());
         return CoreStatus{0};
       }},
      {kAlwaysSlow.toggle,
       [](Dialog& s, const Event&) {
         s.ToggleMaster(s.Table(), true);
         return CoreStatus{0};
       }},
      {kNeverSlow.toggle,
       [](Dialog& s, const Event&) {
         s.ToggleMaster(s.Table(), false);
         return CoreStatus{0};
       }},
      {kEvents[0].toggle, &ToggleEventWord<0>},
      {kEvents[1].toggle, &ToggleEventWord<1>},
      {kEvents[2].toggle, &ToggleEventWord<2>},
      {kEvents[3].toggle, &ToggleEventWord<3>},
      {kEvents[4].toggle, &ToggleEventWord<4>},
      {kEvents[5].toggle, &ToggleEventWord<5>},
      {kEvents[6].toggle, &ToggleEventWord<6>},
      {kEvents[7].toggle, &ToggleEventWord<7>},
      {kEvents[8].toggle, &ToggleEventWord<8>},
      {kEvents[9].toggle, &ToggleEventWord<9>},
      {kEvents[10].toggle, &ToggleEventWord<10>},
  };
  return kRows;
}

void ActionIGEventsDlg::Apply(cKV9_GlobalWrapper* table) {
  if (!table->configManager) return;
  const auto store = [&](const Setting& setting) {
    // A box that cannot be found reads as unchecked, so its key is stored as "false".
    table->configManager->SetValue(kSection, setting.key, IsChecked(table, setting.box) ? "true" : "false");
  };
  // Writes all thirteen keys, the two masters first.
  store(kAlwaysSlow);
  store(kNeverSlow);
  for (const Setting& setting : kEvents) store(setting);
}

void ActionIGEventsDlg::Load(cKV9_GlobalWrapper* table) {
  // Opening the dialog also starts the time help topic, and at the end leaves demolish mode.
  if (table->eventManager) table->eventManager->StartHelpTopic(kTimeHelp);
  bool master = false;
  for (const Setting* setting : {&kAlwaysSlow, &kNeverSlow}) {
    GUICheckBox* box = Box(table, setting->box);
    if (!box) continue;
    box->SetChecked(Stored(table, setting->key));
    // master ends true when either stored master is on, and it decides below whether the event
    // boxes can be clicked.
    master = master || box->IsChecked();
  }
  // Boxes greyed by a master switch that is now off would stay greyed for
  // good: both masters off enables them again. Each box is looked up once,
  // so a missing one is reported once.
  for (const Setting& setting : kEvents) {
    GUICheckBox* box = Box(table, setting.box);
    if (!box) continue;
    box->SetChecked(Stored(table, setting.key));
    box->SetEnabled(master ? 0 : 1);
  }
  if (table->gamePlot) table->gamePlot->Placement().LeaveDemolishMode();
}

void ActionIGEventsDlg::ToggleMaster(cKV9_GlobalWrapper* table, bool always) {
  const Setting& own = always ? kAlwaysSlow : kNeverSlow;
  const Setting& other = always ? kNeverSlow : kAlwaysSlow;
  cEntity_EventManager* events = table->eventManager;
  uint8_t* ownFlag = events ? (always ? &events->autoslow.alwaysSlow : &events->autoslow.neverSlow) : nullptr;
  uint8_t* otherFlag = events ? (always ? &events->autoslow.neverSlow : &events->autoslow.alwaysSlow) : nullptr;
  // The own box has already changed when its toggle word arrives, so its state is the new one.
  // Checking AlwaysSlow while NeverSlow is checked unchecks the NeverSlow box and leaves
  // alwaysSlow 1 and neverSlow 0.
  if (IsChecked(table, own.box)) {
    if (GUICheckBox* box = Box(table, other.box)) box->SetChecked(false);
    if (ownFlag) *ownFlag = 1;
    if (otherFlag) *otherFlag = 0;
    EnableEventBoxes(table, false);
  } else {
    // Unchecking a master clears only its own flag and makes the event boxes clickable again.
    if (ownFlag) *ownFlag = 0;
    EnableEventBoxes(table, true);
  }
}

void ActionIGEventsDlg::EnableEventBoxes(cKV9_GlobalWrapper* table, bool enabled) {
  for (const Setting& setting : kEvents) {
    // Event boxes the GUI lacks are passed over.
    if (GUICheckBox* box = Box(table, setting.box)) box->SetEnabled(enabled ? 1 : 0);
  }
}
